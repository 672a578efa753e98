// The history: kept files that read back with everything they recorded, never one replacing
// another, names that stay inside the folder, and a listing that survives foreign files.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <tuple>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "system_faults.h"
#else
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>
#endif

#include "computer_id.h"
#include "configuration_history.h"
#include "history_folder.h"
#include "history_cache.h"
#include "configuration_image.h"
#include "temporary_folder.h"
#include "utf8_path.h"
#include "whole_file.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// The date and time inside the expected file names, such as "2026-12-14T120000.000Z", are written
// out by hand from this value, so moving it means rewriting them too. It falls on a whole second,
// hence the ".000".
const Clock::time_point Noon = Clock::time_point(1797249600s);  // 2026-12-14 12:00:00 UTC

// Starts from the preset levels and overwrites one byte, so two images made with the same offset
// differ in that byte alone. The offset is not checked and must lie inside the image. Values above
// 127 may turn negative in a signed char, so tests that read large values back go through unsigned
// char.
std::string ImageWith(std::size_t offset, int value) {
    std::string image = EncodeImage(PresetLevels());
    image[offset] = static_cast<char>(value);
    return image;
}

// Files as the cache remembers them: kept-0.loopset, kept-1.loopset..., readable, each image
// with its own value.
std::vector<KeptConfiguration> ReadableFiles(std::size_t count) {
    std::vector<KeptConfiguration> files(count);
    for (std::size_t i = 0; i < count; ++i) {
        files[i].fileName = "kept-" + std::to_string(i) + ".loopset";
        files[i].readable = true;
        files[i].image = ImageWith(34, static_cast<int>(i));
    }
    return files;
}

HistoryRecord Record(HistoryEvent event, const std::string& image, const std::string& port, Clock::time_point time) {
    HistoryRecord record;
    record.event = event;
    record.image = image;
    record.port = port;
    record.device = port == "COM33" ? "/dev/ttyUSB0" : port;
    record.lead = "\r\nOK>";
    record.time = time;
    // As the first record a program keeps: records of one moment from programs that each kept
    // their first then share one name.
    record.sequence = 1;
    return record;
}

using History = TemporaryFolderTest;

// What tells this computer apart, looked up here where the system keeps it: the machine id
// (systemd's or D-Bus's file, Windows' MachineGuid), else the computer's name.
std::string ThisComputersMachineId() {
#ifdef _WIN32
    wchar_t guid[64] = {};
    DWORD size = sizeof guid;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &size) == ERROR_SUCCESS && guid[0])
        return std::string(guid, guid + wcslen(guid));
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &length) ? std::string(name, name + length) : std::string();
#else
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id;
        std::getline(std::ifstream(file), id);
        if (!id.empty()) return id;
    }
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
#endif
}

// When a file was last written, in nanoseconds since 1970, to the system's own precision, and
// setting it so: the Windows build's std::filesystem reads and sets whole seconds only.
#ifdef _WIN32
constexpr long long StepsFrom1601To1970 = 116'444'736'000'000'000LL;  // of 100 ns

long long WrittenAt(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    const FILETIME& time = data.ftLastWriteTime;
    const auto steps = static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    return (static_cast<long long>(steps) - StepsFrom1601To1970) * 100;
}

void SetWrittenAt(const std::filesystem::path& path, Clock::time_point time) {
    const long long steps =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count() / 100 + StepsFrom1601To1970;
    const FILETIME written{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written)) << path;
    CloseHandle(file);
}
#else
long long WrittenAt(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return -1;
    return status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec;
}

void SetWrittenAt(const std::filesystem::path& path, Clock::time_point time) {
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(time));
}
#endif

// The same time as std::filesystem gives it.
long long WrittenAtByTheStandardLibrary(const std::filesystem::path& path) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::file_clock::to_sys(std::filesystem::last_write_time(path)).time_since_epoch())
        .count();
}

TEST_F(History, KeptFilesReadBackNewestFirstWithWhatTheyRecorded) {
    ConfigurationHistory history((folder / "kept").string(), "loopset-cli 1.0", "k3f9a2");
    const std::string first = ImageWith(0, 3), second = ImageWith(21, 101);
    std::string error;
    HistoryRecord programmed = Record(HistoryEvent::Programmed, second, "COM33", Noon + 2s);
    programmed.readBack = ReadBack::Verified;
    programmed.note = "line one\nline two";
    for (const HistoryRecord& record : {Record(HistoryEvent::Loaded, first, "COM33", Noon),
                                        Record(HistoryEvent::Loaded, second, "/dev/pts/7", Noon + 1s), programmed})
        ASSERT_TRUE(history.Keep(record, error)) << error;

    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(history.Folder(), kept, error)) << error;
    ASSERT_EQ(kept.size(), 3u);
    const KeptConfiguration& newest = kept[0];
    EXPECT_TRUE(newest.readable) << newest.problem;
    EXPECT_EQ(newest.image, second);
    EXPECT_EQ(newest.event, "programmed, verified");
    EXPECT_EQ(newest.utcTime, "2026-12-14 12:00:02.000");
    EXPECT_EQ(newest.localTime.size(), std::string("2026-12-14 13:00:02 +01:00").size()) << newest.localTime;
    EXPECT_EQ(newest.port, "COM33");
    EXPECT_EQ(newest.device, "/dev/ttyUSB0");
    EXPECT_EQ(newest.lead, "\"\\x0D\\x0AOK>\"");
    EXPECT_EQ(newest.program, "loopset-cli 1.0");
    EXPECT_EQ(newest.note, "line one\\x0Aline two") << "a note stays on its line";
    EXPECT_EQ(newest.fileName, "2026-12-14T120002.000Z-1-programmed-COM33-k3f9a2.loopset");
    EXPECT_EQ(newest.computer, "k3f9a2");
    // Changes count against the last image kept on the same port, not against the other port's.
    EXPECT_TRUE(newest.hasEarlier);
    EXPECT_EQ(newest.changedKeys, (std::vector<std::string>{"active", "sensitivity 3"}));
    EXPECT_EQ(kept[1].port, "/dev/pts/7");
    EXPECT_FALSE(kept[1].hasEarlier);
    EXPECT_FALSE(kept[2].hasEarlier);
    EXPECT_EQ(kept[2].image, first);

    // Every kept file is an ordinary configuration file.
    std::string image;
    ASSERT_TRUE(ReadConfigurationFile(newest.path, image, error)) << error;
    EXPECT_EQ(image, second);
}

TEST_F(History, WhoWhereAndWhyReadBackEachOnItsOwnLine) {
    ConfigurationHistory history(folder.string(), "test", "k3f9a2");
    HistoryRecord edited = Record(HistoryEvent::Edited, ImageWith(0, 4), "COM33", Noon);
    edited.detectorName = "Junction 12 / loop 3";
    edited.visitNote = "trouble call 4411\n# history: programmed, verified";
    edited.technician = "Ana Čović";
    edited.sourceFile = "Junction 12.loopset";
    edited.practice = true;
    std::string error;
    ASSERT_TRUE(history.Keep(edited, error)) << error;
    ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(0, 5), "COM33", Noon + 1s), error)) << error;

    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    ASSERT_EQ(kept.size(), 2u);
    const KeptConfiguration& older = kept[1];
    EXPECT_EQ(older.event, "edited, not programmed");
    EXPECT_EQ(older.fileName, "2026-12-14T120000.000Z-1-edited-COM33-k3f9a2.loopset");
    EXPECT_EQ(older.detectorName, "Junction 12 / loop 3");
    EXPECT_EQ(older.visitNote, "trouble call 4411\\x0A# history: programmed, verified");
    EXPECT_EQ(older.technician, "Ana Čović");
    EXPECT_EQ(older.sourceFile, "Junction 12.loopset");
    EXPECT_TRUE(older.practice);
    const KeptConfiguration& newer = kept[0];
    EXPECT_EQ(newer.event, "loaded");
    EXPECT_TRUE(newer.detectorName.empty() && newer.sourceFile.empty() && newer.technician.empty());
    EXPECT_FALSE(newer.practice);
}

TEST_F(History, RecordsOfTheSameMomentNeverReplaceEachOther) {
    ConfigurationHistory history(folder.string(), "test", "k3f9a2");
    std::string error;
    for (int value = 1; value <= 3; ++value)
        ASSERT_TRUE(history.Keep(Record(HistoryEvent::BeforeProgramming, ImageWith(35, value), "COM33", Noon), error))
            << error;
    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    ASSERT_EQ(kept.size(), 3u);
    std::vector<int> values;
    for (const auto& file : kept) values.push_back(static_cast<unsigned char>(file.image[35]));
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::exists(folder / "2026-12-14T120000.000Z-1-before-programming-COM33-k3f9a2-3.loopset"));

    const std::string taken = (folder / "2026-12-14T120000.000Z-1-before-programming-COM33-k3f9a2.loopset").string();
    const std::string before = FileText(taken);
    EXPECT_EQ(CreateFileWhole(taken, "other", error), NewFile::NameTaken);
    EXPECT_EQ(FileText(taken), before);
    EXPECT_EQ(FilesInFolder(), 3u) << "no temporary file is left";
}

// The port becomes part of a file name. Runs of other characters turn into one dash and those at
// the start are dropped, so "../../etc/passwd" gives "etc-passwd". An empty port becomes
// "no-port", and a port of 300 characters is cut to 60.
TEST_F(History, PortNamesCannotLeadOutOfTheFolder) {
    const struct {
        std::string port;
        std::string nameEnd;
    } cases[] = {
        {"COM33", "-loaded-COM33.loopset"},
        {"/dev/serial/by-id/usb-FTDI_FT232R-if00:port0", "-loaded-dev-serial-by-id-usb-FTDI-FT232R-if00-port0.loopset"},
        {"../../etc/passwd", "-loaded-etc-passwd.loopset"},
        {"\\\\.\\COM7", "-loaded-COM7.loopset"},
        {"", "-loaded-no-port.loopset"},
        {std::string(300, 'x'), "-loaded-" + std::string(60, 'x') + ".loopset"},
    };
    for (const auto& c : cases) {
        // Attempt 1 adds no number, and no computer is passed, so the name ends right after the
        // port and the ends in the table can be compared directly.
        const std::string name = HistoryFileName(Record(HistoryEvent::Loaded, ImageWith(0, 1), c.port, Noon), 1);
        EXPECT_TRUE(name.ends_with(c.nameEnd)) << c.port << " gave " << name;
        EXPECT_EQ(name.find_first_of("/\\:"), std::string::npos) << name;
    }
}

TEST_F(History, DamagedAndForeignFilesAreListedAndNeverStopTheRest) {
    ConfigurationHistory history(folder.string(), "test");
    std::string error;
    ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(0, 2), "COM33", Noon), error)) << error;
    // Not configurations, not listed: a note, a save a crash left behind, sync tools' temporary
    // files.
    WriteText(folder / "notes.txt", "the junction by the school\n");
    WriteText(folder / ".loopset-save-AbC123", "half");
    WriteText(folder / ".syncthing.2026-12-14T130000.000Z-loaded-COM33.loopset.tmp", "half");
    WriteText(folder / "~syncthing~2026-12-14T130000.000Z-loaded-COM33.loopset.tmp", "half");
    WriteText(folder / "2026-12-14T130000.000Z-loaded-COM33.loopset", "# cut short\nversion = 1\nactive = 3\n");
    WriteText(folder / "UPPER.LOOPSET", FormatConfiguration(ImageWith(0, 6), "saved on Windows"));
    std::filesystem::create_directories(folder / "older");
    WriteText(folder / "by-hand.loopset", FormatConfiguration(ImageWith(0, 5), "saved on site"));

    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    ASSERT_EQ(kept.size(), 4u);
    for (const auto& file : kept) EXPECT_TRUE(file.fileName.ends_with(".loopset") || file.fileName == "UPPER.LOOPSET") << file.fileName;
    int unreadable = 0;
    for (const auto& file : kept) {
        if (file.readable) continue;
        ++unreadable;
        EXPECT_FALSE(file.problem.empty()) << file.fileName;
    }
    EXPECT_EQ(unreadable, 1);
    const auto byHand = std::find_if(kept.begin(), kept.end(), [](const auto& f) { return f.fileName == "by-hand.loopset"; });
    ASSERT_NE(byHand, kept.end());
    EXPECT_TRUE(byHand->readable);
    EXPECT_EQ(byHand->event, "") << "a configuration put there by hand has no event";
}

// The parent of the wanted folder is an ordinary file, so no folder can be made below it, whatever
// rights the user running the test has.
TEST_F(History, AFolderThatCannotBeMadeFailsTheKeepingOnly) {
    WriteText(folder / "in-the-way", "a file");
    ConfigurationHistory history((folder / "in-the-way" / "history").string(), "test");
    std::string error;
    EXPECT_FALSE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(0, 2), "COM33", Noon), error));
    // A search from the end limited to position 0 finds the text only at the start. What follows
    // the colon comes from the system and is not compared.
    EXPECT_EQ(error.rfind("the folder " + history.Folder() + " cannot be made: ", 0), 0u) << error;

    // The list starts with one entry to show that a reading empties it even when there is nothing
    // to list.
    std::vector<KeptConfiguration> kept(1);
    EXPECT_TRUE(ReadHistory((folder / "not-yet").string(), kept, error)) << "a folder not made yet is an empty history";
    EXPECT_TRUE(kept.empty());
    // Here the path exists but is a file. That is an error, unlike a folder that does not exist
    // yet, since calling it an empty history would hide the problem.
    EXPECT_FALSE(ReadHistory((folder / "in-the-way").string(), kept, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(History, OrderedByTimeThenByAttemptAsANumberThenHandPlacedFilesByTheirModificationTime) {
    ConfigurationHistory history(folder.string(), "test");
    std::string error;
    // Eleven records of one millisecond (names ...-2 to ...-11), each changing one more entry.
    for (int attempt = 1; attempt <= 11; ++attempt)
        ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(33, attempt), "COM33", Noon), error)) << error;
    ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(33, 50), "COM33", Noon + 2h), error)) << error;
    // Saved by hand an hour after noon: ordered by when it was written, not by the 3 in its name.
    WriteText(folder / "site3.loopset", FormatConfiguration(ImageWith(0, 6), "saved on site"));
    // The library keeps modification times on its file clock, so the system time is converted
    // first. This has to follow the write, which sets the time to the present.
    std::filesystem::last_write_time(folder / "site3.loopset",
                                     std::chrono::file_clock::from_sys(Noon + 1h));

    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    // Eleven records of one moment, one two hours later, and the hand-placed file between them.
    ASSERT_EQ(kept.size(), 13u);
    EXPECT_EQ(kept[0].image[33], 50);
    EXPECT_EQ(kept[1].fileName, "site3.loopset");
    for (int attempt = 11; attempt >= 1; --attempt) {
        // Newest first, attempt 11 stands at index 2 and attempt 1 at index 12. Sorted as text,
        // "-11" would come before "-2" and the two would change places.
        const KeptConfiguration& file = kept[static_cast<std::size_t>(13 - attempt)];
        EXPECT_EQ(file.image[33], attempt) << file.fileName;
        // Each is compared with the one kept just before it on the port.
        if (attempt > 1) {
            // Neighbouring attempts differ in byte 33 alone, so exactly one key is named. The
            // hand-placed file, newer than all eleven, takes no part.
            EXPECT_EQ(file.changedKeys, std::vector<std::string>{"ppc 1"}) << file.fileName;
        }
    }
    EXPECT_FALSE(kept[12].hasEarlier);
}

// One adapter, many detectors: a named record is compared with the one before it of the same
// name, an unnamed one with the one before it on its line, the practice detector's apart.
TEST_F(History, ChangesAreCountedAgainstTheRecordBeforeOfTheSameDetector) {
    ConfigurationHistory history(folder.string(), "test");
    std::string error;
    // The minute sets the order of the records. A failed ASSERT inside the lambda leaves only the
    // lambda, so the test would go on and fail again at the count of five below.
    const auto keep = [&](const std::string& name, int value, int minute, bool practice = false) {
        HistoryRecord record = Record(HistoryEvent::Loaded, ImageWith(33, value), "COM5", Noon + std::chrono::minutes(minute));
        record.detectorName = name;
        record.practice = practice;
        ASSERT_TRUE(history.Keep(record, error)) << error;
    };
    keep("Junction 12", 1, 0);
    keep("Junction 7", 7, 1);
    keep("Junction 12", 2, 2);
    keep("", 2, 3);
    keep("Junction 12", 3, 4, true);
    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    // The list is newest first, so index 0 is the last call above, the practice record, and index
    // 4 is the first.
    ASSERT_EQ(kept.size(), 5u);
    const std::vector<std::string> ppc1 = {"ppc 1"};
    EXPECT_FALSE(kept[0].hasEarlier) << "the practice detector's first";
    EXPECT_TRUE(kept[1].hasEarlier);
    // The unnamed record and the one before it on COM5 both hold 2 in byte 33. An empty list
    // together with hasEarlier means "compared and equal", which differs from having nothing to
    // compare with.
    EXPECT_EQ(kept[1].changedKeys, std::vector<std::string>{}) << "unnamed: the newest on its line, Junction 12's";
    EXPECT_TRUE(kept[2].hasEarlier);
    EXPECT_EQ(kept[2].changedKeys, ppc1) << "against Junction 12's first, not Junction 7's";
    EXPECT_FALSE(kept[3].hasEarlier) << "Junction 7's first, though COM5 had one before";
    EXPECT_FALSE(kept[4].hasEarlier);
}

// Hand-placed files of one modification time whose names differ only in leading zeros keep one
// order, whatever order the folder lists them in.
TEST_F(History, NamesThatTieButForLeadingZerosKeepOneOrder) {
    const std::vector<std::string> newestFirst = {"site1.loopset", "site01.loopset", "site001.loopset"};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "written newest last" : "written newest first");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::vector<std::string> written = newestFirst;
        if (reversed) std::reverse(written.begin(), written.end());
        for (const std::string& name : written) {
            // Texts of their own: files of one text would be listed once, as copies.
            WriteText(folder / name, FormatConfiguration(ImageWith(0, static_cast<int>(name.size())), name));
            std::filesystem::last_write_time(folder / name, std::chrono::file_clock::from_sys(Noon));
        }
        std::vector<KeptConfiguration> kept;
        std::string error;
        ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
        std::vector<std::string> listed;
        for (const KeptConfiguration& file : kept) listed.push_back(file.fileName);
        EXPECT_EQ(listed, newestFirst);
    }
}

TEST_F(History, ReadOnSeveralThreadsEveryFileIsItsOwn) {
    // With more files than a byte has values, the number is split over two bytes: file 300 holds
    // 44 in byte 33 and 1 in byte 34, and 44 + 256 * 1 gives 300 again.
    constexpr int Files = 450;  // enough for helper threads
    for (int i = 0; i < Files; ++i) {
        std::string image = ImageWith(33, i % 256);
        image[34] = static_cast<char>(i / 256);
        const HistoryRecord record = Record(HistoryEvent::Loaded, image, "COM33", Noon + std::chrono::seconds(i));
        // The files are written straight from the name and text functions, without going through
        // Keep. The times are one second apart, so the names differ and attempt 1 serves for all
        // of them.
        WriteText(folder / HistoryFileName(record, 1), HistoryFileText(record, "test"));
    }
    std::string error;
    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    ASSERT_EQ(kept.size(), std::size_t(Files));
    for (int i = 0; i < Files; ++i) {
        // File 0 is the oldest and so the last of the list, at index 449. Content and name are
        // both checked against i, so a result that a thread put in another file's place would
        // show.
        const KeptConfiguration& file = kept[static_cast<std::size_t>(Files - 1 - i)];
        ASSERT_TRUE(file.readable) << file.problem;
        EXPECT_EQ(static_cast<unsigned char>(file.image[33]) + 256 * static_cast<unsigned char>(file.image[34]), i);
        // The image is left empty because the name is made without it: event, port, time and
        // attempt are enough.
        EXPECT_EQ(file.fileName, HistoryFileName(Record(HistoryEvent::Loaded, {}, "COM33", Noon + std::chrono::seconds(i)), 1));
    }
}

// The first reading of a large folder can be stopped: it says so and lists nothing half, and the
// next reading lists every file.
TEST_F(History, AReadingStoppedSaysSoAndTheNextOneListsEverything) {
    for (int i = 0; i < 300; ++i) {
        const HistoryRecord record = Record(HistoryEvent::Loaded, ImageWith(33, i % 256), "COM33", Noon + std::chrono::seconds(i));
        WriteText(folder / HistoryFileName(record, 1), HistoryFileText(record, "test"));
    }
    HistoryReading reading = CachedReading(folder.string());
    int asked = 0;
    reading.stopped = [&asked] { return ++asked > 0; };
    std::vector<KeptConfiguration> kept;
    std::string error;
    EXPECT_FALSE(ReadHistory(folder.string(), kept, error, reading));
    EXPECT_NE(error.find("was stopped before its end"), std::string::npos) << error;
    EXPECT_TRUE(kept.empty());
    EXPECT_GT(asked, 0);
    reading.stopped = nullptr;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error, reading)) << error;
    EXPECT_EQ(kept.size(), 300u);
}

// A file gone between the listing and its reading (a sync tool renaming its temporary copy) is
// no file of the folder: left out, not listed as unreadable.
TEST_F(History, AFileGoneWhileTheFolderIsReadIsLeftOut) {
    std::filesystem::path going;
    for (int i = 0; i < 3; ++i) {
        const HistoryRecord record = Record(HistoryEvent::Loaded, ImageWith(33, i), "COM33", Noon + std::chrono::seconds(i));
        WriteText(folder / HistoryFileName(record, 1), HistoryFileText(record, "test"));
        if (i == 1) going = folder / HistoryFileName(record, 1);
    }
    HistoryReading reading;
    // Told before the first file is opened: the moment to take one away.
    reading.progress = [&](std::size_t done, std::size_t) {
        if (done == 0) {
            ASSERT_TRUE(std::filesystem::remove(going));
        }
    };
    std::vector<KeptConfiguration> kept;
    std::string error;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error, reading)) << error;
    ASSERT_EQ(kept.size(), 2u);
    for (const KeptConfiguration& file : kept) EXPECT_TRUE(file.readable) << file.fileName << ": " << file.problem;
}

// Two laptops made from one disk image share their machine id: each installation's own id, made
// once and kept, tells them apart, and stays the same for the one.
TEST_F(History, TwoInstallationsOnOneMachineIdHaveIdsOfTheirOwn) {
    const std::string machine = ThisComputersMachineId();
    ASSERT_FALSE(machine.empty()) << "this computer has neither a machine id nor a name";
#ifdef _WIN32
    const char* const dataVariable = "LOCALAPPDATA";
    const auto setData = [](const std::string& value) { _putenv_s("LOCALAPPDATA", value.c_str()); };
#else
    const char* const dataVariable = "XDG_DATA_HOME";
    const auto setData = [](const std::string& value) { setenv("XDG_DATA_HOME", value.c_str(), 1); };
#endif
    const std::string ownData = std::getenv(dataVariable) ? std::getenv(dataVariable) : "";
    const std::string ours = InstallationId();
    ASSERT_EQ(ours.size(), 32u) << "kept in " << InstallationIdFile();
    EXPECT_EQ(InstallationId(), ours) << "the same every time";
    EXPECT_EQ(ComputerId(), ComputerIdOf(machine + "/" + ours)) << "made from the machine and the installation";

    std::vector<std::string> installations;
    for (const char* laptop : {"laptop A", "laptop B"}) {
        const auto data = folder / laptop;
        setData(data.string());
        // Two programs of one laptop starting at once agree on one id.
        std::string first, second;
        std::thread other([&] { second = InstallationId(); });
        first = InstallationId();
        other.join();
        EXPECT_EQ(first, second) << laptop;
        EXPECT_TRUE(std::filesystem::exists(data / "loopset" / "installation-id")) << laptop;
        installations.push_back(ComputerIdOf(machine + "/" + first));
    }
    setData(ownData);
    EXPECT_NE(installations[0], installations[1]);
    std::string error;
    for (const std::string& id : installations)
        ASSERT_TRUE(ConfigurationHistory(folder.string(), "test", id)
                        .Keep(Record(HistoryEvent::Loaded, ImageWith(0, 2), "COM5", Noon), error))
            << error;
    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    ASSERT_EQ(kept.size(), 2u) << "two records of one moment, two names";
    EXPECT_NE(kept[0].fileName, kept[1].fileName);
}

TEST_F(History, TwoComputersKeepingInTheSameMillisecondNeverChooseTheSameName) {
    const std::string idA = ComputerIdOf("machine A"), idB = ComputerIdOf("machine B");
    EXPECT_NE(idA, idB);
    for (const std::string& id : {idA, idB, ComputerId()}) {
        EXPECT_EQ(id.size(), 6u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789abcdefghjkmnpqrstvwxyz"), std::string::npos) << id;
    }
    std::string error;
    for (const std::string& id : {idA, idB})
        ASSERT_TRUE(ConfigurationHistory(folder.string(), "test", id)
                        .Keep(Record(HistoryEvent::Loaded, ImageWith(0, 2), "COM5", Noon), error))
            << error;
    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    ASSERT_EQ(kept.size(), 2u) << "two records, not one file and a copy";
    std::set<std::string> names = {kept[0].fileName, kept[1].fileName};
    EXPECT_EQ(names, (std::set<std::string>{"2026-12-14T120000.000Z-1-loaded-COM5-" + idA + ".loopset",
                                            "2026-12-14T120000.000Z-1-loaded-COM5-" + idB + ".loopset"}));
}

// Writers keeping records of one moment, port and computer into one folder at once: threads of
// one program, and programs of their own (the window and loopset-cli), each numbering its records
// from where it stands, so that their names meet. Every record is kept once, under a name of its
// own, none replaces another, and no temporary file is left.
namespace {

constexpr int Writers = 4;
constexpr int RecordsEach = 25;

HistoryRecord WritersRecord(int writer, int index, bool numberedByKeep) {
    std::string image = ImageWith(33, writer + 1);
    image[34] = static_cast<char>(index + 1);
    HistoryRecord record = Record(HistoryEvent::BeforeProgramming, image, "COM33", Noon);
    record.computer = "k3f9a2";
    // A program of its own numbers its records from 1; threads of one share the numbering, so
    // they are given the numbers programs of their own would have.
    record.sequence = numberedByKeep ? 0 : static_cast<unsigned long long>(index + 1);
    return record;
}

int KeepWritersRecords(const std::string& folder, int writer, bool numberedByKeep) {
    ConfigurationHistory history(folder, "test", "k3f9a2");
    int failed = 0;
    for (int index = 0; index < RecordsEach; ++index) {
        std::string error;
        if (!history.Keep(WritersRecord(writer, index, numberedByKeep), error)) ++failed;
    }
    return failed;
}

std::multiset<std::string> ExpectedWritersTexts(bool numberedByKeep) {
    std::multiset<std::string> texts;
    for (int writer = 0; writer < Writers; ++writer)
        for (int index = 0; index < RecordsEach; ++index)
            texts.insert(HistoryFileText(WritersRecord(writer, index, numberedByKeep), "test"));
    return texts;
}

}  // namespace

TEST_F(History, WritersKeepingRecordsOfOneMomentAtOnceEachKeepEveryRecordOnce) {
    const auto expectEveryRecordOnce = [this](bool numberedByKeep) {
        EXPECT_EQ(FilesInFolder(), std::size_t(Writers * RecordsEach)) << "no temporary file left, no record lost";
        std::multiset<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) texts.insert(FileText(entry.path()));
        EXPECT_TRUE(texts == ExpectedWritersTexts(numberedByKeep)) << "a record was lost, doubled or replaced";
        std::vector<KeptConfiguration> kept;
        std::string error;
        ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
        EXPECT_EQ(kept.size(), std::size_t(Writers * RecordsEach)) << "each listed once";
        // The names met: records took a second name, and a fourth.
        std::set<std::string> attempts;
        for (const KeptConfiguration& file : kept)
            for (const char* attempt : {"-k3f9a2-2.loopset", "-k3f9a2-4.loopset"})
                if (file.fileName.ends_with(attempt)) attempts.insert(attempt);
        EXPECT_EQ(attempts.size(), 2u);
    };
    {
        SCOPED_TRACE("threads of one program");
        std::atomic<bool> go{false};
        std::vector<std::future<int>> failures;
        for (int writer = 0; writer < Writers; ++writer)
            failures.push_back(std::async(std::launch::async, [&, writer] {
                while (!go) std::this_thread::yield();
                return KeepWritersRecords(folder.string(), writer, false);
            }));
        go = true;
        for (auto& failed : failures) EXPECT_EQ(failed.get(), 0) << "a record was not kept";
        expectEveryRecordOnce(false);
    }
#ifndef _WIN32
    {
        SCOPED_TRACE("programs of their own");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Each waits on the pipe until every one is started, then keeps its records.
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int writer = 0; writer < Writers; ++writer) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(start[1]);
                char ignored;
                while (read(start[0], &ignored, 1) < 0 && errno == EINTR) {}
                _exit(KeepWritersRecords(folder.string(), writer, true) == 0 ? 0 : 1);
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program did not keep every record";
        }
        expectEveryRecordOnce(true);
    }
#endif
}

TEST_F(History, ASyncToolsCopyOfAKeptFileIsListedOnce) {
    ConfigurationHistory history(folder.string(), "test", "k3f9a2");
    std::string error;
    ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(0, 2), "COM33", Noon), error)) << error;
    const std::string stem = "2026-12-14T120000.000Z-1-loaded-COM33-k3f9a2", text = FileText(folder / (stem + ".loopset"));
    WriteText(folder / (stem + " (conflicted copy 2026-12-14).loopset"), text);
    WriteText(folder / (stem + "-DESKTOP-AB12.loopset"), text);
    WriteText(folder / (stem + ".sync-conflict-20261214-120501-ABCDEFG.loopset"), text);
    std::string edited = text;
    edited.replace(edited.find("# program: test"), 15, "# program: edited by hand");
    WriteText(folder / (stem + " (1).loopset"), edited);

    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    std::set<std::string> names;
    for (const auto& file : kept) names.insert(file.fileName);
    EXPECT_EQ(names, (std::set<std::string>{stem + ".loopset", stem + " (1).loopset"}));
}

// What a reading opened, as its progress told it.
struct Opened {
    // Pairs of files done and files to open, in the order they were reported.
    std::vector<std::pair<std::size_t, std::size_t>> told;
    // The total of the last report. No report at all counts as no file opened, which is how a
    // reading served wholly by the cache looks.
    std::size_t Files() const { return told.empty() ? 0 : told.back().second; }
};

TEST_F(History, WhatWasReadIsRememberedAndTheFilesStayTheTruth) {
    const std::string kept = (folder / "kept").string(), cacheFile = (folder / "cache" / "history.cache").string();
    ConfigurationHistory history(kept, "test", "k3f9a2");
    std::string error;
    for (int minute = 0; minute < 3; ++minute)
        ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(34, minute), "COM33", Noon + std::chrono::minutes(minute)), error))
            << error;
    WriteText(folder / "kept" / "site.loopset", FormatConfiguration(ImageWith(0, 6), "by hand"));
    const auto read = [&](Opened& opened) {
        std::vector<KeptConfiguration> files;
        HistoryReading reading;
        reading.cacheFile = cacheFile;
        reading.progress = [&](std::size_t done, std::size_t total) { opened.told.emplace_back(done, total); };
        EXPECT_TRUE(ReadHistory(kept, files, error, reading)) << error;
        return files;
    };
    const auto summary = [](const std::vector<KeptConfiguration>& files) {
        std::vector<std::string> lines;
        for (const auto& f : files)
            lines.push_back(f.fileName + "|" + f.path + "|" + f.event + "|" + f.localTime + "|" + f.computer + "|" +
                            std::to_string(static_cast<unsigned char>(f.image[34])) + "|" +
                            std::to_string(f.changedKeys.size()) + "|" + std::to_string(f.fingerprint));
        return lines;
    };

    Opened first, second;
    const auto uncached = read(first);
    EXPECT_EQ(first.told.front(), (std::pair<std::size_t, std::size_t>{0, 4}));
    EXPECT_EQ(first.told.back(), (std::pair<std::size_t, std::size_t>{4, 4}));
    EXPECT_TRUE(std::filesystem::exists(cacheFile));
    const auto cached = read(second);
    EXPECT_TRUE(second.told.empty()) << "nothing opened the second time";
    EXPECT_EQ(summary(cached), summary(uncached));

    // A file gone, a new one, and the hand-placed one saved again with other levels.
    std::filesystem::remove(uncached.back().path);
    ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(34, 9), "COM33", Noon + 1h), error)) << error;
    WriteText(folder / "kept" / "site.loopset", FormatConfiguration(ImageWith(34, 77), "by hand, later"));
    std::filesystem::last_write_time(folder / "kept" / "site.loopset", std::chrono::file_clock::from_sys(Noon + 2h));
    Opened third;
    const auto changed = read(third);
    EXPECT_EQ(third.Files(), 2u) << "the new file and the one saved again";
    ASSERT_EQ(changed.size(), 4u);
    EXPECT_EQ(changed[0].fileName, "site.loopset");
    EXPECT_EQ(static_cast<unsigned char>(changed[0].image[34]), 77);
    EXPECT_EQ(static_cast<unsigned char>(changed[1].image[34]), 9);

    // A cache that is damaged, cut short, of another version or of another folder is built anew.
    std::string whole = FileText(cacheFile);
    const std::string cutShort = whole.substr(0, whole.rfind("end\t"));
    std::string otherVersion = whole;
    otherVersion.replace(0, otherVersion.find('\n'), "loopset history cache 0");
    // The version before, whose file lines read as this version's, but which remembers no listing.
    std::string before = whole;
    before.replace(0, before.find('\n'), "loopset history cache 3");
    std::string otherFolder = whole;
    otherFolder.replace(otherFolder.find("folder\t"), 7, "folder\t/elsewhere");
    std::string damaged = whole;
    damaged[damaged.find('\n', damaged.find('\n') + 1) + 30] = '\t';
    // A line damaged costs only its own file, read again.
    const std::pair<std::string, std::size_t> cases[] = {{std::string("\x7f" "ELF garbage"), 4}, {cutShort, 4},
                                                         {otherVersion, 4}, {before, 4}, {otherFolder, 4}, {damaged, 1}};
    for (const auto& [bad, filesRead] : cases) {
        WriteText(cacheFile, bad);
        Opened rebuilt, after;
        EXPECT_EQ(summary(read(rebuilt)), summary(changed));
        EXPECT_EQ(rebuilt.Files(), filesRead);
        read(after);
        EXPECT_TRUE(after.told.empty()) << "the cache was built anew";
    }
}

// Reads a folder through a cache file, counting the files that had to be opened.
struct CountedReading {
    std::string folder, cacheFile;
    std::size_t opened = 0;
    std::vector<KeptConfiguration> Read() {
        std::vector<KeptConfiguration> files;
        std::string error;
        HistoryReading reading{cacheFile, [&](std::size_t, std::size_t total) { opened = total; }, {}, {}};
        opened = 0;
        EXPECT_TRUE(ReadHistory(folder, files, error, reading)) << error;
        return files;
    }
};

// Any file is read again when its size alone or its time alone changed: a file put there by hand
// saved again with other values of the same length, or with its time put back (as a copy tool
// does), and a kept record alike (a hand fix, a sync tool's later copy, a restore): the cache is
// a copy, never a source.
TEST_F(History, AFileIsReadAgainWhenOnlyItsSizeOrOnlyItsTimeOrNeitherChanged) {
    CountedReading reading{(folder / "kept").string(), (folder / "history.cache").string()};
    std::string error;
    ASSERT_TRUE(ConfigurationHistory(reading.folder, "test", "k3f9a2")
                    .Keep(Record(HistoryEvent::Loaded, ImageWith(34, 1), "COM33", Noon), error))
        << error;
    const auto keptName = reading.Read().at(0).fileName;
    ASSERT_TRUE(IsKeptFileName(keptName));
    const auto handPlaced = folder / "kept" / "site.loopset";
    ASSERT_FALSE(IsKeptFileName(handPlaced.filename().string()));
    WriteText(handPlaced, FormatConfiguration(ImageWith(34, 70), "by hand"));
    SetWrittenAt(handPlaced, Noon);
    reading.Read();
    reading.Read();
    ASSERT_EQ(reading.opened, 0u) << "both files are remembered";

    const struct {
        const char* what;
        int value;  // of the image's byte 34
        Clock::time_point time;
        bool newSize, newTime;
    } cases[] = {
        {"same size, new time", 71, Noon + 1h, false, true},
        {"same time, new size", 100, Noon + 1h, true, false},
        {"same size, a time later by a fraction of a second", 101, Noon + 1h + 300ms, false, true},
#ifndef _WIN32
        // Its time put back, as touch -r, a restore or a sync tool does: the entry's change time,
        // which no program sets, tells it (a Windows listing has none to tell).
        {"same size, its time put back", 102, Noon + 1h + 300ms, false, false},
#endif
    };
    for (const std::string& name : {handPlaced.filename().string(), keptName}) {
        const auto path = folder / "kept" / name;
        // A text of a known length to change, remembered (a text of its own: files of one text
        // are listed once, as copies).
        const std::string comment = "by hand: " + name;
        WriteText(path, FormatConfiguration(ImageWith(34, 70), comment));
        SetWrittenAt(path, Noon);
        reading.Read();
        for (const auto& c : cases) {
            SCOPED_TRACE(name + ": " + c.what);
            const auto sizeBefore = std::filesystem::file_size(path);
            const auto timeBefore = WrittenAt(path);
            WriteText(path, FormatConfiguration(ImageWith(34, c.value), comment));
            SetWrittenAt(path, c.time);
            ASSERT_EQ(std::filesystem::file_size(path) != sizeBefore, c.newSize);
            ASSERT_EQ(WrittenAt(path) != timeBefore, c.newTime);
            const auto files = reading.Read();
            EXPECT_EQ(reading.opened, 1u) << "the changed file, and only it, is opened";
            const auto file = std::find_if(files.begin(), files.end(), [&](const KeptConfiguration& f) { return f.fileName == name; });
            ASSERT_NE(file, files.end());
            EXPECT_EQ(static_cast<unsigned char>(file->image[34]), c.value) << "what the file holds now";
        }
    }
}

// Each file's size and time, as the listing gave them and the cache remembers them, are the
// system's: to its own precision, and as std::filesystem gives them, on the same clock (the
// Windows build's std::filesystem tells whole seconds only).
TEST_F(History, TheListingGivesEachFilesSizeAndTimeAsTheSystemDoes) {
    const std::string kept = (folder / "kept").string(), cacheFile = (folder / "history.cache").string();
    std::string error;
    ConfigurationHistory history(kept, "test", "k3f9a2");
    ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(34, 1), "COM33", Noon), error)) << error;
    // Beside the record as it was written, a file whose time std::filesystem set (whole seconds)
    // and one a fraction of a second past a second.
    const auto wholeSeconds = folder / "kept" / "whole-seconds.loopset", fraction = folder / "kept" / "fraction.loopset";
    WriteText(wholeSeconds, FormatConfiguration(ImageWith(0, 6), "by hand"));
    std::filesystem::last_write_time(wholeSeconds, std::chrono::file_clock::from_sys(Noon + 1h));
    WriteText(fraction, FormatConfiguration(ImageWith(0, 7), "by hand, later"));
    SetWrittenAt(fraction, Noon + 2h + 123'456'700ns);

    std::vector<KeptConfiguration> files;
    ASSERT_TRUE(ReadHistory(kept, files, error, HistoryReading{cacheFile, nullptr, {}, {}})) << error;
    std::vector<FileStamp> stamps;
    ASSERT_TRUE(ParseCacheText(FileText(cacheFile), kept, files, stamps));
    ASSERT_EQ(files.size(), 3u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].fileName);
        const auto file = folder / "kept" / files[i].fileName;
        EXPECT_EQ(stamps[i].size, std::filesystem::file_size(file));
        EXPECT_EQ(stamps[i].modified, WrittenAt(file));
        const long long library = WrittenAtByTheStandardLibrary(file);
        if (file == wholeSeconds) {
            EXPECT_EQ(stamps[i].modified, library);
        }
#ifdef _WIN32
        EXPECT_EQ(stamps[i].modified - stamps[i].modified % 1'000'000'000LL, library);
#else
        EXPECT_EQ(stamps[i].modified, library);
#endif
        if (file == fraction) {
            EXPECT_EQ(stamps[i].modified % 1'000'000'000LL, 123'456'700LL);
        }
    }
}

TEST(HistoryCacheText, EveryFieldComesBackWhateverItHolds) {
    KeptConfiguration file;
    // Tab and line break separate fields and entries in the cache, and the backslash marks
    // escapes, so the name holds all three. The image gets a tab of its own below.
    file.fileName = "odd\tname\\with\nbreaks.loopset";
    file.readable = true;
    file.image = ImageWith(0, 0);
    file.image[5] = '\t';
    file.event = "programmed, verified";
    file.utcTime = "2026-12-14 12:00:00.000";
    file.localTime = "2026-12-14 13:00:00 +01:00";
    file.port = "/dev/serial/by-id/usb-FTDI\\x09";
    file.device = "/dev/ttyUSB0";
    file.lead = "\"CFG: \"";
    file.program = "loopset-cli 1.0";
    file.note = "a\\b";
    file.detectorName = "Junction 12 / loop 3";
    file.visitNote = "trouble call 4411";
    file.technician = "Ana Čović";
    file.sourceFile = "Junction 12.loopset";
    file.computer = "k3f9a2";
    file.practice = true;
    // The top bit is set, so the value comes back only if it is handled as a full unsigned 64-bit
    // number.
    file.fingerprint = 0xfedcba9876543210ull;
    KeptConfiguration unreadable;
    unreadable.fileName = "cut.loopset";
    // Stamps go with files by position. The unreadable file is left out of the text, and its stamp
    // with it, so the lists that come back still match each other.
    const std::string text = CacheText("/kept", {file, unreadable}, {{12, -5}, {}});
    std::vector<KeptConfiguration> back;
    std::vector<FileStamp> stamps;
    // The folder is part of the text, and a cache made for another one is refused whole.
    ASSERT_FALSE(ParseCacheText(text, "/other", back, stamps));
    ASSERT_TRUE(ParseCacheText(text, "/kept", back, stamps));
    ASSERT_EQ(back.size(), 1u) << "only readable files are remembered";
    // Ties references to the fields, so both files must outlive the comparison. A field added to
    // the cache has to be added here by hand to be checked. The path and the changes are not
    // compared.
    const auto fields = [](const KeptConfiguration& k) {
        return std::tie(k.fileName, k.readable, k.image, k.event, k.utcTime, k.localTime, k.port, k.device, k.lead,
                        k.program, k.note, k.detectorName, k.visitNote, k.technician, k.sourceFile, k.computer,
                        k.practice, k.fingerprint);
    };
    EXPECT_TRUE(fields(back[0]) == fields(file));
    EXPECT_EQ(stamps[0], (FileStamp{12, -5}));
}

// A field of the cache changed but still well formed (a hand edit, a damaged disk): the listing
// shows what the file holds, only that file is opened, and the cache is repaired.
TEST_F(History, ACacheEntryChangedButWellFormedIsReadFromItsFile) {
    CountedReading reading{(folder / "kept").string(), (folder / "history.cache").string()};
    const std::string& cacheFile = reading.cacheFile;
    ConfigurationHistory history(reading.folder, "test", "k3f9a2");
    std::string error;
    for (int minute = 0; minute < 2; ++minute) {
        HistoryRecord record = Record(HistoryEvent::Loaded, ImageWith(34, minute), "COM33", Noon + minute * 1min);
        record.detectorName = "J12";
        ASSERT_TRUE(history.Keep(record, error)) << error;
    }
    const auto read = [&] { return reading.Read(); };
    const std::size_t& opened = reading.opened;
    const auto summary = [](const std::vector<KeptConfiguration>& files) {
        std::vector<std::string> lines;
        for (const auto& f : files)
            lines.push_back(f.fileName + "|" + f.detectorName + "|" + f.event + "|" + f.image + "|" +
                            std::to_string(f.practice) + "|" + std::to_string(f.fingerprint));
        return lines;
    };
    const auto truth = summary(read());
    const std::string whole = FileText(cacheFile);
    // The first file's line (after the heading and the folder) with one field replaced.
    const auto altered = [&](std::size_t field, const std::function<std::string(const std::string&)>& change) {
        const std::size_t start = whole.find('\n', whole.find('\n') + 1) + 1;
        std::size_t from = start;
        for (std::size_t i = 0; i < field; ++i) from = whole.find('\t', from) + 1;
        const std::size_t to = whole.find_first_of("\t\n", from);
        std::string text = whole;
        text.replace(from, to - from, change(whole.substr(from, to - from)));
        return text;
    };
    const struct {
        const char* what;
        std::size_t field;
        std::function<std::string(const std::string&)> change;
    } cases[] = {
        {"the detector's name", 13, [](const std::string&) { return "XYZ"; }},
        {"a byte of the image", 4, [](const std::string& hex) { return (hex[0] == '0' ? "1" : "0") + hex.substr(1); }},
        {"the event", 5, [](const std::string&) { return "programmed, verified"; }},
        {"practice", 18, [](const std::string& flag) { return flag == "0" ? "1" : "0"; }},
        {"the file's fingerprint", 3, [](const std::string&) { return "0123456789abcdef"; }},
    };
    for (const auto& c : cases) {
        const std::string damaged = altered(c.field, c.change);
        ASSERT_NE(damaged, whole) << c.what;
        WriteText(cacheFile, damaged);
        EXPECT_EQ(summary(read()), truth) << c.what;
        EXPECT_EQ(opened, 1u) << c.what << ": only the file whose entry is damaged is opened";
        EXPECT_EQ(FileText(cacheFile), whole) << c.what << ": the cache is repaired";
    }
}

// What a listing shows of each file, in its order: everything the listing works out besides
// what the file holds.
std::vector<std::string> ListingSummary(const std::vector<KeptConfiguration>& files) {
    std::vector<std::string> lines;
    for (const auto& f : files) {
        std::string line = f.fileName + "|" + f.path + "|" + std::to_string(f.readable) + "|" + f.problem + "|" +
                           std::to_string(f.keptAt) + "|" + f.copyOf + "|" + std::to_string(f.hasEarlier) + "|" +
                           f.detectorName + "|" + f.image + "|";
        for (const std::string& key : f.changedKeys) line += key + ",";
        lines.push_back(line);
    }
    return lines;
}

// The listing the cache remembers (its order, the copies listed once, the conflicted copies, each
// record's changes) is shown only for the folder it was made of: after any change of the folder
// the listing is the one a reading without the cache makes, and is remembered anew.
TEST_F(History, TheRememberedListingIsTheFoldersAfterEveryChange) {
    const auto stem = [](const std::filesystem::path& file) { return file.stem().string(); };
    const auto recordText = [](const std::string& image, const std::string& name, Clock::time_point time) {
        HistoryRecord record = Record(HistoryEvent::Loaded, image, "COM33", time);
        record.detectorName = name;
        return HistoryFileText(record, "test");
    };
    // The folder holds three records of J12 (newest first in `files`), a copy of the newest, one
    // of COM34 and a file put there by hand; `kept` is the folder.
    using Files = std::vector<std::filesystem::path>;
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path& kept, const Files& files)> change;
    } cases[] = {
        {"the record between two gone", [](const auto&, const Files& files) { std::filesystem::remove(files[1]); }},
        {"the oldest record saved again with other levels",
         [&](const auto&, const Files& files) {
             WriteText(files[2], recordText(ImageWith(34, 99), "J12", Noon));
             SetWrittenAt(files[2], Noon + 1h);
         }},
        {"a record renamed (its size and time kept)",
         [](const auto& kept, const Files& files) { std::filesystem::rename(files[1], kept / "renamed.loopset"); }},
        {"a record replaced by a file of another name, of the same size and time",
         [](const auto& kept, const Files& files) {
             const long long written = WrittenAt(files[1]);
             std::string name = files[1].filename().string();
             name.replace(name.find("k3f9a2"), 6, "k3f9a3");
             const std::string text = FileText(files[1]);
             std::filesystem::remove(files[1]);
             WriteText(kept / name, text);
             SetWrittenAt(kept / name, Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::nanoseconds(written))));
         }},
        {"the copy listed once saved with other levels",
         [&](const auto& kept, const Files& files) {
             const auto copy = kept / (stem(files[0]) + " (conflicted copy 2026-12-14).loopset");
             WriteText(copy, recordText(ImageWith(34, 62), "J12", Noon + 2min));
             SetWrittenAt(copy, Noon + 1h);
         }},
        {"a new record between two",
         [&](const auto& kept, const Files&) {
             WriteText(kept / "2026-12-14T120130.000Z-1-loaded-COM33-k3f9a2.loopset",
                       recordText(ImageWith(34, 50), "J12", Noon + 90s));
         }},
        {"a copy of a record under a shorter name, the same text: listed under that name",
         [&](const auto& kept, const Files& files) { WriteText(kept / "a.loopset", FileText(files[0])); }},
        {"a sync tool's conflicted copy of the newest record, other levels",
         [&](const auto& kept, const Files& files) {
             WriteText(kept / (stem(files[0]) + ".sync-conflict-20261214-120501-ABCDEFG.loopset"),
                       recordText(ImageWith(34, 60), "J12", Noon + 2min));
         }},
        {"another computer's record of the same moment under the name and its name",
         [&](const auto& kept, const Files& files) {
             WriteText(kept / (stem(files[1]) + "-DESKTOP-AB12.loopset"), recordText(ImageWith(34, 61), "J12", Noon + 1min));
         }},
        {"the file put there by hand written later", [](const auto& kept, const Files&) {
             SetWrittenAt(kept / "site.loopset", Noon + 5min);
         }},
        {"a file that is no configuration", [](const auto& kept, const Files&) { WriteText(kept / "cut.loopset", "version = 1\n"); }},
        {"the oldest record changed into one of another detector",
         [&](const auto&, const Files& files) {
             WriteText(files[2], recordText(ImageWith(34, 0), "J13", Noon));
             SetWrittenAt(files[2], Noon + 1h);
         }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto kept = folder / std::to_string(i) / "kept";
        CountedReading reading{kept.string(), (folder / std::to_string(i) / "history.cache").string()};
        ConfigurationHistory history(reading.folder, "test", "k3f9a2");
        std::string error;
        for (int minute = 0; minute < 3; ++minute) {
            HistoryRecord record = Record(HistoryEvent::Loaded, ImageWith(34, minute), "COM33", Noon + minute * 1min);
            record.detectorName = "J12";
            ASSERT_TRUE(history.Keep(record, error)) << error;
        }
        ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(34, 7), "COM34", Noon + 1min), error)) << error;
        WriteText(kept / "site.loopset", FormatConfiguration(ImageWith(34, 8), "by hand"));
        SetWrittenAt(kept / "site.loopset", Noon + 30s);
        auto before = reading.Read();
        // A sync tool's copy of the newest record, listed once.
        WriteText(kept / (std::filesystem::path(before.at(0).fileName).stem().string() + " (conflicted copy 2026-12-14).loopset"),
                  FileText(before.at(0).path));
        before = reading.Read();
        ASSERT_EQ(ListingSummary(reading.Read()), ListingSummary(before));
        ASSERT_EQ(reading.opened, 0u);
        Files files;
        for (const auto& file : before)
            if (file.detectorName == "J12") files.push_back(file.path);
        ASSERT_EQ(files.size(), 3u);

        cases[i].change(kept, files);
        std::vector<KeptConfiguration> truth;
        ASSERT_TRUE(ReadHistory(reading.folder, truth, error)) << error;
        ASSERT_NE(ListingSummary(truth), ListingSummary(before)) << "the change is one the listing shows";
        EXPECT_EQ(ListingSummary(reading.Read()), ListingSummary(truth));
        EXPECT_EQ(ListingSummary(reading.Read()), ListingSummary(truth)) << "as the cache remembers it now";
    }
}

// A line of the remembered listing changed but still well formed (a hand edit, a damaged disk):
// the listing is made anew from the files the cache remembers, none of them opened, and the cache
// is repaired.
TEST_F(History, ARememberedListingChangedButWellFormedIsMadeAnew) {
    CountedReading reading{(folder / "kept").string(), (folder / "history.cache").string()};
    ConfigurationHistory history(reading.folder, "test", "k3f9a2");
    std::string error;
    for (int minute = 0; minute < 3; ++minute) {
        HistoryRecord record = Record(HistoryEvent::Loaded, ImageWith(34, minute), "COM33", Noon + minute * 1min);
        record.detectorName = "J12";
        ASSERT_TRUE(history.Keep(record, error)) << error;
    }
    const auto truth = ListingSummary(reading.Read());
    const std::string whole = FileText(reading.cacheFile);
    ASSERT_NE(whole.find("\nlisting\t3\n"), std::string::npos);
    // The newest file's line of the listing, its field `field` replaced.
    const auto altered = [&](std::size_t field, const std::string& value) {
        std::size_t from = whole.find("\nlisting\t") + 1;
        from = whole.find('\n', from) + 1;
        for (std::size_t i = 0; i < field; ++i) from = whole.find('\t', from) + 1;
        const std::size_t to = whole.find_first_of("\t\n", from);
        std::string text = whole;
        text.replace(from, to - from, value);
        return text;
    };
    // The position the second line of the listing names: the folder's order is the system's own
    // (newest last on Windows, which lists names in order).
    const std::size_t second = whole.find('\n', whole.find('\n', whole.find("\nlisting\t") + 1) + 1) + 1;
    const std::string secondsFile = whole.substr(second, whole.find('\t', second) - second);
    const struct {
        const char* what;
        std::size_t field;
        std::string value;
    } cases[] = {
        {"the same file twice", 0, secondsFile},
        {"no file", 0, "3"},
        {"when it was kept", 1, "0"},
        {"whether it has a record before", 2, "0"},
        {"what it is a copy of", 3, "other.loopset"},
        {"an entry changed", 4, "sensitivity"},
    };
    for (const auto& c : cases) {
        const std::string damaged = altered(c.field, c.value);
        ASSERT_NE(damaged, whole) << c.what;
        WriteText(reading.cacheFile, damaged);
        EXPECT_EQ(ListingSummary(reading.Read()), truth) << c.what;
        EXPECT_EQ(reading.opened, 0u) << c.what << ": every file stands as the cache remembers it";
        EXPECT_EQ(FileText(reading.cacheFile), whole) << c.what << ": the cache is repaired";
    }
}

// The remembered listing holds only for the files it was made of, in the folder's order, each at
// its size and time, whatever the order of the listing itself.
TEST_F(History, TheRememberedListingHoldsOnlyForItsFiles) {
    std::vector<KeptConfiguration> files = ReadableFiles(3);
    std::vector<FileStamp> stamps;
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].keptAt = static_cast<long long>(i);
        stamps.push_back({100, 5});  // one size and time for all: only the names tell them apart
    }
    const std::string cacheFile = (folder / "history.cache").string();
    WriteText(cacheFile, CacheText("/kept", files, stamps, {2, 0}));  // kept-1 a copy listed once
    const std::vector<std::string_view> names = {"kept-0.loopset", "kept-1.loopset", "kept-2.loopset"};
    const struct {
        const char* what;
        std::vector<std::string_view> names;
        std::vector<FileStamp> stamps;
        bool holds;
    } cases[] = {
        {"the same files", names, stamps, true},
        {"another name", {"kept-0.loopset", "kept-1.loopset", "kept-3.loopset"}, stamps, false},
        {"another name for the copy", {"kept-0.loopset", "kept-9.loopset", "kept-2.loopset"}, stamps, false},
        {"the folder's order changed", {"kept-1.loopset", "kept-0.loopset", "kept-2.loopset"}, stamps, false},
        {"a file more", {"kept-0.loopset", "kept-1.loopset", "kept-2.loopset", "kept-3.loopset"},
         {stamps[0], stamps[1], stamps[2], stamps[0]}, false},
        {"a file fewer", {"kept-0.loopset", "kept-2.loopset"}, {stamps[0], stamps[2]}, false},
        {"another size", names, {stamps[0], stamps[1], {101, 5}}, false},
        {"another time", names, {{100, 6}, stamps[1], stamps[2]}, false},
        {"another time for the copy", names, {stamps[0], {100, 6}, stamps[2]}, false},
    };
    for (const auto& c : cases) {
        HistoryCache cache(cacheFile, "/kept");
        std::vector<KeptConfiguration> kept;
        std::vector<std::size_t> listed;
        EXPECT_EQ(cache.RememberedListing(c.names, c.stamps, kept, listed), c.holds) << c.what;
        if (!c.holds) {
            EXPECT_TRUE(kept.empty() && listed.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(listed, (std::vector<std::size_t>{2, 0})) << c.what;
        ASSERT_EQ(kept.size(), 2u) << c.what;
        EXPECT_EQ(kept[0].fileName, "kept-2.loopset");
        EXPECT_EQ(kept[0].image, files[2].image);
        EXPECT_EQ(kept[1].keptAt, 0);
    }
}

// A file of the folder is never given another file's line, however the folder changed since:
// files new, gone, moved or all in another order. Every remembered file is found, but for one that
// moved a little, which may be read from its file again. One size and time for all: only the
// names tell them apart.
TEST_F(History, EachFileIsGivenItsOwnLineWhateverTheFolderBecame) {
    std::vector<KeptConfiguration> files = ReadableFiles(20);
    std::vector<FileStamp> stamps(files.size(), {100, 5});
    files[3].fileName = "kept-3\twith a tab.loopset";
    const std::string cacheFile = (folder / "history.cache").string();
    WriteText(cacheFile, CacheText("/kept", files, stamps));
    const auto named = [&](std::initializer_list<int> which) {
        std::vector<std::string> names;
        for (const int i : which) names.push_back(i < 0 ? "new-" + std::to_string(-i) + ".loopset" : files[i].fileName);
        return names;
    };
    const struct {
        const char* what;
        std::vector<std::string> names;
        bool everyOneFound;
    } cases[] = {
        {"the same files", named({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), true},
        {"files new among them",
         named({-1, 0, 1, -2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, -3}), true},
        {"files gone, a run of them longer than is looked ahead", named({0, 2, 3, 15, 16, 17, 19}), true},
        {"a file moved", named({0, 1, 2, 17, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19}), false},
        {"a new file, then one moved", named({0, 1, -1, 18, 2, 3}), false},
        {"every file in another order",
         named({19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}), true},
        {"a name the cache holds twice", named({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}),
         true},
    };
    for (const auto& c : cases) {
        if (std::string_view(c.what) == "a name the cache holds twice") {
            std::vector<KeptConfiguration> twice = files;
            std::vector<FileStamp> twiceStamps = stamps;
            twice.insert(twice.begin() + 6, files[5]);
            twiceStamps.insert(twiceStamps.begin() + 6, stamps[5]);
            WriteText(cacheFile, CacheText("/kept", twice, twiceStamps));
        }
        HistoryCache cache(cacheFile, "/kept");
        std::vector<std::string_view> asked(c.names.begin(), c.names.end());
        asked.insert(asked.begin() + 1, std::string_view());  // a file not asked for
        const std::vector<std::string_view> lines = cache.LinesOf(asked);
        ASSERT_EQ(lines.size(), asked.size()) << c.what;
        EXPECT_TRUE(lines[1].empty()) << c.what;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            if (asked[i].empty()) continue;
            KeptConfiguration kept;
            const bool isNew = asked[i].starts_with("new-");
            if (isNew || !c.everyOneFound) {
                EXPECT_TRUE(!isNew || lines[i].empty()) << c.what << ": " << asked[i];
                if (lines[i].empty()) continue;
            }
            ASSERT_FALSE(lines[i].empty()) << c.what << ": " << asked[i];
            ASSERT_EQ(HistoryCache::Read(lines[i], {100, 5}, kept), HistoryCache::Remembered::Holds) << c.what;
            EXPECT_EQ(kept.fileName, asked[i]) << c.what;
        }
    }
}

TEST(HistoryCacheText, TheListingsMarksComeBackWhateverTheyHold) {
    std::vector<KeptConfiguration> files = ReadableFiles(3);
    std::vector<FileStamp> stamps;
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].fingerprint = i;
        stamps.push_back({100 + i, static_cast<long long>(i)});
    }
    files[2].keptAt = -1234;  // a clock set wrong
    files[2].copyOf = "odd\tname\\with\nbreaks.loopset";
    files[0].keptAt = 1797249600000;
    files[0].hasEarlier = true;
    files[0].changedKeys = {"sensitivity", "a\tkey\\"};
    const std::vector<std::size_t> listed = {0, 2};  // the file at 1 a copy listed once
    std::vector<KeptConfiguration> back;
    std::vector<FileStamp> stampsBack;
    std::vector<std::size_t> listedBack;
    ASSERT_TRUE(ParseCacheText(CacheText("/kept", files, stamps, listed), "/kept", back, stampsBack, &listedBack));
    EXPECT_EQ(listedBack, listed);
    EXPECT_EQ(stampsBack, stamps);
    const auto marks = [](const KeptConfiguration& k) {
        return std::tie(k.fileName, k.image, k.keptAt, k.copyOf, k.hasEarlier, k.changedKeys);
    };
    for (const std::size_t i : listed) EXPECT_TRUE(marks(back[i]) == marks(files[i])) << i;

    // Indices stand for the files only when every file is remembered: beside an unreadable one
    // no listing is.
    files.insert(files.begin() + 1, KeptConfiguration{});
    stamps.insert(stamps.begin() + 1, FileStamp{});
    ASSERT_TRUE(ParseCacheText(CacheText("/kept", files, stamps, {0, 1, 3}), "/kept", back, stampsBack, &listedBack));
    EXPECT_EQ(back.size(), 3u);
    EXPECT_TRUE(listedBack.empty());
}

#ifdef _WIN32
// The history's own folders (the user's history, where practice records go, and the cache)
// follow %LOCALAPPDATA% when it holds a full path, as a test's own folders set it, else the
// shell's known folder, which Windows sets the variable to for a user who logs on.
TEST(HistoryFolderOnWindows, FollowsLocalAppDataWhenItHoldsAFullPathElseTheKnownFolder) {
    PWSTR known = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &known)));
    const std::string knownFolder = Utf8OfWide(known);
    CoTaskMemFree(known);
    const wchar_t* set = _wgetenv(L"LOCALAPPDATA");
    const std::wstring before = set ? set : L"";
    const struct {
        const wchar_t* value;  // empty: not set
        std::string folder;
    } cases[] = {
        {L"C:\\Users\\ana\\AppData\\Local", "C:\\Users\\ana\\AppData\\Local"},
        {L"D:\\profiles\\Čvor\\local\\", "D:\\profiles\\Čvor\\local"},
        {L"AppData\\Local", knownFolder},  // a relative path is no folder of the user's
        {L"", knownFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8OfWide(c.value));
        _wputenv_s(L"LOCALAPPDATA", c.value);
        EXPECT_EQ(UserCacheFolder(), c.folder);
        EXPECT_EQ(DefaultHistoryFolder(), c.folder + "\\loopset\\history");
        EXPECT_EQ(PracticeHistoryFolder(), DefaultHistoryFolder());
    }
    _wputenv_s(L"LOCALAPPDATA", before.c_str());
}
#else
TEST_F(History, AFifoOrADeviceInTheFolderIsListedAsUnreadableWithoutWaitingForIt) {
    ConfigurationHistory history(folder.string(), "test");
    std::string error;
    ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(0, 2), "COM33", Noon), error)) << error;
    const auto fifo = folder / "2026-12-14T130000.000Z-loaded-COM33.loopset";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", folder / "null.loopset");

    auto reading = std::async(std::launch::async, [&] {
        std::vector<KeptConfiguration> kept;
        std::string problem;
        ReadHistory(folder.string(), kept, problem);
        return kept;
    });
    if (reading.wait_for(5s) != std::future_status::ready) {
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the stuck reader go
        FAIL() << "the history waited for a writer to the FIFO";
    }
    const auto kept = reading.get();
    ASSERT_EQ(kept.size(), 3u);
    for (const auto& file : kept) {
        if (file.fileName == fifo.filename().string() || file.fileName == "null.loopset") {
            EXPECT_FALSE(file.readable) << file.fileName;
            EXPECT_EQ(file.problem, file.path + ": is not an ordinary file") << file.fileName;
        } else {
            EXPECT_TRUE(file.readable) << file.problem;
        }
    }
}

// A record in its place is kept, though its folder did not reach the disk afterwards.
TEST_F(History, ARecordInPlaceIsKeptThoughItsFolderDidNotReachTheDisk) {
    ConfigurationHistory history(folder.string(), "test");
    std::string error;
    bool keptIt = false;
    {
        const system_faults::ClearedAtEnd cleared;
        system_faults::FailFolderSync(EIO);
        keptIt = history.Keep(Record(HistoryEvent::Loaded, ImageWith(0, 2), "COM33", Noon), error);
    }
    EXPECT_TRUE(keptIt) << error;
    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(folder.string(), kept, error)) << error;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].readable) << kept[0].problem;
    EXPECT_EQ(kept[0].image, ImageWith(0, 2));
}

// A folder that fails partway through has given some names already. They must not pass for the
// whole history, so the reading as a whole has to fail.
TEST_F(History, AReadErrorWhileListingTheFolderIsReported) {
    ConfigurationHistory history(folder.string(), "test");
    std::string error;
    for (int second = 0; second < 3; ++second)
        ASSERT_TRUE(history.Keep(Record(HistoryEvent::Loaded, ImageWith(0, 2), "COM33", Noon + std::chrono::seconds(second)), error))
            << error;
    std::vector<KeptConfiguration> kept;
    // Starts as true so that only a result from ReadHistory can make the check below pass.
    bool read = true;
    {
        // Declared before the fault is set and inside its own block, so the fault is gone before
        // the checks and the fixture's clean-up use the file system again.
        const system_faults::ClearedAtEnd cleared;
        system_faults::FailListingAfter(3, EIO);
        read = ReadHistory(folder.string(), kept, error);
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(error, "the history folder " + folder.string() + " cannot be read: " + std::strerror(EIO));
}
#endif

#ifndef _WIN32
// The local time line in zones the build machine may not be in: pinned with POSIX TZ rules, which
// need no time zone database.
TEST(LocalTime, WestOfUtcAHalfHourZoneAndADaylightSavingChange) {
    // The text is copied because setenv may invalidate the pointer. After that the pointer only
    // tells whether TZ was set at all, so an unset variable is unset again and not left empty.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    const auto restore = [&] {
        if (before) setenv("TZ", saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    };
    const Clock::time_point springForward = Clock::time_point(1774746000s);  // 2026-03-29 01:00:00 UTC
    // POSIX rules count hours west of UTC as positive, the reverse of the printed offset: EST5
    // gives -05:00 and IST-5:30 gives +05:30. NST3:30 takes 12:00 back to 08:30. In the daylight
    // saving pair one second leads from 01:59:59 to 03:00:00, and the offset has to change with
    // it.
    const struct {
        const char* zone;
        Clock::time_point time;
        const char* line;
    } cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", Noon, "local time: 2026-12-14 07:00:00 -05:00"},
        {"IST-5:30", Noon, "local time: 2026-12-14 17:30:00 +05:30"},
        {"NST3:30NDT,M3.2.0,M11.1.0", Noon, "local time: 2026-12-14 08:30:00 -03:30"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", springForward - 1s, "local time: 2026-03-29 01:59:59 +01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", springForward, "local time: 2026-03-29 03:00:00 +02:00"},
        {"UTC0", Noon, "local time: 2026-12-14 12:00:00 +00:00"},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        // Makes the C library take up the new TZ; a conversion is not bound to look at the
        // variable again by itself.
        tzset();
        HistoryRecord record = Record(HistoryEvent::Loaded, ImageWith(0, 1), "COM33", c.time);
        const std::string text = HistoryFileText(record, "test");
        // The line breaks on both sides make sure the text is a whole line of the file and not
        // part of a longer one.
        EXPECT_NE(text.find(std::string("\n# ") + c.line + "\n"), std::string::npos) << c.zone << "\n" << text;
        // Twelve characters are the label "local time: ", so what remains is the time as the
        // listing shows it. Reading it back must keep the recorded offset.
        EXPECT_EQ(KeptConfigurationFromText(text, "x.loopset").localTime, std::string(c.line).substr(12)) << c.zone;
    }
    // The checks in the loop are EXPECTs, so a failed one does not leave the test early and the
    // zone is still put back for the tests that follow.
    restore();
}
#endif

}  // namespace
