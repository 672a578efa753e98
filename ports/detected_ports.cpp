/*
 * Turns serial ports into the texts shown for them, and port texts back into port names and
 * devices. PortNameForText makes a port name from a text; DeviceOfPortName and
 * RecordedDeviceOfPortName lead from that name to a device, for display and for the history. The
 * COM numbers follow CommPortDevice, so what is shown agrees with that mapping. The practice
 * detector is recognised first and answered by its own name, without asking the mapping.
 */
#include "detected_ports.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include "commu.h"
#include "practice_port.h"

namespace {

constexpr int HighestComNumber = 255;

// Padded to four digits, the usual form of a USB id: 0x403 gives "0403".
QString Hex(quint16 id) { return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')); }

}  // namespace

QString CanonicalDevice(const QString& device) {
    const QString canonical = QFileInfo(device).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, as after an adapter is unplugged;
    // the given name then stands, so it can still be compared.
    return canonical.isEmpty() ? device : canonical;
}

std::optional<int> ComNumberOf(const QString& device) {
    const std::string wanted = device.toStdString();
    // The mapping goes from number to device, so the reverse is found by trying each number; the
    // lowest that fits wins.
    for (int number = 1; number <= HighestComNumber; ++number) {
        const std::string name = "COM" + std::to_string(number);
        const std::string opened = CommPortDevice(name);
        if (opened == wanted || opened == "\\\\.\\" + wanted) return number;
    }
    return std::nullopt;
}

QString PortSummary(const DetectedPort& port) {
    QString summary = port.description;
    if (!port.manufacturer.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral(" ")) +
                   QStringLiteral("(%1)").arg(port.manufacturer);
    return summary;
}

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

QString PortBoxText(const DetectedPort& port) {
    // Either form survives PortNameForText: 33 becomes COM33, and a path with a "/" stays as it
    // is.
    return port.comNumber ? QString::number(*port.comNumber) : port.device;
}

std::optional<DetectedPort> FindPort(const QList<DetectedPort>& ports, const QString& device) {
    const QString wanted = CanonicalDevice(device);
    for (const DetectedPort& port : ports)
        if (port.device == device || CanonicalDevice(port.device) == wanted) return port;
    return std::nullopt;
}

QString PracticeBoxText() { return QCoreApplication::translate("PortWords", QT_TRANSLATE_NOOP("PortWords", "practice")); }

bool IsPracticeText(const QString& text) {
    QString letters = text;
    letters.remove(QRegularExpression(QStringLiteral("\\s")));
    // The untranslated word counts in every edition, so a recorded "practice" is still understood
    // in a translated one.
    return letters.compare(QLatin1String(PracticePortName), Qt::CaseInsensitive) == 0 ||
           letters.compare(PracticeBoxText(), Qt::CaseInsensitive) == 0;
}

QString PracticePortLine() {
    return QStringLiteral("%1 - %2").arg(QLatin1String(PracticePortName), QLatin1String(PracticePortDescription));
}

QString DeviceOfPortName(const std::string& portName) {
    if (IsPracticePortName(portName)) return QString::fromLatin1(PracticeDeviceName);
    const QString device = QString::fromLocal8Bit(CommPortDevice(portName));
    return device.startsWith(QStringLiteral("\\\\.\\")) ? device.mid(4) : device;
}

QString RecordedDeviceOfPortName(const std::string& portName) {
    if (portName.empty()) return {};  // edits made away from a detector: no port, no device
#ifdef _WIN32
    return DeviceOfPortName(portName);  // COM names are no paths
#else
    return CanonicalDevice(DeviceOfPortName(portName));
#endif
}

std::string PortNameForText(const QString& text) {
    const QString trimmed = text.trimmed();
    // Paths are settled first, so nothing containing a "/" is taken for the practice word or a
    // number.
    if (trimmed.contains(QLatin1Char('/'))) return trimmed.toStdString();
    if (IsPracticeText(trimmed)) return PracticePortName;
    // 0* gives back one digit when there are only zeros: "COM007" captures 7, and "000" captures
    // 0.
    static const QRegularExpression comNumber(QStringLiteral("^(?:COM)?0*([0-9]+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // For an empty text nothing is captured, so the name is a bare "COM" and not the directory
    // /dev/.
    if (const auto match = comNumber.match(trimmed); match.hasMatch() || trimmed.isEmpty())
        return "COM" + match.captured(1).toStdString();
#ifdef _WIN32
    return trimmed.toStdString();  // a device name of its own, as some drivers give their ports
#else
    return "/dev/" + trimmed.toStdString();  // ttyUSB0, as the system names it
#endif
}
