// The Windows serial unit under Wine, against a simulated detector linked in as a COM port.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <regex>
#include <thread>
#include <vector>

#include "commu.h"
#include "port_diagnosis.h"
#include "wine_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Wine does not enforce exclusive access to a serial device; Windows does.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class Win32SerialUnit : public ::testing::Test {
protected:
    void SetUp() override {
        CommError = false;
        SetCommReporter([this](const std::string& text) { shown.push_back(text); });
    }
    void TearDown() override {
        SetCommReporter(nullptr);
        CloseCommPort(handle);
    }
    // Reads until the text arrived after `from` characters, or two seconds passed.
    std::string ReadUntil(const std::string& wanted, std::size_t from = 0) {
        std::string received;
        const auto deadline = Clock::now() + 2s;
        while (Clock::now() < deadline &&
               (received.size() < from || received.find(wanted, from) == std::string::npos)) {
            received += ReadCommText(handle);
            std::this_thread::sleep_for(2ms);
        }
        return received;
    }

    CommHandle handle = InvalidCommHandle;
    std::vector<std::string> shown;
};

TEST_F(Win32SerialUnit, OpenFailuresNameThePortAsPassed) {
    EXPECT_EQ(OpenCommPort("COM99", true), InvalidCommHandle);
    EXPECT_TRUE(CommError);
    EXPECT_TRUE(std::regex_match(CommErrorText, std::regex("Serial open Error COM99 : [0-9]+ \\(.*\\)")))
        << CommErrorText;
    EXPECT_EQ(ClassifyOpenFailure(CommErrorCode, false), OpenFailureKind::NoDevice) << CommErrorCode;
    EXPECT_EQ(ClassifyOpenFailure(ERROR_ACCESS_DENIED, false), OpenFailureKind::Busy)
        << "Windows answers access denied for a port another program holds";
    EXPECT_EQ(ClassifyOpenFailure(ERROR_INVALID_FUNCTION, true), OpenFailureKind::NotSerial);

    const std::string longName = PeerPort + std::string(90, 'x');
    EXPECT_EQ(OpenCommPort(longName, false), InvalidCommHandle);
    EXPECT_EQ(CommErrorText.rfind("Serial open Error " + longName + " : ", 0), 0u) << CommErrorText;
    ASSERT_EQ(shown.size(), 1u) << "only the loud failure is shown";
    EXPECT_EQ(shown[0], CommErrorText);
}

TEST_F(Win32SerialUnit, OpensExclusivelyAndRejectsBadSettings) {
    handle = OpenCommPort(PeerPort, true);
    ASSERT_NE(handle, InvalidCommHandle) << CommErrorText;
    EXPECT_FALSE(CommError);
    if (!UnderWine()) {
        EXPECT_EQ(OpenCommPort(PeerPort, true), InvalidCommHandle) << "a second open while it is open";
        EXPECT_TRUE(std::regex_match(CommErrorText, std::regex("Serial open Error COM[0-9]+ : 5 \\(.*\\)")))
            << CommErrorText;
    }

    EXPECT_FALSE(SetupCommPort(handle, "57600", "X", "8", "1", true));
    EXPECT_EQ(CommErrorText.rfind("error on buildcommdcb: 87 (", 0), 0u) << CommErrorText;
    EXPECT_TRUE(SetupCommPort(handle, "57600", "N", "8", "1", true)) << CommErrorText;
    EXPECT_FALSE(CommError);

    EXPECT_FALSE(WriteCommText(InvalidCommHandle, "S", false));
    EXPECT_TRUE(std::regex_match(CommErrorText, std::regex("error writing to serial port: 6 \\(.*\\)")))
        << CommErrorText;
    EXPECT_EQ(shown.size(), 1u);
}

// Settings the port had that would freeze or fail the exchanges: a line error that stops all
// later reads, and writes without a time-out. Write time-outs the port had stay.
TEST_F(Win32SerialUnit, SetupClearsAbortOnErrorAndLimitsWritesWithoutTimeOuts) {
    handle = OpenCommPort(PeerPort, true);
    ASSERT_NE(handle, InvalidCommHandle) << CommErrorText;
    const HANDLE port = reinterpret_cast<HANDLE>(handle);
    const struct {
        DWORD multiplier, constant, expectedConstant;
    } cases[] = {{0, 0, 2000}, {1, 500, 500}};
    for (const auto& c : cases) {
        DCB settings{};
        settings.DCBlength = sizeof settings;
        ASSERT_TRUE(GetCommState(port, &settings));
        settings.fAbortOnError = TRUE;
        ASSERT_TRUE(SetCommState(port, &settings));
        COMMTIMEOUTS timeouts{};
        timeouts.WriteTotalTimeoutMultiplier = c.multiplier;
        timeouts.WriteTotalTimeoutConstant = c.constant;
        ASSERT_TRUE(SetCommTimeouts(port, &timeouts));

        ASSERT_TRUE(SetupCommPort(handle, "57600", "N", "8", "1", true)) << CommErrorText;
        ASSERT_TRUE(GetCommState(port, &settings));
        // Wine reads the flag back as cleared whatever was set; Windows keeps it.
        if (!UnderWine()) {
            EXPECT_FALSE(settings.fAbortOnError);
        }
        ASSERT_TRUE(GetCommTimeouts(port, &timeouts));
        EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, c.multiplier);
        EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, c.expectedConstant);
        EXPECT_EQ(timeouts.ReadIntervalTimeout, MAXDWORD);
    }
}

// Every byte value goes to the detector and comes back from it unchanged: its image is
// programmed with 36 values at a time and read back.
TEST_F(Win32SerialUnit, EveryByteValueTravelsBothWays) {
    handle = OpenCommPort(PeerPort, true);
    ASSERT_NE(handle, InvalidCommHandle) << CommErrorText;
    ASSERT_TRUE(SetupCommPort(handle, "57600", "N", "8", "1", true)) << CommErrorText;

    const auto start = Clock::now();
    EXPECT_EQ(ReadCommText(handle), "");
    // Far below the 10 ms a poll sleeps would be the behaviour; half a second only tells a read
    // that returns from one that waits, on a busy machine too.
    EXPECT_LT(Clock::now() - start, 500ms) << "a read with nothing waiting returns at once";

    ASSERT_NE(ReadUntil("?").find('?'), std::string::npos) << "the detector resets after the open";
    ASSERT_TRUE(WriteCommText(handle, "S", true));
    ASSERT_NE(ReadUntil("SETUP>").find("SETUP>"), std::string::npos);

    // Whatever an earlier run left in the detector: every value is programmed and read back
    // below (0x00, 0x11, 0x13 and 0x7F among them).
    ASSERT_TRUE(WriteCommText(handle, "R", true));
    std::string reply = ReadUntil("END>", 41);
    ASSERT_GE(reply.size(), 41u);

    for (int round = 0; round * 36 < 256; ++round) {
        std::string image;
        for (int i = 0; i < 36; ++i) image += static_cast<char>((round * 36 + i) % 256);
        ASSERT_TRUE(WriteCommText(handle, "P", true));
        ASSERT_NE(ReadUntil("PROG(36)>").find("PROG(36)>"), std::string::npos) << round;
        for (const char byte : image) ASSERT_TRUE(WriteCommText(handle, std::string(1, byte), false));
        std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(WriteCommText(handle, "R", true));
        reply = ReadUntil("END>", 41);
        ASSERT_GE(reply.size(), 41u) << round;
        EXPECT_EQ(reply.substr(5, 36), image) << round;
    }
    EXPECT_TRUE(shown.empty());
}

}  // namespace
