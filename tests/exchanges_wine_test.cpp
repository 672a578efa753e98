// The exchanges as a Windows program under Wine, against simulated detectors linked in as COM
// ports.
#include <gtest/gtest.h>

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

}  // namespace
