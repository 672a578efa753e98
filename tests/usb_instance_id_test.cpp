// The USB ids and serial numbers read from Windows' device instance ids, as the port list shows
// them.
#include <gtest/gtest.h>

#include "usb_instance_id.h"

namespace {

struct Case {
    const char* instanceId;
    std::optional<std::uint16_t> vendorId, productId;
    const char* serialNumber;
};

TEST(UsbInstanceId, GivesTheIdsAndTheSerialNumberOfEachBus) {
    const Case cases[] = {
        {R"(USB\VID_0403&PID_6001\A10K3B5Z)", 0x0403, 0x6001, "A10K3B5Z"},
        {R"(usb\vid_067b&pid_2303\5&1e3f0b6c&0&2)", 0x067B, 0x2303, ""},  // no serial: Windows made one up
        {R"(USB\VID_1A86&PID_7523&MI_00\7&2B1C3D4&0&0000)", 0x1A86, 0x7523, ""},
        // FTDI's own bus: the serial number with the port letter, then the instance's number.
        {R"(FTDIBUS\VID_0403+PID_6001+A10K3B5ZA\0000)", 0x0403, 0x6001, "A10K3B5Z"},
        {R"(FTDIBUS\VID_0403+PID_6010+FT4XYZ12B\0000)", 0x0403, 0x6010, "FT4XYZ12"},
        {R"(ftdibus\vid_0403+pid_6015+DN05LKQ1A\0001)", 0x0403, 0x6015, "DN05LKQ1"},
        {R"(FTDIBUS\VID_0403+PID_6001\0000)", 0x0403, 0x6001, ""},
        // Not USB: nothing is known.
        {R"(ACPI\PNP0501\1)", std::nullopt, std::nullopt, ""},
        {R"(USB\VID_04G3&PID_6001\A10K3B5Z)", std::nullopt, std::nullopt, ""},
        {"", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const UsbIdentity identity = UsbIdentityOf(c.instanceId);
        EXPECT_EQ(identity.vendorId, c.vendorId) << c.instanceId;
        EXPECT_EQ(identity.productId, c.productId) << c.instanceId;
        EXPECT_EQ(identity.serialNumber, c.serialNumber) << c.instanceId;
    }
}

}  // namespace
