// The ports as Qt Serial Port finds them (udev or sysfs), with their /dev/serial/by-id names.
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

#include "detected_ports.h"

namespace {

// The canonical device of every /dev/serial/by-id link.
QHash<QString, QString> ByIdLinks() {
    QHash<QString, QString> links;
    const QDir folder(QStringLiteral("/dev/serial/by-id"));
    // The links lead to device files, which QDir lists only with the System filter. A missing
    // folder gives an empty list.
    for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        links.insert(link.canonicalFilePath(), link.absoluteFilePath());
    return links;
}

}  // namespace

QList<DetectedPort> DetectPorts() {
    const QHash<QString, QString> byId = ByIdLinks();
    QList<DetectedPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        DetectedPort port;
        port.device = info.systemLocation();
        port.comNumber = ComNumberOf(port.device);
        // Looked up by canonical path, as the keys are; a device without a link gets an empty
        // text.
        port.byIdPath = byId.value(CanonicalDevice(port.device));
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serialNumber = info.serialNumber();
        // Without an identifier the field stays unset, so that a missing id is not shown as 0000.
        if (info.hasVendorIdentifier()) port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) port.productId = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}
