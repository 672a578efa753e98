// The serial ports the system knows of, as the port menu and `loopset-cli ports` list them.
#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>

#include <functional>
#include <string>
#include <optional>

struct DetectedPort {
    QString device;                  // /dev/ttyUSB0, or COM5 on Windows
    std::optional<int> comNumber;    // the number the COM port box maps to this device
    QString byIdPath;                // /dev/serial/by-id/..., when the system made one
    QString description;             // FT232R USB UART
    QString manufacturer;            // FTDI
    QString serialNumber;            // A10K3B5Z
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
};

// The ports the system reports now (Qt Serial Port on Linux: udev or sysfs; on Windows the
// system's COM port class and its SERIALCOMM list).
QList<DetectedPort> DetectPorts();

// Where the ports come from; tests put a list of their own in.
using PortLister = std::function<QList<DetectedPort>()>;

// The COM number whose device is `device`, if any (COM33 opens /dev/ttyUSB0 on Linux).
std::optional<int> ComNumberOf(const QString& device);

// "COM 33 - /dev/ttyUSB0 - FT232R USB UART (FTDI, A10K3B5Z)": the port as one line.
QString PortLine(const DetectedPort& port);

// "FT232R USB UART (FTDI)": what the port is, in a few words; empty when nothing is known.
QString PortSummary(const DetectedPort& port);

// The by-id path and the USB ids, one per line; empty when the system knows neither.
QString PortDetails(const DetectedPort& port);

// What the COM port box's text chooses for this port: its COM number, or its device path.
QString PortBoxText(const DetectedPort& port);

// The device a path leads to, links resolved; the path itself when it leads nowhere.
QString CanonicalDevice(const QString& device);

// The detected port that `device` opens (directly or through a link), if any.
std::optional<DetectedPort> FindPort(const QList<DetectedPort>& ports, const QString& device);

// The device a COM port box text or port name opens, as a user knows it: /dev/ttyS5, COM6.
QString DeviceOfPortName(const std::string& portName);

// Whether a port text chooses the practice detector built into the program: "practice", or the
// edition's own word for it (PracticeBoxText), case and blanks ignored.
bool IsPracticeText(const QString& text);
// What the port menu and `loopset-cli ports` call the practice detector, each as its last entry
// (translated in the "Practice" context).
inline constexpr const char* PracticePortDescription = QT_TRANSLATE_NOOP("Practice", "Practice detector (built in)");
// "practice - Practice detector (built in)": the practice detector as a line of the ports, after
// the detected ones; "practice" is the port text that chooses it.
QString PracticePortLine();

// The practice detector's port in the edition's words ("practice"; in the local edition
// "vježba"): what the COM port box shows for it. Records keep "practice" in every edition.
QString PracticeBoxText();
// The device a port name opens with its links resolved (/dev/serial/by-id/... and a link of the
// user's own give /dev/ttyUSB0): what the history records, so that one adapter's records group
// together whatever path reached it; empty for no port.
QString RecordedDeviceOfPortName(const std::string& portName);

// The port name for a port text as the window's box, its tool tip and the command line take it,
// blanks around it ignored: a text with a "/" is a device path and stays as it is; a number n,
// COMn or comn (leading zeros dropped) is "COMn"; any other name is a device of the system's
// (on Linux ttyUSB0 is /dev/ttyUSB0); the practice text is the practice detector's name.
std::string PortNameForText(const QString& text);
