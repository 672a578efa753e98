/*
 * Lists the serial ports Qt finds and translates between the forms a port takes: device name, COM
 * number, by-id link and the text in the port box. DetectPorts gathers these into DetectedPort
 * records, which the text functions then format. The COM numbering is taken from CommPortDevice,
 * so the numbers shown here agree with the devices it names.
 */
#include "detected_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

#include "commu.h"

namespace {

// A port beyond this number is still listed, but without a COM number.
constexpr int HighestComNumber = 255;

// The canonical device of every /dev/serial/by-id link.
QHash<QString, QString> ByIdLinks() {
    // Maps the resolved device to its link, such as "/dev/ttyUSB0" to its path under by-id.
    // QDir::System is needed because the links lead to device files. Without the folder the map
    // stays empty.
    QHash<QString, QString> links;
    const QDir folder(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        links.insert(link.canonicalFilePath(), link.absoluteFilePath());
    return links;
}

QString CanonicalDevice(const QString& device) {
    // The canonical path is empty when no such file exists; the name then stands for itself.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

// On Windows the system location is "\\.\COM5"; the port is called COM5.
QString DeviceName(const QSerialPortInfo& info) {
    const QString location = info.systemLocation();
    return location.startsWith(QStringLiteral("\\\\.\\")) ? location.mid(4) : location;
}

// Pads to four digits: 0x403 gives "0403".
QString Hex(quint16 id) { return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')); }

}  // namespace

// Inverts CommPortDevice by trying each number in turn; the lowest match wins. The second
// comparison is for Windows names from which DeviceName has cut the "\\.\" prefix.
std::optional<int> ComNumberOf(const QString& device) {
    const std::string wanted = device.toStdString();
    for (int number = 1; number <= HighestComNumber; ++number) {
        const std::string name = "COM" + std::to_string(number);
        const std::string opened = CommPortDevice(name);
        if (opened == wanted || opened == "\\\\.\\" + wanted) return number;
    }
    return std::nullopt;
}

QList<DetectedPort> DetectPorts() {
    const QHash<QString, QString> byId = ByIdLinks();
    QList<DetectedPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        DetectedPort port;
        port.device = DeviceName(info);
        port.comNumber = ComNumberOf(port.device);
        port.byIdPath = byId.value(CanonicalDevice(port.device));
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serialNumber = info.serialNumber();
        // The ids stay unset when the system reports none, so a missing id is not taken for 0.
        if (info.hasVendorIdentifier()) port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) port.productId = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}

QString PortSummary(const DetectedPort& port) {
    QString summary = port.description;
    if (!port.manufacturer.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral(" ")) +
                   QStringLiteral("(%1)").arg(port.manufacturer);
    return summary;
}

// Joins the known parts only, for example "COM 5 - COM5 - Serial adapter (Maker, A100)"; empty
// ones leave no stray separators or brackets.
QString PortLine(const DetectedPort& port) {
    QStringList parts;
    if (port.comNumber) parts << QStringLiteral("COM %1").arg(*port.comNumber);
    parts << port.device;
    QStringList maker;
    for (const QString& known : {port.manufacturer, port.serialNumber})
        if (!known.isEmpty()) maker << known;
    QString what = port.description;
    if (!maker.isEmpty())
        what += (what.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("(%1)").arg(maker.join(QStringLiteral(", ")));
    if (!what.isEmpty()) parts << what;
    return parts.join(QStringLiteral(" - "));
}

QString PortDetails(const DetectedPort& port) {
    QStringList lines;
    if (!port.byIdPath.isEmpty()) lines << port.byIdPath;
    if (port.vendorId && port.productId)
        lines << QStringLiteral("USB %1:%2").arg(Hex(*port.vendorId), Hex(*port.productId));
    return lines.join(QLatin1Char('\n'));
}

// PortNameForText reads this back: "5" becomes "COM5", and a path with a slash is kept whole.
QString PortBoxText(const DetectedPort& port) {
    return port.comNumber ? QString::number(*port.comNumber) : port.device;
}

std::optional<DetectedPort> FindPort(const QList<DetectedPort>& ports, const QString& device) {
    // Resolving both sides lets a by-id link find the port listed as "/dev/ttyUSB0".
    const QString wanted = CanonicalDevice(device);
    for (const DetectedPort& port : ports)
        if (port.device == device || CanonicalDevice(port.device) == wanted) return port;
    return std::nullopt;
}

QString DeviceOfPortName(const std::string& portName) {
    const QString device = QString::fromLocal8Bit(CommPortDevice(portName));
    return device.startsWith(QStringLiteral("\\\\.\\")) ? device.mid(4) : device;
}

std::string PortNameForText(const QString& text) {
    if (text.contains(QLatin1Char('/'))) return QFile::encodeName(text).toStdString();
    return "COM" + text.toLocal8Bit().toStdString();
}
