// The detector's side of the dialogue, and the practice detector built on it: what it answers,
// when its replies arrive on its line (by a clock the test moves), and the exchanges against it
// with each fault it can be told to make.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "configuration_image.h"
#include "detector_dialogue.h"
#include "detector_session.h"
#include "exchange_fakes.h"
#include "practice_port.h"

namespace {

using namespace std::chrono_literals;
using Clock = PracticeDetector::Clock;
using Step = DetectorDialogue::Step;
using Log = std::vector<std::string>;
// One character is about 0.174 ms, ten bits at 57600 baud. The tests count arrivals in multiples
// of it, so they can tell one character more or less.
constexpr auto Character = PracticeDetector::CharacterTime;

// The clock of these tests: it moves when a test or an exchange's sleep moves it.
Clock::time_point fakeNow = Clock::time_point{} + 1h;
// The clock is shared by all tests of the program and is never set back, so a test may rely on
// differences in time only, not on a starting value.
Clock::time_point FakeNow() { return fakeNow; }
// A sleep returns at once and just moves the clock, so an exchange that waits for seconds takes no
// real time.
void FakeSleep(int milliseconds) { fakeNow += std::chrono::milliseconds(milliseconds); }

// The factory image with one byte replaced, which makes it easy to tell from the stored one. The
// offset is not checked and has to lie within the image.
std::string ImageWith(std::size_t offset, int value) {
    std::string image = FactoryImage();
    image[offset] = static_cast<char>(value);
    return image;
}

// What one byte brought: its step and everything sent.
std::pair<Step, std::string> Take(DetectorDialogue& dialogue, char byte) {
    const auto answer = dialogue.Take(static_cast<unsigned char>(byte));
    return {answer.step, answer.Text()};
}

// The dialogue must have taken P before. Each byte but the last is only collected and the last one
// stores the image: of 36 bytes, those at 0 to 34 give ImageByte and the one at 35 gives
// ImageStored.
void TakeImage(DetectorDialogue& dialogue, const std::string& image) {
    for (std::size_t i = 0; i < image.size(); ++i)
        EXPECT_EQ(Take(dialogue, image[i]).first, i + 1 < image.size() ? Step::ImageByte : Step::ImageStored);
}

// One dialogue goes through all the steps, so each line depends on the state the lines before it
// left.
TEST(DetectorDialogue, AnswersEachCommandOnlyWhereTheDialogueAllowsIt) {
    DetectorDialogue dialogue;
    const std::string factory = FactoryImage();
    EXPECT_EQ(Take(dialogue, 'S'), std::pair(Step::Ignored, std::string())) << "before its first reset";
    const auto reset = dialogue.Reset();
    EXPECT_EQ(reset.step, Step::Reset);
    EXPECT_EQ(reset.Text().back(), '?');
    EXPECT_TRUE(reset.pieces.at(0).prompt);
    EXPECT_EQ(Take(dialogue, 'R'), std::pair(Step::Ignored, std::string())) << "R before S";
    EXPECT_EQ(Take(dialogue, 'S'), std::pair(Step::SetupMode, std::string("SETUP>")));
    EXPECT_EQ(Take(dialogue, 'R'), std::pair(Step::ImageSent, "CFG: " + factory + "END>"));
    // An unknown letter changes nothing: setup mode goes on after it, and the P that follows is
    // accepted.
    EXPECT_EQ(Take(dialogue, 'x'), std::pair(Step::Ignored, std::string()));
    EXPECT_EQ(Take(dialogue, 'P'), std::pair(Step::ProgramStarted, std::string("PROG(36)>")));
    // Image bytes are data, whatever letters they spell.
    const std::string programmed = ImageWith(0, 'R');
    TakeImage(dialogue, programmed);
    EXPECT_EQ(dialogue.Image(), programmed);
    // The count is back at zero once an image is stored, ready for the next P.
    EXPECT_EQ(dialogue.ImageBytesTaken(), 0u);

    // A reset drops an image half taken; the stored one stays.
    EXPECT_EQ(Take(dialogue, 'P').first, Step::ProgramStarted);
    // Ten bytes are too few to store anything. The stored image changes only when the last byte
    // arrives, so the reset has nothing to undo and R still gives the earlier one.
    for (int i = 0; i < 10; ++i) Take(dialogue, 7);
    dialogue.Reset();
    EXPECT_FALSE(dialogue.TakingImage());
    EXPECT_EQ(Take(dialogue, 'S').first, Step::SetupMode);
    EXPECT_EQ(Take(dialogue, 'R').second, "CFG: " + programmed + "END>");
}

TEST(DetectorDialogue, BehavesAsToldForEachFault) {
    const std::string factory = FactoryImage();
    // Each case changes the default behaviour and gives all the texts that follow. The short reply
    // is the 5 characters of the lead and 18 image bytes, 23 in all, fewer than the 41 a reply
    // needs. The corrupted byte at offset 21 is stored one higher, 100 as 101, except that 255
    // becomes 254, since one more would wrap to zero.
    const struct {
        const char* name;
        std::function<void(DetectorBehaviour&)> behave;
        std::string programmed;  // programmed before R when not empty
        std::string reset;       // what the reset sends
        std::string setup;       // the answer to S
        std::string reply;       // the answer to R
    } cases[] = {
        {"silent", [](auto& b) { b.silent = true; }, "", "", "", ""},
        {"reply cut short", [](auto& b) { b.cutsReplyShort = true; }, "", "go?", "SETUP>",
         "CFG: " + factory.substr(0, 18)},
        {"no END>", [](auto& b) { b.sendsReplyEnd = false; }, "", "go?", "SETUP>", "CFG: " + factory},
        {"R ignored", [](auto& b) { b.ignoredCommands = "R"; }, "", "go?", "SETUP>", ""},
        {"lead of its own", [](auto& b) { b.replyLead = "PRAC:"; }, "", "go?", "SETUP>", "PRAC:" + factory + "END>"},
        {"stores a byte one higher", [](auto& b) { b.corruptedImageByte = 21; }, ImageWith(21, 100), "go?", "SETUP>",
         "CFG: " + ImageWith(21, 101) + "END>"},
        {"stores 255 one lower, never a zero byte", [](auto& b) { b.corruptedImageByte = 21; }, ImageWith(21, 255),
         "go?", "SETUP>", "CFG: " + ImageWith(21, 254) + "END>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DetectorBehaviour behaviour;
        behaviour.startupText = "go?";
        // The start-up text is set before the case's own change, so the silent case shows that
        // silence also suppresses a text that is there.
        c.behave(behaviour);
        DetectorDialogue dialogue(behaviour);
        EXPECT_EQ(dialogue.Reset().Text(), c.reset);
        EXPECT_EQ(Take(dialogue, 'S').second, c.setup);
        // Without an image to program, P is never sent and R answers with the factory image.
        if (!c.programmed.empty()) {
            EXPECT_EQ(Take(dialogue, 'P').first, Step::ProgramStarted);
            TakeImage(dialogue, c.programmed);
        }
        EXPECT_EQ(Take(dialogue, 'R').second, c.reply);
    }
}

// Every test starts on a line just opened, with the detector's reset still to come. The first two
// reads bring that about, so most tests make them before anything else.
class PracticeLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(detector.Open()); }
    // Moves the clock on by `time` and reads.
    std::string ReadAfter(Clock::duration time) {
        // The clock moves first, so the read also brings a character that is due at exactly the
        // new time.
        fakeNow += time;
        return detector.Read();
    }
    // The detector takes its time from this function alone, so nothing arrives until a test moves
    // the clock.
    PracticeDetector detector{FakeNow};
};

TEST_F(PracticeLine, ResetsASecondAfterTheFirstReadThatFollowsTheFlush) {
    EXPECT_FALSE(detector.Open()) << "a port opens once at a time";
    EXPECT_EQ(ReadAfter(0ms), "") << "the flush before the reset request";
    // The three seconds that passed before this read do not count: the second until the reset
    // starts with the read itself.
    EXPECT_EQ(ReadAfter(3s), "") << "the first poll after OK";
    EXPECT_EQ(ReadAfter(999ms), "");
    // One millisecond completes the second, and three character times later exactly three
    // characters of the start-up text have arrived.
    const std::string first = ReadAfter(1ms + 3 * Character);
    EXPECT_EQ(first.size(), 3u);
    const std::string text = first + ReadAfter(1s);
    EXPECT_EQ(text.back(), '?');
    EXPECT_NE(text.find("practice detector"), std::string::npos) << text;
}

TEST_F(PracticeLine, RepliesArriveCharacterByCharacterAt57600Baud) {
    // The first read is the flush and the second starts the wait for the reset, so no time needs
    // to pass between them.
    ReadAfter(0ms);
    ReadAfter(0ms);
    ReadAfter(2s);  // the start-up text
    // "S" takes one character time to the detector; SETUP> six more back.
    ASSERT_TRUE(detector.Write("S"));
    // After one character time the S is at the detector, and five more bring SETUP. The prompt's
    // last character is due at seven, so one nanosecond less leaves it out.
    EXPECT_EQ(ReadAfter(7 * Character - 1ns), "SETUP");
    EXPECT_EQ(ReadAfter(1ns), ">");

    // "R" and the 45 characters of the reply: 46 character times, 7.99 ms, within one 10 ms poll.
    ASSERT_TRUE(detector.Write("R"));
    const std::string most = ReadAfter(46 * Character - 1ns);
    EXPECT_EQ(most, std::string(PracticeReplyLead) + FactoryImage() + "END");
    EXPECT_EQ(ReadAfter(1ns), ">");
    EXPECT_LT(46 * Character, 10ms);
}

TEST_F(PracticeLine, KeepsWhatIsProgrammedAcrossConnections) {
    ReadAfter(0ms);
    ReadAfter(0ms);
    ReadAfter(2s);
    detector.Write("S");
    // P is written before the answer to S has been read. The two answers queue in order, and their
    // 15 characters fit easily into 10 ms.
    detector.Write("P");
    EXPECT_EQ(ReadAfter(10ms), "SETUP>PROG(36)>");
    const std::string programmed = ImageWith(17, 42);
    for (const char byte : programmed) ASSERT_TRUE(detector.Write(std::string(1, byte)));
    // The clock has not moved since the bytes were written: the detector takes them at once, and
    // only its answers need time on the line.
    EXPECT_EQ(detector.Image(), programmed);
    detector.Close();
    ASSERT_TRUE(detector.Open());
    EXPECT_EQ(detector.Image(), programmed);
    // The image belongs to the detector and outlives a connection, while unread characters are
    // dropped with it.
    EXPECT_EQ(detector.Read(), "") << "nothing is left on a line opened again";
}

// The exchanges of both front ends against the practice detector through its port, with a
// clock that their own sleeps move.
class PracticeExchanges : public ::testing::Test {
protected:
    void SetUp() override {
        session.SetSleeper(FakeSleep);
        // The reporter is shared by the whole program, and this one holds a pointer to the
        // fixture. TearDown has to remove it before the fixture goes, or a later error would call
        // into a dead object.
        SetCommReporter([this](const std::string& text) { unitBoxes.push_back(text); });
    }
    void TearDown() override {
        SetCommReporter(nullptr);
        if (session.Connected()) session.Disconnect();
    }
    // A failed ASSERT here leaves this function only, and the calling test goes on. The window's
    // record is cleared so that a test sees just the messages of its own exchange.
    void Connect() {
        session.ConnectExchange(PracticePortName);
        ASSERT_TRUE(session.Connected()) << ::testing::PrintToString(window.messages);
        window.ForgetHistory();
    }
    // The faults start from a fresh set, so exactly one is on and any earlier one is switched off.
    // The pointer to member lets a table name the fault as data.
    void SetFault(bool PracticeFaults::*fault) {
        PracticeFaults faults;
        faults.*fault = true;
        detector.SetFaults(faults);
    }

    // The order of these members matters: the port refers to the detector, and the session to the
    // port and the window, so each is made after what it uses and destroyed before it.
    PracticeDetector detector{FakeNow};
    PracticePort port{detector};
    RecordingWindow window;
    DetectorSession session{port, window};
    std::vector<std::string> unitBoxes;
};

TEST_F(PracticeExchanges, ConnectLoadProgramAndReadBack) {
    session.ConnectExchange(PracticePortName);
    EXPECT_EQ(window.messages, (Log{"ResetRequest", "ConnectionSuccess"}));
    EXPECT_EQ(window.Controls(), ConnectedControls);
    ASSERT_EQ(window.stepsPerWait.size(), 2u);
    // The reset a second after the first poll, then the start-up text's 11 ms on the line.
    EXPECT_GE(window.stepsPerWait[0], 101);
    EXPECT_LE(window.stepsPerWait[0], 104);
    EXPECT_EQ(window.stepsPerWait[1], 1) << "SETUP> arrives within the first poll";

    window.ForgetHistory();
    ASSERT_TRUE(session.LoadExchange());
    EXPECT_EQ(EncodeImage(window.levels), FactoryImage());
    // The session keeps the whole reply, so the lead can be checked apart from the levels taken
    // out of it.
    EXPECT_EQ(session.configData().substr(0, ReplyLeadSize), PracticeReplyLead);

    const std::string programmed = ImageWith(17, 33);
    // ProgramExchange sends the levels the window shows, so they are set there and not handed to
    // it.
    window.levels = LevelsFromImage(programmed);
    ASSERT_TRUE(session.ProgramExchange());
    EXPECT_EQ(detector.Image(), programmed);
    std::string image, lead;
    // The image is asked for over the line again, which checks the path back as well as what the
    // detector stored.
    EXPECT_EQ(session.ReadImage(image, lead), DetectorSession::ImageRead::Read);
    EXPECT_EQ(image, programmed);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(unitBoxes.empty());
}

// Each case makes one exchange fail in one way and compares what the window was told, which
// controls it shows, how many errors the serial unit reported and what the detector holds. An
// image cut off by a lost line leaves the old one in place.
TEST_F(PracticeExchanges, EachFaultTakesTheSamePathAsOnARealLine) {
    const std::string before = ImageWith(17, 99);
    const std::string programmed = ImageWith(21, 100);
    const struct {
        const char* name;
        bool PracticeFaults::*fault;
        bool faultBeforeConnect;
        std::function<bool(DetectorSession&)> exchange;
        Log messages;
        std::string controls;
        std::size_t unitBoxes;
        std::string heldAfter;  // what the detector holds afterwards
    } cases[] = {
        {"no answer at Connect", &PracticeFaults::noAnswer, true, nullptr, {"ResetRequest", "NoAnswer"},
         DisconnectedControls, 0, before},
        {"no answer to Load", &PracticeFaults::noAnswer, false, [](auto& s) { return s.LoadExchange(); },
         {"NoAnswer"}, ConnectedControls, 0, before},
        {"no answer to Program", &PracticeFaults::noAnswer, false, [](auto& s) { return s.ProgramExchange(); },
         {"NoAnswer"}, DisconnectedControls, 0, before},
        {"a reply cut short", &PracticeFaults::replyCutShort, false, [](auto& s) { return s.LoadExchange(); },
         {"NoAnswer"}, ConnectedControls, 0, before},
        {"the line lost during the image", &PracticeFaults::lineLostDuringProgram, false,
         [](auto& s) { return s.ProgramExchange(); }, {}, DisconnectedControls, 1, before},
        {"a read-back that differs", &PracticeFaults::readBackDiffers, false,
         [](auto& s) { return s.ProgramExchange(); }, {}, ConnectedControls, 0, ImageWith(21, 101)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One detector serves all cases. A fault left from the case before would break the next
        // Connect, and an image left from it would spoil the comparison at the end.
        detector.SetFaults({});
        detector.SetImage(before);
        unitBoxes.clear();
        window.ForgetHistory();
        window.levels = LevelsFromImage(programmed);
        if (c.faultBeforeConnect) {
            // A fault at Connect has to be on beforehand; such a case has no exchange function,
            // and none is called.
            SetFault(c.fault);
            session.ConnectExchange(PracticePortName);
        } else {
            Connect();
            SetFault(c.fault);
            const bool done = c.exchange(session);
            // An exchange counts as done when no message and no unit error is expected. That
            // includes the differing read-back: ProgramExchange returns true although the detector
            // then holds 101 at offset 21 instead of 100.
            EXPECT_EQ(done, c.messages.empty() && c.unitBoxes == 0);
        }
        EXPECT_EQ(window.messages, c.messages);
        EXPECT_EQ(window.Controls(), c.controls);
        ASSERT_EQ(unitBoxes.size(), c.unitBoxes);
        if (c.unitBoxes) { EXPECT_EQ(unitBoxes[0].rfind("error writing to serial port: ", 0), 0u) << unitBoxes[0]; }
        EXPECT_EQ(detector.Image(), c.heldAfter);
        // Some failures have already disconnected, so this is asked first. Either way the port
        // must be closed before the next case can open it.
        if (session.Connected()) session.Disconnect();
        EXPECT_FALSE(detector.IsOpen());
    }
}

TEST(SerialOrPracticePort, ThePracticeNameOpensThePracticeDetectorAndEveryOtherTheSerialUnit) {
    PracticeDetector detector{FakeNow};
    SerialOrPracticePort port(detector);
    const CommHandle practice = port.Open(PracticePortName, true);
    EXPECT_NE(practice, InvalidCommHandle);
    EXPECT_FALSE(port.OpenFailed());
    EXPECT_TRUE(detector.IsOpen());
    port.Close(practice);
    EXPECT_FALSE(detector.IsOpen());

    // Any other name goes to the serial unit, which fails on this path and leaves its message in
    // CommErrorText; the practice detector stays closed.
    EXPECT_EQ(port.Open("/dev/loopset-no-such-port", true), InvalidCommHandle);
    EXPECT_TRUE(port.OpenFailed());
    EXPECT_EQ(CommErrorText.rfind("Serial open Error /dev/loopset-no-such-port : ", 0), 0u) << CommErrorText;
    EXPECT_FALSE(detector.IsOpen());

    // A window closed while connected leaves its port open; the next one must still connect.
    {
        // This port is never closed by hand. Its end at the brace has to free the detector, while
        // until then the other port is refused.
        SerialOrPracticePort left(detector);
        EXPECT_NE(left.Open(PracticePortName, true), InvalidCommHandle);
        EXPECT_EQ(port.Open(PracticePortName, true), InvalidCommHandle) << "a port opens once at a time";
        EXPECT_TRUE(port.OpenFailed());
    }
    EXPECT_FALSE(detector.IsOpen());
    // The same port object that was refused a moment ago can open the detector now, so a failed
    // open leaves nothing behind that blocks the next one.
    EXPECT_NE(port.Open(PracticePortName, true), InvalidCommHandle);
}

}  // namespace
