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
    EXPECT_EQ(window.log.back(), "enable Pages");
    EXPECT_EQ(window.log[window.log.size() - 8], "message ConnectionSuccess");

    window.log.clear();
    session.LoadExchange();
    EXPECT_EQ(window.log, (Log{"pos 0", "disable Load", "disable Program", "max 36", "pos 0",
                               "steps", "pos 36", "levels", "enable Load", "enable Program"}));
    EXPECT_EQ(EncodeImage(window.levels), DetectorImage);

    LevelSet edited = window.levels;
    edited.sensitivity[0] = "<17><19>";  // XON and XOFF
    edited.ppc[0] = "<255>";
    edited.activeIndex = 4;
    edited.keptActiveLevel.reset();
    window.levels = edited;
    session.ProgramExchange();
    EXPECT_EQ(window.log.back(), "enable Program");
    EXPECT_TRUE(unitBoxes.empty());

    window.levels = PresetLevels();
    session.LoadExchange();
    EXPECT_EQ(EncodeImage(window.levels), EncodeImage(edited));
    EXPECT_TRUE(session.Connected());
}

TEST_F(WineExchanges, ASilentDeviceAndAPortThatOpensNothing) {
    session.ConnectExchange(SilentPort);
    EXPECT_EQ(window.steps, 501);
    EXPECT_EQ(Log(window.log.end() - 7, window.log.end())[0], "message NoAnswer");
    EXPECT_FALSE(session.Connected());

    window.log.clear();
    session.ConnectExchange("COMabc");
    Log expected = {"message OpenFailed"};
    expected.insert(expected.end(), DisconnectEffects.begin(), DisconnectEffects.end());
    EXPECT_EQ(window.log, expected);
    EXPECT_TRUE(unitBoxes.empty());
}

}  // namespace
