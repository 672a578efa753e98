// Configuration files: what is accepted, every kind of fault with its place, the round trip of
// every byte value, and writing the whole file or nothing.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>

#include "system_faults.h"
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "configuration_file.h"
#include "configuration_image.h"
#include "temporary_folder.h"
#include "whole_file.h"

namespace {

// The image is the detector's settings as 36 raw bytes: byte 0 the active level, 1 to 16 four
// filterings of four values, 17 to 32 eight sensitivities of two, 33 to 35 three ppc values. Byte
// offsets used in the tests below rest on this order.
std::string PresetImage() { return EncodeImage(PresetLevels()); }

std::string PresetFile() { return FormatConfiguration(PresetImage(), ""); }

// Changes the first occurrence and leaves the rest alone. A text that is not found comes back
// unchanged, so a case whose "from" no longer matches what FormatConfiguration writes would
// quietly test the preset file itself.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Expects text whose lines end in a bare "\n"; given "\r\n" as input it would double the carriage
// return.
std::string WithLineEnds(const std::string& text, const std::string& end) {
    std::string changed;
    for (const char c : text) changed += c == '\n' ? end : std::string(1, c);
    return changed;
}

TEST(ConfigurationFile, WritesTheImageInItsOrder) {
    EXPECT_EQ(FormatConfiguration(PresetImage(), "read from /dev/ttyUSB0; lead text \"CFG: \""),
              "# Loopset detector configuration\n"
              "# read from /dev/ttyUSB0; lead text \"CFG: \"\n"
              "version = 1\nactive = 8\n"
              "filtering 1 = <80><75><8><4>\nfiltering 2 = <60><55><9><4>\n"
              "filtering 3 = <45><40><11><6>\nfiltering 4 = <30><25><15><8>\n"
              "sensitivity 1 = <200><150>\nsensitivity 2 = <150><100>\nsensitivity 3 = <100><64>\n"
              "sensitivity 4 = <64><32>\nsensitivity 5 = <32><16>\nsensitivity 6 = <16><8>\n"
              "sensitivity 7 = <8><4>\nsensitivity 8 = <4><2>\n"
              "ppc 1 = <50>\nppc 2 = <150>\nppc 3 = <255>\n");
}

TEST(ConfigurationFile, ReadsWhatPeopleWrite) {
    // Each text must give the same preset image. "Any order" also moves version to the very end
    // without a line end, so an unfinished last line has to be read. The comment with control
    // characters passes its length, 20, because it holds a zero byte that would otherwise end it.
    // Its line breaks must not reach the file as such, or what follows them would be read as a
    // setting.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"as written", PresetFile()},
        {"CRLF line ends", WithLineEnds(PresetFile(), "\r\n")},
        {"blank lines, comments, blanks around =", "\n  # mine\n\t\n" +
                                                        Replaced(PresetFile(), "active = 8", "  active=8  ")},
        {"any order", Replaced(PresetFile(), "version = 1\n", "") + "version = 1"},
        {"leading zeros", Replaced(PresetFile(), "ppc 1 = <50>", "ppc 1 = <050>")},
        {"a byte-order mark (Notepad)", "\xEF\xBB\xBF" + PresetFile()},
        {"a comment with every control character",
         FormatConfiguration(PresetImage(), std::string("port /dev/x\ny\rz\0\x7f\t \xC4\x8C", 20))},
    };
    for (const auto& c : cases) {
        std::string image, error;
        // The name passed in serves the messages alone: no such file exists, and parsing works on
        // the text.
        EXPECT_TRUE(ParseConfiguration(c.text, "site.loopset", image, error)) << c.name << ": " << error;
        EXPECT_EQ(image, PresetImage()) << c.name;
    }
}

// What the practice detector produced is told by its heading's mark alone: a record and a saved
// file bear the same line, and nothing else in a file makes it practice.
TEST(ConfigurationFile, ThePracticeMarkIsALineOfTheHeading) {
    const std::string mark = "practice: the built-in practice detector, not a real one";
    EXPECT_EQ(PracticeMarkComment(), mark);
    // Several comments can be given as a list, one line each. The mark comes second here, so it
    // must be found on a later line of the heading, not just on the first comment line.
    const std::string marked = FormatConfiguration(PresetImage(), {"saved on 2026-12-14 16:04 UTC", mark});
    // What counts is a heading comment that begins with "practice:", whatever words follow. The
    // same word further along a line, or without its colon, does not count, and the heading ends
    // at the first setting, so a mark after the last ppc line is an ordinary comment.
    const struct {
        const char* what;
        std::string text;
        bool practice;
    } cases[] = {
        {"a saved file with the mark", marked, true},
        {"its lines ending in CRLF", WithLineEnds(marked, "\r\n"), true},
        {"the mark's key with words of its own", FormatConfiguration(PresetImage(), "practice: mine"), true},
        {"a file without it", PresetFile(), false},
        {"read from the practice detector, but not marked",
         FormatConfiguration(PresetImage(), "read from the built-in practice detector on 2026-12-14 16:04 UTC"), false},
        {"the word in another line's value", FormatConfiguration(PresetImage(), "detector: practice: yard"), false},
        {"the key without its colon", FormatConfiguration(PresetImage(), "practice"), false},
        {"below the first setting, no longer the heading", PresetFile() + "# " + mark + "\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPracticeConfiguration(c.text), c.practice) << c.what;
}

TEST(ConfigurationFile, EveryFaultNamesTheFileTheLineAndWhatIsWrong) {
    const std::string file = PresetFile();  // line 2: version, 3: active, 4: filtering 1, 11: sensitivity 4
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {Replaced(file, "<64><32>", "<64><32><1>"), "site.loopset:11: sensitivity 4 needs 2 values, found 3"},
        {Replaced(file, "<64><32>", "<64>"), "site.loopset:11: sensitivity 4 needs 2 values, found 1"},
        {Replaced(file, "<64><32>", "<64><256>"), "site.loopset:11: sensitivity 4: \"256\" is not a number from 0 to 255"},
        {Replaced(file, "<64><32>", "<64><-1>"), "site.loopset:11: sensitivity 4: \"-1\" is not a number from 0 to 255"},
        {Replaced(file, "<64><32>", "64, 32"),
         "site.loopset:11: sensitivity 4 must be written as numbers in angle brackets, like <8>, found \"64, 32\""},
        {Replaced(file, "<64><32>", "<64><32"),
         "site.loopset:11: sensitivity 4 must be written as numbers in angle brackets, like <8>, found \"<64><32\""},
        {Replaced(file, "active = 8", "active = 256"), "site.loopset:3: active must be a number from 0 to 255, found \"256\""},
        {Replaced(file, "version = 1", "version = 2"), "site.loopset:2: version 2 is newer than this program reads (version 1)"},
        {Replaced(file, "version = 1", "version = one"), "site.loopset:2: version must be a whole number, found \"one\""},
        {Replaced(file, "active = 8", "active: 8"), "site.loopset:3: expected \"name = value\", found \"active: 8\""},
        {Replaced(file, "sensitivity 4 =", "sensitivity 9 ="), "site.loopset:11: unknown name \"sensitivity 9\""},
        {file + "ppc 1 = <1>\n", "site.loopset:19: ppc 1 appears twice (first on line 16)"},
        {Replaced(file, "ppc 2 = <150>\n", ""), "site.loopset: ppc 2 is missing"},
        {Replaced(file, "version = 1\n", ""), "site.loopset: version is missing"},
        {"", "site.loopset: version is missing"},
        {Replaced(file, "version = 1", "version = 0"),
         "site.loopset:2: there is no version 0 of this file; this program reads version 1"},
        {Replaced(file, "version = 1", "version = 1000000"),
         "site.loopset:2: version 1000000 is newer than this program reads (version 1)"},
        {WithLineEnds(PresetFile(), "\r"),
         "site.loopset: its lines end in carriage returns only (an old Macintosh text); save it with ordinary "
         "line ends"},
        {Replaced(file, "active = 8", "active = 8" + std::string(100000, '9')),
         "site.loopset:3: active must be a number from 0 to 255, found \"8" + std::string(59, '9') +
             "\"... (100001 characters)"},
    };
    for (const auto& c : cases) {
        // The image starts with a known text, so a parser that filled it in before finding the
        // fault would be caught. Most faults here sit after lines that are good, which is where a
        // half-filled image could arise.
        std::string image = "unchanged", error;
        EXPECT_FALSE(ParseConfiguration(c.text, "site.loopset", image, error)) << c.error;
        // The whole message is compared, so any change to the wording of an error has to be made
        // here as well.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(image, "unchanged") << "a bad file changes nothing";
    }
}

TEST(ConfigurationFile, EveryByteValueAndAnActiveLevelOf12RoundTrip) {
    // Eight images of 36 bytes start at 0, 35, 70 and so on to 245. Each shares one value with the
    // next, and the last runs from 245 past 255 and wraps round to 24, so together they hold all
    // 256 values.
    for (int first = 0; first < 256; first += 35) {
        std::string image;
        for (int i = 0; i < 36; ++i) image += static_cast<char>((first + i) % 256);
        // An active level of 12 is more than the eight sensitivities there are, and must still
        // survive unchanged. The 0 it displaces is not lost to the test: the image starting at 245
        // has it at position 11, since 256 % 256 is 0.
        if (first == 0) image[0] = 12;
        std::string read, error;
        ASSERT_TRUE(ParseConfiguration(FormatConfiguration(image, ""), "f", read, error)) << error;
        EXPECT_EQ(read, image) << first;
        // Decoding to levels and encoding again must give back the same bytes, so the levels may
        // not clamp or drop a value that is out of the ordinary.
        EXPECT_EQ(EncodeImage(LevelsFromImage(read)), image) << "through the window's levels";
    }
}

TEST(ConfigurationFile, ComparesEntries) {
    std::string other = PresetImage();
    other[0] = 3;
    // Sensitivity starts at byte 17, after active and four times four filtering values. Two bytes
    // each put sensitivity 3 at offset 4 from there, so byte 21 goes from 100 to 101.
    other[17 + 4] = 101;  // sensitivity 3's detect threshold
    const auto differences = CompareImages(PresetImage(), other);
    // An ASSERT, because the lines below index both differences and would read past the end of a
    // shorter list.
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].key, "active");
    EXPECT_EQ(differences[0].first + " " + differences[0].second, "8 3");
    EXPECT_EQ(differences[1].key, "sensitivity 3");
    // The comparison goes by entry, not by byte: one changed byte gives one difference that shows
    // the entry's full values on both sides, in the notation of the file.
    EXPECT_EQ(differences[1].first + " " + differences[1].second, "<100><64> <101><64>");
    EXPECT_TRUE(CompareImages(other, other).empty());
    // The length 5 is needed because of the zero byte in the middle. Bytes that cannot be printed
    // become \x and two hex digits, and so does the quote, although it is printable.
    EXPECT_EQ(PrintableText(std::string("V1\0\xff\"", 5)), "V1\\x00\\xFF\\x22");
}

using ConfigurationFileOnDisk = TemporaryFolderTest;

TEST_F(ConfigurationFileOnDisk, WritesTheWholeFileOrNothing) {
    const std::string path = (folder / "site.loopset").string();
    std::string error;
    // The write is an ASSERT because the read below it has nothing to work on if no file was made.
    ASSERT_TRUE(WriteConfigurationFile(path, PresetFile(), error)) << error;
    std::string image;
    ASSERT_TRUE(ReadConfigurationFile(path, image, error)) << error;
    EXPECT_EQ(image, PresetImage());

    std::string changed = PresetImage();
    // Byte 35 is the last of the image, ppc 3. The second save goes over an existing file, the
    // first one made a new one, so both ways are covered.
    changed[35] = 7;
    ASSERT_TRUE(WriteConfigurationFile(path, FormatConfiguration(changed, ""), error)) << error;
    ASSERT_TRUE(ReadConfigurationFile(path, image, error)) << error;
    EXPECT_EQ(image, changed);
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left";

    // The folder "missing" is never created, so the temporary copy has nowhere to go and the save
    // must fail there.
    const std::string nowhere = (folder / "missing" / "site.loopset").string();
    EXPECT_FALSE(WriteConfigurationFile(nowhere, PresetFile(), error));
    // Searching backwards from position 0 can match at the very start alone, so this checks how
    // the message begins. The reason that follows comes from the system and is left open.
    EXPECT_EQ(error.rfind(nowhere + ": cannot be saved: the folder " + (folder / "missing").string() +
                              " does not take the new file's temporary copy: ",
                          0),
              0u)
        << error;
    // A folder where the file should be: the rename fails, the temporary file goes.
    std::filesystem::create_directories(folder / "taken.loopset" / "inside");
    EXPECT_FALSE(WriteConfigurationFile((folder / "taken.loopset").string(), PresetFile(), error));
    // The two entries are site.loopset and the folder taken.loopset; a temporary copy left by the
    // failed save would make three.
    EXPECT_EQ(FilesInFolder(), 2u) << error;

    EXPECT_FALSE(ReadConfigurationFile(nowhere, image, error));
    EXPECT_EQ(error.rfind(nowhere + ": cannot be read: ", 0), 0u) << error;
    // The failed read must leave the image of the last good read in place.
    EXPECT_EQ(image, changed);
}

// A bare name ("cvor6.loopset", as typed after -o) is a file in the current folder: it is saved,
// replaced and created there, and that folder is the one that is flushed.
TEST_F(ConfigurationFileOnDisk, ReadingAFileSaysWhetherItIsPractice) {
    // Both rounds use the same path, so the second also shows that replacing a marked file with an
    // unmarked one takes the mark away.
    for (const bool practice : {true, false}) {
        const std::string path = (folder / "site.loopset").string();
        const std::vector<std::string> comments =
            practice ? std::vector<std::string>{PracticeMarkComment()} : std::vector<std::string>{};
        std::string error, image;
        ASSERT_TRUE(WriteConfigurationFile(path, FormatConfiguration(PresetImage(), comments), error)) << error;
        // Starts as the opposite of the expected answer, so a read that never sets the flag fails
        // in both rounds.
        bool read = !practice;
        ASSERT_TRUE(ReadConfigurationFile(path, image, read, error)) << error;
        EXPECT_EQ(read, practice);
        EXPECT_EQ(image, PresetImage());
    }
    std::string image = "untouched", error;
    bool practice = false;
    // The mark is in order and the version is good, but active and the rest are missing. A valid
    // mark must not make an incomplete file pass.
    WriteText(folder / "bad.loopset", "# " + PracticeMarkComment() + "\nversion = 1\n");
    EXPECT_FALSE(ReadConfigurationFile((folder / "bad.loopset").string(), image, practice, error));
    EXPECT_NE(error.find("bad.loopset: active is missing"), std::string::npos) << error;
    EXPECT_EQ(image, "untouched");
}

TEST_F(ConfigurationFileOnDisk, ABareNameIsAFileInTheCurrentFolder) {
    // The current folder belongs to the whole process. The results are therefore kept in variables
    // and checked after the old folder is back: an ASSERT that returned in between would leave the
    // later tests running in this one.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::string savedError, replacedError, createdError;
    // The text "old" is no configuration: writing does not parse what it is given, it just puts
    // the bytes in place.
    const bool saved = WriteConfigurationFile("site.loopset", "old", savedError);
    const bool replaced = WriteConfigurationFile("site.loopset", PresetFile(), replacedError);
    // CreateFileWhole answers with a NewFile value instead of a bool; for a name not yet taken
    // that is Created.
    const NewFile created = CreateFileWhole("kept.loopset", PresetFile(), createdError);
    std::filesystem::current_path(before);
    EXPECT_TRUE(saved) << savedError;
    EXPECT_TRUE(replaced) << replacedError;
    EXPECT_EQ(created, NewFile::Created) << createdError;
    // Looked up through the test's folder instead of the bare name, which shows where the files
    // really went.
    EXPECT_EQ(FileText(folder / "site.loopset"), PresetFile());
    EXPECT_EQ(FileText(folder / "kept.loopset"), PresetFile());
    EXPECT_EQ(FilesInFolder(), 2u) << "no temporary file is left";
}


#ifdef _WIN32
TEST_F(ConfigurationFileOnDisk, UnicodeNamesAndTheReadOnlyAttribute) {
    std::string error, image;
    // "Čakovec.loopset": a letter outside every ANSI code page of Western Windows.
    const std::string name = (folder / "x").string();
    // Dropping the "x" leaves the folder with its separator, ready for the name. \xC4\x8C is the
    // letter in UTF-8, and the literal is split after it because the "a" of "akovec" is a hex
    // digit and would be taken into the escape.
    const std::string path = name.substr(0, name.size() - 1) + "\xC4\x8C" + "akovec.loopset";
    ASSERT_TRUE(WriteConfigurationFile(path, PresetFile(), error)) << error;
    ASSERT_TRUE(ReadConfigurationFile(path, image, error)) << error;
    EXPECT_EQ(image, PresetImage());
    // Built from a u8string so that the bytes are read as UTF-8. A path made from a plain string
    // on Windows would go through the ANSI code page and look for another name.
    const auto wide = std::filesystem::path(std::u8string(path.begin(), path.end()));
    EXPECT_TRUE(std::filesystem::exists(wide)) << "the name is kept as typed";
    EXPECT_EQ(FilesInFolder(), 1u);

    // Windows has no owner write bit as such; taking it away sets the file's read-only attribute.
    std::filesystem::permissions(wide, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_FALSE(WriteConfigurationFile(path, "changed", error));
    EXPECT_EQ(error, path + ": cannot be saved: the file is read-only (save it under another name)");
    // The attribute is lifted again because Windows can refuse to delete a read-only file, which
    // would get in the way of removing the folder.
    std::filesystem::permissions(wide, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}
#else
TEST_F(ConfigurationFileOnDisk, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
    std::string error;
    std::filesystem::create_directories(folder / "real");
    ASSERT_TRUE(WriteConfigurationFile((folder / "real" / "site.loopset").string(), "old", error)) << error;
    // A relative link target counts from the folder that holds the link, not from the current
    // folder, so resolving it has to start there.
    std::filesystem::create_symlink("real/site.loopset", folder / "link.loopset");
    // This target does not exist yet: saving through the link must create new.loopset in "real".
    std::filesystem::create_symlink(folder / "real" / "new.loopset", folder / "dangling.loopset");

    ASSERT_TRUE(WriteConfigurationFile((folder / "link.loopset").string(), PresetFile(), error)) << error;
    ASSERT_TRUE(WriteConfigurationFile((folder / "dangling.loopset").string(), PresetFile(), error)) << error;
    // A rename straight onto the link's name would put an ordinary file in the link's place, so
    // the save has to find the target first and replace that.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.loopset"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.loopset"));
    EXPECT_EQ(FileText(folder / "real" / "site.loopset"), PresetFile());
    EXPECT_EQ(FileText(folder / "real" / "new.loopset"), PresetFile());
    // Just site.loopset and new.loopset: a temporary copy made beside the targets must be gone
    // too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "real"), {}), 2);
}

TEST_F(ConfigurationFileOnDisk, AFileKeepsItsModeAndAReadOnlyFileIsRefused) {
    using std::filesystem::perms;
    std::string error;
    const struct {
        perms mode;
        bool saved;
    } cases[] = {
        {perms::owner_read | perms::owner_write, true},
        {perms::owner_read | perms::owner_write | perms::group_read | perms::group_write, true},
        {perms::owner_read | perms::group_read | perms::others_read, false},
    };
    for (const auto& c : cases) {
        // The mode goes into the name as a decimal number, for example 384 for octal 600, so each
        // case has a file of its own.
        const auto path = folder / ("mode-" + std::to_string(static_cast<int>(c.mode)) + ".loopset");
        ASSERT_TRUE(WriteConfigurationFile(path.string(), "old", error)) << error;
        std::filesystem::permissions(path, c.mode);
        // A rename asks for write permission on the folder, not on the file, so the system alone
        // would let a read-only file be replaced. The refusal has to come from a check of the
        // file's own mode.
        EXPECT_EQ(WriteConfigurationFile(path.string(), PresetFile(), error), c.saved) << error;
        // The saved file is a new one put in the old one's place, so it has the old mode only if
        // that is carried over.
        EXPECT_EQ(std::filesystem::status(path).permissions(), c.mode);
        EXPECT_EQ(FileText(path), c.saved ? PresetFile() : "old");
        if (!c.saved) {
            EXPECT_EQ(error, path.string() + ": cannot be saved: the file is read-only (save it under another name)");
        }
    }
}

TEST_F(ConfigurationFileOnDisk, ALongNameAStaleTemporaryFileAndAFolderInTheWay) {
    std::string error;
    // The longest name the file system takes: the temporary copy's name must not add to it.
    const auto longest = folder / (std::string(255 - 8, 'n') + ".loopset");
    // 247 letters and the 8 characters of ".loopset" make 255. A temporary name formed by adding
    // to this one would be too long to create.
    EXPECT_TRUE(WriteConfigurationFile(longest.string(), PresetFile(), error)) << error;
    // A save that died left its temporary copy: the next save neither minds nor touches it.
    std::ofstream(folder / ".loopset-save-AbC123") << "half";
    // This save also replaces the long-named file, where the first one created it.
    EXPECT_TRUE(WriteConfigurationFile(longest.string(), PresetFile(), error)) << error;
    EXPECT_EQ(FileText(folder / ".loopset-save-AbC123"), "half");

    std::filesystem::create_directories(folder / "taken.loopset");
    EXPECT_FALSE(WriteConfigurationFile((folder / "taken.loopset").string(), PresetFile(), error));
    EXPECT_EQ(error, (folder / "taken.loopset").string() + ": cannot be saved: it is a folder");
    std::string image;
    // Opening a folder for reading can succeed on POSIX systems and fail only at the first read,
    // so the message names the folder as the cause instead of passing on a system error.
    EXPECT_FALSE(ReadConfigurationFile((folder / "taken.loopset").string(), image, error));
    EXPECT_EQ(error, (folder / "taken.loopset").string() + ": is a folder, not a file");
}

TEST_F(ConfigurationFileOnDisk, AReadErrorAndAReadOnlyFolderNameTheirCause) {
    std::string image, error;
    if (std::filesystem::exists("/proc/self/mem")) {
        // Reading a process's memory from address 0 fails with EIO.
        EXPECT_FALSE(ReadConfigurationFile("/proc/self/mem", image, error));
        EXPECT_EQ(error, "/proc/self/mem: cannot be read: " + std::string(std::strerror(EIO)));
    }
    // A file anyone may write, in a folder only its owner may add to; saved by another user
    // (root may add files anywhere, so a child process becomes "nobody" first).
    const auto path = folder / "site.loopset";
    ASSERT_TRUE(WriteConfigurationFile(path.string(), "old", error)) << error;
    using std::filesystem::perms;
    // Everyone may read and write the file itself, so that the folder's permissions are the one
    // thing left that can stop the save.
    std::filesystem::permissions(path, perms::all & ~(perms::owner_exec | perms::group_exec | perms::others_exec));
    std::filesystem::permissions(folder, perms::owner_all | perms::group_read | perms::group_exec |
                                             perms::others_read | perms::others_exec);
    const std::string expected = path.string() + ": cannot be saved: the folder " + folder.string() +
                                 " does not take the new file's temporary copy: " + std::strerror(EACCES);
    // Without root there is no changing to another user. The owner then gives up the right to
    // write in the folder, which leads to the same EACCES.
    if (geteuid() != 0) std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec);
    // Differs from the child's 0 for the expected failure and 1 for anything else, so the parent
    // can tell "could not be tried" from "went wrong".
    constexpr int NoOtherUser = 2;
    const pid_t child = fork();
    // The child leaves through _exit in every branch, so it neither runs the test program's exit
    // handlers nor writes out buffered output a second time, and never goes on to the checks
    // below.
    if (child == 0) {
        // The group has to change first: once setuid has given up root, setgid would no longer be
        // allowed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(NoOtherUser);
        std::string message;
        // The exit status is all that comes back from the child; its message is lost, which is why
        // the parent prints the expected one when the check fails.
        _exit(!WriteConfigurationFile(path.string(), PresetFile(), message) && message == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Writing is allowed again before the skip and the checks, since either may end the test and
    // the folder still has to be emptied.
    std::filesystem::permissions(folder, perms::owner_all);
    if (WIFEXITED(status) && WEXITSTATUS(status) == NoOtherUser)
        GTEST_SKIP() << "running as root where the user id 65534 is not mapped: no other user to save as";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "expected: " << expected;
    EXPECT_EQ(FileText(path), "old");
}

// A file in its place is saved: every reader finds it from then on, whether or not its folder
// then reaches the disk (a failing disk or share, or a file system that cannot sync folders).
TEST_F(ConfigurationFileOnDisk, AFileInPlaceIsSavedThoughItsFolderDidNotReachTheDisk) {
    const auto path = folder / "site.loopset", kept = folder / "kept.loopset";
    std::ofstream(path) << "old";
    std::string saveError, keepError, unsyncedError;
    const system_faults::ClearedAtEnd cleared;
    // The fault stays set for both calls below, so replacing a file and creating one are each
    // tried with a folder sync that fails.
    system_faults::FailFolderSync(EIO);
    const bool saved = WriteConfigurationFile(path.string(), PresetFile(), saveError);
    const NewFile created = CreateFileWhole(kept.string(), PresetFile(), keepError);
    system_faults::FailFolderSync(EINVAL);  // a file system that cannot sync folders at all
    // Writes over the file saved under EIO, so the text "unsynced" found at the end proves that
    // this third write took effect too.
    const bool savedWhereNotOffered = WriteConfigurationFile(path.string(), "unsynced", unsyncedError);
    system_faults::Clear();
    EXPECT_TRUE(saved) << saveError;
    EXPECT_EQ(created, NewFile::Created) << keepError;
    EXPECT_TRUE(savedWhereNotOffered) << unsyncedError;
    EXPECT_EQ(FileText(path), "unsynced");
    EXPECT_EQ(FileText(kept), PresetFile());
    EXPECT_EQ(FilesInFolder(), 2u) << "no temporary file is left";
}

// A rename that fails (a full disk, a quota) names what could not be done: a new file is not
// put in place, an old one not replaced, and the old one stays as it was.
TEST_F(ConfigurationFileOnDisk, AFailedRenameSaysWhetherAnOldFileWasThere) {
    const auto fresh = folder / "new.loopset", old = folder / "old.loopset";
    std::ofstream(old) << "old";
    std::string freshError, oldError;
    const system_faults::ClearedAtEnd cleared;
    // The fault hits the last step, when the temporary copy has already been written. Both saves
    // therefore have a copy to clean up, and they differ only in whether an old file was there.
    system_faults::FailRename(EDQUOT);
    EXPECT_FALSE(WriteConfigurationFile(fresh.string(), PresetFile(), freshError));
    EXPECT_FALSE(WriteConfigurationFile(old.string(), PresetFile(), oldError));
    // Cleared before the checks, so that looking at the files and cleaning up run with an ordinary
    // rename.
    system_faults::Clear();
    const std::string why = ": " + std::string(std::strerror(EDQUOT));
    EXPECT_EQ(freshError, fresh.string() + ": cannot be saved: the new file cannot be put in place" + why);
    EXPECT_EQ(oldError, old.string() + ": cannot be saved: the old file cannot be replaced" + why);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(FileText(old), "old");
    // The one entry is old.loopset. The iterator lists names with a leading dot as well, so a
    // hidden temporary copy would be counted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file stays";
}
#endif

}  // namespace
