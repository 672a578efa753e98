// The three exchanges, through the real serial unit, against the simulated detector.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>
#include <cerrno>

#include "detector_sim.h"
#include "careful_programming.h"
#include "exchange_fakes.h"
#include "line_lost_after_the_image.h"

namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// Starts from the factory image and overwrites single bytes, so the length stays that of
// FactoryImage(). For example {{0, 3}, {17, 222}} changes bytes 0 and 17 and leaves the rest.
// Offsets are not checked and must lie inside the image. A value above 127 may turn negative as a
// char, so tests that compare single bytes as numbers cast back to unsigned char first.
std::string ImageWith(std::initializer_list<std::pair<int, int>> changes) {
    std::string image = FactoryImage();
    for (const auto& [offset, value] : changes) image[offset] = static_cast<char>(value);
    return image;
}

class Exchanges : public ::testing::Test {
protected:
    // Puts a fresh detector behind the fixture and reinstalls the default reset handler and box
    // reporter. A test with its own onMessage or reporter must therefore set it after this call.
    // It leaves window.onEvents, unitBoxes, port.received and the session's sleeper as they were,
    // so tests that loop over several detectors reset those themselves where it matters.
    void StartDetector(DetectorSimOptions options = {}) {
        sim = std::make_unique<DetectorSim>(std::move(options));
        window.ForgetHistory();
        sim->Start();
        // The user confirms the box, then presses the detector's reset button.
        window.onMessage = [this](ExchangeMessage message) {
            if (message == ExchangeMessage::ResetRequest) sim->ResetAfter(30ms);
        };
        SetCommReporter([this](const std::string& text) { unitBoxes.push_back(text); });
        // CommError is not a member of the fixture, so a failure in an earlier test or round could
        // otherwise carry over into this one.
        CommError = false;
    }
    void TearDown() override {
        // The reporter holds a pointer to this fixture and would outlive it, so it is removed
        // first. That also keeps anything the Disconnect below might report out of unitBoxes.
        SetCommReporter(nullptr);
        if (session.Connected()) session.Disconnect();
    }
    // Brings the session to the connected state, then drops what the window and the port recorded
    // on the way, so that counts such as window.steps and port.writes start at the exchange under
    // test. port.reads and port.received are not cleared here. A failed ASSERT leaves this helper
    // but not the calling test, which runs on.
    void Connect() {
        session.ConnectExchange(sim->LinePath());
        ASSERT_TRUE(session.Connected()) << ::testing::PrintToString(window.log);
        window.ForgetHistory();
        port.writes.clear();
    }
    // Declared first and so destroyed last: the simulated line outlives the session that talks
    // over it.
    std::unique_ptr<DetectorSim> sim;
    RecordingWindow window;
    RecordingPort port;
    // Keeps references to port and window, so it has to be declared after both. Members are
    // destroyed in reverse order, which means the session goes before the objects it uses.
    DetectorSession session{port, window};
    // Texts the serial unit reported through its own box, apart from the messages of the window.
    // They pile up across several StartDetector calls in one test.
    std::vector<std::string> unitBoxes;
};

// What a user sees of a Connect that succeeded: the reset request, the bar red while it waits
// with nothing but the port box's state unchanged and Connect disabled, then the success box,
// and the window connected with a green, empty bar.
void ExpectConnectSucceeded(const RecordingWindow& window) {
    // The whole list is compared, so an extra message or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(window.messages, (Log{"ResetRequest", "ConnectionSuccess"}));
    EXPECT_EQ(window.enabledDuringWaits, (std::set<std::string>{"ComPort"})) << "only the port box's state stays";
    EXPECT_EQ(window.coloursDuringWaits, (std::set<std::string>{"255,0,0"}));
    EXPECT_EQ(window.Colour(), "0,128,0");
    EXPECT_EQ(window.Position(), 0);
    EXPECT_EQ(window.Controls(), ConnectedControls);
}

// Load and Program wait with Load and Program disabled; the rest stays as connected.
void ExpectImageWaits(const RecordingWindow& window) {
    // ConnectButton stays enabled because the user may disconnect in the middle of a wait; the two
    // Disconnect tests further down rely on that path.
    EXPECT_EQ(window.enabledDuringWaits, (std::set<std::string>{"ConnectButton", "Pages"}));
}

TEST_F(Exchanges, ConnectWaitsForTheQuestionMarkThenForSetup) {
    StartDetector();
    std::chrono::steady_clock::time_point confirmed;
    // Replaces the handler StartDetector installed, to note the moment of the confirmation as
    // well.
    window.onMessage = [&](ExchangeMessage message) {
        if (message != ExchangeMessage::ResetRequest) return;
        // Taken before the reset is scheduled, so the 30 ms of ResetAfter lie wholly between this
        // moment and the "?". The lower bound checked below then holds however slowly the machine
        // runs.
        confirmed = std::chrono::steady_clock::now();
        sim->ResetAfter(30ms);
    };
    session.ConnectExchange(sim->LinePath());
    ExpectConnectSucceeded(window);
    EXPECT_TRUE(session.Connected());
    EXPECT_EQ(sim->CommandsReceived(), "S");
    // One wait for the "?" and one for the setup prompt.
    ASSERT_EQ(window.stepsPerWait.size(), 2u);
    ASSERT_FALSE(port.writes.empty());
    EXPECT_EQ(port.writes[0].text, "S");
    EXPECT_GE(port.writes[0].when - confirmed, 30ms) << "S waited for the \"?\" of the reset 30 ms after the box";
    EXPECT_TRUE(unitBoxes.empty());
}

// The start-up text holds two question marks and the garbage comes on top, yet a single S may go
// out: a later "?" must not be answered with a second one.
TEST_F(Exchanges, ConnectCopesWithSplitPromptsGarbageAndEarlyQuestionMarks) {
    DetectorSimOptions options;
    options.splitPauseMilliseconds = 40;  // four polls apart
    // The length is given because the text has a zero byte in the middle. Without it the string
    // would end after the first two of its five bytes.
    options.garbageBeforePrompt = std::string("\x01\xff\0#~", 5);
    options.startupText = "Ready? (ignored after the flush)\r\nSetup?";
    StartDetector(options);
    session.ConnectExchange(sim->LinePath());
    ExpectConnectSucceeded(window);
    EXPECT_EQ(sim->CommandsReceived(), "S");
}

TEST_F(Exchanges, AResetBeforeTheBoxIsConfirmedEndsTheFirstWaitAtOnce) {
    StartDetector();
    window.onMessage = [this](ExchangeMessage message) {
        // Runs inside the message callback, before ConnectExchange goes on to its first wait. The
        // "?" has to survive until that wait reads it; a flush after the box would throw it away
        // and the wait would run out.
        if (message == ExchangeMessage::ResetRequest) sim->ResetNow();
    };
    session.ConnectExchange(sim->LinePath());
    ExpectConnectSucceeded(window);
    ASSERT_EQ(window.stepsPerWait.size(), 2u);
    EXPECT_EQ(window.stepsPerWait[0], 1) << "the first wait ended at its first read";
}

// Each row breaks a later step of Connect: opening the port, writing S, and the answer to S. The
// message list shows how far it got, since ResetRequest is missing only where the port did not
// open.
TEST_F(Exchanges, ConnectFailuresShowTheirMessageAndDisconnect) {
    const struct {
        const char* name;
        bool badPort;
        bool hangUpAfterQuestionMark;
        std::string ignoredCommands;
        Log messages;
    } cases[] = {
        {"port that opens nothing", true, false, "", {"OpenFailed"}},
        {"line gone before S", false, true, "", {"ResetRequest", "SendDataFailed"}},
        {"no SETUP> within 501 reads", false, false, "S", {"ResetRequest", "NoAnswer"}},
    };
    for (const auto& c : cases) {
        DetectorSimOptions options;
        options.ignoredCommands = c.ignoredCommands;
        StartDetector(options);
        // The cable is pulled as soon as the detector's "?" has come in, before "S" goes out.
        window.onEvents = [&] {
            // Connected() is already true here, before the setup answer, so the session counts as
            // connected from the opening of the port. Every failure after that point has to
            // disconnect again, which the checks below confirm.
            if (c.hangUpAfterQuestionMark && session.Connected() &&
                port.received.find('?') != std::string::npos)
                sim->HangUpNow();
        };
        session.ConnectExchange(c.badPort ? "COMabc" : sim->LinePath());
        EXPECT_EQ(window.messages, c.messages) << c.name;
        EXPECT_EQ(window.Controls(), DisconnectedControls) << c.name;
        EXPECT_EQ(window.enabledDuringWaits.count("ConnectButton"), 0u) << c.name;
        EXPECT_FALSE(session.Connected()) << c.name;
        EXPECT_TRUE(unitBoxes.empty()) << c.name << ": the unit's own boxes stay quiet";
        // Only the last row ignores a command. There the detector did receive the S, and the
        // second wait is the one that runs its full 501 steps; the first ended on the "?".
        if (!c.ignoredCommands.empty()) {
            EXPECT_EQ(sim->CommandsReceived(), "S") << c.name;
            ASSERT_EQ(window.stepsPerWait.size(), 2u) << c.name;
            EXPECT_EQ(window.stepsPerWait[1], 501) << c.name;
        }
    }
}

// Runs at the real polling pace, without a shortened sleeper, and so takes at least five seconds.
// The other timeout tests count steps; this one also proves the time a user waits.
TEST_F(Exchanges, ASilentDeviceIsGivenUpAfter501Reads) {
    DetectorSimOptions options;
    options.silent = true;
    StartDetector(options);
    const auto start = std::chrono::steady_clock::now();
    session.ConnectExchange(sim->LinePath());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(window.messages, (Log{"ResetRequest", "NoAnswer"}));
    EXPECT_EQ(window.Controls(), DisconnectedControls);
    // The total over all waits. A second wait after the first ran out would push it past 501.
    EXPECT_EQ(window.steps, 501);
    EXPECT_EQ(port.reads, 1 + 501) << "one flush, then the wait";
    EXPECT_GE(waited, 5010ms) << "501 polls, 10 ms apart";
    // Deliberately far above the five seconds expected, so that a loaded machine passes and an
    // endless wait does not.
    EXPECT_LT(waited, 60s) << "the wait ends";
    EXPECT_FALSE(session.Connected());
}

// A reply is a 5-character lead, 36 image bytes and "END>", so the closing prompt belongs at
// position 5 + 36 = 41. The rows put bytes in the image that would mislead a reader who searches
// for the first "END>" or who treats the reply as a zero-terminated string.
TEST_F(Exchanges, LoadShowsTheDetectorsImage) {
    const struct {
        const char* name;
        std::string image;
    } cases[] = {
        {"levels of its own", ImageWith({{0, 3}, {17, 222}, {33, 1}})},
        {"image bytes that spell END>", ImageWith({{17, 'E'}, {18, 'N'}, {19, 'D'}, {20, '>'}})},
        {"END> as the image's last bytes, then at 41",
         ImageWith({{32, 'E'}, {33, 'N'}, {34, 'D'}, {35, '>'}})},
        {"a zero byte", ImageWith({{5, 0}})},
    };
    for (const auto& c : cases) {
        DetectorSimOptions options;
        options.image = c.image;
        StartDetector(options);
        Connect();
        // In the row with E, N, D, > at image bytes 32 to 35, "END>" already stands at reply
        // position 37. Ending there would lose the last four image bytes, so the prompt counts
        // only at 41.
        EXPECT_TRUE(session.LoadExchange()) << c.name;
        ExpectImageWaits(window);
        EXPECT_TRUE(window.messages.empty()) << c.name;
        EXPECT_EQ(window.levelsShown, 1) << c.name;
        EXPECT_EQ(window.Controls(), ConnectedControls) << c.name;
        EXPECT_EQ(EncodeImage(window.levels), c.image) << c.name;
        // After a Load, configData holds the raw reply with its lead, hence the offset of 5. After
        // a Program it holds the bare image, as the Program test checks.
        EXPECT_EQ(session.configData().substr(5, 36), c.image) << c.name;
        // Closes the line before the next round replaces the detector at its other end.
        session.Disconnect();
    }
}

TEST_F(Exchanges, LoadWithAReplyCutShortKeepsTheLevelsAndStaysConnected) {
    DetectorSimOptions options;
    options.hangup = DetectorSimOptions::Hangup::DuringLoadReply;
    StartDetector(options);
    Connect();
    // A marker value set by hand: if any part of the short reply were decoded into the levels, it
    // would be overwritten.
    window.levels.ppc[1] = "<77>";
    EXPECT_FALSE(session.LoadExchange());
    ExpectImageWaits(window);
    EXPECT_EQ(window.messages, (Log{"NoAnswer"}));
    EXPECT_EQ(window.levelsShown, 0);
    EXPECT_EQ(window.Controls(), ConnectedControls);
    EXPECT_EQ(window.steps, 501);
    EXPECT_EQ(window.levels.ppc[1], "<77>");
    // A failed Load leaves the detector's configuration alone, so the session stays open for
    // another try. A failed Program disconnects instead.
    EXPECT_TRUE(session.Connected());
}

// The whole image without its closing prompt: the wait runs out, and the 41 characters that
// came are the reply.
TEST_F(Exchanges, AReplyWithoutItsClosingPromptIsDecodedAfterTheWait) {
    DetectorSimOptions options;
    options.sendsReplyEnd = false;
    // Byte 35 is the last of the image and lands at reply position 40, the last of the 41
    // characters. Giving it a value of its own shows that the decoding reaches the very end.
    options.image = ImageWith({{0, 6}, {35, 42}});
    StartDetector(options);
    Connect();
    EXPECT_TRUE(session.LoadExchange());
    EXPECT_EQ(window.steps, 501);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(EncodeImage(window.levels), options.image);
    EXPECT_EQ(window.Controls(), ConnectedControls);
}

TEST_F(Exchanges, LoadsCommandThatCannotBeWrittenDisconnects) {
    DetectorSimOptions options;
    options.hangup = DetectorSimOptions::Hangup::AfterSetup;
    StartDetector(options);
    Connect();
    // The detector hangs up in its own time after the setup answer. Waiting here, at most 1000
    // times 5 ms, makes sure that R meets a line already lost; otherwise the write could still
    // succeed and the test would see a timeout instead.
    for (int i = 0; i < 1000 && !sim->HungUp(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(sim->HungUp()) << "the detector did not hang up";
    // A copy, compared after the failed Load to show that no level was touched.
    const LevelSet before = window.levels;
    EXPECT_FALSE(session.LoadExchange());
    EXPECT_EQ(window.messages, (Log{"SendCommandFailed"}));
    EXPECT_EQ(window.Controls(), DisconnectedControls);
    EXPECT_EQ(window.steps, 0) << "no wait after a command that did not go";
    EXPECT_EQ(window.levelsShown, 0);
    EXPECT_EQ(EncodeImage(window.levels), EncodeImage(before));
}

// With a 6-character lead the "END>" stands at 42, with a 4-character one at 40. Both replies hold
// a complete image, but reading it from position 5 would take each value from its neighbour, so
// the reply is refused as a whole.
TEST_F(Exchanges, AMisalignedReplyChangesNothingAndStaysConnected) {
    // One stray byte too many, or one too few, in front of the image shifts every value.
    for (const std::string lead : {"CFG:  ", "CFG:"}) {
        SCOPED_TRACE(std::to_string(lead.size()) + "-character lead");
        DetectorSimOptions options;
        options.replyLead = lead;
        options.image = ImageWith({{0, 3}, {17, 222}});
        StartDetector(options);
        Connect();
        const LevelSet before = window.levels;
        EXPECT_FALSE(session.LoadExchange());
        EXPECT_EQ(window.messages, (Log{"NoAnswer"}));
        EXPECT_EQ(window.levelsShown, 0);
        EXPECT_EQ(window.Controls(), ConnectedControls);
        EXPECT_EQ(EncodeImage(window.levels), EncodeImage(before));
        EXPECT_TRUE(session.Connected());
        session.Disconnect();
    }
}

TEST_F(Exchanges, ProgramSendsTheImageByteByByte) {
    StartDetector();
    Connect();
    window.levels.sensitivity[2] = "<111><66>";
    window.levels.activeIndex = 2;
    // Encoded before the exchange, so a change the exchange made to the levels could not hide in
    // the comparison.
    const std::string expected = EncodeImage(window.levels);
    EXPECT_TRUE(session.ProgramExchange());
    ExpectImageWaits(window);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.Controls(), ConnectedControls);
    // ProgramExchange may return once the last byte is written, while the detector is still taking
    // it in. The loop gives it up to 100 times 5 ms before the strict comparison.
    for (int i = 0; i < 100 && sim->Image() != expected; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(sim->Image(), expected);
    const auto received = sim->ImageBytesReceived();
    ASSERT_EQ(received.size(), 36u);
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(received[i].value, static_cast<unsigned char>(expected[i])) << i;

    // P and then one write for each image byte. Sending several bytes in one write would fail here
    // even if the detector got them all.
    ASSERT_EQ(port.writes.size(), 1u + 36u);
    EXPECT_EQ(port.writes[0].text, "P");
    // Starts at 2 because write 0 is P and write 1 the first image byte; the gap between those two
    // is the wait for the prompt. From 2 on, each gap lies between neighbouring image bytes, 35
    // gaps in all.
    for (std::size_t i = 2; i < port.writes.size(); ++i)
        EXPECT_GE(port.writes[i].when - port.writes[i - 1].when, 5ms) << i;
    EXPECT_TRUE(unitBoxes.empty());
    EXPECT_EQ(session.configData(), expected);
}

TEST_F(Exchanges, ProgramFailures) {
    {
        SCOPED_TRACE("no prompt within 501 reads");
        DetectorSimOptions options;
        options.ignoredCommands = "P";
        StartDetector(options);
        Connect();
        EXPECT_FALSE(session.ProgramExchange());
        EXPECT_EQ(window.messages, (Log{"NoAnswer"}));
        EXPECT_EQ(window.Controls(), DisconnectedControls);
        // Without the prompt no image byte may go out, since the detector has not said that it is
        // ready for one.
        EXPECT_EQ(sim->ImageBytesReceived().size(), 0u);
        EXPECT_EQ(window.steps, 501);
        EXPECT_FALSE(session.Connected());
    }
    {
        SCOPED_TRACE("P not written");
        DetectorSimOptions options;
        options.hangup = DetectorSimOptions::Hangup::AfterSetup;
        StartDetector(options);
        Connect();
        // As for Load, the hang-up has to be complete before P is tried, or the write could still
        // go through.
        for (int i = 0; i < 1000 && !sim->HungUp(); ++i) std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(sim->HungUp()) << "the detector did not hang up";
        EXPECT_FALSE(session.ProgramExchange());
        EXPECT_EQ(window.messages, (Log{"SendCommandFailed"}));
        EXPECT_EQ(window.Controls(), DisconnectedControls);
        EXPECT_EQ(window.steps, 0) << "no wait after a command that did not go";
        EXPECT_TRUE(unitBoxes.empty());
    }
}

TEST_F(Exchanges, AHangUpDuringProgramShowsOneBoxAndDisconnects) {
    DetectorSimOptions options;
    options.hangup = DetectorSimOptions::Hangup::DuringProgramImage;
    StartDetector(options);
    Connect();
    session.ProgramExchange();
    // The detector took half the image, then the line went; the first byte that could not be
    // written is the last one tried.
    EXPECT_EQ(sim->ImageBytesReceived().size(), 18u);
    // P, the 18 bytes the detector took, and at least one that failed. It is a lower bound because
    // the line may accept further bytes before the loss shows in a write.
    ASSERT_GE(port.writes.size(), 1u + 19u);
    EXPECT_FALSE(port.writes.back().written) << "no byte is tried after the failed one";
    for (std::size_t i = 0; i + 1 < port.writes.size(); ++i)
        EXPECT_TRUE(port.writes[i].written) << "write " << i << " failed before the last";
    ASSERT_EQ(unitBoxes.size(), 1u);
    // The number is the system's error code and is checked exactly; the text in brackets comes
    // from the system and may differ, so any non-empty text will do.
    EXPECT_TRUE(std::regex_match(unitBoxes[0], std::regex("error writing to serial port: 5 \\(.+\\)")))
        << unitBoxes[0];
    EXPECT_TRUE(window.messages.empty()) << "the unit's box says it";
    EXPECT_EQ(window.Controls(), DisconnectedControls);
    EXPECT_FALSE(session.Connected());
    EXPECT_FALSE(port.usedAfterClose);
}

TEST_F(Exchanges, ADevicePathOfAnyLengthConnectsLoadsAndPrograms) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("loopset-by-id-" + std::to_string(getpid()));
    DetectorSimOptions options;
    options.symlinkPath =
        (folder / ("usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0-" +
                   std::string(40, 'x')))
            .string();
    // Has to exist before StartDetector, which is given a link path inside it.
    std::filesystem::create_directories(folder);
    // The file name alone has 70 + 40 = 110 characters, so the path passes 100 wherever the
    // temporary folder lies. The check guards the purpose of the test should the name be
    // shortened.
    ASSERT_GT(options.symlinkPath.size(), 100u);
    options.image = ImageWith({{0, 2}, {33, 9}});
    StartDetector(options);
    session.ConnectExchange(options.symlinkPath);
    ASSERT_TRUE(session.Connected()) << ::testing::PrintToString(window.log);
    session.LoadExchange();
    EXPECT_EQ(EncodeImage(window.levels), options.image);
    window.levels.ppc[0] = "<77>";
    session.ProgramExchange();
    for (int i = 0; i < 100 && sim->Image() != EncodeImage(window.levels); ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(sim->Image(), EncodeImage(window.levels));
    session.Disconnect();
    // The detector goes before the folder that holds its link is removed.
    sim.reset();
    std::filesystem::remove_all(folder);
}

// What the session tells of each failure: which wait or write failed, what arrived, how many
// image bytes went out, and the serial unit's error; nothing after an exchange that went well.
TEST_F(Exchanges, EachFailureIsToldInParticular) {
    using Hangup = DetectorSimOptions::Hangup;
    enum Action { Connecting, Loading, Programming, Reading };
    const struct {
        const char* name;
        std::function<void(DetectorSimOptions&)> detector;
        Action action;
        FailureReason reason;
        std::string received;  // what arrived, or how it starts
        // Where the closing prompt was found in a misaligned reply; 0 in a row means the position
        // is not checked.
        std::size_t endAt;
        // Compared in every row, so the zeros also assert that no image byte was counted for
        // failures before the image.
        std::size_t imageBytesSent;
        unsigned long systemCode;
    } cases[] = {
        {"silent", [](auto& o) { o.silent = true; }, Connecting, FailureReason::NoResetAnswer, "", 0, 0, 0},
        {"no question mark", [](auto& o) { o.startupText = "\x80garbage\r\n"; }, Connecting,
         FailureReason::ResetAnswerUnrecognised, "\x80garbage\r\n", 0, 0, 0},
        {"S not written (the cable pulled as the \"?\" came)", [](auto&) {}, Connecting, FailureReason::SetupNotSent, "",
         0, 0, EIO},
        {"no SETUP>", [](auto& o) { o.ignoredCommands = "S"; }, Connecting, FailureReason::NoSetupPrompt, "", 0, 0, 0},
        {"Load unanswered", [](auto& o) { o.ignoredCommands = "R"; }, Loading, FailureReason::LoadNoReply, "", 0, 0, 0},
        {"Load cut short", [](auto& o) { o.replyLead = "", o.sendsReplyEnd = false; }, Loading,
         FailureReason::LoadReplyShort, FactoryImage(), 0, 0, 0},
        {"a stray byte", [](auto& o) { o.replyLead = "CFG:  "; }, Loading, FailureReason::LoadReplyMisaligned,
         "CFG:  " + FactoryImage() + "END>", 42, 0, 0},
        {"a missing byte", [](auto& o) { o.replyLead = "CFG:"; }, Loading, FailureReason::LoadReplyMisaligned,
         "CFG:" + FactoryImage() + "END>", 40, 0, 0},
        {"R not written", [](auto& o) { o.hangup = Hangup::AfterSetup; }, Loading, FailureReason::LoadNotSent, "", 0, 0, EIO},
        {"P not written", [](auto& o) { o.hangup = Hangup::AfterSetup; }, Programming, FailureReason::ProgramNotSent, "", 0, 0,
         EIO},
        {"no PROG(36)>", [](auto& o) { o.ignoredCommands = "P"; }, Programming, FailureReason::NoProgramPrompt, "", 0, 0, 0},
        {"line lost in the image", [](auto& o) { o.hangup = Hangup::DuringProgramImage; }, Programming,
         FailureReason::ImageByteNotWritten, "", 0, 18, EIO},
        {"a read unanswered", [](auto& o) { o.ignoredCommands = "R"; }, Reading, FailureReason::ReadNoReply, "", 0, 0, 0},
        {"a read misaligned", [](auto& o) { o.replyLead = "CFG:  "; }, Reading, FailureReason::ReadReplyMisaligned,
         "CFG:  ", 42, 0, 0},
        {"a read cut short", [](auto& o) { o.replyLead = "", o.sendsReplyEnd = false; }, Reading,
         FailureReason::ReadReplyShort, FactoryImage(), 0, 0, 0},
        {"a read's R not written", [](auto& o) { o.hangup = Hangup::AfterSetup; }, Reading, FailureReason::ReadNotSent,
         "", 0, 0, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DetectorSimOptions options;
        c.detector(options);
        StartDetector(options);
        // Shortens the pauses between polls to 1 ms. The waits still count 501 reads, so the rows
        // that run into a timeout fail the same way but sooner.
        session.SetSleeper([](int) { std::this_thread::sleep_for(1ms); });
        // Without this the "?" of an earlier row would still be found below, and the line would be
        // cut before this row's detector had answered.
        port.received.clear();
        std::vector<ExchangeFailure> told;  // what the serial unit's box is told, from inside the write
        // Takes the place of the reporter StartDetector installed. It asks the session while the
        // failing write is still under way, so it shows that reason, byte count and system code
        // are already filled in when the box appears, not just after the exchange.
        SetCommReporter([&](const std::string&) { told.push_back(session.FailureInProgress()); });
        if (c.action == Connecting) {
            window.onEvents = [&] {
                if (c.reason == FailureReason::SetupNotSent && session.Connected() &&
                    port.received.find('?') != std::string::npos && !sim->HungUp())
                    sim->HangUpNow();
            };
            session.ConnectExchange(sim->LinePath());
            // The handler refers to this round's variables and must not be called once the round
            // is over.
            window.onEvents = nullptr;
        } else {
            Connect();
            // Only rows that hang up after setup wait here, up to 200 times 5 ms; for the others
            // the condition is false at once.
            for (int i = 0; i < 200 && options.hangup == Hangup::AfterSetup && !sim->HungUp(); ++i)
                std::this_thread::sleep_for(5ms);
            std::string image, lead;
            if (c.action == Loading) session.LoadExchange();
            if (c.action == Programming) session.ProgramExchange();
            if (c.action == Reading) session.ReadImage(image, lead);
        }
        ASSERT_TRUE(session.LastFailure().has_value());
        const ExchangeFailure& failure = *session.LastFailure();
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_EQ(failure.port, sim->LinePath());
        EXPECT_EQ(failure.device, sim->LinePath());
        // Compares the beginning only, as the rows may give just the start of a reply. An empty
        // expectation would match anything, so the next check demands that nothing was reported.
        EXPECT_EQ(failure.received.substr(0, c.received.size()), c.received);
        if (c.received.empty()) {
            EXPECT_EQ(failure.received, "");
        }
        if (c.endAt) {
            EXPECT_EQ(failure.endAt, c.endAt);
        }
        EXPECT_EQ(failure.imageBytesSent, c.imageBytesSent);
        EXPECT_EQ(failure.systemCode, c.systemCode);
        if (c.systemCode) {
            EXPECT_EQ(failure.unitText, "error writing to serial port: 5 (" + failure.systemText + ")");
            EXPECT_FALSE(failure.systemText.empty());
        }
        // Failed writes of S, R and P carry a system code too, but are told through the session
        // alone. The image bytes are the one case where the serial unit shows its own box.
        const bool unitBox = c.reason == FailureReason::ImageByteNotWritten;
        ASSERT_EQ(told.size(), unitBox ? 1u : 0u);
        if (unitBox) {
            EXPECT_EQ(told[0].reason, FailureReason::ImageByteNotWritten);
            EXPECT_EQ(told[0].imageBytesSent, 18u);
            EXPECT_EQ(told[0].systemCode, unsigned(EIO));
        }
        // Some failures, such as an unusable Load reply, leave the session connected, and the next
        // round needs it closed.
        if (session.Connected()) session.Disconnect();
    }

    // The last row left a failure behind in the same session, so this also shows that an exchange
    // that goes well clears an old one.
    StartDetector();
    Connect();
    EXPECT_TRUE(session.LoadExchange());
    EXPECT_FALSE(session.LastFailure().has_value()) << "a Load that went well tells no failure";
}

TEST(FailureWords, AreFilledInAndWhatArrivedIsShownAsTextAndHex) {
    // Three arguments are given, so %9 has none and stays as written, as does %x, which is no
    // number. In "%3% done" the second percent sign is plain text and survives as "50%".
    EXPECT_EQ(FillIn("%1 on %2, %3% done, %9 and %x", {"COM33", "/dev/ttyUSB0", "50"}),
                     "COM33 on /dev/ttyUSB0, 50% done, %9 and %x");
    EXPECT_EQ(FillIn("%1", {"%2"}), "%2") << "an argument is never filled in again";
    // Eight bytes with a zero among them, hence the explicit length. Named escapes are used where
    // they exist, a backslash is doubled, and the rest becomes \x with two capital hex digits.
    EXPECT_EQ(EscapedText(std::string("A\r\n\t\\\x00\x7f\xff", 8)), "A\\r\\n\\t\\\\\\x00\\x7F\\xFF");
    EXPECT_EQ(HexBytes(std::string("CF\x00\xff", 4)), "43 46 00 FF");

    ExchangeFailure failure;
    failure.reason = FailureReason::ImageByteNotWritten;
    failure.port = "COM33";
    failure.imageBytesSent = 7;
    failure.systemCode = EIO;
    failure.systemText = "Input/output error";
    // Selects the closing sentence about the history; with false the advice says that the earlier
    // image is not there.
    failure.earlierImageKept = true;
    EXPECT_EQ(FailureExplanation(failure),
              "The line was lost when 7 of the 36 bytes of the new configuration had been sent. The adapter took "
              "no more data: it was pulled out, or the line to it was lost (system error 5: Input/output error). "
              "The detector may hold part of the new configuration. Write again (the reset clears the part). What "
              "it held before is kept in the history (loopset-cli history).");
}

// Disconnect is called from inside the exchange's own event pass, as a click during a wait would
// do. The exchange must notice on return that the session is gone and leave without another read,
// write, message or change to the window.
TEST_F(Exchanges, DisconnectDuringAnExchangeStopsItWithoutTouchingThePort) {
    for (const bool load : {true, false}) {
        SCOPED_TRACE(load ? "Load" : "Program");
        StartDetector();
        Connect();
        int passes = 0;
        std::size_t effectsAtDisconnect = 0;
        window.onEvents = [&] {
            if (++passes != 3) return;
            session.Disconnect();
            // Taken after Disconnect has made its own changes to the window, so anything logged
            // beyond this count was done by the interrupted exchange.
            effectsAtDisconnect = window.log.size();
        };
        EXPECT_FALSE(load ? session.LoadExchange() : session.ProgramExchange());
        window.onEvents = nullptr;
        EXPECT_FALSE(port.usedAfterClose);
        EXPECT_FALSE(session.Connected());
        EXPECT_EQ(window.Controls(), DisconnectedControls);
        EXPECT_EQ(window.log.size(), effectsAtDisconnect) << "the exchange did nothing after the Disconnect";
        EXPECT_TRUE(window.messages.empty());
        // The wait ended with the pass that disconnected; a fourth pass would mean it went on
        // polling a closed session.
        EXPECT_EQ(passes, 3);
    }
}

TEST_F(Exchanges, DisconnectDuringTheConnectWaitStopsIt) {
    StartDetector();
    // With no reset there is no "?", so the wait would otherwise run its full length and the count
    // of 10 can only come from the Disconnect.
    window.onMessage = nullptr;  // nobody presses reset
    int passes = 0;
    window.onEvents = [&] {
        if (++passes == 10) session.Disconnect();
    };
    session.ConnectExchange(sim->LinePath());
    EXPECT_EQ(passes, 10);
    EXPECT_FALSE(port.usedAfterClose);
    EXPECT_FALSE(session.Connected());
}

}  // namespace

namespace {

// What ProgramCarefully handed over for keeping, in order.
struct KeptRecords : ExchangeRecorder {
    // Stores the record even when it reports failure, so a test can see what was offered to a
    // history that keeps nothing. The return value is what tells the caller whether it was kept.
    bool Record(const HistoryRecord& record) override {
        records.push_back(record);
        return keeps;
    }
    std::vector<HistoryRecord> records;
    bool keeps = true;  // false: as a history folder that cannot be written
};

}  // namespace

// The starting image and the wanted one differ in bytes 0 and 33, so each record shows which of
// the two it holds. Verified needs a second read from the detector after the image was sent.
TEST_F(Exchanges, CarefulProgrammingKeepsTheDetectorsImageFirstAndVerifiesAfter) {
    const std::string earlier = ImageWith({{0, 3}, {33, 7}});
    DetectorSimOptions options;
    options.image = earlier;
    StartDetector(options);
    Connect();
    const std::string wanted = ImageWith({{0, 5}});
    window.levels = LevelsFromImage(wanted);
    KeptRecords kept;
    const ProgrammingOutcome outcome = ProgramCarefully(session, true, kept);

    EXPECT_TRUE(outcome.programmed);
    EXPECT_EQ(outcome.readBack, ReadBack::Verified);
    // S comes from Connect, the first R reads the old image, P programs, and the last R reads
    // back. The R before P matters most: once P has been answered with an image, the old one can
    // no longer be read.
    EXPECT_EQ(sim->CommandsReceived(), "SRPR");
    EXPECT_EQ(sim->Image(), wanted);
    ASSERT_EQ(kept.records.size(), 2u);
    EXPECT_EQ(kept.records[0].event, HistoryEvent::BeforeProgramming);
    EXPECT_EQ(kept.records[0].image, earlier) << "the detector's own image, read before P";
    EXPECT_EQ(kept.records[0].lead, "CFG: ");
    EXPECT_EQ(kept.records[1].event, HistoryEvent::Programmed);
    EXPECT_EQ(kept.records[1].readBack, ReadBack::Verified);
    EXPECT_EQ(kept.records[1].image, wanted);
    EXPECT_TRUE(window.messages.empty()) << "the reads show nothing";
    EXPECT_EQ(window.levelsShown, 0) << "the reads change no level";
    ExpectImageWaits(window);
    EXPECT_EQ(window.Controls(), ConnectedControls) << "ready for the next exchange";
}

TEST_F(Exchanges, CarefulProgrammingWhenTheDetectorHoldsOtherValuesOrCannotBeRead) {
    {
        SCOPED_TRACE("a detector that stores another value");
        DetectorSimOptions options;
        // The simulated detector stores this byte one too high, 101 for 100, while the sending
        // itself goes well. Only the read-back can find it.
        options.corruptedImageByte = 21;  // sensitivity 3's detect threshold
        StartDetector(options);
        Connect();
        window.levels = PresetLevels();
        KeptRecords kept;
        const ProgrammingOutcome outcome = ProgramCarefully(session, true, kept);
        EXPECT_EQ(outcome.readBack, ReadBack::Differs);
        ASSERT_EQ(outcome.differences.size(), 1u);
        // The order is the level's name, the value that was sent, then the value the detector
        // holds.
        EXPECT_EQ(outcome.differences[0].key + " " + outcome.differences[0].first + " " + outcome.differences[0].second,
                  "sensitivity 3 <100><64> <101><64>");
        // The extra record in the middle carries the image the detector really holds; the last one
        // carries the result of the programming.
        ASSERT_EQ(kept.records.size(), 3u);
        EXPECT_EQ(kept.records[1].event, HistoryEvent::Compared) << "what the detector holds is kept too";
        EXPECT_EQ(static_cast<unsigned char>(kept.records[1].image[21]), 101);
        EXPECT_EQ(kept.records[2].readBack, ReadBack::Differs);
        session.Disconnect();
    }
    {
        SCOPED_TRACE("R not answered: programming goes on, and the note says why nothing came first");
        DetectorSimOptions options;
        options.ignoredCommands = "R";
        StartDetector(options);
        Connect();
        session.SetSleeper([](int) { std::this_thread::sleep_for(1ms); });
        KeptRecords kept;
        const ProgrammingOutcome outcome = ProgramCarefully(session, true, kept);
        EXPECT_TRUE(outcome.programmed);
        EXPECT_EQ(outcome.readBack, ReadBack::Failed);
        EXPECT_EQ(outcome.readBackProblem, "no complete reply");
        // No image came before P, so there is no record of an earlier one; the note of the single
        // record explains both failed reads.
        ASSERT_EQ(kept.records.size(), 1u);
        EXPECT_EQ(kept.records[0].event, HistoryEvent::Programmed);
        EXPECT_EQ(kept.records[0].note, "the detector's image before programming could not be read (no complete reply); "
                                        "it could not be read back after programming (no complete reply)");
        // An ignored command is still listed as received: both reads were asked for and simply got
        // no answer.
        EXPECT_EQ(sim->CommandsReceived(), "SRPR");
        EXPECT_TRUE(session.Connected());
        session.Disconnect();
    }
    {
        SCOPED_TRACE("the line lost after the image: the read-back's R cannot be written, and the record says sent");
        DetectorSimOptions options;
        // Differs from the factory image, so finding the factory image in the detector afterwards
        // proves that the programming took effect.
        options.image = ImageWith({{0, 3}});
        StartDetector(options);
        Connect();
        // The sleeper is the hook that cuts the line at the right moment, between the last image
        // byte and the read-back.
        session.SetSleeper(LoseTheLineAfterTheImage(*sim));
        window.levels = PresetLevels();
        KeptRecords kept;
        const ProgrammingOutcome outcome = ProgramCarefully(session, true, kept);
        // Programmed means that all image bytes went out. A read-back that fails afterwards
        // changes readBack and the note but not this.
        EXPECT_TRUE(outcome.programmed);
        EXPECT_EQ(outcome.bytesSent, ImageSize);
        EXPECT_EQ(outcome.readBack, ReadBack::Failed);
        EXPECT_EQ(outcome.readBackProblem, "the read command could not be sent");
        EXPECT_EQ(sim->Image(), FactoryImage());
        ASSERT_EQ(kept.records.size(), 2u);
        EXPECT_EQ(kept.records[0].event, HistoryEvent::BeforeProgramming);
        EXPECT_EQ(kept.records[1].event, HistoryEvent::Programmed);
        EXPECT_EQ(kept.records[1].readBack, ReadBack::Failed);
        EXPECT_EQ(kept.records[1].image, FactoryImage());
        EXPECT_EQ(kept.records[1].note, "it could not be read back after programming (the read command could not be sent)");
        ASSERT_TRUE(session.LastFailure().has_value());
        EXPECT_EQ(session.LastFailure()->reason, FailureReason::ReadNotSent);
        EXPECT_EQ(session.LastFailure()->systemCode, unsigned(EIO));
        // The second R failed in the write and did not reach the detector.
        EXPECT_EQ(sim->CommandsReceived(), "SRP");
        EXPECT_TRUE(unitBoxes.empty()) << "the read's write is quiet";
        session.Disconnect();
    }
    {
        SCOPED_TRACE("no PROG(36)>: no byte of the image went out, so nothing is recorded as programmed or failed");
        DetectorSimOptions options;
        options.ignoredCommands = "P";
        StartDetector(options);
        Connect();
        session.SetSleeper([](int) { std::this_thread::sleep_for(1ms); });
        KeptRecords kept;
        const ProgrammingOutcome outcome = ProgramCarefully(session, true, kept);
        EXPECT_FALSE(outcome.programmed);
        EXPECT_EQ(outcome.bytesSent, 0u);
        // Stays false although the earlier image was recorded and kept: it does not speak of that
        // image.
        EXPECT_FALSE(outcome.imageKept);
        ASSERT_EQ(kept.records.size(), 1u);
        EXPECT_EQ(kept.records[0].event, HistoryEvent::BeforeProgramming);
        EXPECT_EQ(sim->CommandsReceived(), "SRP");
        EXPECT_FALSE(session.Connected());
    }
}

TEST_F(Exchanges, CarefulProgrammingWhenTheLineIsLostOrTheUserDisconnects) {
    // The failure's advice says the detector's earlier image is in the history only when it was
    // kept there.
    for (const bool historyKeeps : {true, false}) {
        SCOPED_TRACE(historyKeeps ? "the line lost during the image: the detector's own image and the one sent part "
                                    "way are kept"
                                  : "the same with a history that keeps nothing");
        DetectorSimOptions options;
        options.image = ImageWith({{0, 3}});
        options.hangup = DetectorSimOptions::Hangup::DuringProgramImage;
        StartDetector(options);
        Connect();
        const std::string wanted = ImageWith({{0, 5}});
        window.levels = LevelsFromImage(wanted);
        KeptRecords kept;
        // Set before the call, as the recorder's answer decides what the failure's advice may
        // promise about the earlier image.
        kept.keeps = historyKeeps;
        // StartDetector does not clear these, and the second round would otherwise count the first
        // one's box too.
        unitBoxes.clear();
        const ProgrammingOutcome outcome = ProgramCarefully(session, true, kept);
        EXPECT_FALSE(outcome.programmed);
        ASSERT_EQ(kept.records.size(), 2u);
        EXPECT_EQ(kept.records[0].event, HistoryEvent::BeforeProgramming);
        EXPECT_EQ(kept.records[0].image, ImageWith({{0, 3}}));
        EXPECT_EQ(kept.records[1].event, HistoryEvent::ProgrammingFailed);
        // The record holds the complete image that was wanted, not just the bytes that got through
        // before the line went.
        EXPECT_EQ(kept.records[1].image, wanted);
        EXPECT_EQ(sim->CommandsReceived(), "SRP");
        EXPECT_EQ(unitBoxes.size(), 1u);
        EXPECT_FALSE(session.Connected());
        ASSERT_TRUE(session.LastFailure().has_value());
        const std::string explained = FailureExplanation(*session.LastFailure());
        // Together with the next check: exactly one of the two sentences appears, and which one
        // follows the recorder's answer, not the mere fact that a record was offered.
        EXPECT_EQ(explained.find("What it held before is kept in the history") != std::string::npos, historyKeeps)
            << explained;
        EXPECT_EQ(explained.find("What it held before is not in the history") != std::string::npos, !historyKeeps)
            << explained;
    }
    {
        SCOPED_TRACE("Disconnect during the read before P: nothing is programmed, nothing kept");
        StartDetector();
        Connect();
        // Once the detector has seen the line closed, nothing sent before can still reach it.
        const auto lineClosed = std::make_shared<std::atomic<bool>>(false);
        // The flag is shared by pointer because the detector keeps this callback after the block
        // has ended. It is atomic because the detector may report from a thread of its own.
        sim->SetReporter([lineClosed](const std::string& line) {
            if (line == "line closed") *lineClosed = true;
        });
        int passes = 0;
        window.onEvents = [&] {
            if (++passes == 2) session.Disconnect();
        };
        KeptRecords kept;
        const ProgrammingOutcome outcome = ProgramCarefully(session, true, kept);
        window.onEvents = nullptr;
        EXPECT_EQ(passes, 2);
        EXPECT_FALSE(outcome.programmed);
        // The read was broken off before a whole image had come, so there was no earlier image to
        // keep.
        EXPECT_TRUE(kept.records.empty());
        // Polls with a limit of ten seconds, so a detector that misses the closing fails the test
        // instead of hanging it.
        for (const auto until = std::chrono::steady_clock::now() + 10s;
             !*lineClosed && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(*lineClosed) << "the detector never saw the line closed";
        // Checked after the line closed, so a P sent by mistake would have had time to show up
        // here.
        EXPECT_EQ(sim->CommandsReceived(), "SR");
        EXPECT_FALSE(port.usedAfterClose);
        EXPECT_FALSE(session.Connected());
    }
}
