// The names of a visit: what is kept of a detector's name, a note and a technician's name, what
// is refused and how it is said; the names offered again; which record is of the same detector.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "detector_naming.h"

namespace {

// The count is of pieces, not of bytes: "Č" takes two bytes in UTF-8, so 100 times gives 200 bytes
// that are 100 characters. The cases below need this to show that limits count characters. Zero
// times gives an empty text.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// One row of the table below. Either kept or message is compared, depending on fault, so the other
// one may stay empty.
struct NamingCase {
    const char* what;
    NamingField field;
    std::string given;
    NamingFault fault;
    std::string kept;  // when there is no fault
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of NamingCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.what; }

// "a line break at the end" as a test's name: ALineBreakAtTheEnd.
std::string CaseName(const ::testing::TestParamInfo<NamingCase>& info) {
    std::string name;
    bool upper = true;
    for (const char c : std::string(info.param.what)) {
        // GoogleTest takes letters and digits in a test's name, and each name must be unique
        // within the suite. Any other character is dropped and raises the next letter, so "bytes
        // that are not UTF-8" becomes BytesThatAreNotUTF8. The cast is needed because a negative
        // char passed to isalnum is undefined.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

class Naming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(Naming, KeepsOneTrimmedLineWithinItsLimit) {
    const NamingCase& c = GetParam();
    const NamingCheck check = CheckNaming(c.field, c.given);
    EXPECT_EQ(check.fault, c.fault) << c.what;
    // The text is compared for an accepted name and the message for a refused one. NamingFaultText
    // is given the whole check and not just the fault, since a message about length also says how
    // many characters were counted.
    if (c.fault == NamingFault::None) EXPECT_EQ(check.text, c.kept) << c.what;
    else EXPECT_EQ(NamingFaultText(c.field, check), c.message) << c.what;
}

// The limits are tested from both sides: 100 and 101 characters for a detector's name, 200 and 201
// for a note. Blanks at the ends, the no-break space among them, go before counting, so 100
// letters with two spaces on each side pass. A line break is no such blank: "Junction 12\r\n" is
// refused even though the break is at the very end. The byte C8 opens a two-byte UTF-8 sequence
// that nothing completes, and it shares its fault and message with control characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, Naming,
    ::testing::Values(
        NamingCase{"blanks trimmed, inner ones kept", NamingField::DetectorName, " \t Junction 12 /  loop 3 \u00A0",
                   NamingFault::None, "Junction 12 /  loop 3", ""},
        NamingCase{"any language", NamingField::DetectorName, "Čakovec, čvor Ž-7 / петља 2", NamingFault::None,
                   "Čakovec, čvor Ž-7 / петља 2", ""},
        NamingCase{"nothing but blanks is no name", NamingField::DetectorName, "   ", NamingFault::None, "", ""},
        NamingCase{"100 letters of two bytes each are 100 characters", NamingField::DetectorName, Repeated("Č", 100),
                   NamingFault::None, Repeated("Č", 100), ""},
        NamingCase{"101 characters", NamingField::DetectorName, Repeated("Č", 101), NamingFault::TooLong, "",
                   "The detector's name is 101 characters long; it may have at most 100. Shorten it."},
        NamingCase{"200 characters", NamingField::DetectorName, Repeated("a", 200), NamingFault::TooLong, "",
                   "The detector's name is 200 characters long; it may have at most 100. Shorten it."},
        NamingCase{"blanks around do not count", NamingField::DetectorName, "  " + Repeated("a", 100) + "  ",
                   NamingFault::None, Repeated("a", 100), ""},
        NamingCase{"a line break", NamingField::DetectorName, "Junction 12\nloop 3", NamingFault::LineBreak, "",
                   "The detector's name holds a line break; write it on one line."},
        NamingCase{"a line break at the end", NamingField::DetectorName, "Junction 12\r\n", NamingFault::LineBreak, "",
                   "The detector's name holds a line break; write it on one line."},
        NamingCase{"a Unicode line separator", NamingField::DetectorName, "a\u2028b", NamingFault::LineBreak, "",
                   "The detector's name holds a line break; write it on one line."},
        NamingCase{"a control character", NamingField::DetectorName, std::string("a\x1b[2Jb"), NamingFault::Unprintable,
                   "", "The detector's name holds a control character; write it with letters, digits and signs."},
        NamingCase{"bytes that are not UTF-8", NamingField::DetectorName, std::string("Junction \xC8"),
                   NamingFault::Unprintable, "",
                   "The detector's name holds a control character; write it with letters, digits and signs."},
        NamingCase{"a note of 200 characters", NamingField::VisitNote, Repeated("ž", 200), NamingFault::None,
                   Repeated("ž", 200), ""},
        NamingCase{"a note of 201 characters", NamingField::VisitNote, Repeated("ž", 201), NamingFault::TooLong, "",
                   "The visit note is 201 characters long; it may have at most 200. Shorten it."},
        NamingCase{"a note with a line break", NamingField::VisitNote, "trouble call\n4411", NamingFault::LineBreak, "",
                   "The visit note holds a line break; write it on one line."},
        NamingCase{"a technician's name of 101 characters", NamingField::Technician, Repeated("x", 101),
                   NamingFault::TooLong, "",
                   "The technician's name is 101 characters long; it may have at most 100. Shorten it."}),
    CaseName);

// A record with just the fields these tests look at. It is marked readable because a record that
// is not readable is passed over when records are compared.
KeptConfiguration Kept(const std::string& fileName, const std::string& name, const std::string& port,
                       const std::string& device = {}) {
    KeptConfiguration kept;
    kept.fileName = fileName;
    kept.readable = true;
    kept.detectorName = name;
    kept.port = port;
    kept.device = device;
    return kept;
}

// The flag is set beside the port and the device, so that a practice record here agrees in all
// three.
KeptConfiguration Practised(const std::string& fileName, const std::string& name) {
    KeptConfiguration kept = Kept(fileName, name, "practice", "the built-in practice detector");
    kept.practice = true;
    return kept;
}

// Record 4 has no name and adds nothing. Records 5 and 2 share a name on different ports and give
// one entry, which stands where the newer of them stands.
TEST(NamesUsedBefore, EachNameOnceNewestFirst) {
    const std::vector<KeptConfiguration> newestFirst = {Kept("5", "Junction 12 / loop 3", "COM5"), Kept("4", "", "COM5"),
                                                        Kept("3", "Bridge 2", "COM5"), Kept("2", "Junction 12 / loop 3", "COM6"),
                                                        Kept("1", "Avenue 7", "COM5")};
    EXPECT_EQ(NamesUsedBefore(newestFirst, false), (std::vector<std::string>{"Junction 12 / loop 3", "Bridge 2", "Avenue 7"}));
}

// Names typed while practising are offered on the practice detector only, and real detectors'
// names only for real detectors, whichever folder holds both.
TEST(NamesUsedBefore, PracticeNamesForThePracticeDetectorOnly) {
    // "Bridge 2" was used both in practice and on a real detector, so it belongs in both lists: a
    // name met among one kind must not be taken as seen for the other. Record 1 has no port and
    // still counts as a real detector's.
    const std::vector<KeptConfiguration> newestFirst = {
        Practised("6", "my test loop"), Kept("5", "Junction 12 / loop 3", "COM5"), Practised("4", "Bridge 2"),
        Kept("3", "Bridge 2", "COM5"),  Practised("2", "my test loop"),            Kept("1", "Avenue 7", "")};
    EXPECT_EQ(NamesUsedBefore(newestFirst, false), (std::vector<std::string>{"Junction 12 / loop 3", "Bridge 2", "Avenue 7"}));
    EXPECT_EQ(NamesUsedBefore(newestFirst, true), (std::vector<std::string>{"my test loop", "Bridge 2"}));
    // When the records are all of the other kind the list is empty; there is no falling back on
    // the other kind's names.
    EXPECT_TRUE(NamesUsedBefore({Practised("1", "my test loop")}, false).empty());
    EXPECT_TRUE(NamesUsedBefore({Kept("1", "Avenue 7", "COM5")}, true).empty());
}

TEST(NewestOfDetector, ANamedDetectorByItsNameAnUnnamedOneByItsLine) {
    // One adapter (COM5, /dev/ttyUSB0) at three detectors; another port for the same junction.
    std::vector<KeptConfiguration> newestFirst = {
        Kept("6", "Junction 12 / loop 3", "COM5", "/dev/ttyUSB0"), Kept("5", "Bridge 2", "COM5", "/dev/ttyUSB0"),
        Kept("4", "", "/dev/ttyUSB0", "/dev/ttyUSB0"),           Kept("3", "Junction 12 / loop 3", "COM9"),
        Kept("2", "", "COM5", "/dev/ttyUSB0"),                   Kept("1", "Junction 12 / loop 3", "COM5")};
    // Record 3 has the name of record 6 and is newer than record 1, so the first case below can
    // find record 1 only if this one is skipped.
    newestFirst[3].readable = false;  // a damaged record is never compared with
    struct Case {
        std::size_t of;
        const char* earlier;  // file name, or nullptr
    };
    // Each case asks what came before one record. Record 6 finds record 1 by name. Record 5 finds
    // nothing, although others used its port. Record 4 is unnamed and finds record 2, whose port
    // is written differently but whose device is the same. Record 2 finds nothing: record 1 used
    // the same port but has a name, and a named record does not answer for an unnamed one. Record
    // 1 is the oldest.
    for (const Case& c : {Case{0, "1"}, Case{1, nullptr}, Case{2, "2"}, Case{4, nullptr}, Case{5, nullptr}}) {
        // The search starts one past the record itself, or it would find that same record. For the
        // last one the start is 6, equal to the size of the list, which has to be accepted and
        // give no result.
        const KeptConfiguration* found = NewestOfDetector(newestFirst, IdentityOf(newestFirst[c.of]), c.of + 1);
        // A missing record becomes the word "none" on both sides, so no null pointer is read and a
        // failure prints something legible.
        EXPECT_EQ(found ? found->fileName : "none", c.earlier ? c.earlier : "none")
            << "before record " << newestFirst[c.of].fileName;
    }
    EXPECT_EQ(NewestOfDetector(newestFirst, {"", "", "", false}), nullptr) << "nothing is known of an unnamed detector without a port";
}

TEST(NamingComments, TheVisitAsASavedFileKeepsIt) {
    // The note comes before the technician in the struct but after him in the comments, so swapped
    // fields would show up here.
    VisitNaming naming{"Junction 12 / loop 3", "trouble call 4411", "Ana Čović"};
    EXPECT_EQ(NamingComments(naming), (std::vector<std::string>{"detector: Junction 12 / loop 3", "technician: Ana Čović",
                                                                "visit note: trouble call 4411"}));
    // The round trip ties writer and reader together: the labels NamingComments writes must be the
    // ones KeptConfigurationFromText looks for, so a change to one needs the same change in the
    // other.
    const KeptConfiguration read =
        KeptConfigurationFromText(FormatConfiguration(std::string(36, '\x05'), NamingComments(naming)), "x.loopset");
    EXPECT_EQ(read.detectorName, naming.detectorName);
    EXPECT_EQ(read.visitNote, naming.visitNote);
    EXPECT_EQ(read.technician, naming.technician);
    // An empty field leaves no comment line, not even its label.
    EXPECT_TRUE(NamingComments({"", "", ""}).empty());
}

// A file saved from the practice detector is marked as its records are, in the words the
// history's reader takes; one saved from any other levels is not.
TEST(NamingComments, ASavedFileOfThePracticeDetectorIsMarkedAsPractice) {
    const VisitNaming naming{"Yard", "", "Ana"};
    for (const bool practice : {true, false}) {
        // The caller's own line stays first, whether or not the practice mark is added after it.
        const std::vector<std::string> comments = SavedFileComments("saved on 2026-12-14 16:04 UTC", naming, practice);
        EXPECT_EQ(comments.front(), "saved on 2026-12-14 16:04 UTC");
        const std::string text = FormatConfiguration(std::string(36, '\x05'), comments);
        const KeptConfiguration read = KeptConfigurationFromText(text, "x.loopset");
        EXPECT_EQ(read.practice, practice) << text;
        // Two functions tell practice from the text, and they must agree with each other as well
        // as with what was saved.
        EXPECT_EQ(IsPracticeConfiguration(text), practice) << text;
        EXPECT_EQ(read.detectorName, "Yard");
        EXPECT_EQ(read.technician, "Ana");
        EXPECT_EQ(read.event, "") << "a saved file is no record";
        // The line breaks on both sides make this a match of the whole line, so the words inside a
        // longer comment would not do.
        EXPECT_EQ(text.find("\n# practice: the built-in practice detector, not a real one\n") != std::string::npos, practice);
    }
    // The history's records bear the same line.
    HistoryRecord record = RecordOf(HistoryEvent::Loaded, std::string(36, '\x05'), "PRAC:");
    // The mark is set by hand on the record, and the text written from it must then hold the line
    // that PracticeMarkComment gives.
    record.practice = true;
    EXPECT_NE(HistoryFileText(record, "test").find("\n# " + PracticeMarkComment() + "\n"), std::string::npos);
}

}  // namespace
