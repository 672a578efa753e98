// Why a port could not be opened, in terms a user can act on: what the failure's error code
// means, which group may open the device, and which programs hold it now.
#pragma once

#include <string>
#include <vector>

enum class OpenFailureKind { NoDevice, NoPermission, Busy, NotSerial, Other };

// What an error code of OpenCommPort (atSetup false) or SetupCommPort (atSetup true) means.
OpenFailureKind ClassifyOpenFailure(unsigned long code, bool atSetup);

// The group that owns the device (for example dialout); empty when it cannot be told.
std::string DeviceGroup(const std::string& device);

struct PortHolder {
    std::string program;
    long pid = 0;
    friend bool operator==(const PortHolder&, const PortHolder&) = default;
};

// The processes that have the device open, as far as the system lets this user see; this
// process left out.
std::vector<PortHolder> ProcessesHolding(const std::string& device);
