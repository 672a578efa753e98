// What a Windows device instance id tells of a USB serial adapter: its vendor and product ids
// and its serial number. Plain C++, so that it is tested on every system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct UsbIdentity {
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    std::string serialNumber;  // empty when the id holds none
};

// "USB\VID_0403&PID_6001\A10K3B5Z" (the USB bus: the serial number is the last part, unless
// Windows made that part up for a device without one) or "FTDIBUS\VID_0403+PID_6001+A10K3B5ZA\0000"
// (FTDI's bus: the serial number with the chip's port letter is the last "+" field; the last
// part is only the instance's number).
UsbIdentity UsbIdentityOf(const std::string& instanceId);
