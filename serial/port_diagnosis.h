// Why a port could not be opened, in terms a user can act on: what the failure's error code
// means, which group may open the device, and which programs hold it now.
#pragma once

#include <string>
#include <vector>

enum class OpenFailureKind { NoDevice, NoPermission, Busy, NotSerial, Other };

// What an error code of OpenCommPort (atSetup false) or SetupCommPort (atSetup true) means.
OpenFailureKind ClassifyOpenFailure(unsigned long code, bool atSetup);

// Who may use a device: its owner and group (empty when they cannot be told) and whether the
// group may read and write it (joining the group then helps).
struct DeviceAccess {
    std::string owner;
    std::string group;
    bool groupMayReadWrite = false;
};
DeviceAccess DeviceAccessOf(const std::string& device);

struct PortHolder {
    std::string program;
    long pid = 0;
    friend bool operator==(const PortHolder&, const PortHolder&) = default;
};

// The processes that have the device open, as far as the system lets this user see; this
// process left out. Reads only the links in /proc/*/fd (never the files they lead to, which may
// sit on a file system that does not answer) and gives up after about a second.
std::vector<PortHolder> ProcessesHolding(const std::string& device);
