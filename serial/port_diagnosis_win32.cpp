#include <windows.h>

#include "port_diagnosis.h"

OpenFailureKind ClassifyOpenFailure(unsigned long code, bool atSetup) {
    if (atSetup) return OpenFailureKind::NotSerial;
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return OpenFailureKind::NoDevice;
        // A COM port another program has open answers "access denied".
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return OpenFailureKind::Busy;
        default: return OpenFailureKind::Other;
    }
}

// Windows grants serial ports to every user and does not say who holds one.
DeviceAccess DeviceAccessOf(const std::string&) { return {}; }
std::vector<PortHolder> ProcessesHolding(const std::string&) { return {}; }
