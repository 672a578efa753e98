// The ports as Windows lists them: the devices of the Ports class (friendly name, maker, USB
// ids and serial number from the device instance), then every further COM name in the
// system's SERIALCOMM list, for ports that no driver entry describes.
#include <windows.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <climits>

#include "detected_ports.h"
#include "usb_instance_id.h"

namespace {

QString RegistryText(HKEY key, const wchar_t* name) {
    wchar_t text[256] = {};
    DWORD type = 0;
    // One character is held back: a registry string may be stored without its terminator, and the
    // zeroed last element then ends the text. That leaves room for 255 characters; a longer value
    // makes the query fail and gives an empty text.
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return QString::fromWCharArray(text);
}

QString DeviceProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t text[512] = {};
    // A property the device does not have also ends here as an empty text, which lets the caller
    // try another one.
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr,
                                           reinterpret_cast<BYTE*>(text), sizeof text - sizeof(wchar_t), nullptr))
        return {};
    return QString::fromWCharArray(text);
}

QString InstanceId(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    wchar_t text[512] = {};
    if (!SetupDiGetDeviceInstanceIdW(devices, &device, text, 511, nullptr)) return {};
    return QString::fromWCharArray(text);
}

void ReadUsbIdentity(const QString& instanceId, DetectedPort& port) {
    // Overwrites all three fields, whatever the port held before.
    const UsbIdentity identity = UsbIdentityOf(instanceId.toStdString());
    port.vendorId = identity.vendorId;
    port.productId = identity.productId;
    port.serialNumber = QString::fromStdString(identity.serialNumber);
}

QList<DetectedPort> PortsClassDevices() {
    QList<DetectedPort> ports;
    // DIGCF_PRESENT leaves out adapters that were installed once but are not plugged in now.
    const HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return ports;
    SP_DEVINFO_DATA device{};
    // The size must be set before the first call, or SetupAPI rejects the structure.
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        // DIREG_DEV opens the device's hardware key, which holds PortName. Failure is
        // INVALID_HANDLE_VALUE, not null.
        const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE) continue;
        DetectedPort port;
        port.device = RegistryText(key, L"PortName");
        // Closed before the name is tested, so that a skipped device does not leave its key open.
        RegCloseKey(key);
        // A name that could not be read is empty and is dropped here too.
        if (!port.device.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)) continue;  // printer ports
        port.comNumber = ComNumberOf(port.device);
        port.description = DeviceProperty(devices, device, SPDRP_FRIENDLYNAME);
        if (port.description.isEmpty()) port.description = DeviceProperty(devices, device, SPDRP_DEVICEDESC);
        port.manufacturer = DeviceProperty(devices, device, SPDRP_MFG);
        ReadUsbIdentity(InstanceId(devices, device), port);
        ports.append(port);
    }
    // The loop has no return of its own, so the device list is released on each way out of it.
    SetupDiDestroyDeviceInfoList(devices);
    return ports;
}

QStringList SerialCommNames() {
    QStringList names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        // Both sizes are overwritten by the call, so they are set afresh on each pass. nameSize
        // counts characters, dataSize bytes.
        DWORD nameSize = 255;
        wchar_t data[256] = {};
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, name, &nameSize, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS) break;
        // The COM name is the value's data; the value's own name is not used.
        if (result == ERROR_SUCCESS && type == REG_SZ) names << QString::fromWCharArray(data);
    }
    RegCloseKey(key);
    return names;
}

// Ignores case, as Windows does for device names: "com5" and "COM5" are one port.
bool Listed(const QList<DetectedPort>& ports, const QString& device) {
    for (const DetectedPort& port : ports)
        if (port.device.compare(device, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QList<DetectedPort> DetectPorts() {
    QList<DetectedPort> ports = PortsClassDevices();
    for (const QString& name : SerialCommNames()) {
        // Keeps the entry from the Ports class, which has the description and ids that a bare name
        // lacks.
        if (Listed(ports, name)) continue;
        DetectedPort port;
        port.device = name;
        port.comNumber = ComNumberOf(name);
        ports.append(port);
    }
    // Compares numbers rather than text, so COM2 comes before COM10. A port without a number
    // counts as INT_MAX and goes last; the order among several of those is not defined.
    std::sort(ports.begin(), ports.end(), [](const DetectedPort& one, const DetectedPort& other) {
        return one.comNumber.value_or(INT_MAX) < other.comNumber.value_or(INT_MAX);
    });
    return ports;
}
