// loopset-cli's names and reports: --name, --note and --technician in every record of a run and in
// the file it reads, refused when they are not one short line; "from:" for a programmed file; the
// report's PDF read back as text holds every value of the file and the changes, in both editions.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

#include "configuration_file.h"
#include "configuration_history.h"
#include "detector_dialogue.h"
#include "detector_sim.h"
#include "history_cache.h"
#include "temporary_folder.h"

namespace {

using namespace std::chrono_literals;

// The result of one child process, so a test can check exit code, output and messages together. A
// status of -1 means the command did not end with an exit code, and it equals none of the codes
// these tests expect.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// The fixture drives the real command-line tool as a child process, while the simulated detector
// runs inside the test itself and is reached through the path of its line. A test that talks to a
// detector calls StartDetector() before it uses `sim`; the report tests need no detector and work
// from record files they write into `folder`.
class Names : public TemporaryFolderTest {
protected:
    // What the tool keeps, and what it and this test remember of a history (the cache), stay in
    // the case's folder whoever runs the test, with or without ctest's environment.
    void SetUp() override {
        // The base class goes first because the paths below are built from its `folder`.
        TemporaryFolderTest::SetUp();
        // The variables are set in this process and inherited by the commands Shell starts, so the
        // tool and in-process helpers such as HistoryCacheFile see the same values. The last
        // argument 1 replaces a value already in the user's environment; with 0 the user's own
        // folders would stay in force.
        setenv("LOOPSET_HISTORY_DIR", (folder / "own-history").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("HOME", (folder / "home").c_str(), 1);
    }
    // Runs a shell command; standard output and error are kept.
    Ran Shell(const std::string& command) {
        // The redirections are appended to the end of the command, so in a list such as "cd x &&
        // tool" they bind to the last command alone, and the final </dev/null would override an
        // input redirection written before it. A command that needs its own input therefore has to
        // be wrapped in braces. The two files are reused by each call; the texts are copied into
        // the result before the next call overwrites them.
        const auto out = folder / "out", err = folder / "err";
        const int raw = std::system((command + " >" + out.string() + " 2>" + err.string() + " </dev/null").c_str());
        // WEXITSTATUS has a meaning only after WIFEXITED says the process ended by itself, hence
        // the test before it and -1 otherwise.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileText(out), FileText(err)};
    }
    // The arguments go through a shell, so a caller must quote values and paths that hold blanks,
    // quotes or line breaks.
    Ran Cli(const std::string& arguments) { return Shell(std::string(LOOPSET_CLI) + " " + arguments); }

    // Creates and starts the simulator; `sim` is null before this call, so sim->LinePath() and
    // sim->CommandsReceived() may be used only after it.
    void StartDetector() {
        DetectorSimOptions options;
        options.resetAfterOpen = 50ms;  // the technician presses RESET
        sim = std::make_unique<DetectorSim>(std::move(options));
        sim->Start();
    }
    // The folder handed to the tool with --history-dir. It is a different one from "own-history",
    // which SetUp names in the environment, so a test can tell a history given on the command line
    // from the user's own.
    std::string History() const { return (folder / "kept").string(); }
    // The user's own name as the system's user database gives it, looked up with getent: the
    // full name (the first field of the entry's comment), else the login name.
    std::string UsersNameInTheUserDatabase() {
        // The shell expands $(id -u), so the lookup is by user number and does not depend on USER.
        // Where the database has no entry, USER is the fallback, and an empty string if that is
        // unset too.
        const Ran entry = Shell("getent passwd \"$(id -u)\"");
        if (entry.status != 0) {
            const char* login = std::getenv("USER");
            return login ? login : "";
        }
        // An entry is a line of fields parted by colons: login, password, user number, group
        // number, comment, home and shell. For "tech:x:1000:1000:Tech One,Room
        // 4,,:/home/tech:/bin/sh" field 4 is "Tech One,Room 4,,", and cutting it at the first
        // comma leaves "Tech One".
        std::vector<std::string> fields;
        std::istringstream line(entry.out.substr(0, entry.out.find('\n')));
        for (std::string field; std::getline(line, field, ':');) fields.push_back(field);
        std::string full = fields.size() > 4 ? fields[4].substr(0, fields[4].find(',')) : "";
        // Trims both ends. For a name of blanks only, the first erase gets npos as its length and
        // empties the string; the second then starts at npos + 1, which is 0, and erases nothing
        // more.
        full.erase(0, full.find_first_not_of(" \t"));
        full.erase(full.find_last_not_of(" \t") + 1);
        return full.empty() && !fields.empty() ? fields[0] : full;
    }
    // Reads the history folder afresh at each call, so a test sees what the last run added. A
    // failed read is recorded by EXPECT, not ASSERT, because ASSERT cannot return from a function
    // that gives back a value; the caller then goes on with whatever was read.
    std::vector<KeptConfiguration> Kept() const {
        std::vector<KeptConfiguration> kept;
        std::string error;
        EXPECT_TRUE(ReadHistory(History(), kept, error)) << error;
        return kept;
    }

    // Belongs to the fixture object, which googletest makes anew for each test, so no detector
    // state passes from one test to the next.
    std::unique_ptr<DetectorSim> sim;
};

// Begins with a blank so that it can be appended to a command as it stands, and quotes its values
// for the shell. The technician's name holds letters outside ASCII, so the test also covers UTF-8
// on its way through the command line, the record and the read-back.
const std::string Visit = " --name 'Junction 12 / loop 3' --note 'trouble call 4411' --technician 'Ana Čović'";

// Runs one read and one write with the same three options, then a read without them. The first two
// leave three records, since a write also keeps what the detector held before it was programmed;
// the last run shows that the options are not remembered.
TEST_F(Names, ANameNoteAndTechnicianGoIntoEveryRecordOfTheRunAndNoFurther) {
    StartDetector();
    const std::string file = (folder / "Junction 12.loopset").string();
    WriteText(file, FormatConfiguration(FactoryImage(), ""));
    const std::string common = "--no-prompt --history-dir " + History() + " " + sim->LinePath();
    // The file's path is quoted in the write command because its name holds a blank. That name is
    // also what the programmed record must give as its source, without the folder.
    for (const std::string& command : {"read " + common + " -o " + (folder / "read.loopset").string() + Visit,
                                       "write " + common + " '" + file + "'" + Visit}) {
        const Ran run = Cli(command);
        ASSERT_EQ(run.status, 0) << command << "\n" << run.err;
    }
    const std::vector<KeptConfiguration> named = Kept();
    ASSERT_EQ(named.size(), 3u);  // loaded, before programming, programmed
    // The three texts must stand in all three records, the look before programming included,
    // although that one was not asked for by name on the command line.
    for (const KeptConfiguration& kept : named) {
        EXPECT_EQ(kept.detectorName, "Junction 12 / loop 3") << kept.fileName;
        EXPECT_EQ(kept.visitNote, "trouble call 4411") << kept.fileName;
        EXPECT_EQ(kept.technician, "Ana Čović") << kept.fileName;
        // Only what was programmed came from the file; the look before is the detector's own.
        EXPECT_EQ(kept.sourceFile, kept.event.starts_with("programmed") ? "Junction 12.loopset" : "") << kept.fileName;
    }
    // The file written with -o carries the same texts as the history. Each wanted line is searched
    // with a line break on both sides, so it must be a whole line: a longer text that merely
    // contains it would not match.
    const std::string read = FileText(folder / "read.loopset");
    for (const char* line : {"\n# detector: Junction 12 / loop 3\n", "\n# visit note: trouble call 4411\n",
                             "\n# technician: Ana Čović\n"})
        EXPECT_NE(read.find(line), std::string::npos) << line << "\n" << read;

    // The next run is the next detector: no name unless it is given again.
    ASSERT_EQ(Cli("read " + common).status, 0);
    // The test counts on the newest record coming first. If the order were the other way round,
    // front() would be a record of the first run and still carry the name.
    const KeptConfiguration next = Kept().front();
    EXPECT_EQ(next.event, "loaded");
    EXPECT_EQ(next.detectorName, "");
    EXPECT_EQ(next.visitNote, "");
    // The technician alone has a default: name and note belong to one detector or visit and start
    // empty, while the person running the tool stays the same.
    EXPECT_EQ(next.technician, UsersNameInTheUserDatabase()) << "the user's own name by default";
}

// Each refusal must come with exit code 2 and before anything else happens. The simulator is
// running and reachable all the while, so its empty list of commands shows that the tool held
// back, not that the line was missing.
TEST_F(Names, ANameThatIsNotOneShortLineIsRefusedBeforeTheDetectorIsTouched) {
    StartDetector();
    const std::string file = (folder / "site.loopset").string();
    WriteText(file, FormatConfiguration(FactoryImage(), ""));
    // Each row gives one unfit value and the exact complaint. The quotes let the line break and
    // the tab reach the tool unharmed by the shell. The note of 201 characters is one over its
    // limit of 200; the name of 200 shows that names have a lower limit, 100, so one shared limit
    // would fail here.
    const struct {
        std::string options;
        std::string message;
    } cases[] = {
        {"--name 'Junction 12\nloop 3'", "The detector's name holds a line break; write it on one line."},
        {"--name " + std::string(200, 'a'), "The detector's name is 200 characters long; it may have at most 100. Shorten it."},
        {"--note " + std::string(201, 'n'), "The visit note is 201 characters long; it may have at most 200. Shorten it."},
        {"--technician 'Ana\tČović'", "The technician's name holds a control character; write it with letters, digits and signs."},
    };
    for (const auto& c : cases) {
        for (const std::string command : {"read", "write"}) {
            // Only write takes a file, so it is added for that command alone; otherwise both
            // commands get the same arguments and must give the same answer.
            const Ran run = Cli(command + " --no-prompt --history-dir " + History() + " " + sim->LinePath() +
                                (command == "write" ? " " + file : "") + " " + c.options);
            EXPECT_EQ(run.status, 2) << command << " " << c.options;
            // The whole error output is compared, not a part of it, so an additional warning or a
            // second message would fail the test as well.
            EXPECT_EQ(run.err, "loopset-cli: " + c.message + "\nTry 'loopset-cli --help'.\n") << command;
        }
    }
    // Each detector of a series is another detector: one name cannot be all of theirs.
    const Ran series = Cli("write --series --no-prompt --history-dir " + History() + " " + sim->LinePath() + " " + file +
                           " --name 'Junction 12'");
    EXPECT_EQ(series.status, 2);
    EXPECT_EQ(series.err, "loopset-cli: --name names one detector, and a series programs several: name each with a "
                          "write of its own\nTry 'loopset-cli --help'.\n");
    // Looked at once, after nine refused runs: four options with two commands each, and the
    // series. One byte sent to the detector or one record kept by any of them shows here.
    EXPECT_EQ(sim->CommandsReceived(), "");
    EXPECT_TRUE(Kept().empty());
}

// The values of a configuration file as its lines give them: "sensitivity 3" -> {"100", "64"}.
std::map<std::string, std::vector<std::string>> ValuesInFile(const std::string& text) {
    // A line counts when it matches as a whole: a word, perhaps a blank and one digit, then " = "
    // and the rest. Thus "sensitivity 3 = <100><64>" gives the key "sensitivity 3", while header
    // lines are passed over because they start with "#". The numbers stay text, as they are later
    // compared with text from the PDF.
    std::map<std::string, std::vector<std::string>> values;
    const std::regex line(R"(^(\w+(?: \d)?) = (.*)$)");
    std::istringstream lines(text);
    for (std::string raw; std::getline(lines, raw);) {
        std::smatch match;
        if (!std::regex_match(raw, match, line)) continue;
        // The value part is copied into a named string because the regex iterators below point
        // into it; iterating over a temporary would leave them dangling.
        const std::string all = match[2];
        const std::regex number(R"(\d+)");
        for (auto it = std::sregex_iterator(all.begin(), all.end(), number); it != std::sregex_iterator(); ++it)
            values[match[1]].push_back(it->str());
    }
    return values;
}

// The PDF's text, each line with its runs of blanks made one.
std::vector<std::string> PdfLines(const std::string& pdfText) {
    std::vector<std::string> lines;
    std::istringstream text(pdfText);
    for (std::string raw; std::getline(text, raw);) {
        // The inner replacement turns each run of white space into one blank, the outer one drops
        // the blank left at either end, so "  3    100   64 " becomes "3 100 64". White space
        // includes the form feed pdftotext puts between pages; without this the first line of a
        // later page would begin with it and match nothing.
        const std::string line = std::regex_replace(std::regex_replace(raw, std::regex(R"(\s+)"), " "), std::regex(R"(^ | $)"), "");
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Compares whole lines, so the row "3 100 64" is not satisfied by a longer row that contains it.
// Callers have to pass the text with single blanks, as PdfLines leaves it.
bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// Serves two purposes: it shows the whole text when a check fails, and it gives one string to
// search when a phrase need not fill a line. Each line, the last included, ends with a line break.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The baseline record from which the other texts are made by replacing parts. Those replacements
// depend on its exact wording, for instance on "version = 1" being where the header ends and the
// values begin. It holds 17 entries: version, active and 15 levels.
const char* const Earlier = R"(# Loopset detector configuration
# history: loaded
# time: 2026-12-14 09:04:12.000 UTC
# local time: 2026-12-14 10:04:12 +01:00
# detector: Junction 12 / loop 3
# port: COM33
# device: /dev/ttyUSB0
# program: loopset-cli 1.0
version = 1
active = 3
filtering 1 = <81><72><9><4>
filtering 2 = <61><54><10><5>
filtering 3 = <44><39><12><6>
filtering 4 = <31><26><14><7>
sensitivity 1 = <201><151>
sensitivity 2 = <152><102>
sensitivity 3 = <101><64>
sensitivity 4 = <66><33>
sensitivity 5 = <34><17>
sensitivity 6 = <18><9>
sensitivity 7 = <11><5>
sensitivity 8 = <6><3>
ppc 1 = <50>
ppc 2 = <140>
ppc 3 = <255>
)";

// Kept on the same adapter between the two, but of another detector.
const char* const OtherDetector = R"(# Loopset detector configuration
# history: loaded
# time: 2026-12-14 09:04:40.000 UTC
# local time: 2026-12-14 10:04:40 +01:00
# detector: Bridge 2
# port: COM33
# device: /dev/ttyUSB0
# program: loopset-cli 1.0
version = 1
active = 1
filtering 1 = <1><1><1><1>
filtering 2 = <1><1><1><1>
filtering 3 = <1><1><1><1>
filtering 4 = <1><1><1><1>
sensitivity 1 = <1><1>
sensitivity 2 = <1><1>
sensitivity 3 = <1><1>
sensitivity 4 = <1><1>
sensitivity 5 = <1><1>
sensitivity 6 = <1><1>
sensitivity 7 = <1><1>
sensitivity 8 = <1><1>
ppc 1 = <1>
ppc 2 = <1>
ppc 3 = <1>
)";

// Its time, 09:05:00 UTC, is the one Reported() writes into the header, and it is later than both
// earlier records, so each of them is a possible predecessor.
const std::string ReportedName = "2026-12-14T090500.000Z-programmed-COM33.loopset";

// The programmed record most tests report on: the baseline 48 seconds later, with a source file,
// technician and note in the header. Exactly two entries differ, sensitivity 3 (101 to 100, its
// second value kept) and ppc 2 (140 to 150), and the expected lists of changes rest on that.
std::string Reported() {
    std::string text = Earlier;
    // Replaces the first occurrence only. If the text is not found, replace() is called with npos
    // and throws std::out_of_range, so a change to the baseline that breaks a replacement stops
    // the test instead of leaving the record half made.
    const auto swap = [&text](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
    swap("history: loaded", "history: programmed, verified");
    swap("09:04:12.000", "09:05:00.000");
    swap("10:04:12", "10:05:00");
    swap("# program: loopset-cli 1.0", "# from: Junction 12.loopset\n# technician: Ana Čović\n# visit note: trouble call 4411\n"
                                       "# program: config 1.0, English edition");
    swap("sensitivity 3 = <101><64>", "sensitivity 3 = <100><64>");
    swap("ppc 2 = <140>", "ppc 2 = <150>");
    return text;
}

// What one edition of the report must say. The option begins with a blank, or is empty, because it
// is appended straight after the output path.
struct EditionWords {
    const char* option;
    std::vector<std::string> lines;  // besides the values, each a whole line of the text
    const char* sensitivity;         // how an entry's kind is named in the changes
    const char* ppc;
};

// Makes the PDF in each edition, turns it back into text with pdftotext and compares whole lines.
// The expected levels are parsed from the record itself, so they follow when its values change;
// only the timers' durations are written down by hand.
TEST_F(Names, TheReportHoldsEveryValueOfItsFileAndTheChangesInBothEditions) {
    const auto history = folder / "kept";
    std::filesystem::create_directories(history);
    WriteText(history / "2026-12-14T090412.000Z-loaded-COM33.loopset", Earlier);
    // This record is nearer in time than the right predecessor and came from the same port. A
    // report that looked for the newest record, or matched by port alone, would pick it and show
    // its values of 1.
    WriteText(history / "2026-12-14T090440.000Z-loaded-COM33.loopset", OtherDetector);
    WriteText(history / ReportedName, Reported());
    const auto values = ValuesInFile(Reported());
    // Guards the loop over `values` further down: if the parser recognised nothing, that loop
    // would check nothing and the test would still pass.
    ASSERT_EQ(values.size(), 17u);  // version, active and the 15 levels

    const EditionWords editions[] = {
        {"",
         {"Detector configuration: Junction 12 / loop 3", "2026-12-14 10:05 · technician Ana Čović · config 1.0, English edition",
          "Detector Junction 12 / loop 3", "Port COM33, device /dev/ttyUSB0",
          "Time 2026-12-14 10:05:00 +01:00 (local time), 2026-12-14 09:05:00.000 UTC", "Event programmed, verified",
          "Verified yes: the detector was read back and holds what was programmed",
          "Program config 1.0, English edition", "Active sensitivity level 3", "Technician Ana Čović",
          "Visit note trouble call 4411", "Levels from the file Junction 12.loopset",
          "Level Detect threshold Undetect threshold", "Timer Value Duration", "Entry Before Now",
          ReportedName + " page 1 of 1"},
         "sensitivity", "PPC"},
        {" --local",
         {"Konfiguracija detektora: Junction 12 / loop 3", "2026-12-14 10:05 · tehničar Ana Čović · config 1.0, englesko izdanje",
          "Detektor Junction 12 / loop 3", "Port COM33, uređaj /dev/ttyUSB0",
          "Vrijeme 2026-12-14 10:05:00 +01:00 (lokalno vrijeme), 2026-12-14 09:05:00.000 UTC",
          "Događaj programirano, provjereno", "Provjereno da: detektor je pročitan nazad i sadrži ono što je programirano",
          "Program config 1.0, englesko izdanje", "Aktivni nivo osjetljivosti 3", "Tehničar Ana Čović",
          "Napomena o posjeti trouble call 4411",
          "Nivoi iz datoteke Junction 12.loopset", "Nivo Prag za detekciju Prag za od-detekciju",
          "Tajmer Vrijednost Trajanje", "Stavka Prije Sada", ReportedName + " stranica 1 od 1"},
         "osjetljivost", "PPC"},
    };
    for (const EditionWords& edition : editions) {
        const auto pdf = folder / "report.pdf";
        // Removed before each edition's run, so that finding the file afterwards proves that this
        // run wrote it and not the one before.
        std::filesystem::remove(HistoryCacheFile(history.string()));
        const Ran made = Cli("report " + (history / ReportedName).string() + " -o " + pdf.string() + edition.option);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_TRUE(std::filesystem::exists(HistoryCacheFile(history.string())))
            << "the record before is found through the history's cache";
        // With -layout the cells of a table row stay on one line, which the comparison of whole
        // rows needs. The final "-" sends the text to standard output, where Shell picks it up.
        const Ran text = Shell("pdftotext -layout -enc UTF-8 " + pdf.string() + " -");
        ASSERT_EQ(text.status, 0) << "pdftotext (poppler-utils, installed by scripts/setup): " << text.err;
        const std::vector<std::string> lines = PdfLines(text.out);

        for (const std::string& line : edition.lines) EXPECT_TRUE(HasLine(lines, line)) << line << "\n" << Joined(lines);
        // Every value of the file, each level on its own row in the file's order of values.
        for (const auto& [key, numbers] : values) {
            // These two are not rows of the level tables. The active level is checked through the
            // edition's own lines.
            if (key == "version" || key == "active") continue;
            const std::string kind = key.substr(0, key.find(' '));
            // Builds the row as the table prints it, without the kind, which stands in no cell:
            // "sensitivity 3" with 100 and 64 becomes "3 100 64", and "ppc 2" with 150 becomes "2
            // 150 0:32:56" once its duration is added.
            std::string row = key.substr(key.find(' ') + 1);
            for (const std::string& number : numbers) row += " " + number;
            if (kind == "ppc") {
                // The durations the README gives for these values.
                const std::map<std::string, std::string> durations = {{"50", "0:11:16"}, {"150", "0:32:56"}, {"255", "0:55:42"}};
                // at() throws for a value not in the table, so a different timer value in
                // Reported() needs its duration added above.
                row += " " + durations.at(numbers.front());
            }
            EXPECT_TRUE(HasLine(lines, row)) << key << ": " << row << "\n" << Joined(lines);
        }
        // The changes since the record before it of the same detector, not the other detector's.
        EXPECT_TRUE(HasLine(lines, std::string(edition.sensitivity) + " 3 <101><64> <100><64>")) << Joined(lines);
        EXPECT_TRUE(HasLine(lines, std::string(edition.ppc) + " 2 <140> <150>")) << Joined(lines);
        // The report has to name the record it compared with, and the next check makes sure that
        // no pair of values from the other detector got in; "<1><1>" occurs in that record alone.
        EXPECT_NE(text.out.find("2026-12-14T090412.000Z-loaded-COM33.loopset"), std::string::npos);
        EXPECT_EQ(text.out.find("<1><1>"), std::string::npos);

        // The same report on standard output.
        const auto piped = folder / "piped.pdf";
        // The PDF itself arrives through standard output here and is written to a file for
        // pdftotext. The two reports are compared by their text lines, so they need not be the
        // same byte for byte, but a stray message printed into the output could spoil the PDF.
        const Ran toOutput = Cli("report " + (history / ReportedName).string() + " -o -" + edition.option);
        ASSERT_EQ(toOutput.status, 0) << toOutput.err;
        WriteText(piped, toOutput.out);
        EXPECT_EQ(PdfLines(Shell("pdftotext -layout -enc UTF-8 " + piped.string() + " -").out), lines);
    }
}

// A word of the first page as `pdftotext -bbox` places it, in points from the page's top left.
struct PdfWord {
    // Distances run from the left and from the top, so a word lower on the page has a larger
    // `top`, and its `bottom` is larger still.
    double left, top, right, bottom;
    std::string text;
};

// The words of the page numbered `number` from 1, in pdftotext's reading order.
std::vector<PdfWord> PageWords(const std::string& bbox, int number) {
    std::vector<PdfWord> words;
    std::size_t start = 0;
    // Steps over one page end for each page before the wanted one: page 3 means two steps, page 1
    // none. The 7 is the length of "</page>". When the document has fewer pages the result is an
    // empty list, which callers check before they use it.
    for (int skipped = 1; skipped < number && start != std::string::npos; ++skipped) {
        start = bbox.find("</page>", start);
        if (start != std::string::npos) start += 7;
    }
    if (start == std::string::npos) return words;
    const std::string page = bbox.substr(start, bbox.find("</page>", start) - start);
    // The pattern contains the characters )" several times, which would end an ordinary raw
    // string, hence the delimiter `re`. The five groups are the four edges and the word; the text
    // is taken as it is written in the markup, with entities left undecoded.
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5].str()});
    return words;
}

std::vector<PdfWord> FirstPageWords(const std::string& bbox) { return PageWords(bbox, 1); }

// Unlike PdfLines this joins the whole document into one line, so a sentence that the layout broke
// over two lines can still be found. The price is that it no longer tells where a line began or
// ended.
std::string Simplified(const std::string& text) {
    return std::regex_replace(std::regex_replace(text, std::regex(R"(\s+)"), " "), std::regex(R"(^ | $)"), "");
}

// Works on its own copy and replaces the first occurrence only. A text that is not there makes
// replace() throw std::out_of_range, so a case can't silently go on with an unaltered record.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// `start` again and again up to `length` bytes: "lane 2 lane 2 la".
std::string Long(const std::string& start, std::size_t length) {
    // `start` must not be empty, or the loop would never end.
    std::string text;
    while (text.size() < length) text += start;
    // The cut counts bytes, not characters, so a length inside a UTF-8 character would split it.
    // The technician's case avoids that: 110 bytes are exactly five copies of 22 bytes, 95
    // characters, and the five letters added after them make 100 characters.
    return text.substr(0, length);
}

// One case of the test below: the records put into a history folder of its own, which of them is
// reported and how, and what the first page must and must not say.
struct RecordReport {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // in the history folder: name, text
    std::string reported;                                    // the one of them the report is of
    const char* option;
    std::vector<std::string> shown;   // in the page's text, its lines joined by blanks
    std::vector<std::string> absent;
    std::string header;  // the header's two lines, joined by a blank
    std::string page;    // the footer's "page 1 of 1"
    bool nameShortened = false;  // too long for the footer: elided in the middle
};

// Goes through the kinds of record whose report differs: a failed programming, copies made by sync
// tools, the record after such a copy, and names of the greatest length. For each it checks the
// wording in the text and then, by the position of each word, that the header and the footer are
// complete.
TEST_F(Names, TheReportOfEachKindOfRecordSaysWhatItIsWithItsHeaderAndFooterWhole) {
    // Turns the real record into one of the practice detector: port and device are replaced
    // together, and a "practice" line is put before the program line.
    const std::string practice = Replaced(Replaced(Reported(), "port: COM33\n# device: /dev/ttyUSB0",
                                                   "port: practice\n# device: the built-in practice detector"),
                                          "# program:", "# practice: the built-in practice detector, not a real one\n# program:");
    // Differs from the practice record in its event alone, so the changed "Verified" row can only
    // come from that.
    const std::string failed = Replaced(practice, "history: programmed, verified", "history: programming failed");
    const std::string failedName = "2026-12-14T090500.000Z-programming-failed-practice-90dw2a.loopset";
    // Two ways in which sync tools name a conflicted copy. This one holds blanks and parentheses,
    // so the path has to be quoted in the command further down.
    const std::string copyName = "2026-12-14T090500.000Z-programmed-COM33 (conflicted copy 2026-12-15).loopset";
    const std::string changedCopyName = "2026-12-14T090500.000Z-programmed-COM33.sync-conflict-20261215-061732-L4GVOAZ.loopset";
    // The longest names: a port under /dev/serial/by-id, a name and a technician of 100 characters
    // (in UTF-8 "Ana Čović-Marković " is 19 characters in 22 bytes).
    const std::string longName = Long("Junction 12 / loop 3 north ramp ", 100), longTechnician = Long("Ana Čović-Marković ", 110) + "Ćirić";
    const std::string longPort = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    const std::string longFile = "2026-12-14T090500.000Z-programming-failed-" +
                                 Long("ev-serial-by-id-usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", 60) + "-90dw2a.loopset";
    const std::string longRecord = Replaced(Replaced(Replaced(Reported(), "Junction 12 / loop 3", longName), "Ana Čović", longTechnician),
                                            "port: COM33\n# device: /dev/ttyUSB0", "port: " + longPort);
    // 42 characters of time and event, 60 of port and 15 of suffix make 117. The check keeps the
    // case at its intended length if one of the parts is edited.
    ASSERT_EQ(longFile.size(), 117u);
    // The header's second line, with a blank in front because the test joins it to the title. The
    // cases with long names or a later time derive theirs from it by replacement.
    const std::string english = " 2026-12-14 10:05 · technician Ana Čović · config 1.0, English edition";
    const std::string local = " 2026-12-14 10:05 · tehničar Ana Čović · config 1.0, englesko izdanje";

    // The copies come in two forms: one equal to its original, which is compared with the record
    // before that original, and one with ppc 3 set to 200, which may not claim the original's
    // verification. The record one minute later must find no difference, although the altered copy
    // lies between: a 200 in its changes would mean it was compared with the copy.
    const RecordReport cases[] = {
        {"programming failed, on the practice detector",
         {{failedName, failed}},
         failedName,
         "",
         {"Verified no: programming stopped on the way; the detector may hold part of the new configuration",
          "Port practice, device the built-in practice detector"},
         {"nothing was programmed"},
         "Detector configuration: Junction 12 / loop 3 PRACTICE" + english,
         "page 1 of 1"},
        {"programming failed, on the practice detector, local edition",
         {{failedName, failed}},
         failedName,
         " --local",
         {"Provjereno ne: programiranje je prekinuto; detektor možda sadrži dio nove konfiguracije",
          "Port practice, uređaj ugrađeni detektor za vježbu"},
         {"ništa nije programirano", "the built-in practice detector"},
         "Konfiguracija detektora: Junction 12 / loop 3 VJEŽBA" + local,
         "stranica 1 od 1"},
        {"a sync tool's conflicted copy: the changes since the record before its original",
         {{"2026-12-14T090412.000Z-loaded-COM33.loopset", Earlier}, {ReportedName, Reported()}, {copyName, Reported()}},
         copyName,
         "",
         {"sensitivity 3 <101><64> <100><64>", "PPC 2 <140> <150>", "Compared with the record of 2026-12-14 10:04:12 +01:00"},
         {"No earlier record"},
         "Detector configuration: Junction 12 / loop 3" + english,
         "page 1 of 1"},
        // A conflicted copy that differs from its record (both laptops changed it): reported as the
        // copy, claiming no verification, compared with the record before its original.
        {"a sync tool's conflicted copy that differs from its record",
         {{"2026-12-14T090412.000Z-loaded-COM33.loopset", Earlier}, {ReportedName, Reported()},
          {changedCopyName, Replaced(Reported(), "ppc 3 = <255>", "ppc 3 = <200>")}},
         changedCopyName,
         "",
         {"Event a sync tool's conflicted copy of 2026-12-14T090500.000Z-programmed-",
          "Verified does not apply: a conflicted copy is not the record", "Compared with the record of 2026-12-14 10:04:12 +01:00",
          "PPC 3 <255> <200>"},
         {"Verified yes"},
         "Detector configuration: Junction 12 / loop 3" + english,
         "page 1 of 1"},
        // The record after it is compared with the record, never with its conflicted copy.
        {"the record after a conflicted copy",
         {{ReportedName, Reported()}, {changedCopyName, Replaced(Reported(), "ppc 3 = <255>", "ppc 3 = <200>")},
          {"2026-12-14T090600.000Z-loaded-COM33.loopset", Replaced(Replaced(Reported(), "09:05:00.000", "09:06:00.000"), "10:05:00", "10:06:00")}},
         "2026-12-14T090600.000Z-loaded-COM33.loopset",
         "",
         {"Every entry is the same as in the record of 2026-12-14 10:05:00 +01:00"},
         {"PPC 3 <200>", "differ"},
         "Detector configuration: Junction 12 / loop 3" + Replaced(english, "10:05", "10:06"),
         "page 1 of 1"},
        // Names this long take a second page for the sign-off (and the changes before it).
        {"the longest names", {{longFile, longRecord}}, longFile, "", {"Port " + longPort}, {},
         "Detector configuration: " + longName + Replaced(english, "Ana Čović", longTechnician), "page 1 of 2", true},
        {"the longest names, local edition", {{longFile, longRecord}}, longFile, " --local", {}, {},
         "Konfiguracija detektora: " + longName + Replaced(local, "Ana Čović", longTechnician), "stranica 1 od 2",
         true},
    };
    // Each case gets its own folder, so the records of one case cannot serve as predecessors in
    // the next. The folder's name holds a blank, which is why the record's path is quoted.
    int number = 0;
    for (const RecordReport& c : cases) {
        SCOPED_TRACE(c.what);
        const auto history = folder / ("case " + std::to_string(++number));
        std::filesystem::create_directories(history);
        for (const auto& [name, text] : c.files) WriteText(history / name, text);
        const auto pdf = folder / "record.pdf";
        const Ran made = Cli("report '" + (history / c.reported).string() + "' -o " + pdf.string() + c.option);
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string text = Simplified(Shell("pdftotext -layout -enc UTF-8 " + pdf.string() + " -").out);
        for (const std::string& shown : c.shown) EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        for (const std::string& absent : c.absent) EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;

        // Every word inside the margins (20 mm left and right, in points), none overprinting another.
        const std::vector<PdfWord> words = FirstPageWords(Shell("pdftotext -bbox -enc UTF-8 " + pdf.string() + " -").out);
        // The checks below take the lowest word with max_element and dereference it, which needs
        // at least one word.
        ASSERT_FALSE(words.empty());
        // A point is 1/72 inch, so 20 mm are about 56.69 points, and A4 is 595.28 points wide:
        // words must lie between about 56.7 and 538.6. The comparison allows one point more on
        // either side.
        const double margin = 20 / 25.4 * 72, right = 595.28 - margin;
        // Collects the words that stick out instead of checking one by one, so a failure names all
        // of them at once.
        std::string outside;
        for (const PdfWord& word : words)
            if (word.left < margin - 1 || word.right > right + 1) outside += word.text + " ";
        EXPECT_EQ(outside, "");
        // The header first, whole and in its order.
        std::string header;
        // Adds words in reading order until the expected length is reached. A missing, additional
        // or misplaced word therefore shows as a different string, and the text below the header
        // does not get in.
        for (std::size_t i = 0; i < words.size() && header.size() < c.header.size(); ++i)
            header += (header.empty() ? "" : " ") + words[i].text;
        EXPECT_EQ(header, c.header);
        // The footer: the record's name, in the middle elided where it does not fit, then the page.
        const double bottom = std::max_element(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
                                  return a.top < b.top;
                              })->top;
        // Words count as the footer when they start within a point of the lowest word. They are
        // then sorted by their left edge, because the reading order need not run from left to
        // right across the name and the page number.
        std::vector<PdfWord> footer;
        for (const PdfWord& word : words)
            if (word.top > bottom - 1) footer.push_back(word);
        std::sort(footer.begin(), footer.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
        std::string name, page;
        // "page 1 of 1" has three blanks and so four words. The footer must have more words than
        // that, which also makes sure that the index of the last name word, firstPageWord - 1, is
        // valid.
        const std::size_t pageWords = std::count(c.page.begin(), c.page.end(), ' ') + 1;
        ASSERT_GT(footer.size(), pageWords);
        const std::size_t firstPageWord = footer.size() - pageWords;
        // The last words belong to the page number, those before them to the record's name.
        // Joining them with blanks restores a name that has blanks itself, such as that of the
        // first kind of conflicted copy.
        for (std::size_t i = 0; i < footer.size(); ++i)
            (i < firstPageWord ? name : page) += (i == 0 || i == firstPageWord ? "" : " ") + footer[i].text;
        EXPECT_EQ(page, c.page);
        EXPECT_LT(footer[firstPageWord - 1].right, footer[firstPageWord].left) << "the name runs into the page's number";
        if (c.nameShortened) {
            EXPECT_NE(name, c.reported) << "too long to fit whole";
            EXPECT_NE(name.find("…"), std::string::npos) << name;
            // 44 is the sum of the two parts compared next, so they cannot overlap. The first 24
            // bytes hold the complete time stamp, 22 characters, and the last 20 are
            // "port0-90dw2a.loopset": what tells one record from another must survive the
            // shortening.
            ASSERT_GE(name.size(), 44u) << name;
            EXPECT_EQ(name.substr(0, 24), c.reported.substr(0, 24)) << name;
            EXPECT_EQ(name.substr(name.size() - 20), c.reported.substr(c.reported.size() - 20)) << name;
        } else {
            EXPECT_EQ(name, c.reported) << "short enough to stay whole";
        }
    }
}

// Every value of an image one other than the earlier record's: 16 rows of changes, enough for a
// second page.
std::string AllChanged(const std::string& record) {
    std::string changed = record;
    // None of the baseline's levels is 250, so each of the 15 levels changes; the header has no
    // number in angle brackets and stays as it is. With the active level from 3 to 5 that makes
    // the 16 rows.
    changed = std::regex_replace(changed, std::regex(R"(<\d+>)"), "<250>");
    return Replaced(changed, "active = 3", "active = 5");
}

// One case of the test below. The title is compared on each page as a whole line, so an empty
// `fact` together with a title without the mark also proves that a real detector's report carries
// none.
struct MarkedReport {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // in the folder: name, text
    std::string reported;
    const char* option;
    int pages;
    std::string title;  // the first line of every page: the title, with the mark at its right
    std::string fact;   // the row that says it is practice; empty for none
};

TEST_F(Names, ThePracticeMarkStandsInTheHeaderOfEveryPage) {
    // Makes a practice record of any text that has the baseline's port, device and program lines.
    // It changes no level, so the levels can be changed separately.
    const auto practised = [](std::string text) {
        text = Replaced(text, "port: COM33\n# device: /dev/ttyUSB0", "port: practice\n# device: the built-in practice detector");
        return Replaced(text, "# program:", "# practice: the built-in practice detector, not a real one\n# program:");
    };
    const std::string earlierName = "2026-12-14T090412.000Z-loaded-practice.loopset";
    const std::string practiceName = "2026-12-14T090500.000Z-programmed-practice.loopset";
    // A file saved by the user has no event, time or port in its header. With those missing, the
    // mark must follow from the "practice" line alone.
    const std::string savedFile = std::string("# Loopset detector configuration\n# saved on 2026-12-14 09:05 UTC\n"
                                              "# detector: Junction 12 / loop 3\n# ") +
                                  "practice: the built-in practice detector, not a real one\n" +
                                  std::string(Earlier).substr(std::string(Earlier).find("version = 1"));
    const std::string english = "the levels of the practice detector built into Loopset, not of a real detector";
    // The two-page cases change all levels to get enough rows. The real detector's record does the
    // same without the practice line, so a mark drawn on second pages regardless of the record
    // would be caught.
    const MarkedReport cases[] = {
        {"a practice record of two pages",
         {{earlierName, practised(Earlier)}, {practiceName, AllChanged(practised(Reported()))}},
         practiceName, "", 2, "Detector configuration: Junction 12 / loop 3 PRACTICE", "Practice " + english},
        {"a practice record of two pages, local edition",
         {{earlierName, practised(Earlier)}, {practiceName, AllChanged(practised(Reported()))}},
         practiceName, " --local", 2, "Konfiguracija detektora: Junction 12 / loop 3 VJEŽBA",
         "Vježba nivoi detektora za vježbu ugrađenog u Loopset, ne stvarnog detektora"},
        {"a file saved from the practice detector", {{"yard.loopset", savedFile}}, "yard.loopset", "", 1,
         "Detector configuration: Junction 12 / loop 3 PRACTICE", "Practice " + english},
        {"a real detector's record of two pages",
         {{"2026-12-14T090412.000Z-loaded-COM33.loopset", Earlier}, {ReportedName, AllChanged(Reported())}},
         ReportedName, "", 2, "Detector configuration: Junction 12 / loop 3", ""},
    };
    int number = 0;
    for (const MarkedReport& c : cases) {
        SCOPED_TRACE(c.what);
        const auto history = folder / ("case " + std::to_string(++number));
        std::filesystem::create_directories(history);
        for (const auto& [name, text] : c.files) WriteText(history / name, text);
        const auto pdf = folder / "marked.pdf";
        const Ran made = Cli("report '" + (history / c.reported).string() + "' -o " + pdf.string() + c.option);
        ASSERT_EQ(made.status, 0) << made.err;
        const Ran info = Shell("pdfinfo " + pdf.string());
        // The line break at the end of the pattern keeps an expected 1 from matching a report of
        // 10 or more pages.
        EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages:\\s+" + std::to_string(c.pages) + "\n"))) << info.out;
        for (int page = 1; page <= c.pages; ++page) {
            // pdftotext is limited to a single page with -f and -l, so the first line of its
            // output is that page's first line.
            const std::string only = " -f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
            const std::vector<std::string> lines = PdfLines(Shell("pdftotext -layout -enc UTF-8" + only + pdf.string() + " -").out);
            ASSERT_FALSE(lines.empty()) << "page " << page;
            EXPECT_EQ(lines.front(), c.title) << "page " << page << "\n" << Joined(lines);
        }
        const std::vector<std::string> all = PdfLines(Shell("pdftotext -layout -enc UTF-8 " + pdf.string() + " -").out);
        if (c.fact.empty()) {
            // Both spellings are searched: capitals as in the header's mark, and the capitalised
            // label of the row.
            EXPECT_EQ(Joined(all).find("PRACTICE"), std::string::npos) << Joined(all);
            EXPECT_EQ(Joined(all).find("Practice"), std::string::npos) << Joined(all);
        } else {
            EXPECT_TRUE(HasLine(all, c.fact)) << Joined(all);
        }
    }
}

// A page as pdftoppm renders it in grey (a binary PGM), one byte a pixel, 0 for black.
struct GreyPage {
    // A width of 0 is also the sign that the picture could not be read; ReadGreyPage returns an
    // untouched GreyPage then.
    int width = 0, height = 0;
    double pixelsPerPoint = 1;
    // Rows from top to bottom, each `width` bytes long without padding, so the pixel in column x
    // of a row is at row * width + x.
    std::string pixels;

    // Whether a dark line runs under the page's row at `top` points, from `left` for `length`
    // points: within the row or the one under it (a thin rule falls between two rows).
    bool DarkRun(double left, double top, double length) const {
        // Converts points to pixels by cutting off the fraction. At 144 dpi a point is two pixels,
        // so a run from 100 points for 40 points covers the columns 200 to 279.
        const int y = static_cast<int>(top * pixelsPerPoint);
        for (int row = y; row <= y + 1 && row < height; ++row) {
            bool dark = true;
            // The whole run must be dark; the loop stops at the first light pixel, so letters with
            // gaps between them do not pass for a line. The cast to unsigned char matters: where
            // char is signed, light values from 128 up would be negative and count as dark. Limits
            // outside the picture's data make at() throw.
            for (int x = static_cast<int>(left * pixelsPerPoint); dark && x < static_cast<int>((left + length) * pixelsPerPoint); ++x)
                dark = static_cast<unsigned char>(pixels.at(static_cast<std::size_t>(row) * width + x)) < 160;
            if (dark) return true;
        }
        return false;
    }
};

GreyPage ReadGreyPage(const std::string& pgm, int dpi) {
    GreyPage page;
    std::istringstream text(pgm);
    std::string magic;
    int maximum = 0;
    // The header has four items parted by white space: the format's mark, width, height and the
    // greatest grey value.
    text >> magic >> page.width >> page.height >> maximum;
    // Exactly one white-space byte parts the header from the pixels. It is taken with get() and
    // not by skipping white space, because the first pixels may have the value of a blank or a
    // line break and would be lost.
    text.get();
    // Anything but a binary grey picture with one byte per pixel is turned down here, since
    // DarkRun could not index it correctly.
    if (magic != "P5" || maximum != 255) return {};
    page.pixels = pgm.substr(static_cast<std::size_t>(text.tellg()));
    page.pixelsPerPoint = dpi / 72.0;
    return page;
}

// One case of the sign-off test: the records, the report wanted, and what the block at its end
// must contain.
struct SignOffCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // in the folder: name, text
    std::string reported;
    const char* option;
    int pages;                        // the sign-off is on the last
    std::string heading;
    std::vector<std::string> labels;  // in their order, each under its line
    std::string technician;           // on the technician's line; empty for none
};

// Looks at the sign-off in two ways: the positions of its words show that labels and name are
// complete and in place, and a rendered picture of the page shows the drawn lines, which no text
// extraction can report.
TEST_F(Names, TheReportEndsInASignOffWithLinesToWriteOnWhole) {
    const std::vector<std::string> english = {"Technician", "Date", "Signature", "Cabinet or detector serial number"};
    const std::vector<std::string> local = {"Tehničar", "Datum", "Potpis", "Serijski broj ormara ili detektora"};
    const std::string earlierName = "2026-12-14T090412.000Z-loaded-COM33.loopset";
    const std::string longTechnician = Long("Ana Čović-Marković ", 110) + "Ćirić";
    // The cases bring the page close to its limits: few changes and additional rows must still fit
    // on one page, while 16 changes push the block to a second. A record without a technician must
    // leave that line empty to be filled by hand.
    const SignOffCase cases[] = {
        {"a record and its technician, two entries changed: one page",
         {{earlierName, Earlier}, {ReportedName, Reported()}}, ReportedName, "", 1, "Sign-off", english, "Ana Čović"},
        {"the same, local edition",
         {{earlierName, Earlier}, {ReportedName, Reported()}}, ReportedName, " --local", 1, "Ovjera", local, "Ana Čović"},
        {"a record with every row, a lead text and a remark too: still one page",
         {{earlierName, Earlier},
          {ReportedName, Replaced(Reported(), "# program:", "# lead text: \"CFG: \"\n# note: the detector's configuration "
                                                             "before it was read and kept\n# program:")}},
         ReportedName, " --local", 1, "Ovjera", local, "Ana Čović"},
        {"a record that names no technician", {{earlierName, Earlier}}, earlierName, "", 1, "Sign-off", english, ""},
        {"many changes: after them, on the second page",
         {{earlierName, Earlier}, {ReportedName, AllChanged(Reported())}}, ReportedName, " --local", 2, "Ovjera", local,
         "Ana Čović"},
        {"a technician's name of the longest, on lines of its own",
         {{ReportedName, Replaced(Reported(), "Ana Čović", longTechnician)}}, ReportedName, "", 1, "Sign-off", english,
         longTechnician},
    };
    int number = 0;
    for (const SignOffCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto history = folder / ("case " + std::to_string(++number));
        std::filesystem::create_directories(history);
        for (const auto& [name, text] : c.files) WriteText(history / name, text);
        const auto pdf = folder / "signed.pdf";
        const Ran made = Cli("report '" + (history / c.reported).string() + "' -o " + pdf.string() + c.option);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_TRUE(std::regex_search(Shell("pdfinfo " + pdf.string()).out, std::regex("Pages:\\s+" + std::to_string(c.pages) + "\n")));

        // Takes the last page only. If the heading were left behind on the page before, it would
        // not be found here, and the test would stop before it steps past the heading.
        const std::vector<PdfWord> words = PageWords(Shell("pdftotext -bbox -enc UTF-8 " + pdf.string() + " -").out, c.pages);
        ASSERT_FALSE(words.empty());
        const auto heading = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == c.heading; });
        ASSERT_NE(heading, words.end()) << "the sign-off on the last page";
        // Below the heading and above the footer (the page's lowest line): the technician's
        // name, then the labels, each whole.
        const double footer = std::max_element(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
                                  return a.top < b.top;
                              })->top;
        // The words after the heading and above the footer's row, in reading order. What stands
        // before the heading, such as the list of changes, is not part of the block.
        std::vector<PdfWord> block;
        for (auto word = heading + 1; word != words.end(); ++word)
            if (word->top < footer - 1) block.push_back(*word);
        // The first label is a single word in both editions, so one word is enough to find it. It
        // divides the block: the name written on the line comes before it, the labels after.
        const auto firstLabel = std::find_if(block.begin(), block.end(), [&](const PdfWord& w) { return w.text == c.labels.front(); });
        ASSERT_NE(firstLabel, block.end());
        std::string technician, labels, expected;
        for (auto word = block.begin(); word != block.end(); ++word) {
            // The reference picks the string to add to by the word's place before or after the
            // first label. For a name broken after its hyphen the blank is taken back, so two
            // words on two lines become one again and the name can be compared with the record's.
            std::string& text = word < firstLabel ? technician : labels;
            if (text.ends_with("- ")) text.pop_back();  // a name broken after its hyphen
            text += word->text + " ";
        }
        for (const std::string& label : c.labels) expected += label + " ";
        EXPECT_EQ(Simplified(technician), c.technician);
        // An exact comparison, with the blank after each word on both sides. Anything printed on
        // the date, signature or serial number line would come in between or at the end and show
        // here.
        EXPECT_EQ(labels, expected) << "the labels whole, and nothing written on the lines to fill by hand";
        const double margin = 20 / 25.4 * 72, right = 595.28 - margin;
        for (const PdfWord& word : block) {
            EXPECT_TRUE(word.left >= margin - 1 && word.right <= right + 1) << word.text << " inside the margins";
            EXPECT_LT(word.bottom, footer) << word.text << " above the footer";
            // Both addresses lie in `block`, so comparing them tells whether the word comes before
            // the first label and thus belongs to the technician's name.
            if (&word < &*firstLabel) {
                EXPECT_LT(word.bottom, firstLabel->top) << word.text << " on the line, above its label";
            }
        }
        // A line drawn above each label, for 40 points from about its left (the narrowest line is 67).
        const int dpi = 144;
        // Given without an extension: with -singlefile pdftoppm adds ".pgm" but no page number,
        // and that is the name read below.
        const auto grey = folder / "signed";
        ASSERT_EQ(Shell("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(c.pages) + " -l " +
                        std::to_string(c.pages) + " -singlefile " + pdf.string() + " " + grey.string()).status, 0);
        const GreyPage page = ReadGreyPage(FileText(grey.string() + ".pgm"), dpi);
        ASSERT_GT(page.width, 0);
        std::size_t label = 0;
        for (const PdfWord& word : std::vector<PdfWord>(firstLabel, block.end())) {
            // A label is recognised by its first word, "Cabinet" for "Cabinet or detector serial
            // number". `label` moves on only after a match, so the labels have to come in their
            // order.
            const bool starts = label < c.labels.size() && c.labels[label].substr(0, c.labels[label].find(' ')) == word.text;
            if (!starts || std::abs(word.top - firstLabel->top) > 0.5) continue;  // each label's first word, on their row
            bool drawn = false;
            // Looks from 4 points above the label's top down to it, in steps of half a pixel at
            // this resolution, so a thin line isn't stepped over. The run starts 2 points in from
            // the label, as the line's end need not be exactly where the text begins.
            for (double y = word.top - 4; y < word.top && !drawn; y += 0.25) drawn = page.DarkRun(word.left + 2, y, 40);
            EXPECT_TRUE(drawn) << "a line above " << c.labels[label];
            ++label;
        }
        // A label that has slipped to another row, or is out of order, is skipped in the loop and
        // leaves the count short.
        EXPECT_EQ(label, c.labels.size()) << "every label on one row";
    }
}

// One case of the next test. The paths may have folders in them, which decides whether a file lies
// in one of the histories or merely somewhere on the disk.
struct SavedFileReport {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // under the case's folder: path, text
    std::string reported;                                    // one of them
    // Appended to the command in the case of " --local"; " <" is only a sign for the test, which
    // then builds a command of another form.
    std::string how;                                         // " --local", " <": standard input
    std::vector<std::string> shown;                          // in the text, its lines joined by blanks
    std::vector<std::string> absent;
};

// A saved file is no record: its report says so instead of "unknown" and "none" as of a faulty
// record, compares it with the newest record of its detector, and says when only the practice
// detector's records bear its detector's name.
TEST_F(Names, TheReportOfASavedFileSaysItIsNoRecordAndWhoseNameItBears) {
    const std::string sensitivity = "sensitivity 3 = <101><64>";
    // The baseline's values without its header, with one entry altered. Compared with the baseline
    // the file therefore has exactly one difference, as the cases expect.
    const std::string levels = Replaced(std::string(Earlier).substr(std::string(Earlier).find("version = 1")), sensitivity,
                                        "sensitivity 3 = <100><64>");
    const std::string saved = "# Loopset detector configuration\n# saved on 2026-12-14 09:05 UTC\n"
                              "# detector: Junction 12 / loop 3\n# technician: Ana Čović\n" + levels;
    const std::string savedInPractice =
        Replaced(saved, "# technician:", "# practice: the built-in practice detector, not a real one\n# technician:");
    // Has neither a detector's name nor a port in its header, so there is nothing by which a
    // record of the same detector could be found.
    const std::string unnamed = "# Loopset detector configuration\n# saved on 2026-12-14 09:05 UTC\n" + levels;
    // The same name as the real record but 18 seconds later. Choosing the newest record of that
    // name without regard to practice would take this one, and the case with both kinds would
    // fail.
    const std::string practiceRecord =
        Replaced(Replaced(Replaced(Earlier, "port: COM33\n# device: /dev/ttyUSB0", "port: practice\n# device: the built-in practice detector"),
                          "# program:", "# practice: the built-in practice detector, not a real one\n# program:"),
                 "09:04:12", "09:04:30");
    // The practice record goes below "data" and the real one into "own-history", the places SetUp
    // names with XDG_DATA_HOME and LOOPSET_HISTORY_DIR. The commands here name no history folder,
    // so the report has to look in both by itself.
    const std::pair<std::string, std::string> practice = {"data/loopset/history/2026-12-14T090430.000Z-loaded-practice.loopset",
                                                          Replaced(practiceRecord, "10:04:12", "10:04:30")};
    const std::pair<std::string, std::string> real = {"own-history/2026-12-14T090412.000Z-loaded-COM33.loopset", Earlier};
    const std::string noRecord = "A saved file shows the levels it holds, not what a detector held: the history's records show "
                                 "what passed between Loopset and a detector, and when.";
    const std::string onlyPractice = "Only the practice detector's records bear the name Junction 12 / loop 3: the file may "
                                     "hold levels from practice, not a real detector's.";
    // Includes the remark about practice records: once a real record bears the name, or the file
    // names no detector, that remark would be untrue.
    const std::vector<std::string> absentForReal = {"Program unknown", "Port none", "nothing was programmed", onlyPractice, "PRACTICE"};
    // The expected record depends on the file and on what is kept: a file from a real detector is
    // compared with a real record although a newer practice one exists, a file from practice with
    // the practice record. With only practice records of the name, a real file is compared with
    // nothing and the reader is told why.
    const SavedFileReport cases[] = {
        {"its detector's record kept",
         {real, {"site.loopset", saved}},
         "site.loopset",
         "",
         {"Event a saved file, not a record of a detector", "Verified does not apply: a saved file records no programming",
          noRecord, "Changes since the newest record of this detector",
          "Compared with the record of 2026-12-14 10:04:12 +01:00 (2026-12-14T090412.000Z-loaded-COM33.loopset), entries "
          "that differ: 1",
          "sensitivity 3 <101><64> <100><64>", "; when the file was last changed"},
         absentForReal},
        {"only practice records bear its name",
         {practice, {"site.loopset", saved}},
         "site.loopset",
         "",
         {noRecord, onlyPractice, "No record of this detector is kept in the history."},
         {"Compared with", "Program unknown", "Port none", "PRACTICE"}},
        {"only practice records bear its name, local edition",
         {practice, {"site.loopset", saved}},
         "site.loopset",
         " --local",
         {"Događaj sačuvana datoteka, ne zapis detektora", "Provjereno ne odnosi se: sačuvana datoteka ne bilježi programiranje",
          "Sačuvana datoteka pokazuje nivoe koje sadrži, a ne ono što je detektor sadržavao",
          "Ime Junction 12 / loop 3 nose samo zapisi detektora za vježbu: datoteka možda sadrži nivoe iz vježbe, a ne nivoe "
          "stvarnog detektora.",
          "Promjene u odnosu na najnoviji zapis ovog detektora", "U historiji nema sačuvanog zapisa ovog detektora."},
         {"Program nepoznato", "Port nema", "ništa nije programirano", "VJEŽBA"}},
        {"on standard input, only practice records bear its name",
         {practice, {"site.loopset", saved}},
         "site.loopset",
         " <",
         {noRecord, onlyPractice, "No record of this detector is kept in the history."},
         {"Compared with", "Program unknown"}},
        {"practice and real records bear its name: the real one compared",
         {real, practice, {"site.loopset", saved}},
         "site.loopset",
         "",
         {"Compared with the record of 2026-12-14 10:04:12 +01:00 (2026-12-14T090412.000Z-loaded-COM33.loopset)"},
         absentForReal},
        {"saved from the practice detector: compared with its records",
         {real, practice, {"site.loopset", savedInPractice}},
         "site.loopset",
         "",
         {"Compared with the record of 2026-12-14 10:04:30 +01:00 (2026-12-14T090430.000Z-loaded-practice.loopset)",
          "Practice the levels of the practice detector built into Loopset, not of a real detector"},
         {onlyPractice, "Program unknown"}},
        {"put by hand into the history folder, no other record of it",
         {{"own-history/site.loopset", saved}},
         "own-history/site.loopset",
         "",
         {noRecord, "No record of this detector is kept in the history."},
         {"Compared with", onlyPractice}},
        {"of no detector",
         {real, practice, {"site.loopset", unnamed}},
         "site.loopset",
         "",
         {noRecord, "It names no detector and no port, so no record of the same detector can be found to compare it with."},
         absentForReal},
    };
    for (const SavedFileReport& c : cases) {
        SCOPED_TRACE(c.what);
        // The histories are at fixed places here, so records of the case before would still be
        // found; the cache goes too, as it could remember them. The saved file is removed for the
        // case that puts it into the history folder instead.
        for (const char* kept : {"own-history", "data", "cache"}) std::filesystem::remove_all(folder / kept);
        std::filesystem::remove(folder / "site.loopset");
        for (const auto& [path, text] : c.files) {
            std::filesystem::create_directories((folder / path).parent_path());
            WriteText(folder / path, text);
        }
        const auto pdf = folder / "saved.pdf";
        const std::string file = (folder / c.reported).string();
        // The braces keep the tool's own input redirection inside the group. Without them the
        // </dev/null that Shell appends would come later in the same command and win, and the tool
        // would read an empty file.
        const Ran made = c.how == " <" ? Shell("{ " + std::string(LOOPSET_CLI) + " report - -o " + pdf.string() + " <'" + file + "'; }")
                                       : Cli("report '" + file + "' -o " + pdf.string() + c.how);
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string text = Simplified(Shell("pdftotext -layout -enc UTF-8 " + pdf.string() + " -").out);
        for (const std::string& shown : c.shown) EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        for (const std::string& absent : c.absent) EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    }
}

// First makes a report with the greatest number of changes, then goes through reasons to refuse
// one: no output named, a missing record, a folder that does not exist, an output among the kept
// records, and a damaged file. After these the tests look for what must not have been written.
TEST_F(Names, ManyChangesStayWithinTwoPagesAndFaultsLeaveNoReport) {
    // Every entry other than the earlier record's: 16 rows of changes.
    std::string image(36, static_cast<char>(250));
    // The first of the 36 bytes is the active level; the other 35 are four filterings of four
    // values, eight sensitivities of two and three PPC timers, 16 + 16 + 3.
    image[0] = 5;
    const std::string changed = FormatConfiguration(
        image, {"history: programmed, verified", "time: 2026-12-14 09:05:00.000 UTC", "local time: 2026-12-14 10:05:00 +01:00",
                "detector: Junction 12 / loop 3", "port: COM33", "device: /dev/ttyUSB0", "program: loopset-cli 1.0"});
    const auto history = folder / "kept";
    std::filesystem::create_directories(history);
    WriteText(history / "2026-12-14T090412.000Z-loaded-COM33.loopset", Earlier);
    WriteText(history / ReportedName, changed);
    const Ran made = Cli("report " + (history / ReportedName).string() + " -o " + (folder / "many.pdf").string());
    ASSERT_EQ(made.status, 0) << made.err;
    const Ran info = Shell("pdfinfo " + (folder / "many.pdf").string());
    // The layout may need one page or two; the number found is used below to expect the last
    // page's footer.
    const std::regex pages(R"(Pages:\s+([12])\n)");
    std::smatch count;
    ASSERT_TRUE(std::regex_search(info.out, count, pages)) << info.out;
    const std::vector<std::string> lines = PdfLines(Shell("pdftotext -layout " + (folder / "many.pdf").string() + " -").out);
    EXPECT_TRUE(HasLine(lines, "active sensitivity level 3 5"));
    EXPECT_TRUE(HasLine(lines, ReportedName + " page " + count[1].str() + " of " + count[1].str())) << Joined(lines);

    // Wrong usage and unreadable input end with 2, a report that could not be written with 5. The
    // text is searched for in the message, since the paths around it differ from run to run.
    const struct {
        std::string arguments;
        int status;
        std::string error;
    } faults[] = {
        {"report " + (history / ReportedName).string(), 2, "loopset-cli: report needs -o OUT.pdf (or -o - for standard output)\n"},
        {"report " + (folder / "missing.loopset").string() + " -o " + (folder / "r.pdf").string(), 2, "missing.loopset"},
        {"report " + (history / ReportedName).string() + " -o " + (folder / "no-such-folder" / "r.pdf").string(), 5,
         "the report is kept nowhere"},
    };
    for (const auto& fault : faults) {
        const Ran run = Cli(fault.arguments);
        EXPECT_EQ(run.status, fault.status) << fault.arguments;
        EXPECT_NE(run.err.find(fault.error), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "r.pdf"));

    // A report in a history folder would be listed there as an unreadable record; over a kept
    // record it would replace what the history kept.
    const std::string inFolder = " lies in the history folder ";
    const std::string inFolderTail = ", which holds the detectors' records: loopset-cli never writes into it. Write "
                                     "to a file of your own, in a folder of your own.\n";
    // The first two outputs are new files in the two history folders the environment names, the
    // third is a record that exists, the very one being reported.
    const struct {
        std::filesystem::path output;
        std::string message;  // after "loopset-cli: " and the output's path
    } refused[] = {
        {folder / "own-history" / "r.pdf", inFolder + (folder / "own-history").string() + inFolderTail},
        {folder / "data" / "loopset" / "history" / "r.pdf",
         inFolder + (folder / "data" / "loopset" / "history").string() + inFolderTail},
        {history / ReportedName,
         " is a record of the history: loopset-cli never changes what the history kept. Write to a file of your own, "
         "in a folder of your own.\n"},
    };
    // Both folders are made beforehand, so writing there would be possible, and a failure can only
    // come from the tool's refusal.
    std::filesystem::create_directories(folder / "own-history");
    std::filesystem::create_directories(folder / "data" / "loopset" / "history");
    for (const auto& r : refused) {
        const Ran run = Cli("report " + (history / ReportedName).string() + " -o " + r.output.string());
        EXPECT_EQ(run.status, 2) << r.output << ": " << run.err;
        // The last line (Qt may warn of the display's runtime folder before it).
        EXPECT_TRUE(run.err.ends_with("\nloopset-cli: " + r.output.string() + r.message) ||
                    run.err == "loopset-cli: " + r.output.string() + r.message)
            << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "own-history" / "r.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "loopset" / "history" / "r.pdf"));
    // The message alone would not prove it: the output file could have been opened, and so
    // emptied, before the refusal.
    EXPECT_EQ(FileText(history / ReportedName), changed) << "the kept record is as it was kept";

    // The value "9x" in the second line is no number. The message must give the file and the line,
    // hence "bad.loopset:2:".
    WriteText(folder / "bad.loopset", "version = 1\nactive = 9x\n");
    const Ran bad = Cli("report " + (folder / "bad.loopset").string() + " -o " + (folder / "r.pdf").string());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.loopset:2:"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "r.pdf"));
}

// The program words a record keeps stay English in the file, for every reader; the report says
// them in its edition's words: the edition's name translated, the program's name and version as
// they are.
TEST_F(Names, TheProgramThatKeptARecordIsNamedInTheReportsWords) {
    // Each row has the words in the record and their form in either edition. Only the edition's
    // name is translated: the third row has none and stays the same, and the fourth shows that a
    // version of several words is carried over whole.
    const struct {
        const char* kept;
        const char* english;
        const char* local;
    } programs[] = {
        {"config 1.0, local edition", "config 1.0, local edition", "config 1.0, lokalno izdanje"},
        {"config 1.0, English edition", "config 1.0, English edition", "config 1.0, englesko izdanje"},
        {"loopset-cli 1.0", "loopset-cli 1.0", "loopset-cli 1.0"},
        {"Config 2.1 beta, local edition", "Config 2.1 beta, local edition", "Config 2.1 beta, lokalno izdanje"},
    };
    for (const auto& program : programs) {
        const auto file = folder / ReportedName;
        WriteText(file, Replaced(Reported(), "config 1.0, English edition", program.kept));
        // The label is "Program " in both languages, so only the words after it tell the editions
        // apart.
        for (const auto& [option, words, label] : {std::tuple{"", program.english, "Program "},
                                                   std::tuple{" --local", program.local, "Program "}}) {
            const auto pdf = folder / "report.pdf";
            ASSERT_EQ(Cli("report " + file.string() + " -o " + pdf.string() + option).status, 0) << program.kept;
            const auto lines = PdfLines(Shell("pdftotext -layout -enc UTF-8 " + pdf.string() + " -").out);
            EXPECT_TRUE(HasLine(lines, label + std::string(words))) << program.kept << option << "\n" << Joined(lines);
            // The program also stands in the header's second line, after a dot, and has to be
            // translated there too.
            EXPECT_NE(Joined(lines).find(std::string("· ") + words), std::string::npos) << "the header, " << option;
        }
        // Read again after both reports were made, to show that translating changed the report
        // only and not the record.
        std::ifstream kept(file);
        const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string("# program: ") + program.kept + "\n"), std::string::npos)
            << "the file keeps its own words";
    }
}

// The office's records for the printed list: `name` (none: known by its port) at `port`, kept
// `daysAgo`, its third PPC timer at `ppc3`.
void KeepVisit(const std::string& history, const std::string& name, const std::string& port, int daysAgo, int ppc3) {
    // Starts from a loaded record with the factory levels, so that records differ only in what the
    // arguments set.
    HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
    // The last byte of the image is the third PPC timer. Values such as 200 and 255 don't fit a
    // signed char, but the cast keeps their bits.
    record.image[35] = static_cast<char>(ppc3);
    record.detectorName = name;
    record.port = port;
    // Long enough to take two lines in its cell, which the check for rows cut by a page's end
    // makes use of.
    record.technician = "Dženana Hadžiomerspahić-Kovačević";
    // Counted back from now, since whether a visit is due depends on its age; a fixed date would
    // change the expected order as time passes.
    record.time = std::chrono::system_clock::now() - std::chrono::hours(24 * daysAgo);
    std::string error;
    // ASSERT leaves only this helper, not the test that called it; the failure is recorded all the
    // same.
    ASSERT_TRUE(ConfigurationHistory(history, "test").Keep(record, error)) << error;
}

// atoi skips the blanks after "Pages:", whose six characters are stepped over, and stops at the
// line's end. Output without that entry, for example of a pdfinfo that failed, gives 0.
int PageCount(const std::string& pdfInfo) {
    const std::size_t at = pdfInfo.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(pdfInfo.c_str() + at + 6);
}

// The printed list: every detector once, due and differing first as loopset-cli detectors lists
// them, on as many pages as it needs, each with its heading row and "page x of y", in both
// editions; no row is cut by a page's end (each stands on one page whole, above the footer) and a
// long name is there whole.
TEST_F(Names, TheDetectorsListAsAPdfHasEveryRowInOrderOnNumberedPages) {
    const std::string longName = "Ring road east, gantry 14 / entry ramp towards the industrial zone, induction loop 2 of 4";
    KeepVisit(History(), "Bridge 2", "COM33", 400, 255);  // due
    KeepVisit(History(), "", "COM35", 500, 255);          // due, known by its port
    KeepVisit(History(), longName, "COM34", 20, 200);     // differs from the standard
    // The start of each row in the expected order: the two that are due, the one that differs,
    // then the rest by name. The blank at the end of each keeps a name from matching a longer one.
    std::vector<std::string> order = {"Bridge 2 ", "COM35 ", "Ring road east, ", "Junction 01 "};
    // The number has two digits so that the order by name is the order by number. These forty
    // share COM33 with "Bridge 2", yet each must have its own row: the port identifies a detector
    // only when it has no name. The first is in `order` already and is not added again.
    for (int number = 1; number <= 40; ++number) {
        const std::string name = "Junction " + std::string(number < 10 ? "0" : "") + std::to_string(number);
        KeepVisit(History(), name, "COM33", 10, 255);
        if (number > 1) order.push_back(name + " ");
    }
    const auto standard = folder / "office.loopset";
    WriteText(standard, FormatConfiguration(FactoryImage(), ""));
    const auto pdf = folder / "detectors.pdf";
    // The local heading takes more than one line, so only the words its first line begins with are
    // given.
    const struct {
        const char* option;
        const char* headings;  // the heading row's first line starts so
        const char* page;      // "page %1 of %2" with the numbers to come
        const char* of;
    } editions[] = {{"", "Detector Last visit Technician", "page ", " of "}, {" --local", "Detektor Posljednja", "stranica ", " od "}};
    for (const auto& edition : editions) {
        const Ran made = Cli("detectors --history-dir " + History() + " --standard " + standard.string() + " --pdf " +
                             pdf.string() + edition.option);
        ASSERT_EQ(made.status, 0) << made.err;
        // With --pdf nothing of the list may go to standard output as well.
        EXPECT_EQ(made.out, "") << "the list went into the PDF";
        const int pages = PageCount(Shell("pdfinfo " + pdf.string()).out);
        ASSERT_GE(pages, 2) << "43 detectors take more than a page";
        const auto lines = PdfLines(Shell("pdftotext -layout -enc UTF-8 " + pdf.string() + " -").out);
        for (int page = 1; page <= pages; ++page) {
            // Must end exactly one line for each page, so a page without a number, a number used
            // twice or a wrong total fails.
            const std::string footer = edition.page + std::to_string(page) + edition.of + std::to_string(pages);
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.ends_with(footer); }), 1)
                << footer << "\n" << Joined(lines);
        }
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(edition.headings); }),
                  pages)
            << "a heading row on every page\n" << Joined(lines);
        // The index of each row must be greater than that of the row before. Starting at 0 also
        // demands that something, such as a title, stands above the first row.
        std::size_t last = 0;
        for (const std::string& row : order) {
            const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(row); });
            ASSERT_NE(at, lines.end()) << row << "\n" << Joined(lines);
            const auto index = static_cast<std::size_t>(at - lines.begin());
            EXPECT_GT(index, last) << row << " after the row before it";
            last = index;
        }
        const std::string bbox = Shell("pdftotext -bbox -enc UTF-8 " + pdf.string() + " -").out;
        // Collected from all pages, so a name that was printed twice would be found as well as one
        // that was cut.
        std::string longNameShown;
        for (int page = 1; page <= pages; ++page) {
            const std::vector<PdfWord> words = PageWords(bbox, page);
            ASSERT_FALSE(words.empty());
            // The long name's words in its column, from its first to the next row's name.
            const auto ring = std::find_if(words.begin(), words.end(), [](const PdfWord& word) { return word.text == "Ring"; });
            if (ring != words.end()) {
                // The date in the same row marks where the name's column ends. Reading order mixes
                // the cells of a row, so words are taken only if they lie between the name's left
                // edge and that date, up to the next row, which begins with "Junction".
                const auto visit = std::find_if(ring, words.end(), [&](const PdfWord& word) {
                    return std::abs(word.top - ring->top) < 1 && word.text.starts_with("20");  // its last visit's date
                });
                ASSERT_NE(visit, words.end());
                for (auto word = ring; word != words.end() && word->text != "Junction"; ++word)
                    if (word->left >= ring->left - 1 && word->right <= visit->left)
                        longNameShown += (longNameShown.empty() ? "" : " ") + word->text;
            }
            // Each row's technician, on two lines of its cell, is on one page whole.
            const auto count = [&](const char* text) {
                // The technician's first name and last name stand at the two ends of the cell's
                // text, once in each row. If a row were divided between pages, one page would have
                // more of the one and the next more of the other.
                return std::count_if(words.begin(), words.end(), [&](const PdfWord& word) { return word.text.find(text) != std::string::npos; });
            };
            EXPECT_EQ(count("Dženana"), count("Kovačević")) << "a row cut at the end of page " << page;
            const PdfWord& footer = words.back();  // "... page x of y": its last word
            for (const PdfWord& word : words) {
                // Leaves out the footer's own words, which are level with its last word give or
                // take 2 points.
                if (word.top < footer.top - 2) {
                    EXPECT_LT(word.bottom, footer.top) << word.text << " on page " << page;
                }
            }
        }
        EXPECT_EQ(longNameShown, longName) << "whole, within its column";
    }
}

// A folder and a standard given relative to where the command runs are named in full.
TEST_F(Names, TheDetectorsPdfNamesTheFolderInFull) {
    KeepVisit(History(), "Bridge 2", "COM33", 10, 255);
    WriteText(folder / "office.loopset", FormatConfiguration(FactoryImage(), ""));
    // The change of folder happens in the child's shell and leaves the test's own working folder
    // alone. "kept" and "./office.loopset" are therefore relative to `folder`, where History()
    // lies as well.
    const Ran made = Shell("cd " + folder.string() + " && " + LOOPSET_CLI +
                           " detectors --history-dir kept --standard ./office.loopset --pdf list.pdf");
    ASSERT_EQ(made.status, 0) << made.err;
    const auto lines = PdfLines(Shell("pdftotext -layout -enc UTF-8 " + (folder / "list.pdf").string() + " -").out);
    ASSERT_FALSE(lines.empty());
    // The footer must give the history folder as a full path, though the command said only "kept":
    // a printed list is read away from the folder in which it was made.
    EXPECT_TRUE(lines.back().starts_with(History() + " ")) << "the footer: " << lines.back();
    const std::string text = Joined(lines);
    EXPECT_NE(text.find((folder / "office.loopset").string()), std::string::npos) << text;
    EXPECT_EQ(text.find("./office.loopset"), std::string::npos) << text;
}

// The list is written where the user says, never into a history folder; what is not asked right
// writes nothing.
TEST_F(Names, TheDetectorsPdfIsRefusedIntoAHistoryFolderAndOnBadInput) {
    KeepVisit(History(), "Bridge 2", "COM33", 10, 255);
    // Its lines are well formed, but the levels are missing, so it cannot serve as a standard.
    WriteText(folder / "notes.loopset", "version = 1\nactive = 3\n");
    const std::string history = " --history-dir " + History();
    const auto mine = folder / "list.pdf";
    // The second row names no history and aims at the user's own folder, so the refusal cannot
    // depend on --history-dir. The last two are options that do not go together: --csv with --pdf,
    // and --local without it.
    const struct {
        std::string arguments;
        std::string error;
    } refused[] = {
        {history + " --pdf " + History() + "/list.pdf", " lies in the history folder " + History() + ", which holds"},
        {" --pdf " + (folder / "own-history" / "list.pdf").string(), " lies in the history folder "},
        {history + " --pdf " + mine.string() + " --standard " + (folder / "notes.loopset").string(), "the office's standard "},
        {history + " --pdf " + mine.string() + " --csv", "--pdf and --csv exclude each other"},
        {history + " --local", "--local applies to detectors --pdf only"},
    };
    std::filesystem::create_directories(folder / "own-history");
    for (const auto& r : refused) {
        const Ran run = Cli("detectors" + r.arguments);
        EXPECT_EQ(run.status, 2) << r.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(r.error), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(History() + "/list.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "own-history" / "list.pdf"));
    EXPECT_FALSE(std::filesystem::exists(mine));
    // A heading line and one record make two lines. A file left in the history folder by a refused
    // run would be listed as one more.
    const std::string listed = Cli("history" + history).out;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1 + 1) << "the history lists its one record\n" << listed;
}

// A report names the entries in which it differs from the office's standard: the history folder's
// standard.loopset, or the one given.
TEST_F(Names, AReportSaysWhichEntriesDifferFromTheOfficesStandard) {
    const auto history = folder / "kept";
    std::filesystem::create_directories(history);
    WriteText(history / ReportedName, Reported());
    const auto pdf = folder / "report.pdf";
    // Makes the report anew into the same PDF and gives its text as one line. It uses EXPECT
    // because ASSERT cannot return from a lambda that yields a value.
    const auto text = [&](const std::string& options) {
        const Ran made = Cli("report " + (history / ReportedName).string() + " -o " + pdf.string() + options);
        EXPECT_EQ(made.status, 0) << made.err;
        return Simplified(Shell("pdftotext -layout -enc UTF-8 " + pdf.string() + " -").out);
    };
    // Also proves the later checks: the word comes into the report only when a standard exists.
    EXPECT_EQ(text("").find("standard"), std::string::npos) << "no standard, no word of one";

    // The reported record with one level changed and its history line taken out. The report must
    // therefore name exactly one entry, with 200 as the standard and 255 as this configuration.
    WriteText(history / "standard.loopset", Replaced(Replaced(Reported(), "ppc 3 = <255>", "ppc 3 = <200>"), "# history: programmed, verified\n", ""));
    const std::string english = text("");
    // (The folder's long path may be broken over two lines.)
    EXPECT_NE(english.find("The office's standard Compared with the office's standard ("), std::string::npos) << english;
    // The sign-off follows directly after the row, so the table has no second one.
    EXPECT_NE(english.find("standard.loopset), entries that differ: 1 Entry Standard This configuration PPC 3 <200> <255> "
                           "Sign-off"),
              std::string::npos)
        << english;
    const std::string local = text(" --local");
    EXPECT_NE(local.find("Standard ureda U odnosu na standard ureda ("), std::string::npos) << local;
    EXPECT_NE(local.find("standard.loopset), stavki koje se razlikuju: 1 Stavka Standard Ova konfiguracija PPC 3 <200> <255>"),
              std::string::npos)
        << local;

    // The folder's own standard is still there and differs in one entry. That no difference is
    // reported shows that the file given with --standard took its place.
    WriteText(folder / "same.loopset", Reported());
    const std::string same = text(" --standard " + (folder / "same.loopset").string());
    EXPECT_NE(same.find("Every entry is the same as in the office's standard ("), std::string::npos) << same;
    EXPECT_NE(same.find("same.loopset)."), std::string::npos) << same;

    // The earlier reports wrote to this path; unless the file is removed, the check that a refused
    // run leaves no report would fail on the old one.
    std::filesystem::remove(pdf);
    WriteText(folder / "notes.loopset", "version = 1\nactive = 3\n");
    const Ran bad = Cli("report " + (history / ReportedName).string() + " -o " + pdf.string() + " --standard " +
                        (folder / "notes.loopset").string());
    // A standard the user names must be usable, or the run ends without a report. The one lying in
    // the history folder is treated more mildly below, where the same unusable content brings a
    // warning and exit code 0.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("loopset-cli: the office's standard "), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("notes.loopset"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "no report of a bad standard";

    // The folder's own standard that cannot be read is said, and the report is made without it.
    WriteText(history / "standard.loopset", "version = 1\nactive = 3\n");
    const Ran damaged = Cli("report " + (history / ReportedName).string() + " -o " + pdf.string());
    EXPECT_EQ(damaged.status, 0) << damaged.err;
    EXPECT_NE(damaged.err.find("loopset-cli: warning: the office's standard in the history folder cannot be used: "),
              std::string::npos)
        << damaged.err;
    // The report itself must say that no comparison was made; a reader of the printed page does
    // not see the warning and could take the silence for agreement.
    const std::string unread = Simplified(Shell("pdftotext -layout -enc UTF-8 " + pdf.string() + " -").out);
    EXPECT_NE(unread.find("is set, but it cannot be read, so this configuration is not compared with it."), std::string::npos)
        << unread;
}

}  // namespace
