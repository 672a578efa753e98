// The exchanges as a Windows program under Wine, against simulated detectors linked in as COM
// ports.
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>

#include "exchange_fakes.h"
#include "wine_support.h"

namespace {

using Log = std::vector<std::string>;

class WineExchanges : public ::testing::Test {
protected:
    void SetUp() override { SetCommReporter([this](const std::string& text) { unitBoxes.push_back(text); }); }
    void TearDown() override {
        SetCommReporter(nullptr);
        if (session.Connected()) session.Disconnect();
    }
    RecordingWindow window;
    RecordingPort port;
    DetectorSession session{port, window};
    std::vector<std::string> unitBoxes;
};

TEST_F(WineExchanges, ConnectLoadProgramAndReadBack) {
    session.ConnectExchange(DetectorPort);
    ASSERT_TRUE(session.Connected()) << ::testing::PrintToString(window.log);
    EXPECT_EQ(window.messages, (Log{"ResetRequest", "ConnectionSuccess"}));
    EXPECT_EQ(window.Controls(), ConnectedControls);

    // Whatever an earlier run left in the detector: two images go in and come back out, the
    // first holding 0x00, 0x11, 0x13 and 0x7F, the second XON and XOFF as levels.
    LevelSet edited = LevelsFromImage(DetectorImage);
    edited.sensitivity[0] = "<17><19>";
    edited.ppc[0] = "<255>";
    edited.activeIndex = 4;
    edited.keptActiveLevel.reset();
    for (const std::string& image : {DetectorImage, EncodeImage(edited)}) {
        window.levels = LevelsFromImage(image);
        window.ForgetHistory();
        EXPECT_TRUE(session.ProgramExchange());
        EXPECT_EQ(window.enabledDuringWaits, (std::set<std::string>{"ConnectButton", "Pages"}));
        EXPECT_EQ(window.Controls(), ConnectedControls);
        EXPECT_TRUE(window.messages.empty());

        window.levels = PresetLevels();
        EXPECT_TRUE(session.LoadExchange());
        EXPECT_EQ(window.levelsShown, 1);
        EXPECT_EQ(EncodeImage(window.levels), image);
    }
    EXPECT_TRUE(unitBoxes.empty());
    EXPECT_TRUE(session.Connected());
}

TEST_F(WineExchanges, ASilentDeviceAndAPortThatOpensNothing) {
    session.ConnectExchange(SilentPort);
    EXPECT_EQ(window.steps, 501);
    EXPECT_EQ(window.messages, (Log{"ResetRequest", "NoAnswer"}));
    EXPECT_EQ(window.Controls(), DisconnectedControls);
    EXPECT_FALSE(session.Connected());

    window.ForgetHistory();
    session.ConnectExchange("COMabc");
    EXPECT_EQ(window.messages, (Log{"OpenFailed"}));
    EXPECT_EQ(window.Controls(), DisconnectedControls);
    EXPECT_TRUE(unitBoxes.empty());
}

// A port whose line is held, as a detector's flow control would hold it, from the 11th image
// byte on, and let go again once that byte's write has returned.
class HeldPort : public RecordingPort {
public:
    bool Write(CommHandle handle, const std::string& text, bool quiet) override {
        const bool hold = writes.size() == 1 + BytesBeforeHold;  // "P", then the image
        if (hold) EscapeCommFunction(reinterpret_cast<HANDLE>(handle), SETXOFF);
        const bool written = RecordingPort::Write(handle, text, quiet);
        if (hold) EscapeCommFunction(reinterpret_cast<HANDLE>(handle), SETXON);
        return written;
    }
    static constexpr std::size_t BytesBeforeHold = 10;
};

// Windows' write returns TRUE with no byte taken once the write time-out has passed: the byte
// did not go, and the exchange ends as for a line lost during the image.
TEST(WineExchangesOnAHeldLine, AWriteThatTimesOutShowsOneBoxAndDisconnects) {
    std::vector<std::string> unitBoxes;
    SetCommReporter([&](const std::string& text) { unitBoxes.push_back(text); });
    RecordingWindow window;
    HeldPort port;
    DetectorSession session{port, window};
    session.ConnectExchange(DetectorPort);
    ASSERT_TRUE(session.Connected()) << ::testing::PrintToString(window.log);
    window.levels = LevelsFromImage(DetectorImage);
    window.ForgetHistory();
    port.writes.clear();

    EXPECT_FALSE(session.ProgramExchange());
    ASSERT_EQ(unitBoxes.size(), 1u);
    EXPECT_EQ(CommErrorCode, static_cast<unsigned long>(ERROR_COUNTER_TIMEOUT));
    EXPECT_TRUE(std::regex_match(unitBoxes[0], std::regex("error writing to serial port: 1121 \\(.*\\)")))
        << unitBoxes[0];
    EXPECT_EQ(port.writes.size(), 1 + HeldPort::BytesBeforeHold + 1) << "no byte is tried after the one held";
    EXPECT_TRUE(window.messages.empty()) << "the unit's box says it";
    EXPECT_EQ(window.Controls(), DisconnectedControls);
    EXPECT_FALSE(session.Connected());
    SetCommReporter(nullptr);
}

// The detector's line dies half-way through the image, as on Linux (exchanges_test): Windows'
// write returns with no byte taken once the write time-out has passed. The unit's box shows
// once, no byte is tried after the failed one, and the exchange ends disconnected.
TEST_F(WineExchanges, ALineLostDuringTheImageShowsOneBoxAndDisconnects) {
    session.ConnectExchange(HangupPort);
    ASSERT_TRUE(session.Connected()) << ::testing::PrintToString(window.log);
    window.levels = LevelsFromImage(DetectorImage);
    window.ForgetHistory();
    port.writes.clear();

    EXPECT_FALSE(session.ProgramExchange());
    ASSERT_EQ(unitBoxes.size(), 1u);
    EXPECT_TRUE(std::regex_match(unitBoxes[0], std::regex("error writing to serial port: [0-9]+ \\(.+\\)")))
        << unitBoxes[0];
    ASSERT_GE(port.writes.size(), 2u);
    EXPECT_FALSE(port.writes.back().written) << "no byte is tried after the failed one";
    for (std::size_t i = 0; i + 1 < port.writes.size(); ++i)
        EXPECT_TRUE(port.writes[i].written) << "write " << i << " failed before the last";
    EXPECT_LT(port.writes.size(), 1u + 36u);
    EXPECT_TRUE(window.messages.empty()) << "the unit's box says it";
    EXPECT_EQ(window.Controls(), DisconnectedControls);
    EXPECT_FALSE(session.Connected());
    EXPECT_FALSE(port.usedAfterClose);
}

}  // namespace
