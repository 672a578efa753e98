// loopset-cli as a technician's script runs it: against the simulated detector, with the exit
// statuses and messages a script relies on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "configuration_file.h"
#include "configuration_history.h"
#include "detector_sim.h"

namespace {

using namespace std::chrono_literals;

// Said when the tool was not told --no-prompt but has no terminal to wait for Enter on.
const std::string NotWaiting =
    "loopset-cli: not waiting for Enter (no terminal in the foreground to answer it), as with --no-prompt\n";

// What one run of the tool left behind. A status of -1 means that the shell did not end with an
// exit status at all, so it can never be mistaken for one of the tool's own statuses. The out
// member stays empty when the caller sent standard output to another place, such as /dev/full.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that does not exist yields an empty string and no error, because nothing is read from a
// stream that failed to open. Cases depend on that when they look at the tool's messages before
// the tool has created its file. Binary mode keeps the carriage returns that the CSV cases check.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives each case a folder of its own, a simulated detector when it asks for one, and a way to run
// the real tool through the shell. Cases set feeder, launcher or columns before they call Cli,
// which reads them afresh on each run. The detector must be started before its LinePath is used,
// since sim is null until then.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps two runs of the suite apart, and the case's name keeps cases of
        // one process apart. The path goes into shell commands without quotes, so a temporary
        // folder or a case name with a blank in it would split the command.
        folder = std::filesystem::temp_directory_path() /
                 ("loopset-cli-test-" + std::to_string(getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A killed earlier run with the same process number may have left its folder behind.
        // Records left in it would change the row counts that the history cases expect.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // The simulator is a member, so it still exists here and is destroyed with the fixture
    // afterwards. A link or a record of closings that it made in the folder goes away before it
    // does.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Takes the options by value and puts its own reset delay over whatever the caller set. Called
    // again in the same case it replaces the running detector: the new one is constructed first,
    // the old one is destroyed by the assignment, and only then is the new one started. The path
    // of the line and a reporter belong to one simulator, so both must be asked for or set again
    // after each call.
    void StartDetector(DetectorSimOptions options = {}) {
        options.resetAfterOpen = 50ms;  // the technician presses RESET
        sim = std::make_unique<DetectorSim>(std::move(options));
        sim->Start();
    }
    // A shell command that types `answers` one after another, each once the simulator saw its
    // line closed one time more: the simulator "resets" when the line is opened again, and a
    // technician's answer for the next detector comes long after the tool closed the line.
    std::string AnswersAfterEachClosing(const std::vector<std::string>& answers) {
        // A file is the channel between the two processes: the simulator's reporter writes to it
        // from the test, and the shell that types the answers counts its lines.
        const auto closings = folder / "closings";
        // The path is captured by copy because the reporter goes on being called after this
        // function has returned. The stream is a temporary that closes at the end of the
        // statement, so the line is in the file before the shell counts again.
        sim->SetReporter([closings](const std::string& line) {
            if (line == "line closed") std::ofstream(closings, std::ios::app) << "closed\n";
        });
        std::string typed = "{ ";
        // The nth answer waits for n lines in the file. With the answers Enter and q, Enter is
        // typed after one closing and q after two. A file that is not there yet counts as 0 lines.
        // After 1500 waits of 0.02 seconds, about 30 seconds, the answer is typed all the same, so
        // a tool that never closes the line fails the case instead of hanging it. The answer is
        // printf's format, which turns a backslash and n into a line end, so it must hold no
        // percent sign and no single quote.
        for (std::size_t n = 1; n <= answers.size(); ++n)
            typed += "i=0; until [ \"$(cat " + closings.string() + " 2>/dev/null | wc -l)\" -ge " + std::to_string(n) +
                     " ] || [ $i -ge 1500 ]; do sleep 0.02; i=$((i+1)); done; printf '" + answers[n - 1] + "'; ";
        // Each answer ends with a semicolon and a blank, which the shell needs before a closing
        // brace. The braces make the whole sequence one command, so that all of its output goes
        // into the pipe in front of the tool.
        return typed + "}";
    }
    // Runs the tool with standard input from `input` and standard output to `output` (a file
    // in the test's folder when empty).
    // The environment of a tool run: English words, and folders of the case's own.
    std::string OwnFolders() const {
        // The assignments stand in front of a command and work after env as well as at the start
        // of a shell command, which is how the terminal case uses them. Without them the tool
        // would read and write the history and settings of whoever runs the tests. COLUMNS is set
        // even when columns is empty, so a width inherited from the caller's console cannot change
        // a table.
        return "LC_ALL=C LOOPSET_HISTORY_DIR=" + (folder / "history").string() + " XDG_CACHE_HOME=" +
               (folder / "cache").string() + " XDG_DATA_HOME=" + (folder / "data").string() +
               " XDG_CONFIG_HOME=" + (folder / "config").string() + " HOME=" + (folder / "home").string() +
               " COLUMNS=" + columns;
    }
    // Where the practice detector's records go: the user's own folder, never an office's.
    std::filesystem::path PracticeFolder() const { return folder / "data" / "loopset" / "history"; }
    // Builds one shell command and waits for it. Without a feeder it reads env, the folders, the
    // tool and its arguments, with all three streams redirected. With a feeder the tool is the
    // last command of a pipe and the input argument is not used. Arguments go to the shell as they
    // are, so a caller quotes values that hold blanks.
    CliRun Cli(const std::string& arguments, const std::string& input = "/dev/null", std::string output = "") {
        const auto out = folder / "out", err = folder / "err";
        if (output.empty()) output = out.string();
        // A run with its output sent elsewhere does not create this file. If the file of the run
        // before were still there, its text would be returned as the output of this one.
        std::filesystem::remove(out);
        // The system's words in English whatever the user's language, and a history, a cache and
        // a home (where practice records go) of the test's own.
        const std::string environment = OwnFolders() + " ";
        // The feeder stands in front because the status of a pipe is that of its last command, so
        // the tool's own status is the one that comes back. The launcher comes before the
        // assignments because env takes its options first, then the variables, then the program.
        const std::string command = (feeder.empty() ? "" : feeder + " | ") + launcher + " " + environment +
                                    std::string(LOOPSET_CLI) +
                                    " " + arguments + " >" + output + " 2>" + err.string() +
                                    (feeder.empty() ? " <" + input : "");
        // The result is a wait status and not the exit status itself. A tool that ends with 3
        // comes back as 768 on Linux, and WEXITSTATUS makes 3 of it again.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }
    // Writes the image as a configuration file without a comment and returns its path, ready to be
    // put into a command line. The stream closes at the end of its statement, so the tool finds
    // the whole file. A second call with the same name in one case writes over the first file.
    std::string File(const std::string& name, const std::string& image) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << FormatConfiguration(image, "");
        return path;
    }

    std::filesystem::path folder;
    // Null until StartDetector, and null again when a case unplugs the detector by resetting it.
    std::unique_ptr<DetectorSim> sim;
    std::string feeder;  // a shell command whose output is the tool's standard input, when set
    std::string launcher = "env";  // what starts the tool: env, with options that change its environment
    std::string columns;  // $COLUMNS: the width of a console the output is shown on (none when empty)
};

// `ports` says that none was found, or gives each port on a line of its own: the COM number the
// box maps to its device, the device (which exists), what it is; the details indented below. The
// practice detector is the last line, as it is the port menu's last entry.
void ExpectAPortALine(std::string out) {
    // This line is required whatever ports the machine has. It is cut off first because it would
    // not match the pattern for a real port. The ASSERT macros end only this helper, and the
    // calling case goes on after it.
    const std::string practice = "practice - Practice detector (built in)\n";
    ASSERT_TRUE(out.ends_with(practice)) << out;
    out.resize(out.size() - practice.size());
    if (out == "No serial port was found.\n") return;
    ASSERT_FALSE(out.empty());
    // Group 2 is the COM number and group 3 the device. The COM part is optional because a device
    // can lie outside the numbered ranges. The patterns are static so that they are compiled once.
    static const std::regex line(R"(^(COM ([0-9]+) - )?(/dev/[^ ]+)( - .+)?$)");
    static const std::regex detail(R"(^    (/dev/serial/by-id/.+|USB [0-9a-f]{4}:[0-9a-f]{4})$)");
    std::istringstream lines(out);
    int ports = 0;
    for (std::string text; std::getline(lines, text);) {
        std::smatch parts;
        // An indented line is taken as a detail before the port pattern is tried, since that
        // pattern does not allow leading blanks and would fail the case. A detail with no port
        // above it is reported through the count of ports so far.
        if (std::regex_match(text, detail)) {
            EXPECT_GT(ports, 0) << "details follow their port: " << text;
            continue;
        }
        ASSERT_TRUE(std::regex_match(text, parts, line)) << text;
        ++ports;
        EXPECT_TRUE(std::filesystem::exists(parts[3].str())) << text;
        // COM1-32 open ttyS0-31, COM33-64 ttyUSB0-31, COM65-96 ttyACM0-31.
        if (parts[1].matched) {
            // COM1 gives 1 - 1 = ttyS0, COM40 gives 40 - 33 = ttyUSB7 and COM65 gives 65 - 65 =
            // ttyACM0. The last branch has no upper limit of its own, so a number above 96 is
            // compared with a ttyACM device of 32 or more.
            const int number = std::stoi(parts[2].str());
            const std::string expected = number <= 32   ? "/dev/ttyS" + std::to_string(number - 1)
                                         : number <= 64 ? "/dev/ttyUSB" + std::to_string(number - 33)
                                                        : "/dev/ttyACM" + std::to_string(number - 65);
            EXPECT_EQ(parts[3].str(), expected) << text;
        }
    }
    EXPECT_GT(ports, 0);
}

TEST_F(CommandLine, ReadsTheDetectorIntoAFileOrStandardOutput) {
    std::string image = FactoryImage();
    image[0] = 12;
    // A zero byte in the middle of the image would end it early wherever it was handled as a C
    // string, so the comparison of the whole image also shows that every byte after it survived.
    image[20] = 0;
    DetectorSimOptions options;
    options.image = image;
    StartDetector(options);
    const CliRun toFile = Cli("read --no-prompt " + sim->LinePath() + " -o " + (folder / "site.loopset").string());
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    // The whole text is compared, because --no-prompt must also suppress the note about not
    // waiting for Enter. The run below leaves the option out, and its note goes to standard error,
    // so standard output is still a configuration that can be parsed.
    EXPECT_EQ(toFile.err, "Press the detector's RESET button now.\n");
    std::string read, error;
    ASSERT_TRUE(ReadConfigurationFile((folder / "site.loopset").string(), read, error)) << error;
    EXPECT_EQ(read, image);
    // The search stops at the word before the time, which differs from run to run.
    EXPECT_NE(Slurp(folder / "site.loopset").find("# read from " + sim->LinePath() + " on "), std::string::npos);
    EXPECT_NE(Slurp(folder / "site.loopset").find("; lead text \"CFG: \"\n"), std::string::npos);
    EXPECT_FALSE(IsPracticeConfiguration(Slurp(folder / "site.loopset"))) << "a real detector's";

    const CliRun toOutput = Cli("read " + sim->LinePath());
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    ASSERT_TRUE(ParseConfiguration(toOutput.out, "-", read, error)) << error;
    EXPECT_EQ(read, image);
    EXPECT_FALSE(IsPracticeConfiguration(toOutput.out));
}

TEST_F(CommandLine, WritesAndVerifies) {
    StartDetector();
    std::string image = FactoryImage();
    // The detector starts with the factory image, so changed bytes are needed to tell a write that
    // arrived from one that did nothing.
    image[33] = 1;
    image[0] = 2;
    const CliRun run = Cli("write " + sim->LinePath() + " " + File("new.loopset", image));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sim->Image(), image);
    EXPECT_NE(run.err.find("Programmed and verified"), std::string::npos) << run.err;
    EXPECT_EQ(sim->CommandsReceived(), "SRPR") << "the detector's own image is read before P, the new one after";
}

TEST_F(CommandLine, ADetectorThatStoresAnotherValueFailsVerification) {
    DetectorSimOptions options;
    // The simulator stores one more than it was sent at this index. The write sends 100 and the
    // read-back brings 101, while the second value of the pair, 64, is unchanged. The message
    // therefore shows both pairs whole, and the status is 4 instead of the 3 of a failed exchange.
    options.corruptedImageByte = 21;  // sensitivity 3's detect threshold
    StartDetector(options);
    const CliRun run = Cli("write " + sim->LinePath() + " " + File("new.loopset", FactoryImage()));
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("loopset-cli: verification failed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("  sensitivity 3: wrote <100><64>, the detector holds <101><64>\n"), std::string::npos)
        << run.err;
}

TEST_F(CommandLine, PortAndDeviceFailuresEndWithStatus3InOneLine) {
    DetectorSimOptions options;
    options.silent = true;
    StartDetector(options);
    // Run without --no-prompt and with /dev/null as its input, so the note about not waiting comes
    // first, then the request for a reset, then the failure. Comparing the whole text shows that
    // nothing else is said.
    const CliRun silent = Cli("read " + sim->LinePath());
    EXPECT_EQ(silent.status, 3);
    EXPECT_EQ(silent.err, NotWaiting + "Press the detector's RESET button now.\nloopset-cli: Device did not respond correctly. "
                          "Try again. Nothing came from the detector within 5 seconds of the reset request: it did not "
                          "announce itself with \"?\" after a reset. Press the detector's RESET button within 5 seconds "
                          "of the request. Check that the cable is on the detector's serial port, and that " +
                          sim->LinePath() + " is the adapter's port (loopset-cli ports lists the ports).\n");
    EXPECT_EQ(silent.out, "");

    const CliRun missing = Cli("read " + (folder / "no-such-port").string());
    EXPECT_EQ(missing.status, 3);
    // A search backwards that starts at position 0 can only match at the beginning, so this checks
    // how the text starts. It also shows that neither the note about Enter nor the request for a
    // reset was printed, as the port is opened before either.
    EXPECT_EQ(missing.err.rfind("loopset-cli: I can not open COM port! Check parameters. There is no " +
                                    (folder / "no-such-port").string() + ". ", 0), 0u)
        << missing.err;
}

// Each failure is one line: the window's words, what happened, and what to do.
TEST_F(CommandLine, EachWayReadAndWriteFailEndsWithStatus3AndItsReason) {
    using Hangup = DetectorSimOptions::Hangup;
    // The counts in the messages follow from the reply's layout: 5 characters of lead text and 36
    // bytes of image make 41 before the closing END>. Without lead and END> only 36 arrive. With
    // one blank more in the lead END> comes after 6 + 36 = 42. A change to the lead text or to the
    // image's size changes these numbers.
    const struct {
        const char* name;
        std::function<void(DetectorSimOptions&)> detector;
        std::string command;  // PORT and FILE are filled in
        // Pieces of the message in place of the whole, because the system's own words for error 5
        // stand between them. Each piece is searched for by itself, and their order is not
        // checked.
        std::vector<std::string> says;
    } cases[] = {
        {"line lost while the image goes out", [](auto& o) { o.hangup = Hangup::DuringProgramImage; }, "write",
         {"loopset-cli: error writing to serial port: 5 (",
          "). The line was lost when 18 of the 36 bytes of the new configuration had been sent. The adapter took no "
          "more data: it was pulled out, or the line to it was lost (system error 5: ",
          "). The detector may hold part of the new configuration. Write again (the reset clears the part). What it "
          "held before is kept in the history (loopset-cli history).\n"}},
        {"no PROG(36)> after P", [](auto& o) { o.ignoredCommands = "P"; }, "write",
         {"loopset-cli: Device did not respond correctly. Try again. The detector did not answer the program command "
          "with PROG(36)> within 5 seconds; no byte of the new configuration was sent. The detector keeps its "
          "configuration. Write again, and press RESET when asked.\n"}},
        {"a reply to R cut short", [](auto& o) { o.replyLead = "", o.sendsReplyEnd = false; }, "read",
         {"loopset-cli: Device did not respond correctly. Try again. Only 36 of the reply's 41 characters came within "
          "5 seconds: the reply was cut short. Read again;"}},
        {"the line lost during the reply to R", [](auto& o) { o.hangup = Hangup::DuringLoadReply; }, "read",
         {"loopset-cli: Device did not respond correctly. Try again. "}},
        {"a reply to R shifted by a stray byte", [](auto& o) { o.replyLead = "CFG:  "; }, "read",
         {"loopset-cli: Device did not respond correctly. Try again. The reply's closing END> came after 42 characters "
          "instead of 41"}},
        {"a read-back that gets no answer", [](auto& o) { o.ignoredCommands = "R"; }, "write",
         {"loopset-cli: the configuration was sent, but it could not be read back: what the detector holds is "
          "unknown. The detector sent nothing within 5 seconds after the read command. Read the detector again with "
          "loopset-cli read;"}},
    };
    const std::string file = File("site.loopset", FactoryImage());
    for (const auto& c : cases) {
        DetectorSimOptions options;
        c.detector(options);
        // Each case gets a fresh detector, so a fault or a half-written image of one case does not
        // reach the next. The command is built after this call because the path of the line may be
        // another one now.
        StartDetector(options);
        const CliRun run =
            Cli(c.command + " --no-prompt " + sim->LinePath() + (c.command == "write" ? " " + file : ""));
        EXPECT_EQ(run.status, 3) << c.name << ": " << run.err;
        for (const std::string& words : c.says)
            EXPECT_NE(run.err.find(words), std::string::npos) << c.name << ": " << run.err << "lacks: " << words;
        // Counts the tool's name followed by a colon, which begins a message. The advice inside a
        // message names commands such as loopset-cli history without a colon and is not counted.
        // The runs use --no-prompt, since the note about not waiting begins in the same way and
        // would make the count 2.
        std::size_t lines = 0;
        for (std::size_t at = run.err.find("loopset-cli: "); at != std::string::npos; at = run.err.find("loopset-cli: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << c.name << ": one line for the failure: " << run.err;
        // A read that failed must leave standard output empty, or a script that redirects it would
        // keep part of a configuration as if it were one.
        EXPECT_EQ(run.out, "") << c.name;
    }
}

TEST_F(CommandLine, NoVerifySkipsTheReadBackAndPortsListsWhatThereIs) {
    StartDetector();
    std::string image = FactoryImage();
    image[34] = 9;
    const CliRun run = Cli("write --no-prompt --no-verify " + sim->LinePath() + " " + File("new.loopset", image));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sim->CommandsReceived(), "SRP") << "no R after the image, only the one before P";
    EXPECT_EQ(sim->Image(), image);
    // Without a read-back nobody knows what the detector holds, so the word must not appear
    // anywhere in the messages.
    EXPECT_EQ(run.err.find("verified"), std::string::npos) << run.err;

    const CliRun ports = Cli("ports");
    EXPECT_EQ(ports.status, 0) << ports.err;
    // The list comes from the machine the test runs on and not from the simulator, so only its
    // form can be checked.
    ExpectAPortALine(ports.out);
}

TEST_F(CommandLine, FilesAndUsage) {
    std::string other = FactoryImage();
    other[34] = 7;
    const std::string a = File("a.loopset", FactoryImage()), b = File("b.loopset", other);
    const CliRun differ = Cli("diff " + a + " " + b);
    // The statuses are those of the diff command: 1 when the files differ and 0 when they do not,
    // so a difference is not an error. Index 34 of the image is ppc 2, which goes from 150 to 7
    // here.
    EXPECT_EQ(differ.status, 1);
    EXPECT_EQ(differ.out, "files: " + a + " | " + b + "\nppc 2: <150> | <7>\n");
    EXPECT_EQ(Cli("diff " + a + " " + a).status, 0);

    const CliRun shown = Cli("show " + b);
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("  2      7  0:1:57\n"), std::string::npos) << shown.out;

    // The value 300 does not fit a byte of the image. It stands on the second line, and the
    // message names the file and that line. The status is 2 and the complaint is the only text, so
    // the tool refused the file before it asked for a reset or complained about /dev/null as a
    // port.
    std::ofstream(folder / "bad.loopset") << "version = 1\nactive = 300\n";
    const CliRun bad = Cli("write /dev/null " + (folder / "bad.loopset").string());
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "loopset-cli: " + (folder / "bad.loopset").string() +
                           ":2: active must be a number from 0 to 255, found \"300\"\n");

    // Command lines that are wrong in themselves. In the one with an empty file name the shell
    // turns the pair of quotes into an empty argument, which has to be told apart from an option
    // that was not given.
    const struct {
        std::string arguments;
        std::string complaint;
    } usages[] = {
        {"", "no command given"},
        {"frob", "unknown command \"frob\""},
        {"read", "read takes 1 argument(s), found 0"},
        {"diff ", "diff takes 2 argument(s), found 0"},
        {"--frobnicate ports", "Unknown option 'frobnicate'."},
        {"read 33 -o \"\"", "-o needs a file name"},
        {"show -o x.loopset " + a, "-o does not apply to show"},
        {"diff --no-verify " + a + " " + b, "--no-verify does not apply to diff"},
        {"ports --no-prompt", "--no-prompt does not apply to ports"},
        {"diff - -", "only one FILE can be standard input"},
    };
    for (const auto& usage : usages) {
        const CliRun run = Cli(usage.arguments);
        EXPECT_EQ(run.status, 2) << usage.arguments;
        // The whole text is compared, so each mistake gives one complaint and one hint and nothing
        // of the command is carried out.
        EXPECT_EQ(run.err, "loopset-cli: " + usage.complaint + "\nTry 'loopset-cli --help'.\n") << usage.arguments;
    }
    const CliRun help = Cli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: loopset-cli [options] COMMAND [ARGUMENTS]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("4 verification found a difference"), std::string::npos);
    // In this system's terms (COM numbers, device paths, the XDG data folder), in lines that fit
    // a console of 80 columns.
    for (const std::string& words : {std::string("a device path\n(/dev/serial/by-id/...)"),
                                     std::string("$LOOPSET_HISTORY_DIR"), std::string("$XDG_DATA_HOME"),
                                     "\n  " + (folder / "data" / "loopset" / "history").string() + "\n"})
        EXPECT_NE(help.out.find(words), std::string::npos) << words << " in\n" << help.out;
    EXPECT_EQ(help.out.find("%LOCALAPPDATA%"), std::string::npos) << help.out;
    std::istringstream helpLines(help.out);
    // Sizes are in bytes, which equal columns as long as the help is plain ASCII. The folder of
    // the practice records stands on a line of its own in the help, so a long temporary folder
    // name or a longer name for this case counts against the 80.
    for (std::string line; std::getline(helpLines, line);) EXPECT_LE(line.size(), 80u) << line;
    for (const char* option : {"-h", "-?"}) {
        const CliRun other = Cli(option);
        EXPECT_EQ(other.status, 0) << option << ": " << other.err;
        // The other spellings must print the same text to the byte, not merely some help.
        EXPECT_EQ(other.out, help.out) << option;
    }
    // Qt's --help-all (for options of Qt's that the tool lacks) is neither offered nor taken.
    EXPECT_EQ(help.out.find("--help-all"), std::string::npos) << help.out;
    EXPECT_EQ(Cli("--help-all").err, "loopset-cli: Unknown option 'help-all'.\nTry 'loopset-cli --help'.\n");
}

// A terminal without a session's runtime folder (ssh, su, cron): every command says only its own
// words, none of the toolkit's warnings about the missing folder, and leaves none of its own.
TEST_F(CommandLine, NoCommandWarnsOfAMissingRuntimeFolder) {
    const std::string file = File("site.loopset", FactoryImage());
    // The temporary folder of the case's own, where Qt would make its runtime folder.
    const auto temporary = folder / "tmp";
    // The folder has to exist before the first run, because the check that it is empty throws when
    // there is no such folder.
    std::filesystem::create_directories(temporary);
    // The variable is removed and TMPDIR set for the tool alone. The test's own folder was worked
    // out in SetUp and stays where it is. The assignments from OwnFolders follow this text in the
    // command, which env accepts because its option comes first.
    launcher = "env -u XDG_RUNTIME_DIR TMPDIR=" + temporary.string();
    const struct {
        std::string arguments;
        int status;
    } commands[] = {
        {"--help", 0},
        {"ports", 0},
        {"show " + file, 0},
        {"diff " + file + " " + file, 0},
        {"history", 0},
        {"read practice --no-prompt", 0},
        {"report " + file + " -o " + (folder / "site.pdf").string(), 0},
        {"report --local " + file + " -o " + (folder / "lokalno.pdf").string(), 0},
    };
    // Matches a line that starts with a Qt class name or a Qt logging category followed by a colon
    // and a blank, such as QStandardPaths or qt.qpa.plugin. The explicit line break in the pattern
    // finds a warning that is not on the first line.
    static const std::regex toolkitWarning(R"((^|\n)(Q[A-Za-z]+|qt\.[a-z.]+): )");
    for (const auto& command : commands) {
        const CliRun run = Cli(command.arguments);
        EXPECT_EQ(run.status, command.status) << command.arguments << ": " << run.err;
        EXPECT_FALSE(std::regex_search(run.err, toolkitWarning)) << command.arguments << ": " << run.err;
        EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << command.arguments << ": " << run.err;
        // Checked after each command, so that a failure names the command that left something
        // behind.
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << command.arguments;
    }
    // A report that ended with status 0 but wrote nothing would pass the checks above, so the two
    // files are looked for as well.
    EXPECT_TRUE(std::filesystem::exists(folder / "site.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "lokalno.pdf"));
}

TEST_F(CommandLine, ADashIsStandardInputOrOutput) {
    std::string other = FactoryImage();
    other[34] = 7;
    const std::string b = File("b.loopset", other);
    // The second argument becomes a redirection of standard input, so the tool sees a dash in its
    // arguments and the file only as a stream.
    const CliRun shown = Cli("show -", b);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("  2      7  0:1:57\n"), std::string::npos) << shown.out;
    const std::string a = File("a.loopset", FactoryImage());
    const CliRun differ = Cli("diff " + a + " -", b);
    EXPECT_EQ(differ.status, 1) << differ.err;
    // A stream has no path to print, so the heading names it in words where the path of the file
    // would stand.
    EXPECT_EQ(differ.out, "files: " + a + " | standard input\nppc 2: <150> | <7>\n");
    // This input never ends. The tool has to stop at a limit of its own, and one that first read
    // everything would hang here instead of failing.
    const CliRun bad = Cli("show -", "/dev/zero");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "loopset-cli: standard input: too large for a configuration\n");

    StartDetector();
    // Naming the dash explicitly must do the same as leaving the option out. The request for a
    // reset goes to standard error, so the captured output parses as a configuration.
    const CliRun read = Cli("read --no-prompt -o - " + sim->LinePath());
    EXPECT_EQ(read.status, 0) << read.err;
    std::string image, error;
    EXPECT_TRUE(ParseConfiguration(read.out, "-", image, error)) << error;
    EXPECT_EQ(image, FactoryImage());
}

TEST_F(CommandLine, AConfigurationThatCannotBeWrittenIsNeverReportedAsDone) {
    StartDetector();
    // Every write to /dev/full fails as if the disk had no room. The exchange with the detector
    // succeeds and only the result is lost, which has a status of its own, 5. A script can then
    // tell this from a port or detector failure, which is 3.
    const CliRun full = Cli("read --no-prompt " + sim->LinePath(), "/dev/null", "/dev/full");
    EXPECT_EQ(full.status, 5);
    // The words for the error are taken from this process, which runs in the C locale, and the
    // tool is given LC_ALL=C, so both use the same text.
    EXPECT_NE(full.err.find("loopset-cli: standard output could not be written (" + std::string(std::strerror(ENOSPC)) +
                            "): the configuration read from the detector is kept nowhere; read it again with -o FILE\n"),
              std::string::npos)
        << full.err;

    // The parent folder does not exist, so the file cannot be created although the detector was
    // read.
    const std::string nowhere = (folder / "missing" / "site.loopset").string();
    const CliRun redirected = Cli("read --no-prompt " + sim->LinePath() + " -o " + nowhere);
    // The status stays 5 even though standard output received the configuration. The file that the
    // script asked for is not there, and 0 would tell it otherwise.
    EXPECT_EQ(redirected.status, 5);
    EXPECT_NE(redirected.err.find("loopset-cli: " + nowhere + ": cannot be saved: "), std::string::npos);
    EXPECT_NE(redirected.err.find("loopset-cli: the configuration read from the detector went to standard output "
                                  "instead\n"),
              std::string::npos)
        << redirected.err;
    std::string image, error;
    EXPECT_TRUE(ParseConfiguration(redirected.out, "-", image, error)) << error;
    EXPECT_EQ(image, FactoryImage());

    const CliRun shown = Cli("show " + File("a.loopset", FactoryImage()), "/dev/null", "/dev/full");
    EXPECT_EQ(shown.status, 5);
    EXPECT_EQ(shown.err, "loopset-cli: standard output could not be written: " + std::string(std::strerror(ENOSPC)) + "\n");
}

// read -o never writes into a history folder nor over a kept record, wherever it lies: it says
// so in one line and stops before the port is opened.
TEST_F(CommandLine, ReadNeverWritesIntoAHistoryFolderNorOverAKeptRecord) {
    StartDetector();
    std::atomic<int> openings = 0;
    // Adds 1 for each report of an opened line and 0 for any other. The count is atomic because
    // this thread is blocked in std::system while the simulator answers on another one.
    sim->SetReporter([&openings](const std::string& line) { openings += line == "line opened"; });
    const auto office = folder / "office";
    HistoryRecord loaded = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
    loaded.port = "COM33";
    std::string error;
    // Keep makes the office folder, which nothing above has created, and puts one record into it.
    ASSERT_TRUE(ConfigurationHistory(office.string(), "test").Keep(loaded, error)) << error;
    // The record's file name is chosen by the history, so it is found by listing the folder. This
    // relies on the record being the only entry. The path is copied out before the temporary
    // iterator is gone.
    const auto record = std::filesystem::directory_iterator(office)->path();
    const std::string recordText = Slurp(record);
    // A copy of a record in a folder of the user's: still a record.
    const auto copy = folder / "mine" / "copied record.loopset";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(record, copy);
    std::filesystem::create_directories(PracticeFolder());

    const std::string inFolder = " lies in the history folder ";
    const std::string inFolderTail = ", which holds the detectors' records: loopset-cli never writes into it. Write "
                                     "to a file of your own, in a folder of your own.\n";
    const std::string keptTail = " is a record of the history: loopset-cli never changes what the history kept. "
                                 "Write to a file of your own, in a folder of your own.\n";
    // The expected message names the history folder in its plain form even where the output path
    // reaches it through a parent folder or a link. The output path itself is repeated as the user
    // wrote it.
    const struct {
        const char* what;
        std::string options;
        std::filesystem::path output;
        std::string message;  // after "loopset-cli: " and the output's path
    } cases[] = {
        {"over a kept record, in the folder in use", " --history-dir " + office.string(), record,
         inFolder + office.string() + inFolderTail},
        {"a new file in the folder of --history-dir", " --history-dir " + office.string(), office / "site.loopset",
         inFolder + office.string() + inFolderTail},
        {"a new file in the folder of LOOPSET_HISTORY_DIR", "", folder / "history" / "site.loopset",
         inFolder + (folder / "history").string() + inFolderTail},
        {"the same with --no-history", " --no-history", folder / "history" / "site.loopset",
         inFolder + (folder / "history").string() + inFolderTail},
        {"the folder in use written another way", " --history-dir " + office.string(), folder / "mine" / ".." / "office" / "x.loopset",
         inFolder + office.string() + inFolderTail},
        {"the user's own folder, where practice records go", " --history-dir " + office.string(),
         PracticeFolder() / "site.loopset", inFolder + PracticeFolder().string() + inFolderTail},
        {"over a kept record in a folder of the user's", " --history-dir " + office.string(), copy, keptTail},
        {"the office's folder chosen in the window", "", folder / "chosen" / "site.loopset",
         inFolder + (folder / "chosen").string() + inFolderTail},
#ifndef _WIN32
        {"through a link into the folder in use", " --history-dir " + office.string(), folder / "mine" / "link.loopset",
         inFolder + office.string() + inFolderTail},
#endif
    };
    // The window remembers an office folder of its own choosing in the user's settings.
    std::filesystem::create_directories(folder / "config" / "Loopset");
    // OwnFolders points XDG_CONFIG_HOME at this tree, so the tool finds the file as the user's
    // settings. The case that relies on it uses LOOPSET_HISTORY_DIR as the folder in use, which
    // shows that the chosen folder is refused even when another one is in use.
    std::ofstream(folder / "config" / "Loopset" / "Loopset.conf") << "[history]\nfolder=" << (folder / "chosen").string() << "\n";
#ifndef _WIN32
    // The target does not exist, so the link leads nowhere yet. Writing through it would create a
    // file in the office folder, and the path's own folder, mine, gives no hint of that. The check
    // for by-link.loopset further down looks for such a file.
    std::filesystem::create_symlink(office / "by-link.loopset", folder / "mine" / "link.loopset");
#endif
    for (const auto& c : cases) {
        // The path stands in single quotes because the copied record has a blank in its name.
        const CliRun run = Cli("read --no-prompt" + c.options + " " + sim->LinePath() + " -o '" + c.output.string() + "'");
        EXPECT_EQ(run.status, 2) << c.what << ": " << run.err;
        EXPECT_EQ(run.err, "loopset-cli: " + c.output.string() + c.message) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
    }
    // This has to come before the successful read at the end of the case, which opens the line and
    // would raise the count.
    EXPECT_EQ(openings, 0) << "refused before the port was opened";
    EXPECT_EQ(sim->CommandsReceived(), "");
    EXPECT_EQ(Slurp(record), recordText) << "the kept record is as it was kept";
    EXPECT_EQ(Slurp(copy), recordText);
    EXPECT_FALSE(std::filesystem::exists(office / "site.loopset"));
    EXPECT_FALSE(std::filesystem::exists(folder / "history" / "site.loopset"));
    EXPECT_FALSE(std::filesystem::exists(PracticeFolder() / "site.loopset"));
    EXPECT_FALSE(std::filesystem::exists(office / "by-link.loopset"));
    EXPECT_FALSE(std::filesystem::exists(folder / "chosen" / "site.loopset"));

    // A configuration file of the user's own, outside every history folder, is written over.
    const std::string own = File("own.loopset", FactoryImage());
    // A control for the refusals above. It uses the same detector and history folder, and its
    // output file exists already, so neither an existing file nor the use of --history-dir is the
    // reason for a refusal.
    const CliRun mine = Cli("read --no-prompt --history-dir " + office.string() + " " + sim->LinePath() + " -o " + own);
    EXPECT_EQ(mine.status, 0) << mine.err;
    EXPECT_NE(Slurp(own).find("# read from " + sim->LinePath()), std::string::npos);
}

}  // namespace

namespace {

// A line end at the close of the text adds no empty line, so the size is the number of printed
// lines and an empty text gives none. Only the line feed is taken off. Rows of the CSV keep their
// carriage return, which some checks look for.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The fields of a CSV row (without its line end), quotes taken off.
std::vector<std::string> CsvFields(const std::string& row) {
    // Starts with one empty field because a row has one field more than it has separating commas.
    // The row a,"x ""y"", z", gives three fields: a, then x "y", z with its quotes and comma, then
    // an empty one after the last comma.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        // A doubled quote inside a quoted field stands for one quote character. It must be tested
        // before the single quote, or it would close the field and open it again and the character
        // would be lost. The extra step of the index skips its second half.
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            // A single quote only switches the state and is not part of the value. While the state
            // is on, the comma test below fails and commas are added to the field like other
            // characters.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else if (c != '\r' || quoted) {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace

TEST_F(CommandLine, ReadAndWriteKeepEveryConfigurationInTheHistory) {
    std::string image = FactoryImage();
    image[0] = 4;
    DetectorSimOptions options;
    options.image = image;
    StartDetector(options);
    const std::string history = " --history-dir " + (folder / "kept").string();
    ASSERT_EQ(Cli("read --no-prompt" + history + " " + sim->LinePath()).status, 0);
    // Starts from the image that the detector holds, so exactly one byte differs. Index 21 belongs
    // to sensitivity 3, which is the one change the newest record should report.
    std::string programmed = image;
    programmed[21] = 90;
    const CliRun write = Cli("write --no-prompt" + history + " " + sim->LinePath() + " " + File("new.loopset", programmed));
    ASSERT_EQ(write.status, 0) << write.err;

    const CliRun listed = Cli("history" + history);
    ASSERT_EQ(listed.status, 0) << listed.err;
    const auto rows = Lines(listed.out);
    // One heading and three records: the read leaves one, and the write leaves two, the image
    // found before programming and the one verified after it.
    ASSERT_EQ(rows.size(), 4u) << listed.out;
    EXPECT_TRUE(rows[0].starts_with("When (local time)")) << rows[0];
    const struct {
        const char* event;
        const char* changes;
    } expected[] = {{"programmed, verified", "1: sensitivity 3"},
                    {"before programming", "none"},
                    {"loaded", "first on this port"}};
    // The newest record comes first. The image before programming equals the one loaded earlier,
    // hence none, and the first record has nothing to be compared with.
    for (std::size_t i = 0; i < 3; ++i) {
        // The two blanks on each side are the gaps between columns, so the event must fill its
        // cell and not merely be part of a longer one.
        EXPECT_NE(rows[i + 1].find(std::string("  ") + expected[i].event + "  "), std::string::npos) << rows[i + 1];
        EXPECT_TRUE(rows[i + 1].ends_with(expected[i].changes)) << rows[i + 1];
        EXPECT_NE(rows[i + 1].find(sim->LinePath()), std::string::npos) << rows[i + 1];
    }

    const CliRun csv = Cli("history --csv" + history + " --port " + sim->LinePath());
    const auto records = Lines(csv.out);
    ASSERT_EQ(records.size(), 4u) << csv.out;
    EXPECT_EQ(records[0], "time (UTC),local time,event,port,device,lead text,verified,changed entries,note,file,"
                          "detector,source file,technician,visit note\r");
    // The event holds a comma and is therefore in quotes. The same path appears twice because the
    // port was given as the device itself. The two commas at the end leave the note empty.
    EXPECT_NE(records[1].find(",\"programmed, verified\"," + sim->LinePath() + "," + sim->LinePath() +
                              ",CFG: ,yes,sensitivity 3,,"),
              std::string::npos)
        << records[1];

    const CliRun elsewhere = Cli("history" + history + " --port COM5");
    EXPECT_EQ(elsewhere.out, "No configuration is kept in " + (folder / "kept").string() + " for COM5.\n");

    // Every kept file is a configuration the other commands take.
    for (const auto& file : std::filesystem::directory_iterator(folder / "kept"))
        EXPECT_EQ(Cli("show " + file.path().string()).status, 0) << file.path();

    // Files without a heading (cut short, or saved there by hand) fill the same columns.
    const std::string cutShortName = "2026-12-14T130000.000Z-loaded-COM33.loopset";
    std::ofstream(folder / "kept" / cutShortName) << "# cut short\nversion = 1\n";
    // The comma in this file name would add a column to its row if the name were written without
    // quotes.
    std::ofstream(folder / "kept" / "site, by hand.loopset") << FormatConfiguration(FactoryImage(), "saved on site");
    const auto csvRows = Lines(Cli("history --csv" + history).out);
    ASSERT_EQ(csvRows.size(), 6u);
    // The header sets the number of fields that each row must have. This local variable hides the
    // fixture's member of the same name, so the width of the console stays unset here.
    const std::size_t columns = CsvFields(csvRows[0]).size();
    for (const std::string& row : csvRows) EXPECT_EQ(CsvFields(row).size(), columns) << row;
    const auto cutShort = std::find_if(csvRows.begin(), csvRows.end(), [&](const std::string& row) {
        // Field 9 is the file name. The header row is searched too but holds the word file there,
        // so it cannot match.
        return CsvFields(row)[9] == cutShortName;
    });
    ASSERT_NE(cutShort, csvRows.end());
    // The file's name begins with a time, yet the time column stays empty, since the file itself
    // could not be read as a record.
    EXPECT_EQ(CsvFields(*cutShort)[0], "") << *cutShort;
    EXPECT_EQ(CsvFields(*cutShort)[2], "unreadable") << *cutShort;
}

// What each kind of record says of its changes and of verification, in the table and in every
// row of the CSV: a first record, one without a change, one of no known detector (no name, no
// port) and an unreadable file each say which it is.
TEST_F(CommandLine, EveryHistoryRowSaysWhatChangedAndWhetherItWasVerified) {
    // This is the folder that OwnFolders passes as LOOPSET_HISTORY_DIR, so the runs below need no
    // option to find the records.
    const auto history = folder / "history";
    std::string changed = FactoryImage();
    changed[33] = 77;  // ppc 1
    // Each record is compared with the one before it of the same detector. On COM33 the image goes
    // from factory to factory, then changed, changed and factory again, which gives first, none,
    // ppc 1, none and ppc 1. A failed programming takes part in this chain. The edit has no port
    // and stands outside it, and Junction 7 begins a chain of its own.
    const struct {
        HistoryEvent event;
        ReadBack readBack;
        std::string name, port, image;
    } records[] = {
        {HistoryEvent::Loaded, ReadBack::NotAsked, "", "COM33", FactoryImage()},
        {HistoryEvent::BeforeProgramming, ReadBack::NotAsked, "", "COM33", FactoryImage()},
        {HistoryEvent::ProgrammingFailed, ReadBack::NotAsked, "", "COM33", changed},
        {HistoryEvent::Programmed, ReadBack::NotAsked, "", "COM33", changed},
        {HistoryEvent::Programmed, ReadBack::Verified, "", "COM33", FactoryImage()},
        {HistoryEvent::Edited, ReadBack::NotAsked, "", "", changed},  // edits kept with no port
        {HistoryEvent::Loaded, ReadBack::NotAsked, "Junction 7", "COM34", FactoryImage()},
    };
    int minute = 0;
    for (const auto& r : records) {
        HistoryRecord record = RecordOf(r.event, r.image, r.port.empty() ? "" : "CFG: ", r.readBack);
        record.detectorName = r.name;
        record.port = r.port;
        // One minute between records fixes their order, whatever the clock and however fast the
        // loop runs.
        record.time = std::chrono::system_clock::time_point(std::chrono::minutes(29620800 + minute++));
        std::string error;
        ASSERT_TRUE(ConfigurationHistory(history.string(), "test").Keep(record, error)) << error;
    }
    std::ofstream(history / "site by hand.loopset") << FormatConfiguration(changed, "saved on site");
    // Its name's time is before every record's.
    std::ofstream(history / "2026-04-26T130000.000Z-loaded-COM33.loopset") << "# cut short\nversion = 1\n";
    // A sync tool's copy of a record, cut short too: said to be a copy by its name alone.
    std::ofstream(history / "2026-04-26T120000.000Z-loaded-COM33 (conflicted copy 2026-04-27).loopset") << "# cut\n";

    // The verified column has three answers: yes after a matching read-back, no when a
    // configuration was sent without one or the sending failed, and empty when nothing was
    // programmed.
    const struct {
        std::string event;
        std::string table;     // the table's "Changed entries"
        std::string verified;  // the CSV's
        std::string csv;       // the CSV's "changed entries"
    } expected[] = {
        // Newest first: the file by hand was last written now.
        {"configuration file", "no detector to compare with", "", "no detector to compare with"},
        {"loaded", "first of this detector", "", "first"},
        {"edited, not programmed", "no detector to compare with", "", "no detector to compare with"},
        {"programmed, verified", "1: ppc 1", "yes", "ppc 1"},
        {"sent, not read back", "none", "no", "none"},
        {"programming failed", "1: ppc 1", "no", "ppc 1"},
        {"before programming", "none", "", "none"},
        {"loaded", "first on this port", "", "first"},
        {"unreadable", "", "", ""},
        {"unreadable conflicted copy of 2026-04-26T120000.000Z-loaded-COM33.loopset", "", "", ""},
    };
    const auto table = Lines(Cli("history").out);
    const auto csv = Lines(Cli("history --csv").out);
    // Ten rows below the heading: seven records and the three files put there by hand.
    ASSERT_EQ(table.size(), 1u + std::size(expected)) << Cli("history").out;
    ASSERT_EQ(csv.size(), 1u + std::size(expected));
    const std::size_t columns = CsvFields(csv[0]).size();
    // The last column begins where its heading does, so the rest of a line from this offset is the
    // whole cell. Bytes and columns agree here because the cells in front are ASCII.
    const std::size_t changesColumn = table[0].find("Changed entries");
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto fields = CsvFields(csv[i + 1]);
        ASSERT_EQ(fields.size(), columns) << csv[i + 1];
        EXPECT_EQ(fields[2], expected[i].event) << csv[i + 1];
        EXPECT_EQ(fields[6], expected[i].verified) << csv[i + 1];
        EXPECT_EQ(fields[7], expected[i].csv) << csv[i + 1];
        if (expected[i].event.rfind("unreadable", 0) == 0) continue;  // the table says why in that column
        EXPECT_EQ(table[i + 1].substr(changesColumn), expected[i].table) << table[i + 1];
    }
}

// The characters of `line` from column `from` up to `to` (UTF-8; a character a column), blanks
// left out: what a column of a table shows on that line.
std::string ColumnOf(const std::string& line, std::size_t from, std::size_t to) {
    std::string text;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // In UTF-8 the bytes after the first of a character have 10 as their top bits. They do not
        // move the column on, so a Č of two bytes counts once and both of its bytes are kept or
        // left out together.
        const bool starts = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        // The first byte leaves the column at 0, and each later start of a character moves it on
        // by one.
        if (starts && i > 0) ++column;
        if (column >= from && column < to && line[i] != ' ') text += line[i];
    }
    return text;
}

// Counts the bytes that begin a character: Čović has seven bytes and a width of five. Characters
// that fill two columns or none are not provided for.
std::size_t Width(const std::string& line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Each column's text from top to bottom, blanks left out, where the headings' first lines
// `headings` start.
std::vector<std::string> ColumnsOf(const std::vector<std::string>& table, const std::vector<std::string>& headings) {
    std::vector<std::size_t> starts;
    for (const std::string& heading : headings) {
        const std::size_t byte = table.front().find(heading);
        // The position in bytes is turned into a width, because ColumnOf counts characters. A
        // heading that is not found starts at 0, so its text would take in the columns before it
        // and the comparison would fail.
        starts.push_back(byte == std::string::npos ? 0 : Width(table.front().substr(0, byte)));
    }
    // The last column has no heading after it and runs to the end of the line.
    starts.push_back(std::string::npos);
    std::vector<std::string> columns(headings.size());
    // Pieces of a cell that goes on over several lines are joined in order. With the blanks gone,
    // the same table gives the same text whether or not its cells were broken, so a narrow table
    // can be compared with the wide one.
    for (const std::string& line : table)
        for (std::size_t column = 0; column < headings.size(); ++column)
            columns[column] += ColumnOf(line, starts[column], starts[column + 1]);
    return columns;
}

// A console of 80 columns (79 usable on Windows), or of 72, gets the table in lines that fit,
// narrowed column by column: every cell whole, in its column and its row's order; a table that
// fits stays as wide as its cells.
TEST_F(CommandLine, TheHistoryTableFitsTheConsole) {
    const auto history = folder / "history";
    const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    std::string changed = FactoryImage();
    // Six changed bytes make the list of changed entries too long for its column.
    for (const int byte : {2, 4, 20, 21, 33, 34}) changed[byte] = static_cast<char>(changed[byte] + 1);
    // Chosen to be hard to fit: a device path, a name of 100 letters with no blank to break at, a
    // name whose characters take more than one byte, a lead text with control characters, and a
    // record with neither name, port nor lead.
    const struct {
        HistoryEvent event;
        ReadBack readBack;
        std::string name, port, image, lead;
    } records[] = {
        {HistoryEvent::Loaded, ReadBack::NotAsked, "", byId, FactoryImage(), "CFG: "},
        {HistoryEvent::Programmed, ReadBack::Differs, "", byId, changed, "CFG: "},
        {HistoryEvent::Loaded, ReadBack::NotAsked, std::string(100, 'J'), "COM33", FactoryImage(), "CFG: "},
        {HistoryEvent::Programmed, ReadBack::Verified, "Raskršće Čvor loš / petlja 3 kod škole", "COM33", changed,
         "\x01\x02?\x7f"},
        {HistoryEvent::Edited, ReadBack::NotAsked, "", "", FactoryImage(), ""},
    };
    int minute = 0;
    for (const auto& r : records) {
        HistoryRecord record = RecordOf(r.event, r.image, r.lead, r.readBack);
        record.detectorName = r.name;
        record.port = r.port;
        record.time = std::chrono::system_clock::time_point(std::chrono::minutes(29620800 + minute++));
        std::string error;
        ASSERT_TRUE(ConfigurationHistory(history.string(), "test").Keep(record, error)) << error;
    }
    std::ofstream(history / "2026-04-26T130000.000Z-17-programmed-COM33-a-long-name-for-a-cut-short-file.loopset")
        << "# cut short\n";

    const auto wide = Lines(Cli("history").out);
    // A heading, a line for each record and one for the file that was cut short. With no width set
    // each cell stays on one line, so this output can serve as the model for the narrow ones.
    ASSERT_EQ(wide.size(), 1u + std::size(records) + 1u);
    std::size_t widest = 0;
    for (const std::string& line : wide) widest = std::max(widest, Width(line));
    ASSERT_GT(widest, 150u) << "the cells need more than any console";
    const std::vector<std::string> headings = {"When", "Event", "Detector", "Lead", "Changed"};
    // The headings are part of each column's text, so a heading that was broken or moved is
    // noticed as well.
    std::vector<std::string> whole = ColumnsOf(wide, headings);
    // A narrowed table names the zone that every time shares in its heading instead.
    whole[0] = std::regex_replace(whole[0], std::regex("\\(localtime\\)"), "");
    // The wide table repeats the offset from UTC with each time, and a narrow one says it once in
    // the heading. Both forms are removed before the comparison, here and from the narrow table
    // below.
    whole[0] = std::regex_replace(whole[0], std::regex("[+-][0-9][0-9]:[0-9][0-9]"), "");
    for (const char* width : {"80", "79", "72"}) {
        columns = width;
        const auto narrow = Lines(Cli("history").out);
        ASSERT_FALSE(narrow.empty()) << width;
        EXPECT_TRUE(narrow.front().starts_with("When (UTC")) << narrow.front();
        for (const std::string& line : narrow) EXPECT_LE(Width(line), std::stoul(width)) << width << ": " << line;
        std::vector<std::string> shown = ColumnsOf(narrow, headings);
        shown[0] = std::regex_replace(shown[0], std::regex("\\(UTC[+-][0-9][0-9]:[0-9][0-9]\\)"), "");
        for (std::size_t column = 0; column < headings.size(); ++column)
            EXPECT_EQ(shown[column], whole[column]) << width << ", column " << headings[column];
        EXPECT_GT(narrow.size(), wide.size()) << "long cells go on over more lines";
    }
    // Wider than the widest line, so the output must equal the one made with no width at all, line
    // for line.
    columns = "400";
    EXPECT_EQ(Lines(Cli("history").out), wide) << "a table that fits is not narrowed";
}

TEST_F(CommandLine, HistoryThatCannotBeKeptNeverFailsTheExchange) {
    StartDetector();
    // A plain file stands where a parent folder is needed. Making a folder below it fails for any
    // user, root included, which a folder without write permission would not guarantee.
    std::ofstream(folder / "in-the-way") << "a file";
    const CliRun read = Cli("read --no-prompt --history-dir " + (folder / "in-the-way" / "kept").string() + " " +
                            sim->LinePath());
    // Keeping the history is secondary to the exchange. The configuration arrives, the status is
    // 0, and the trouble is only reported on standard error.
    EXPECT_EQ(read.status, 0);
    EXPECT_NE(read.out.find("version = 1"), std::string::npos) << "the configuration still arrives";
    EXPECT_NE(read.err.find("loopset-cli: the history could not be kept (the folder "), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("; the exchange goes on\n"), std::string::npos) << read.err;

    const CliRun none = Cli("read --no-prompt --no-history " + sim->LinePath());
    EXPECT_EQ(none.status, 0) << none.err;
    // Compared whole, because with --no-history there must be no word about the history either.
    EXPECT_EQ(none.err, "Press the detector's RESET button now.\n");

    // Options that do not belong to the command, or that contradict each other. X, F and D are
    // placeholders that are never opened, since the complaint comes first.
    for (const auto& [arguments, problem] : std::vector<std::pair<std::string, std::string>>{
             {"write --csv X F", "--csv does not apply to write"},
             {"read --series X", "--series does not apply to read"},
             {"history --no-history", "--no-history does not apply to history"},
             {"read --no-history --history-dir D X", "--history-dir and --no-history exclude each other"},
         }) {
        const CliRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find(problem), std::string::npos) << arguments << ": " << run.err;
    }
}

TEST_F(CommandLine, ASeriesProgramsOneDetectorAfterAnotherUntilTheUserStops) {
    StartDetector();
    std::string image = FactoryImage();
    image[35] = 99;
    // The technician swaps the detector, presses Enter, and after the second one types q.
    feeder = AnswersAfterEachClosing({"\\n", "q\\n"});
    const std::string history = " --history-dir " + (folder / "kept").string();
    const CliRun run = Cli("write --series" + history + " " + sim->LinePath() + " " + File("site.loopset", image));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Connect the next detector and press Enter (q to stop): Detector 2:"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("  1. programmed and verified (lead text \"CFG: \")\n"
                           "  2. programmed and verified (lead text \"CFG: \")\n"
                           "2 sent (2 verified, 0 holding other values, 0 not read back), 0 failed.\n"),
              std::string::npos)
        << run.err;
    // The same four letters as for a single write, twice over, so each detector is read before it
    // is programmed and once more after it.
    EXPECT_EQ(sim->CommandsReceived(), "SRPRSRPR");
    EXPECT_EQ(Lines(Cli("history" + history).out).size(), 1u + 4u) << "each detector's before and after";
}

// The practice detector inside the tool: no line, no simulator; it resets by itself a second after
// the reset request and keeps what is programmed until the command ends.
TEST_F(CommandLine, ThePracticeDetectorReadsWritesVerifiesAndIsKeptAsPractice) {
    // Practice records go to the user's own folder, never into a folder given with --history-dir
    // or LOOPSET_HISTORY_DIR, which may be an office's.
    const std::string office = " --history-dir " + (folder / "office").string();
    const CliRun read = Cli("read --no-prompt" + office + " practice -o " + (folder / "read.loopset").string());
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(Slurp(folder / "read.loopset").find("# read from the built-in practice detector on "), std::string::npos);
    EXPECT_NE(Slurp(folder / "read.loopset").find("; lead text \"PRAC:\"\n"), std::string::npos);
    // The file is marked as practice, in the line the history's records bear, on standard output too.
    EXPECT_NE(Slurp(folder / "read.loopset").find("\n# practice: the built-in practice detector, not a real one\n"),
              std::string::npos)
        << Slurp(folder / "read.loopset");
    EXPECT_TRUE(KeptConfigurationFromText(Slurp(folder / "read.loopset"), "read.loopset").practice);
    // With no output file the mark has to be in the text itself, or a practice configuration piped
    // into a file would look like one from a real detector.
    const CliRun toOutput = Cli("read --no-prompt" + office + " practice");
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_TRUE(IsPracticeConfiguration(toOutput.out)) << toOutput.out;

    std::string image = FactoryImage();
    image[34] = 7;
    // The blanks and the capital letter are deliberate: the name of the practice detector is
    // recognised in spite of them. The quotes keep the blanks in the argument.
    const CliRun write = Cli("write --no-prompt" + office + " ' Practice ' " + File("site.loopset", image));
    EXPECT_EQ(write.status, 0) << write.err;
    EXPECT_NE(write.err.find("Programmed and verified"), std::string::npos) << write.err;

    std::vector<KeptConfiguration> kept;
    std::string error;
    EXPECT_FALSE(std::filesystem::exists(folder / "office")) << "nothing of practice in the office's folder";
    EXPECT_FALSE(std::filesystem::exists(folder / "history")) << "nor in the folder of LOOPSET_HISTORY_DIR";
    ASSERT_TRUE(ReadHistory(PracticeFolder().string(), kept, error)) << error;
    // Each of the two reads leaves a record and the write leaves two, newest first. Entry 0 is
    // therefore the programmed image and entry 1 the one found before it.
    ASSERT_EQ(kept.size(), 4u);
    for (const KeptConfiguration& record : kept) {
        EXPECT_TRUE(record.practice) << record.fileName;
        EXPECT_EQ(record.port, "practice");
        EXPECT_EQ(record.device, "the built-in practice detector");
    }
    EXPECT_EQ(kept[0].event, "programmed, verified");
    EXPECT_EQ(kept[0].image, image);
    EXPECT_EQ(kept[1].image, FactoryImage()) << "a new command, a new practice detector";
}

TEST_F(CommandLine, EachPracticeFaultEndsAsOnARealLine) {
    // The fault text goes straight into the command, so one entry can carry a second
    // --practice-fault option and combine two faults. The count of 23 characters is the five of
    // the lead text and 18 of the 36 image bytes.
    const struct {
        const char* fault;
        std::string command;  // FILE is filled in
        int status;
        std::string says;
    } cases[] = {
        {"no-answer", "read", 3,
         "loopset-cli: Device did not respond correctly. Try again. Nothing came from the detector within 5 "
         "seconds of the reset request: it did not announce itself with \"?\" after a reset."},
        {"reply-cut-short", "read", 3,
         "loopset-cli: Device did not respond correctly. Try again. Only 23 of the reply's 41 characters came "
         "within 5 seconds: the reply was cut short."},
        {"line-lost", "write", 3,
         "loopset-cli: error writing to serial port: 5 (Input/output error). The line was lost when 18 of the 36 "
         "bytes of the new configuration had been sent."},
        // The read before "P" gets half a reply, so the detector's earlier image is not kept.
        {"reply-cut-short --practice-fault line-lost", "write", 3,
         "Write again (the reset clears the part). What it held before is not in the history: it could not be read "
         "or kept.\n"},
        {"read-back-differs", "write", 4,
         "loopset-cli: verification failed: the detector holds other values than were written:\n"
         "  sensitivity 3: wrote <100><64>, the detector holds <101><64>\n"},
    };
    const std::string file = File("site.loopset", FactoryImage());
    for (const auto& c : cases) {
        // History is turned off so that these runs leave no records. The write and the read share
        // one form, and only the write gets the file after the port.
        const CliRun run = Cli(c.command + " --no-prompt --no-history --practice-fault " + c.fault + " practice" +
                               (c.command == "write" ? " " + file : ""));
        EXPECT_EQ(run.status, c.status) << c.fault << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.fault << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.fault;
        // The advice is the practice detector's own: the fault was asked for, no cable is at fault.
        if (c.fault == std::string("no-answer") || c.fault == std::string("reply-cut-short")) {
            EXPECT_NE(run.err.find(std::string("it was told to (--practice-fault ") + c.fault + ")"), std::string::npos)
                << run.err;
            EXPECT_EQ(run.err.find("cable"), std::string::npos) << run.err;
        }
    }
    for (const auto& [arguments, problem] : std::vector<std::pair<std::string, std::string>>{
             {"read --practice-fault no-answer 33", "--practice-fault applies to the practice detector only"},
             {"read --practice-fault sulking practice", "unknown practice fault \"sulking\""},
             {"history --practice-fault no-answer", "--practice-fault does not apply to history"},
         }) {
        const CliRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find(problem), std::string::npos) << arguments << ": " << run.err;
    }
}

// On a terminal a series asks for Enter once a detector: before the first detector's reset, then
// for each next detector, whose reset request follows at once.
TEST_F(CommandLine, ASeriesOnATerminalAsksForEnterOnceADetector) {
    // The tool asks its questions only when a terminal can answer them, and this program supplies
    // one. A machine without it skips the case instead of failing it.
    if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script program to give the tool a terminal";
    StartDetector();
    // Cli is not used, since it sends the output to files. The command goes in single quotes to
    // the shell that script starts, so nothing in it may contain a single quote.
    const std::string tool = OwnFolders() + " " + LOOPSET_CLI + " write --series " + sim->LinePath() +
                             " " + File("site.loopset", FactoryImage());
    // Enter, Enter, q: and one q more, which a second question for the second detector would take.
    const std::string typed = "{ printf '\\n'; " + AnswersAfterEachClosing({"\\n", "q\\nq\\n"}) + "; }";
    // The time limit turns a tool that waits for an answer nobody types into a failure. With -e,
    // script ends with the status of the tool. On a terminal both kinds of output go to the same
    // screen, so one file receives everything.
    const std::string command = typed + " | timeout 60 script -qec '" + tool + "' /dev/null >" +
                                (folder / "terminal").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string shown = Slurp(folder / "terminal");
    ASSERT_EQ(status, 0) << shown;
    // Counts how often a text occurs, going on one character after each find.
    const auto count = [&](const std::string& text) {
        std::size_t found = 0;
        for (auto at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("Press Enter, then the detector's RESET button."), 1u) << shown;
    // Asked once after each of the two detectors: Enter answers the first question and q the
    // second. If the tool asked again before the second reset, the spare answers would be used up
    // at other questions and the counts and the commands below would differ.
    EXPECT_EQ(count("Connect the next detector and press Enter (q to stop): "), 2u) << shown;
    EXPECT_EQ(count("Press the detector's RESET button now."), 2u) << shown;
    EXPECT_EQ(count("programmed and verified (lead text"), 2u) << shown;
    EXPECT_EQ(sim->CommandsReceived(), "SRPRSRPR");
}

// Three detectors on one adapter: the first verified, the second not plugged in, the third
// programmed but silent when read back. Each is counted as what happened to it.
TEST_F(CommandLine, ASeriesCountsEachDetectorAsWhatHappenedToIt) {
    // Each simulator has a line of its own, but the tool keeps the one path it was given. The link
    // is that fixed path, like an adapter that stays in place while detectors change.
    const std::string link = (folder / "adapter").string();
    int asked = 0;
    // Runs on the test's thread while the tool runs on another. The question has to be on the
    // screen before the swap, or the detector would be taken away while the one before is still
    // being programmed.
    const auto nextDetector = [&](std::function<void()> swap) {
        // Waits until the tool asks for the next detector, swaps it, then presses Enter.
        ++asked;
        // When the question never comes the swap goes ahead after 30 seconds, so the case ends
        // with failed checks and does not hang.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string said = Slurp(folder / "err");
            std::size_t count = 0;
            for (std::size_t at = said.find("(q to stop): "); at != std::string::npos; at = said.find("(q to stop): ", at + 1))
                ++count;
            // The messages stay in the file, so the second call must see two questions, not just
            // one.
            if (count >= static_cast<std::size_t>(asked)) break;
            std::this_thread::sleep_for(20ms);
        }
        swap();
        // Creates an empty file that the feeder waits for. It has to come after the swap, because
        // the tool opens the line as soon as it receives Enter.
        std::ofstream(folder / ("enter-" + std::to_string(asked)));
    };
    DetectorSimOptions options;
    options.symlinkPath = link;
    StartDetector(options);
    // Types a line end once enter-1 exists and another once enter-2 does. The q is sent right
    // after that and lies in the pipe until the tool asks after the third detector.
    feeder = "(for n in 1 2; do while [ ! -e " + folder.string() + "/enter-$n ]; do sleep 0.02; done; echo; done; echo q)";
    std::string image = FactoryImage();
    image[35] = 42;
    const std::string file = File("site.loopset", image);
    CliRun run;
    // Cli blocks until the tool ends, so it needs a thread for the swaps to go on meanwhile. It
    // takes the path of the link and never touches sim, which the test's thread replaces during
    // the run. The result may be read only after the join.
    std::thread tool([&] { run = Cli("write --series " + link + " " + file); });
    nextDetector([&] { sim.reset(); });  // the second detector's cable is not plugged in
    nextDetector([&] {
        DetectorSimOptions silentAfterImage;
        silentAfterImage.symlinkPath = link;
        // Ignoring the read command spoils both reads of the third detector, the one before
        // programming and the one after. That is why its summary line has an empty lead text and
        // its record a note about both.
        silentAfterImage.ignoredCommands = "R";
        StartDetector(silentAfterImage);
    });
    tool.join();

    // The series went on after each failure and still ends with 3, so a script learns that not
    // every detector was done.
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("loopset-cli: the configuration was sent, but it could not be read back: what the detector "
                           "holds is unknown. The detector sent nothing within 5 seconds after the read command."),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("  1. programmed and verified (lead text \"CFG: \")\n"
                           "  2. failed (lead text \"\")\n"
                           "  3. sent, could not be read back (no complete reply) (lead text \"\")\n"
                           "2 sent (1 verified, 0 holding other values, 1 not read back), 1 failed.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(sim->Image(), image) << "the third detector was programmed";

    const auto rows = Lines(Cli("history --csv").out);
    // The second detector was never reached and leaves no record. The third leaves one and not
    // two, as there was no earlier image to keep.
    ASSERT_EQ(rows.size(), 1u + 3u) << "the first detector's before and after, and the third's programmed";
    EXPECT_EQ(CsvFields(rows[1])[2], "sent, could not be read back");
    EXPECT_EQ(CsvFields(rows[1])[6], "no");
    EXPECT_EQ(CsvFields(rows[1])[8],
              "the detector's image before programming could not be read (no complete reply); it could not be read "
              "back after programming (no complete reply)");
}

// A port reached through a link is kept as the device the link leads to, so that the adapter's
// records group together and are found by its device.
TEST_F(CommandLine, APortReachedThroughALinkIsKeptAsItsDevice) {
    StartDetector();
    const auto link = folder / "my-adapter";
    // The link lies in the case's folder and leads to the simulator's line, as a stable name for
    // an adapter leads to its device.
    std::filesystem::create_symlink(sim->LinePath(), link);
    ASSERT_EQ(Cli("read --no-prompt " + link.string()).status, 0);
    ASSERT_EQ(Cli("read --no-prompt " + sim->LinePath()).status, 0);

    const auto rows = Lines(Cli("history --csv --port " + sim->LinePath()).out);
    ASSERT_EQ(rows.size(), 3u) << "both reads, whichever path reached the line";
    // The newest read comes first, so row 2 is the earlier one, made through the link. Both the
    // path as given and the device behind it are kept, and the filter by port works on the device.
    EXPECT_EQ(CsvFields(rows[2])[3], link.string()) << "the port as the user gave it";
    EXPECT_EQ(CsvFields(rows[2])[4], sim->LinePath()) << "the device it leads to";
    EXPECT_TRUE(Lines(Cli("history --port " + sim->LinePath()).out).at(1).ends_with("  none"))
        << "compared with the read through the link, not the first on its port";
    // The filter follows the link as well, so it finds the read that was made with the device's
    // own path.
    EXPECT_EQ(Lines(Cli("history --csv --port " + link.string()).out).size(), 3u);
}

// Records of named detectors, an unnamed one, and the practice detector's, as the window and
// `read|write --name` keep them.
TEST_F(CommandLine, TheHistoryByDetectorNameAndThePracticeDetectorApart) {
    const auto keep = [&](const std::string& name, const std::string& port, bool practice, int minute) {
        // The helper chooses the folder as the tool would, so practice records do not lie among
        // the real ones and can only be listed when the tool looks in both places.
        ConfigurationHistory history((practice ? PracticeFolder() : folder / "history").string(), "test");
        HistoryRecord record = RecordOf(HistoryEvent::Programmed, FactoryImage(), "CFG: ", ReadBack::Verified);
        record.detectorName = name;
        record.port = port;
        record.sourceFile = name.empty() ? "" : name + ".loopset";
        record.practice = practice;
        // The argument gives the order of the records, one minute apart, and the practice one is
        // the newest.
        record.time = std::chrono::system_clock::time_point(std::chrono::minutes(29620800 + minute));
        std::string error;
        ASSERT_TRUE(history.Keep(record, error)) << error;
    };
    keep("Junction 12 / loop 3", "COM33", false, 0);
    keep("", "COM33", false, 1);
    keep("Junction 7", "COM34", false, 2);
    keep("Junction 12 / loop 3", "practice", true, 3);

    const auto table = Lines(Cli("history").out);
    ASSERT_EQ(table.size(), 1u + 3u) << "the practice record left out";
    EXPECT_NE(table[0].find("  Detector or port  "), std::string::npos) << table[0];
    EXPECT_NE(table[1].find("  Junction 7  "), std::string::npos) << table[1];
    EXPECT_NE(table[2].find("  COM33  "), std::string::npos) << "no name: the port" << table[2];
    EXPECT_NE(table[3].find("  Junction 12 / loop 3  "), std::string::npos) << table[3];
    // The three real records and the practice one, brought together from two folders.
    EXPECT_EQ(Lines(Cli("history --practice").out).size(), 1u + 4u);
    {
        // An office folder never holds practice records: --practice brings them from their own.
        HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
        record.port = "COM5";
        std::string error;
        ASSERT_TRUE(ConfigurationHistory((folder / "office").string(), "test").Keep(record, error)) << error;
        const std::string office = " --history-dir " + (folder / "office").string();
        EXPECT_EQ(Lines(Cli("history" + office).out).size(), 1u + 1u);
        const auto withPractice = Lines(Cli("history --practice" + office).out);
        ASSERT_EQ(withPractice.size(), 1u + 2u);
        // The record for COM5 is made now and the practice record has a fixed earlier time, so
        // records from the two folders are sorted together and not listed one folder after the
        // other.
        EXPECT_NE(withPractice[1].find("  COM5  "), std::string::npos) << "the newest first: " << withPractice[1];
        EXPECT_NE(withPractice[2].find("  Junction 12 / loop 3  "), std::string::npos) << "the practice record: " << withPractice[2];
    }

    // A name matches without regard to capitals and outer blanks, but only as a whole, so Junction
    // 1 does not find Junction 12. A port given as a name finds the unnamed record alone, although
    // Junction 12 / loop 3 was on COM33 too. The practice record counts only where the option asks
    // for it.
    const struct {
        std::string options;
        std::size_t rows;
        std::string detector;  // of the newest row
    } filters[] = {
        {"--name ' junction 12 / LOOP 3 '", 1, "Junction 12 / loop 3"},
        {"--name 'Junction 12 / loop 3' --practice", 2, "Junction 12 / loop 3"},
        {"--name COM33", 1, ""},
        {"--name 'Junction 1'", 0, ""},
        {"--port COM34", 1, "Junction 7"},
    };
    for (const auto& f : filters) {
        const auto rows = Lines(Cli("history --csv " + f.options).out);
        ASSERT_EQ(rows.size(), 1u + f.rows) << f.options;
        const auto header = CsvFields(rows[0]);
        ASSERT_EQ(header.size(), 14u);
        EXPECT_EQ(header[10], "detector");
        EXPECT_EQ(header[11], "source file");
        EXPECT_EQ(header[12], "technician");
        EXPECT_EQ(header[13], "visit note");
        // With no row below the header there is no newest record to look at.
        if (f.rows == 0) continue;
        const auto newest = CsvFields(rows[1]);
        EXPECT_EQ(newest[10], f.detector) << f.options;
        EXPECT_EQ(newest[11], f.detector.empty() ? "" : f.detector + ".loopset") << f.options;
    }
    EXPECT_EQ(Cli("history --name 'Junction 1'").out,
              "No configuration is kept in " + (folder / "history").string() + " for \"Junction 1\".\n");
    // Nothing real listed where a practice record would be: where it is said.
    EXPECT_EQ(Cli("history --port practice").out,
              "No configuration is kept in " + (folder / "history").string() + " for practice.\n"
              "1 record of the practice detector is left out: loopset-cli history --practice lists it.\n");
    // The user's own folder keeps them beside the real ones.
    EXPECT_EQ(Cli("history --history-dir " + PracticeFolder().string()).out,
              "No configuration is kept in " + PracticeFolder().string() + ".\n"
              "1 record of the practice detector is left out: loopset-cli history --practice lists it.\n");
}

// Names and technicians beyond ASCII are cut at a character, and their columns stay in line.
TEST_F(CommandLine, TheDetectorsTableCountsCharacters) {
    // The long name is shown with its first 21 characters and three dots, 24 columns in all. In
    // bytes the same text is 26, because ü and ß take two each, so a cut or padding by bytes would
    // shift the columns after it.
    const struct {
        std::string name, technician, shown, shownTechnician;
    } visits[] = {
        {"Kreuzung Müllerstraße Nord / Schleife 2", "Žofia Škoda-Ćirić", "Kreuzung Müllerstraße...", "Žofia Škoda..."},
        {"Most Čović", "Ivo", "Most Čović", "Ivo"},
    };
    for (const auto& v : visits) {
        HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
        record.detectorName = v.name;
        record.port = "COM33";
        record.technician = v.technician;
        std::string error;
        ASSERT_TRUE(ConfigurationHistory((folder / "history").string(), "test").Keep(record, error)) << error;
    }
    const auto table = Lines(Cli("detectors").out);
    ASSERT_EQ(table.size(), 1u + std::size(visits));
    // The column in characters where a text begins. A byte offset would differ between the heading
    // and a row with letters beyond ASCII in front of the text.
    const auto at = [](const std::string& line, const std::string& text) {
        const std::size_t byte = line.find(text);
        return byte == std::string::npos ? std::string::npos : Width(line.substr(0, byte));
    };
    for (std::size_t row = 0; row < std::size(visits); ++row) {
        const std::string& line = table[1 + row];
        const auto& v = visits[row];
        EXPECT_TRUE(line.starts_with(v.shown + "  ")) << line;
        EXPECT_EQ(at(line, v.shownTechnician), at(table[0], "Technician")) << line;
        EXPECT_EQ(at(line, "loaded"), at(table[0], "Done")) << line;
    }
}

// The office's view of its detectors: a row each, due and differing first, as a table within a
// console's width and as comma-separated values with a header that names each column.
TEST_F(CommandLine, DetectorsListsEachDetectorDueAndDifferingFirst) {
    // Times are counted back from now because whether a detector is due depends on the current
    // date, so fixed times would change the result as the calendar moves on. Index 35 of the image
    // is ppc 3, and 255 is its value in the factory image that serves as the standard.
    const auto keep = [&](const std::string& name, const std::string& port, int daysAgo, int ppc3,
                          const std::string& technician, const std::string& note) {
        HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
        record.image[35] = static_cast<char>(ppc3);
        record.detectorName = name;
        record.port = port;
        record.technician = technician;
        record.visitNote = note;
        record.time = std::chrono::system_clock::now() - std::chrono::hours(24 * daysAgo);
        std::string error;
        ASSERT_TRUE(ConfigurationHistory((folder / "history").string(), "test").Keep(record, error)) << error;
    };
    keep("Junction 12 / loop 3", "COM33", 400, 255, "Ana", "yearly visit");
    keep("Junction 12 / loop 3", "COM33", 20, 255, "Ana Čović", "trouble call 4411");
    keep("Junction 7", "COM34", 30, 200, "Ivo", "");
    keep("", "COM35", 500, 255, "Ivo", "");
    std::string image = FactoryImage();
    const std::string standard = File("standard.loopset", image);

    const auto table = Lines(Cli("detectors --standard " + standard).out);
    // Four records make three rows, since the two visits to Junction 12 / loop 3 are one detector.
    // The unnamed one is listed by its port.
    ASSERT_EQ(table.size(), 1u + 3u) << Cli("detectors").err;
    EXPECT_TRUE(table[0].starts_with("Detector")) << table[0];
    EXPECT_TRUE(table[1].starts_with("COM35")) << "due first: " << table[1];
    EXPECT_TRUE(table[2].starts_with("Junction 7 ")) << "then differing from the standard: " << table[2];
    EXPECT_TRUE(table[3].starts_with("Junction 12 / loop 3")) << table[3];
    // Measured in bytes, which is stricter than columns for a line with letters such as Č.
    for (const std::string& line : table) EXPECT_LE(line.size(), 80u) << line;

    // A visit 500 days ago is about 16 months back. That is due with the interval used when none
    // is given, but not with 24 months, so COM35 loses its first place and the differing Junction
    // 7 moves up.
    const auto rows = Lines(Cli("detectors --csv --due-after 24 --standard " + standard).out);
    ASSERT_EQ(rows.size(), 1u + 3u);
    EXPECT_EQ(rows[0], "detector,last visit,technician,note,event,visits,months since,due,differs from standard,file\r");
    const auto j12 = CsvFields(rows[3]);
    EXPECT_EQ(j12[0], "Junction 12 / loop 3");
    EXPECT_EQ(j12[2], "Ana Čović") << "the technician of the last visit";
    EXPECT_EQ(j12[3], "trouble call 4411");
    EXPECT_EQ(j12[5], "2") << "two visits";
    EXPECT_EQ(j12[7], "no");
    EXPECT_EQ(j12[8], "0");
    EXPECT_EQ(CsvFields(rows[1])[0], "Junction 7") << "24 months between visits: COM35 is not due, Junction 7 differs";
    EXPECT_EQ(CsvFields(rows[1])[8], "1");

    // The history's rows name who came and why, too.
    const auto history = Lines(Cli("history --csv").out);
    EXPECT_TRUE(history[0].ends_with(",technician,visit note\r")) << history[0];
    EXPECT_TRUE(history[1].ends_with(",Ana Čović,trouble call 4411\r")) << history[1];

    // standard.loopset in the history folder is the office's standard, and no record.
    std::filesystem::copy_file(standard, folder / "history" / "standard.loopset");
    EXPECT_EQ(Lines(Cli("history").out).size(), 1u + 4u) << "the standard is not listed";
    // No --standard is given here, so the one difference can only come from the file in the
    // folder.
    EXPECT_EQ(CsvFields(Lines(Cli("detectors --csv --due-after 24").out)[1])[8], "1") << "differs from the folder's standard";

    // What a detector holds after programming failed part-way is not known.
    HistoryRecord failed = RecordOf(HistoryEvent::ProgrammingFailed, FactoryImage(), "CFG: ");
    failed.detectorName = "Junction 90";
    failed.port = "COM36";
    std::string failedError;
    ASSERT_TRUE(ConfigurationHistory((folder / "history").string(), "test").Keep(failed, failedError)) << failedError;
    // It asks for attention as a differing one does: before the detectors that hold the standard.
    const auto withFailed = Lines(Cli("detectors --csv --due-after 24").out);
    ASSERT_EQ(withFailed.size(), 1u + 4u);
    // The search starts after the header. The row is found by name because its place among the
    // rows that ask for attention is not fixed here.
    const auto failedRow = std::find_if(withFailed.begin() + 1, withFailed.end(),
                                        [](const std::string& row) { return CsvFields(row)[0] == "Junction 90"; });
    ASSERT_NE(failedRow, withFailed.end());
    EXPECT_EQ(CsvFields(*failedRow)[8], "unknown");
    EXPECT_EQ(CsvFields(withFailed.back())[8], "0") << "a detector holding the standard comes after it";
    const auto failedTable = Lines(Cli("detectors").out);
    const auto failedLine = std::find_if(failedTable.begin(), failedTable.end(),
                                         [](const std::string& line) { return line.starts_with("Junction 90"); });
    ASSERT_NE(failedLine, failedTable.end());
    EXPECT_TRUE(failedLine->ends_with("  unknown")) << *failedLine;
    // The subtraction gives the line's index, which must be below that of the last line. At least
    // one detector therefore follows it.
    EXPECT_LT(failedLine - failedTable.begin(), static_cast<std::ptrdiff_t>(failedTable.size()) - 1);

    std::ofstream(folder / "bad.loopset") << "version = 1\nactive = 3\n";
    // A complete and valid configuration that differs from a usable standard only by its practice
    // mark, so the mark alone must be enough to refuse it.
    std::ofstream(folder / "practice.loopset") << FormatConfiguration(FactoryImage(), std::vector<std::string>{PracticeMarkComment()});
    // A standard named on the command line is the user's own request, so one that is incomplete,
    // from practice or absent ends the command with status 2. The interval must be a number above
    // 0.
    for (const std::string& bad : {std::string("--due-after 0"), std::string("--due-after x"),
                                   "--standard " + (folder / "bad.loopset").string(),
                                   "--standard " + (folder / "practice.loopset").string(),
                                   "--standard " + (folder / "missing.loopset").string()}) {
        const CliRun run = Cli("detectors " + bad);
        EXPECT_EQ(run.status, 2) << bad << ": " << run.err;
        EXPECT_NE(run.err.find("loopset-cli: "), std::string::npos) << bad;
    }

    // The folder's own standard that cannot be used stops no laptop that shares the folder.
    for (const std::string& damaged : {std::string("version = 1\nactive = 3\n"),
                                       FormatConfiguration(FactoryImage(), std::vector<std::string>{PracticeMarkComment()})}) {
        // The same two kinds of damage in the shared folder only cause a warning. The list is
        // still printed in full with status 0.
        std::ofstream(folder / "history" / "standard.loopset", std::ios::trunc) << damaged;
        const CliRun run = Cli("detectors --csv");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("loopset-cli: warning: the office's standard in the history folder cannot be used: " +
                               (folder / "history" / "standard.loopset").string()),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("; listed without it"), std::string::npos) << run.err;
        const auto listed = Lines(run.out);
        ASSERT_EQ(listed.size(), 1u + 4u) << run.out;
        // Empty means that nothing was compared. It is a third answer beside 0, which would claim
        // that the detector holds the standard, and unknown, which is about the detector and not
        // about the standard.
        EXPECT_EQ(CsvFields(listed[1])[8], "") << "compared with no standard";
    }
}
