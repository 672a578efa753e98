// The serial unit against a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "commu.h"
#include "pty_fixture.h"

namespace {

// Plays the device on one end of a pseudo-terminal while the serial unit works on the other end,
// so that real termios calls, blocking and hang-ups are exercised without hardware. Tests
// typically open the line, set it up, then move bytes or read the termios record back. The unit
// reports through the globals CommError and CommErrorText, which SetUp resets so that one test's
// failure does not reach the next. Reporter texts collect in `shown`, and handles from Open
// collect in `opened` for TearDown to close. A test that closes such a handle itself must empty
// `opened`, or it is closed twice.
class SerialUnit : public ::testing::Test {
protected:
    void SetUp() override {
        CommError = false;
        CommErrorText.clear();
        SetCommReporter([this](const std::string& text) { shown.push_back(text); });
    }
    void TearDown() override {
        // The reporter goes first because its lambda holds `this`, which is about to be destroyed.
        SetCommReporter(nullptr);
        for (const CommHandle handle : opened) CloseCommPort(handle);
    }
    CommHandle Open(const std::string& name) {
        // Opens quietly, so a failure leaves its text in CommErrorText and nothing in `shown`.
        const CommHandle handle = OpenCommPort(name, true);
        if (handle != InvalidCommHandle) opened.push_back(handle);
        return handle;
    }
    // Uses EXPECT because ASSERT cannot return from a function with a result; after a failure the
    // caller still gets the handle, possibly the invalid one.
    CommHandle OpenAndSetup() {
        const CommHandle handle = Open(pty.LinePath());
        EXPECT_NE(handle, InvalidCommHandle) << CommErrorText;
        EXPECT_TRUE(SetupCommPort(handle, "57600", "N", "8", "1", true)) << CommErrorText;
        return handle;
    }

    PseudoTerminal pty;
    std::vector<CommHandle> opened;
    std::vector<std::string> shown;
};

// On this platform the handle is the file descriptor itself. If the call fails, the caller gets a
// zeroed record and the test is marked as failed.
termios SettingsOf(CommHandle handle) {
    termios record{};
    EXPECT_EQ(tcgetattr(static_cast<int>(handle), &record), 0);
    return record;
}

TEST_F(SerialUnit, SetupMakesTheLineRawAt57600AndKeepsTheOtherFlags) {
    const CommHandle handle = Open(pty.LinePath());
    ASSERT_NE(handle, InvalidCommHandle);
    const termios before = SettingsOf(handle);
    // Without this precondition the ICANON check after the setup could pass on a line that had
    // been raw from the start.
    ASSERT_TRUE(before.c_lflag & ICANON) << "a new line starts cooked";

    // Runs loudly, so the empty `shown` at the end proves that a successful setup reports nothing.
    ASSERT_TRUE(SetupCommPort(handle, "57600", "N", "8", "1", false));
    EXPECT_FALSE(CommError);
    const termios after = SettingsOf(handle);
    EXPECT_EQ(cfgetospeed(&after), B57600);
    EXPECT_EQ(cfgetispeed(&after), B57600);
    EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(after.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(after.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(after.c_oflag & OPOST, 0u);
    EXPECT_EQ(after.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // VMIN and VTIME both zero make a read return at once with whatever is waiting, even nothing;
    // polling with ReadCommText relies on this.
    EXPECT_EQ(after.c_cc[VMIN], 0);
    EXPECT_EQ(after.c_cc[VTIME], 0);
    // Compared with the earlier record instead of fixed values, because flow control and hang-up
    // on close must stay as the line had them.
    EXPECT_EQ(after.c_cflag & (CRTSCTS | HUPCL), before.c_cflag & (CRTSCTS | HUPCL));
    EXPECT_EQ(after.c_cc[VINTR], before.c_cc[VINTR]);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SerialUnit, EveryByteValueGoesOutAsItselfInOrder) {
    const CommHandle handle = OpenAndSetup();
    std::string expected;
    for (int value = 0; value < 256; ++value) {
        // The count-and-character constructor keeps value 0 as a one-byte string. Value 10 matters
        // too: with output processing left on, it would leave as CR LF.
        const std::string byte(1, static_cast<char>(value));
        ASSERT_TRUE(WriteCommText(handle, byte, false)) << value;
        expected += byte;
    }
    EXPECT_EQ(pty.Receive(expected.size()), expected);
}

TEST_F(SerialUnit, ReadsReturnAtOnceAndKeepZeroBytes) {
    const CommHandle handle = OpenAndSetup();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadCommText(handle), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    // The length of 11 is needed because a plain literal would end at the zero, after "AB". The
    // rest are bytes a cooked line acts on: XON, XOFF, erase, end of file and the line ends.
    const std::string withZero("AB\0CD\x11\x13\x7f\x04\r\n", 11);
    pty.Send(withZero);
    std::string received;
    // The bytes may arrive in several pieces, so reads are joined; after 100 tries the loop gives
    // up and the comparison below fails.
    for (int i = 0; i < 100 && received.size() < withZero.size(); ++i) {
        received += ReadCommText(handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(received, withZero);
    EXPECT_EQ(pty.Receive(1, 50), "") << "nothing is echoed back to the detector";
}

// Multiplying by 7 steps through the 256 byte values, and i / 256 shifts the next block by one, so
// a lost or swapped block shows. Index 0 gives 0 and index 1 gives 7, while index 256 gives (1792
// + 1) % 256 = 1.
std::string Burst(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + i / 256) % 256);
    return bytes;
}

TEST_F(SerialUnit, LongBurstsArriveWholeInBothDirections) {
    const CommHandle handle = OpenAndSetup();
    const std::string incoming = Burst(20000);
    // Sending needs its own thread: the line may hold less than 20000 bytes, and then a sender
    // waits for room that the reads below make.
    std::thread detector([&] { pty.Send(incoming); });
    std::string received;
    // The cap on reads ends the loop when bytes are lost, so the comparison can fail instead of
    // the loop spinning on.
    for (int reads = 0; received.size() < incoming.size() && reads < 20000; ++reads) {
        const std::string part = ReadCommText(handle);
        // One call hands over at most 2048 bytes, so this burst takes at least ten reads.
        EXPECT_LE(part.size(), 2048u);
        received += part;
        if (part.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    detector.join();
    EXPECT_EQ(received, incoming);

    const std::string outgoing = Burst(20000);
    std::string arrived;
    // The reader must be running during the write; with nobody taking bytes the line fills up and
    // the write fails as stalled.
    std::thread reader([&] { arrived = pty.Receive(outgoing.size()); });
    EXPECT_TRUE(WriteCommText(handle, outgoing, false));
    // Joining comes before `arrived` is compared, since the thread writes to it.
    reader.join();
    EXPECT_EQ(arrived, outgoing);
}

TEST_F(SerialUnit, PortIsExclusiveUntilClosed) {
    const CommHandle first = Open(pty.LinePath());
    ASSERT_NE(first, InvalidCommHandle);
    // Calls the unit directly and loudly, because Open is quiet and the report is checked below.
    EXPECT_EQ(OpenCommPort(pty.LinePath(), false), InvalidCommHandle);
    EXPECT_TRUE(CommError);
    EXPECT_TRUE(std::regex_match(CommErrorText,
                                 std::regex("Serial open Error " + pty.LinePath() + " : [0-9]+ \\(.+\\)")))
        << CommErrorText;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CommErrorText);

    CloseCommPort(first);
    // The handle is already closed, and its number may be reused by the next open, so TearDown
    // must not close it again.
    opened.clear();
    EXPECT_NE(Open(pty.LinePath()), InvalidCommHandle);
    EXPECT_FALSE(CommError);
}

TEST_F(SerialUnit, OpenFailuresNameThePortAsPassed) {
    // The name maps to /dev/COMXYZ, which does not exist, hence code 2 (ENOENT) with the name as
    // passed in the text.
    EXPECT_EQ(Open("COMXYZ"), InvalidCommHandle);
    EXPECT_TRUE(std::regex_match(CommErrorText, std::regex("Serial open Error COMXYZ : 2 \\(.+\\)")))
        << CommErrorText;

    // The unit opens the first 79 characters; the message keeps the whole name.
    const std::string longName = "/tmp/" + std::string(90, 'n');
    EXPECT_EQ(Open(longName), InvalidCommHandle);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves code and system text open.
    EXPECT_EQ(CommErrorText.rfind("Serial open Error " + longName + " : ", 0), 0u) << CommErrorText;

    // A device path opens whole, however long: /dev/serial/by-id names run past 80 characters.
    const auto folder = std::filesystem::temp_directory_path() / ("loopset-serial-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string link = folder.string() + "/" + std::string(110, 'l');
    // A link left by an earlier run with the same process id would make create_symlink throw.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(pty.LinePath(), link);
    EXPECT_NE(Open(link), InvalidCommHandle) << CommErrorText;
    EXPECT_EQ(Open(link + "-tail"), InvalidCommHandle) << "nothing is cut off a path";
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(shown.empty()) << "quiet failures show nothing";
}

TEST_F(SerialUnit, SetupFailuresStopAtTheFailingStep) {
    // A plain file opens like a device but has no termios record, so the setup fails at its first
    // step with code 25 (ENOTTY).
    const auto file = std::filesystem::temp_directory_path() / ("loopset-not-a-tty-" + std::to_string(getpid()));
    std::ofstream(file) << "plain file";
    const CommHandle plain = Open(file.string());
    ASSERT_NE(plain, InvalidCommHandle);
    EXPECT_FALSE(SetupCommPort(plain, "57600", "N", "8", "1", true));
    EXPECT_TRUE(std::regex_match(CommErrorText, std::regex("error on getcommstate: 25 \\(.+\\)")))
        << CommErrorText;
    std::filesystem::remove(file);

    const CommHandle handle = Open(pty.LinePath());
    const termios before = SettingsOf(handle);
    // The first three rows fail while the settings text is parsed. 12345 is a well-formed number
    // and passes that step, but termios has no such speed, so it fails one step later.
    const struct {
        const char *baud, *parity, *data, *stop, *prefix;
    } cases[] = {
        {"57600", "X", "8", "1", "error on buildcommdcb: 22 ("},
        {"fast", "N", "8", "1", "error on buildcommdcb: 22 ("},
        {"57600", "N", "9", "1", "error on buildcommdcb: 22 ("},
        {"12345", "N", "8", "1", "error on setcommstate: 22 ("},
    };
    for (const auto& c : cases) {
        CommError = false;
        EXPECT_FALSE(SetupCommPort(handle, c.baud, c.parity, c.data, c.stop, true));
        EXPECT_TRUE(CommError);
        EXPECT_EQ(CommErrorText.rfind(c.prefix, 0), 0u) << CommErrorText;
        const termios after = SettingsOf(handle);
        // Local flags and VMIN change when the line is made raw, so their old values show that the
        // setup stopped before that.
        EXPECT_EQ(after.c_lflag, before.c_lflag) << "later steps were skipped";
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    }
    EXPECT_TRUE(shown.empty());
}

// A pseudo-terminal takes the call but keeps 8 data bits and no parity: only the settings read
// back tell that the line does not run as asked.
TEST_F(SerialUnit, SettingsTheLineDidNotTakeFailTheSetup) {
    const CommHandle handle = Open(pty.LinePath());
    ASSERT_NE(handle, InvalidCommHandle);
    CommError = false;
    EXPECT_FALSE(SetupCommPort(handle, "57600", "E", "7", "1", true));
    EXPECT_TRUE(CommError);
    EXPECT_EQ(CommErrorText.rfind("error on setcommstate: 22 (", 0), 0u) << CommErrorText;
    const termios held = SettingsOf(handle);
    EXPECT_EQ(held.c_cflag & CSIZE, static_cast<tcflag_t>(CS8)) << "the line kept its own size";
    // A refused setup leaves the handle usable: the same open line accepts another attempt.
    EXPECT_TRUE(SetupCommPort(handle, "57600", "N", "8", "1", true)) << "what it runs is taken";
}

TEST_F(SerialUnit, CommErrorFollowsFailuresAndSuccesses) {
    const CommHandle handle = Open(pty.LinePath());
    // The first line is held exclusively by `handle`, so the successful open at the end needs a
    // second one.
    PseudoTerminal other;
    // Order matters, as a step inherits the flag from the one before. The read and the successful
    // write follow failures and leave CommError true, while a successful setup or open clears it.
    const struct {
        const char* step;
        std::function<void()> action;
        bool errorAfter;
    } steps[] = {
        {"failed open", [] { OpenCommPort("COMnone", true); }, true},
        {"read", [&] { ReadCommText(handle); }, true},
        {"successful setup", [&] { SetupCommPort(handle, "57600", "N", "8", "1", true); }, false},
        {"failed write", [] { WriteCommText(InvalidCommHandle, "S", true); }, true},
        {"successful write", [&] { WriteCommText(handle, "S", true); }, true},
        {"failed setup", [&] { SetupCommPort(handle, "57600", "Q", "8", "1", true); }, true},
        {"successful open", [&] { CloseCommPort(OpenCommPort(other.LinePath(), true)); }, false},
    };
    for (const auto& step : steps) {
        step.action();
        EXPECT_EQ(CommError, step.errorAfter) << step.step;
    }
    EXPECT_EQ(CommErrorText.rfind("error on buildcommdcb: 22 (", 0), 0u)
        << "a failure's text stays through later successes: " << CommErrorText;
}

TEST_F(SerialUnit, OnlyLoudFailuresReachTheReporter) {
    EXPECT_EQ(OpenCommPort("COMquiet", true), InvalidCommHandle);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(OpenCommPort("COMloud", false), InvalidCommHandle);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CommErrorText);

    // The invalid handle is refused as a bad descriptor, code 9 (EBADF).
    EXPECT_FALSE(WriteCommText(InvalidCommHandle, "x", false));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(std::regex_match(shown[1], std::regex("error writing to serial port: 9 \\(.+\\)")))
        << shown[1];
}

TEST_F(SerialUnit, AHangUpEndsReadsAndFailsWrites) {
    const CommHandle handle = OpenAndSetup();
    pty.HangUp();
    // A hung-up line reads like an idle one; the write below is what reveals it, with code 5
    // (EIO).
    EXPECT_EQ(ReadCommText(handle), "");
    EXPECT_FALSE(WriteCommText(handle, "R", true));
    EXPECT_TRUE(std::regex_match(CommErrorText,
                                 std::regex("error writing to serial port: 5 \\(.+\\)")))
        << CommErrorText;
}

TEST_F(SerialUnit, AStalledLineFailsTheWriteAfterTwoSecondsAndClosesAtOnce) {
    using Clock = std::chrono::steady_clock;
    const CommHandle handle = OpenAndSetup();
    // Nobody reads the other end: the line's queues fill up and stay full.
    auto start = Clock::now();
    // A mebibyte is far more than the queues hold, so the write must stall; 110 is ETIMEDOUT on
    // Linux.
    EXPECT_FALSE(WriteCommText(handle, std::string(1 << 20, 'x'), true));
    const auto stalled = Clock::now() - start;
    EXPECT_TRUE(std::regex_match(CommErrorText,
                                 std::regex("error writing to serial port: 110 \\(.+\\)")))
        << CommErrorText;
    // Two seconds without progress; the pseudo-terminal frees room in bursts now and then.
    EXPECT_GE(stalled, std::chrono::milliseconds(2000));
    // The upper bound is wide because bytes accepted late count as progress and restart the two
    // seconds.
    EXPECT_LT(stalled, std::chrono::milliseconds(8000));

    start = Clock::now();
    CloseCommPort(handle);
    opened.clear();
    // Bytes are still queued and cannot drain, so closing has to give up on them; the bound is 200
    // ms above the longest drain time expected in the settings tests.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1200));
}

}  // namespace
