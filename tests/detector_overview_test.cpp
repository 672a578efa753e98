// The office's view of its detectors: a row per detector, its last visit, the visits, whether one
// is due, and how far its configuration is from the office's standard.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "civil_days.h"
#include "configuration_file.h"
#include "configuration_history.h"
#include "detector_dialogue.h"
#include "detector_overview.h"
#include "temporary_folder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

long long At(long long year, unsigned month, unsigned day, int hour = 12) {
    return (DaysFromCivil(year, month, day) * 24 + hour) * 3'600'000LL;
}

// The factory image with one byte replaced, so two images made at the same offset with different
// values differ in exactly one place. The offset is not checked and must lie inside the image.
std::string ImageWith(std::size_t offset, int value) {
    std::string image = FactoryImage();
    image[offset] = static_cast<char>(value);
    return image;
}

// A record as the listing gives it.
KeptConfiguration Kept(const std::string& name, const std::string& port, long long at, const std::string& image,
                       const std::string& event = "loaded") {
    KeptConfiguration kept;
    kept.readable = true;
    kept.detectorName = name;
    kept.port = port;
    // COM33 alone gets a device, which lets a test see how an unnamed detector's row shows both
    // port and device.
    kept.device = port == "COM33" ? "/dev/ttyUSB0" : "";
    kept.event = event;
    kept.image = image;
    kept.keptAt = at;
    // The local date is taken from the UTC day and the clock part is fixed at 13:00, which fits
    // noon at +01:00. For other hours just the date is meant. The division rounds towards zero, so
    // times before the epoch would land on the wrong day.
    const CivilDate day = CivilFromDays(at / 86'400'000);
    char local[64];
    std::snprintf(local, sizeof local, "%04lld-%02u-%02u 13:00:00 +01:00", day.year, day.month, day.day);
    kept.localTime = local;
    // The time is part of the name so that records of one detector get different file names;
    // copyOf refers to a record by this name.
    kept.fileName = name + port + std::to_string(at) + ".loopset";
    return kept;
}

TEST(DetectorOverview, MonthsAreWholeCalendarMonths) {
    // A month counts once the same day and hour come round again: noon on the 15th to 11 o'clock
    // on the next 15th is still 0. The end of a month gets no allowance, so the 31st of January to
    // the 28th of February is 0 too. A later start than end gives 0, not a negative number.
    const struct {
        long long from, to;
        int months;
    } cases[] = {
        {At(2026, 1, 15), At(2026, 2, 15), 1},
        {At(2026, 1, 15), At(2026, 2, 15, 11), 0},  // an hour short
        {At(2026, 1, 31), At(2026, 2, 28), 0},
        {At(2025, 12, 14), At(2026, 12, 14), 12},
        {At(2025, 12, 14), At(2026, 12, 13), 11},
        {At(2026, 3, 1), At(2026, 3, 1), 0},
        {At(2026, 5, 1), At(2026, 3, 1), 0},  // a clock set wrong
    };
    for (const auto& c : cases) EXPECT_EQ(MonthsBetween(c.from, c.to), c.months) << c.from << " " << c.to;
}

TEST(DetectorOverview, ARowPerDetectorDueAndDifferingFirst) {
    const std::string standard = ImageWith(33, 7);
    std::vector<KeptConfiguration> newestFirst = {
        Kept("Junction 12", "COM5", At(2026, 12, 1), standard, "programmed, verified"),
        Kept("Junction 12", "COM5", At(2026, 12, 1, 11), FactoryImage(), "before programming"),
        Kept("", "COM33", At(2026, 6, 2), ImageWith(33, 9)),
        Kept("Junction 7", "COM5", At(2025, 11, 3), standard),
        Kept("Junction 12", "COM5", At(2025, 10, 1), FactoryImage()),
        Kept("Practice loop", "practice", At(2026, 12, 2), FactoryImage()),
        Kept("", "", At(2026, 12, 3), FactoryImage()),  // a file of no known detector
    };
    // Indexes here refer to the list before the copy is put in front. The insertion moves each
    // record up by one, so index 1 below is the newest record of Junction 12.
    newestFirst[5].practice = true;
    KeptConfiguration copy = Kept("Junction 7", "COM5", At(2026, 12, 4), FactoryImage());
    // The copy is newer than its original and holds the factory image. If it were counted,
    // Junction 7 would show 0 months and a difference from the standard, and would not be due.
    copy.copyOf = newestFirst[3].fileName;
    newestFirst.insert(newestFirst.begin(), copy);
    newestFirst.front().technician = "stays apart";
    newestFirst[1].technician = "Ana Čović";
    newestFirst[1].visitNote = "trouble call 4411";

    OverviewOptions options;
    options.now = Clock::time_point(std::chrono::milliseconds(At(2026, 12, 14)));
    options.standardImage = standard;
    // Seven records and a copy come down to three rows: Junction 12 takes three records, COM33 and
    // Junction 7 one each, and the rest are left out.
    const auto rows = DetectorOverview(newestFirst, options);
    ASSERT_EQ(rows.size(), 3u) << "no practice detector, no conflicted copy, no file of no known detector";
    // Junction 7 is due (13 months); COM33 differs from the standard; Junction 12 is as it should be.
    EXPECT_EQ(rows[0].detector, "Junction 7");
    EXPECT_TRUE(rows[0].due);
    EXPECT_EQ(rows[0].monthsSince, 13);
    EXPECT_EQ(rows[0].differsFromStandard, std::optional<std::size_t>(0)) << "its original, not its copy";
    // Without a name the row is called by its port, with the device in brackets, and named is
    // false so that the two kinds can be told apart.
    EXPECT_EQ(rows[1].detector, "COM33 (/dev/ttyUSB0)");
    EXPECT_FALSE(rows[1].named);
    EXPECT_FALSE(rows[1].due);
    EXPECT_EQ(rows[1].differsFromStandard, std::optional<std::size_t>(1));
    EXPECT_EQ(rows[2].detector, "Junction 12");
    // The newest record of the day gives the event, not the one kept an hour earlier before
    // programming.
    EXPECT_EQ(rows[2].event, "programmed, verified");
    EXPECT_EQ(rows[2].technician, "Ana Čović");
    EXPECT_EQ(rows[2].note, "trouble call 4411");
    EXPECT_EQ(rows[2].visits, 2) << "two days, three records";
    EXPECT_EQ(rows[2].monthsSince, 0);
    EXPECT_EQ(rows[2].differsFromStandard, std::optional<std::size_t>(0));

    // The office's own interval; without a standard nothing is said of it.
    options.monthsBetweenVisits = 6;
    options.standardImage.reset();
    const auto sooner = DetectorOverview(newestFirst, options);
    ASSERT_EQ(sooner.size(), 3u);
    EXPECT_EQ(sooner[0].detector, "COM33 (/dev/ttyUSB0)") << "6 months since June";
    EXPECT_TRUE(sooner[0].due && sooner[1].due && !sooner[2].due);
    EXPECT_FALSE(sooner[2].differsFromStandard.has_value());
}

// Within each group, names with numbers in the order of their numbers.
TEST(DetectorOverview, NumbersInNamesAreOrderedAsNumbers) {
    const std::string standard = ImageWith(33, 7);
    std::vector<KeptConfiguration> newestFirst;
    // As plain text "Detector 10" and "Detector 100" would come before "Detector 2". All these
    // share COM5, so it is the name that keeps them apart as rows.
    for (const char* name : {"Detector 10", "Detector 2", "Detector 102", "Detector 0", "Detector 100", "Detector 1",
                             "Detector 9", "Detector 11", "Detector 01"})
        newestFirst.push_back(Kept(name, "COM5", At(2026, 12, 1), standard));
    newestFirst.push_back(Kept("Detector 20", "COM5", At(2026, 12, 1), FactoryImage()));  // differs
    newestFirst.push_back(Kept("Detector 30", "COM5", At(2024, 12, 1), standard));       // due
    // What it holds is unknown: programming failed part-way.
    newestFirst.push_back(Kept("Detector 15", "COM5", At(2026, 12, 1), standard, "programming failed"));
    OverviewOptions options;
    options.now = Clock::time_point(std::chrono::milliseconds(At(2026, 12, 14)));
    options.standardImage = standard;
    std::vector<std::string> order;
    for (const DetectorRow& row : DetectorOverview(newestFirst, options)) order.push_back(row.detector);
    // Groups come first: the due one, then 15 and 20, whose contents are unknown or differ, then
    // the rest. "Detector 01" and "Detector 1" are equal as numbers and still need a fixed order;
    // it is not that of the input, where 01 comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"Detector 30", "Detector 15", "Detector 20", "Detector 0", "Detector 01", "Detector 1",
                                               "Detector 2", "Detector 9", "Detector 10", "Detector 11", "Detector 100",
                                               "Detector 102"}));
}

// Only an exchange with the detector is a visit, and only what the records show it holds is
// compared with the standard.
TEST(DetectorOverview, AVisitIsAnExchangeWithTheDetector) {
    const std::string standard = ImageWith(33, 7);
    std::string oneOff = standard, twoOff = standard;
    // One image is 1 byte from the standard and the other 2, so the number in a row tells which
    // record's image was compared.
    oneOff[34] = twoOff[34] = 9;
    twoOff[35] = 9;
    struct Record {
        std::string event;
        std::string image;
        long long at;
    };
    // An edit or an unknown event is passed over, and the row takes both event and image from the
    // load before it: the first case gives 0 differences, not 2, and is due after 14 months. After
    // a failed programming there is no number at all, although the record's image equals the
    // standard. When other values were read back, the image of that reading counts, giving 0 and
    // not the 2 of the newest record. Sent but not read back, the record's own image is used,
    // giving 1.
    const struct {
        const char* what;
        std::vector<Record> newestFirst;
        std::string event;  // of the row's last visit
        int visits;
        bool due;
        // Empty means that no comparison can be made, which is not the same as 0, no differences.
        std::optional<std::size_t> differs;
        bool holdsUnknown;
    } cases[] = {
        {"levels edited after a load",
         {{"edited, not programmed", twoOff, At(2026, 12, 10)},
          {"loaded", standard, At(2025, 10, 1)}},
         "loaded", 1, true, 0, false},
        {"words of no known event",
         {{"tuned by hand", oneOff, At(2026, 12, 10)}, {"loaded", standard, At(2026, 11, 1)}},
         "loaded", 1, false, 0, false},
        {"programming failed part-way",
         {{"programming failed", standard, At(2026, 12, 10)}, {"before programming", oneOff, At(2026, 12, 10, 11)}},
         "programming failed", 1, false, std::nullopt, true},
        {"sent, and read back other values",
         {{"sent, the detector holds other values", twoOff, At(2026, 12, 10)},
          {"read for comparison", standard, At(2026, 12, 10, 11)},
          {"before programming", twoOff, At(2026, 12, 10, 10)}},
         "sent, the detector holds other values", 1, false, 0, false},
        {"sent, not read back", {{"sent, not read back", oneOff, At(2026, 12, 10)}}, "sent, not read back", 1, false, 1, false},
    };
    OverviewOptions options;
    options.now = Clock::time_point(std::chrono::milliseconds(At(2026, 12, 14)));
    options.standardImage = standard;
    for (const auto& c : cases) {
        std::vector<KeptConfiguration> newestFirst;
        for (const Record& record : c.newestFirst)
            newestFirst.push_back(Kept("Junction 12", "COM5", record.at, record.image, record.event));
        const auto rows = DetectorOverview(newestFirst, options);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].event, c.event) << c.what;
        EXPECT_EQ(rows[0].visits, c.visits) << c.what;
        EXPECT_EQ(rows[0].due, c.due) << c.what;
        EXPECT_EQ(rows[0].differsFromStandard, c.differs) << c.what;
        EXPECT_EQ(rows[0].holdsUnknown, c.holdsUnknown) << c.what;
    }
    // With no exchange among its records a detector gets no row, rather than a row with 0 visits.
    EXPECT_TRUE(DetectorOverview({Kept("Junction 12", "COM5", At(2026, 12, 10), standard, "edited, not programmed")}, options)
                    .empty())
        << "levels edited in the window are no visit";
}

// Visits are the days with exchanges: the local date a record gives, else (no local time, or one
// not written as a date) its UTC day.
TEST(DetectorOverview, VisitsAreCountedByTheDay) {
    // In the second case 23:00 UTC is 00:30 of the next day at +01:30, so two records of one UTC
    // day are two visits. A local time in another form is not half understood: its UTC day is used
    // instead, and that day is compared with the local dates of the other records.
    const struct {
        const char* what;
        std::vector<std::pair<long long, std::string>> records;  // when, the local time it gives
        int visits;
    } cases[] = {
        {"two records of one local day", {{At(2026, 1, 5, 14), "2026-01-05 15:00:00 +01:00"},
                                          {At(2026, 1, 5, 9), "2026-01-05 10:00:00 +01:00"}}, 1},
        {"one UTC day, two local days", {{At(2026, 1, 5, 23), "2026-01-06 00:30:00 +01:30"},
                                         {At(2026, 1, 5, 9), "2026-01-05 10:00:00 +01:00"}}, 2},
        {"a record without its local time on the same day",
         {{At(2026, 1, 5, 14), ""}, {At(2026, 1, 5, 9), "2026-01-05 10:00:00 +01:00"}}, 1},
        {"a local time not written as a date, on another day",
         {{At(2026, 1, 6, 14), "06.01.2026 15:00"}, {At(2026, 1, 5, 9), "2026-01-05 10:00:00 +01:00"}}, 2},
        {"a local time not written as a date, on the same day",
         {{At(2026, 1, 5, 14), "05.01.2026 15:00"}, {At(2026, 1, 5, 9), "2026-01-05 10:00:00 +01:00"}}, 1},
    };
    OverviewOptions options;
    options.now = Clock::time_point(std::chrono::milliseconds(At(2026, 12, 14)));
    for (const auto& c : cases) {
        std::vector<KeptConfiguration> newestFirst;
        for (const auto& [at, local] : c.records) {
            newestFirst.push_back(Kept("Junction 12", "COM5", at, FactoryImage()));
            // This replaces the well-formed local time that Kept filled in; otherwise the cases
            // with an empty or odd one would test nothing.
            newestFirst.back().localTime = local;
        }
        const auto rows = DetectorOverview(newestFirst, options);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].visits, c.visits) << c.what;
    }
}

using OfficeStandard = TemporaryFolderTest;

TEST_F(OfficeStandard, IsReadFromTheFolderOrAsGivenAndIsNoRecord) {
    std::optional<std::string> standard;
    std::string error;
    // A folder without a standard is no failure: the call succeeds and leaves the value empty, so
    // callers must check both.
    ASSERT_TRUE(ReadOfficeStandard(folder.string(), "", standard, error)) << error;
    EXPECT_FALSE(standard) << "none in the folder";

    WriteText(folder / OfficeStandardFileName, FormatConfiguration(ImageWith(33, 7), "the office's standard"));
    ASSERT_TRUE(ReadOfficeStandard(folder.string(), "", standard, error)) << error;
    EXPECT_EQ(standard, std::optional<std::string>(ImageWith(33, 7)));
    std::vector<KeptConfiguration> listed;
    // The standard lies among the records and has their format, so the listing has to leave it out
    // by its file name.
    ASSERT_TRUE(ReadHistory(folder.string(), listed, error)) << error;
    EXPECT_TRUE(listed.empty()) << "the standard is no record";

    const auto given = folder / "mine.loopset";
    WriteText(given, FormatConfiguration(ImageWith(33, 8), ""));
    ASSERT_TRUE(ReadOfficeStandard(folder.string(), given.string(), standard, error)) << error;
    EXPECT_EQ(standard, std::optional<std::string>(ImageWith(33, 8))) << "the one given wins";

    // Neither a file that is no configuration nor one of the practice detector, given or the folder's.
    const std::string practice = FormatConfiguration(ImageWith(33, 8), std::vector<std::string>{PracticeMarkComment()});
    WriteText(given, practice);
    // The folder still holds a good standard at this point. A file that was given and refused must
    // end in an error, not in a silent return to the folder's.
    EXPECT_FALSE(ReadOfficeStandard(folder.string(), given.string(), standard, error));
    EXPECT_NE(error.find("practice detector"), std::string::npos) << error;
    // The value held the earlier standard before this call, so it must be cleared on failure, or a
    // caller could go on comparing with the old one.
    EXPECT_FALSE(standard);
    // Now the folder's own file is refused, once for its contents and once for the practice mark.
    // The message must name the file, as the user gave none.
    for (const std::string& refused : {std::string("version = 1\nactive = 9\n"), practice}) {
        WriteText(folder / OfficeStandardFileName, refused);
        EXPECT_FALSE(ReadOfficeStandard(folder.string(), "", standard, error)) << refused;
        EXPECT_NE(error.find(OfficeStandardFileName), std::string::npos) << error;
        EXPECT_FALSE(standard);
    }
}

// A file name's case is part of it on Linux, and no part of it on Windows, where
// Standard.loopset is the office's standard.loopset.
TEST_F(OfficeStandard, IsNamedInTheCaseTheSystemKnows) {
    // The listing and the reading of the standard must judge this name alike. If they differed,
    // the file would be both a record and the standard, or neither.
    WriteText(folder / "Standard.loopset", FormatConfiguration(ImageWith(33, 7), ""));
    std::vector<KeptConfiguration> listed;
    std::string error;
    ASSERT_TRUE(ReadHistory(folder.string(), listed, error)) << error;
    std::optional<std::string> standard;
    ASSERT_TRUE(ReadOfficeStandard(folder.string(), "", standard, error)) << error;
#ifdef _WIN32
    EXPECT_TRUE(listed.empty()) << "the standard is no record";
    EXPECT_EQ(standard, std::optional<std::string>(ImageWith(33, 7)));
#else
    // Here the file is listed like any other, although its text has no comment in it.
    EXPECT_EQ(listed.size(), 1u) << "another file than standard.loopset";
    EXPECT_FALSE(standard);
#endif
}

}  // namespace
