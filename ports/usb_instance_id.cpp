#include "usb_instance_id.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// The four hexadecimal digits after "VID_" or "PID_", when they are there.
std::optional<std::uint16_t> HexIdAfter(const std::string& upper, const std::string& tag) {
    const std::size_t at = upper.find(tag);
    if (at == std::string::npos || at + tag.size() + 4 > upper.size()) return std::nullopt;
    const std::string digits = upper.substr(at + tag.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    return static_cast<std::uint16_t>(std::stoul(digits, nullptr, 16));
}

// FTDI's bus driver appends the port's letter (A for a chip with one port, A to D for chips with
// several) to the chip's serial number; the serial number itself is what other systems report.
std::string WithoutPortLetter(const std::string& field) {
    if (field.size() > 1 && field.back() >= 'A' && field.back() <= 'D') return field.substr(0, field.size() - 1);
    return field;
}

}  // namespace

UsbIdentity UsbIdentityOf(const std::string& instanceId) {
    UsbIdentity identity;
    const std::string upper = Upper(instanceId);
    identity.vendorId = HexIdAfter(upper, "VID_");
    identity.productId = HexIdAfter(upper, "PID_");
    if (!identity.vendorId || !identity.productId) return {};

    const std::vector<std::string> parts = Split(instanceId, '\\');
    if (parts.size() < 3) return identity;
    const std::string bus = Upper(parts[0]);
    if (bus == "FTDIBUS") {
        const std::vector<std::string> fields = Split(parts[1], '+');
        if (fields.size() >= 3) identity.serialNumber = WithoutPortLetter(fields.back());
    } else if (parts.back().find('&') == std::string::npos) {
        // Windows makes up a part holding "&" ("6&2B1C3D4&0&1") for devices without a serial number.
        identity.serialNumber = parts.back();
    }
    return identity;
}
