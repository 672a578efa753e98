// The history's listing held against a model of its folder on seeded random walks of what happens
// to a folder over the years: records kept (in one millisecond, by two computers, with the clock
// set back), sync tools' copies and their later copies, hand fixes of a kept file (the same size
// at a new time or at its old time, a new size at the same time), restores, deletions, odd files (a FIFO, a folder,
// binary bytes, a file too large, a name that is not UTF-8, a sync tool's temporary file) and a
// cache lost or damaged. After every step, the listing read through the cache equals the listing
// read anew; each file is listed once, with its own content; the records the walk kept are in the
// order it kept them; and each record's changes are counted against the record before of its
// detector. A failure prints the seed and the steps: LOOPSET_WALK_SEED=N replays one walk,
// LOOPSET_WALK_SEEDS and LOOPSET_WALK_STEPS make the walks more and longer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "configuration_file.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "detector_dialogue.h"
#include "history_cache.h"
#include "history_folder.h"
#include "practice_records.h"
#include "same_detector_model.h"
#include "temporary_folder.h"
#include "utf8_path.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

unsigned EnvironmentNumber(const char* name, unsigned otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : otherwise;
}

// A record the walk kept: when, and in which order.
struct WalkRecord {
    long long milliseconds = 0;
    int order = 0;
};


class FolderWalk {
public:
    // `folder`: an office's folder; the practice detector's records go to the user's own.
    FolderWalk(unsigned seed, fs::path folder)
        : random_(seed), folder_(std::move(folder)), practiceFolder_(PathOf(PracticeHistoryFolder())) {
        fs::remove_all(practiceFolder_);
    }

    // Runs `steps` steps; the first broken promise ends it, in `failure`.
    void Run(int steps, std::string& failure) {
        for (int step = 1; step <= steps && failure_.empty(); ++step) {
            done_.push_back(std::to_string(step) + ". " + Act());
            Check();
        }
        failure = failure_;
    }
    std::string Steps() const {
        std::string all;
        for (const std::string& step : done_) all += step + "\n";
        return all;
    }

private:
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    void Fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
    }

    std::string Act();
    std::string Keep();
    std::string CopyBySyncTool(bool changed);
    std::string EditByHand();
    std::string Restore();
    std::string Delete();
    std::string PutOddFile();
    std::string LoseCache();
    void Check();

    void CheckFolder(const fs::path& folder);
    void CheckMergedOrder();
    std::vector<std::string> Files(const fs::path& folder) const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string AnyRecord() {
        std::vector<std::string> names;
        for (const auto& [name, record] : kept_)
            if (fs::exists(folder_ / name)) names.push_back(name);
        return names.empty() ? std::string() : names[static_cast<std::size_t>(Pick(static_cast<int>(names.size())))];
    }

    std::mt19937 random_;
    std::vector<std::string> Files() const { return Files(folder_); }

    fs::path folder_, practiceFolder_;
    std::map<std::string, long long> handPlacedAt_;  // a file put there by hand: when it was written
    struct Copy {
        std::string original;
        bool onlyBesideIt = false;
    };
    std::map<std::string, Copy> copies_;  // a sync tool's copy: of which record
    std::vector<std::string> done_;
    std::string failure_;
    std::map<std::string, WalkRecord> kept_;  // the records the walk kept, by name
    std::map<std::string, std::string> older_;  // a record's text before a hand fix, for a restore
    Clock::time_point lastTime_ = Clock::time_point(std::chrono::milliseconds(1797249600000));  // 2026-12-14
    int order_ = 0;
};

std::string FolderWalk::Act() {
    switch (Pick(12)) {
        case 0: case 1: case 2: case 3: return Keep();
        case 4: return CopyBySyncTool(false);
        case 5: return CopyBySyncTool(true);
        case 6: return EditByHand();
        case 7: return Restore();
        case 8: return Delete();
        case 9: case 10: return PutOddFile();
        default: return LoseCache();
    }
}

std::string FolderWalk::Keep() {
    static const char* const ports[] = {"COM33", "COM5", "", "practice"};
    static const char* const names[] = {"", "", "Junction 12", "Junction 7"};
    HistoryRecord record;
    record.event = static_cast<HistoryEvent>(Pick(6));
    record.readBack = static_cast<ReadBack>(Pick(4));
    record.image = FactoryImage();
    record.image[static_cast<std::size_t>(1 + Pick(35))] = static_cast<char>(1 + Pick(255));
    record.port = ports[Pick(4)];
    record.practice = record.port == "practice";
    record.detectorName = names[Pick(4)];
    // Now, in the same millisecond as the last, or with the clock set back an hour.
    const int when = Pick(10);
    const Clock::time_point time = when < 3 ? lastTime_ : when < 4 ? lastTime_ - std::chrono::hours(1)
                                                                  : lastTime_ + std::chrono::milliseconds(1 + Pick(5000));
    record.time = time;
    lastTime_ = std::max(lastTime_, time);
    const std::string computer = Chance(50) ? "aaaaa1" : "bbbbb2";
    std::string error;
    const auto before = Files();
    const fs::path into = record.practice ? practiceFolder_ : folder_;
    const auto beforeInto = Files(into);
    if (!ConfigurationHistory(FolderForRecord(record.practice, folder_.string()), "walk", computer).Keep(record, error)) {
        Fail("a record could not be kept: " + error);
        return "keep (failed)";
    }
    const auto after = record.practice ? Files(into) : Files();
    if (record.practice && Files() != before) Fail("a practice record went into the office's folder");
    const auto& was = record.practice ? beforeInto : before;
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), was.begin(), was.end(), std::back_inserter(added));
    if (added.size() != 1) {
        Fail("one keep wrote " + std::to_string(added.size()) + " files");
        return "keep";
    }
    kept_[added[0]] = {std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count(), ++order_};
    return "keep " + added[0];
}

std::string FolderWalk::CopyBySyncTool(bool changed) {
    const std::string name = AnyRecord();
    if (name.empty()) return "copy: nothing to copy";
    const std::string stem = name.substr(0, name.size() - std::string(ConfigurationFileExtension).size());
    const std::string copies[] = {stem + ".sync-conflict-20261215-061732-L4GVOAZ.loopset",
                                  stem + " (conflicted copy 2026-12-15 061732).loopset",
                                  stem + " (Ana's conflicted copy 2026-12-15).loopset", stem + "-DESKTOP-AB12.loopset"};
    const int tool = Pick(4);
    const std::string copy = copies[tool];
    // OneDrive's name says nothing of a copy: it is one only beside its original.
    copies_[copy] = {name, tool == 3};
    std::string text = FileText(folder_ / name);
    if (changed) {
        // The other laptop's later version of the record: one entry otherwise.
        const auto at = text.find("ppc 3 = <");
        if (at != std::string::npos) text.replace(at, 9, "ppc 3 = <1");
    }
    WriteText(folder_ / copy, text);
    return (changed ? "changed copy " : "copy ") + copy;
}

std::string FolderWalk::EditByHand() {
    const std::string name = AnyRecord();
    if (name.empty()) return "edit: nothing to edit";
    const fs::path path = folder_ / name;
    std::string text = FileText(path);
    older_[name] = text;
    const auto written = fs::last_write_time(path);
    const bool sameSize = Chance(50);
    const auto at = text.find("ppc 1 = <");
    if (at == std::string::npos) return "edit: no ppc 1";
    // The same size with another digit, or one digit more.
    const char digit = text[at + 9] == '9' ? '8' : '9';
    if (sameSize) text[at + 9] = digit;
    else text.insert(at + 9, "1");
    WriteText(path, text);
    // Same size: a new time, or (where the system keeps each entry's change time) the time it
    // had; new size: the time it had.
#ifdef _WIN32
    const bool timePutBack = false;
#else
    const bool timePutBack = sameSize && Chance(50);
#endif
    fs::last_write_time(path, sameSize && !timePutBack ? written + std::chrono::seconds(1) : written);
    return std::string("hand fix of ") + name +
           (timePutBack ? " (same size, same time)" : sameSize ? " (same size, new time)" : " (new size, same time)");
}

std::string FolderWalk::Restore() {
    if (older_.empty()) return "restore: nothing to restore";
    auto old = older_.begin();
    std::advance(old, Pick(static_cast<int>(older_.size())));
    const fs::path path = folder_ / old->first;
    const auto written = fs::exists(path) ? fs::last_write_time(path) : fs::file_time_type::clock::now();
    WriteText(path, old->second);
    fs::last_write_time(path, written + std::chrono::seconds(2));
    const std::string done = "restore " + old->first;
    older_.erase(old);
    return done;
}

std::string FolderWalk::Delete() {
    const auto files = Files();
    if (files.empty()) return "delete: nothing";
    const std::string name = files[static_cast<std::size_t>(Pick(static_cast<int>(files.size())))];
    std::error_code error;
    fs::remove_all(folder_ / name, error);
    return "delete " + name;
}

std::string FolderWalk::PutOddFile() {
    const int which = Pick(8);
    const std::string n = std::to_string(++order_);
    switch (which) {
        case 0:
#ifndef _WIN32
            mkfifo((folder_ / ("fifo" + n + ".loopset")).c_str(), 0600);
            return "a FIFO";
#else
            [[fallthrough]];
#endif
        case 1: fs::create_directories(folder_ / ("folder" + n + ".loopset")); return "a folder";
        case 2: WriteText(folder_ / ("binary" + n + ".loopset"), std::string("\0\xff\x01garbage", 10)); return "binary bytes";
        case 3: WriteText(folder_ / ("huge" + n + ".loopset"), std::string(LargestConfigurationFile + 1, '#')); return "a huge file";
        case 4:
#ifndef _WIN32
            WriteText(folder_ / ("\xff\xfe" + n + ".loopset"), FormatConfiguration(FactoryImage(), "by hand " + n));
            return "a name that is not UTF-8";
#else
            [[fallthrough]];
#endif
        case 5: WriteText(folder_ / (".syncthing.x" + n + ".tmp"), "half"); return "a sync tool's temporary file";
        case 6: {
            // Put there by hand, some time since 2022 (a practice one into the practice folder).
            const bool practice = Chance(30);
            const fs::path path = (practice ? practiceFolder_ : folder_) / ("site" + n + ".loopset");
            fs::create_directories(path.parent_path());
            std::vector<std::string> comments = {"by hand " + n};
            if (practice) comments.push_back("practice: the built-in practice detector, not a real one");
            WriteText(path, FormatConfiguration(FactoryImage(), comments));
            const long long at = 1640995200000LL + static_cast<long long>(Pick(1 << 30)) * 150;  // 2022 to 2026
            fs::last_write_time(path, std::chrono::file_clock::from_sys(Clock::time_point(std::chrono::milliseconds(at))));
            handPlacedAt_[path.filename().string()] = at;
            return std::string("a configuration put by hand") + (practice ? " among the practice records" : "");
        }
        default: WriteText(folder_ / ("empty" + n + ".loopset"), ""); return "an empty file";
    }
}

std::string FolderWalk::LoseCache() {
    const fs::path cache = HistoryCacheFile(folder_.string());
    if (!fs::exists(cache)) return "cache: none yet";
    if (Chance(50)) {
        fs::remove(cache);
        return "cache lost";
    }
    std::string text = FileText(cache);
    if (!text.empty()) text[static_cast<std::size_t>(Pick(static_cast<int>(text.size())))] ^= 0x20;
    WriteText(cache, text);
    return "cache damaged";
}

void FolderWalk::Check() {
    CheckFolder(folder_);
    CheckFolder(practiceFolder_);
    CheckMergedOrder();
}

// The office's list with the practice records, as the History box shows it: one order, by when
// each was kept (a hand-placed file by when it was written), records of one moment as the walk
// kept them.
void FolderWalk::CheckMergedOrder() {
    std::vector<KeptConfiguration> merged;
    std::string error;
    if (!ReadHistory(folder_.string(), merged, error, CachedReading(folder_.string())) ||
        !AddPracticeRecords(folder_.string(), merged, error))
        return Fail("the office's list with the practice records cannot be read: " + error);
    std::tuple<long long, int, std::string> last{-1, 0, ""};
    for (auto kept = merged.rbegin(); kept != merged.rend(); ++kept) {
        const auto walked = kept_.find(kept->fileName);
        const auto placed = handPlacedAt_.find(kept->fileName);
        if (walked == kept_.end() && placed == handPlacedAt_.end()) continue;
        const std::tuple<long long, int, std::string> at =
            walked != kept_.end() ? std::tuple{walked->second.milliseconds, walked->second.order, kept->fileName}
                                  : std::tuple{placed->second, 0, kept->fileName};
        if (std::get<0>(at) < std::get<0>(last) ||
            (std::get<0>(at) == std::get<0>(last) && std::get<1>(at) && std::get<1>(last) && std::get<1>(at) < std::get<1>(last)))
            return Fail("the list with the practice records puts " + std::get<2>(last) + " before " + kept->fileName +
                        ", kept earlier");
        last = at;
    }
}

void FolderWalk::CheckFolder(const fs::path& folder) {
    std::vector<KeptConfiguration> cached, again;
    std::string error;
    if (!ReadHistory(folder.string(), cached, error, CachedReading(folder.string())))
        return Fail("the folder cannot be listed: " + error);
    if (!ReadHistory(folder.string(), again, error)) return Fail("the folder cannot be listed again: " + error);
    const auto same = [](const KeptConfiguration& a, const KeptConfiguration& b) {
        return a.fileName == b.fileName && a.readable == b.readable && a.image == b.image && a.event == b.event &&
               a.hasEarlier == b.hasEarlier && a.changedKeys == b.changedKeys;
    };
    if (cached.size() != again.size() || !std::equal(cached.begin(), cached.end(), again.begin(), same))
        return Fail("the listing through the cache differs from the folder read anew");

    // Every file but hidden ones and folders, once; copies of one text once.
    std::map<std::string, std::vector<std::string>> namesOfText;  // text: names
    std::set<std::string> expected;
    for (const std::string& name : Files(folder)) {
        if (name.starts_with('.') || fs::is_directory(folder / name)) continue;
        if (!fs::is_regular_file(folder / name)) {
            expected.insert(name);
            continue;
        }
        namesOfText[FileText(folder / name)].push_back(name);
    }
    for (auto& [text, names] : namesOfText) {
        const bool readable = KeptConfigurationFromText(text, names[0]).readable && text.size() <= LargestConfigurationFile;
        if (!readable) {
            expected.insert(names.begin(), names.end());
            continue;
        }
        // The shortest name stands for the copies.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        expected.insert(names[0]);
    }
    std::set<std::string> listed;
    for (const KeptConfiguration& kept : cached)
        if (!listed.insert(kept.fileName).second) return Fail(kept.fileName + " is listed twice");
    if (listed != expected) {
        std::string missing, extra;
        for (const std::string& name : expected) if (!listed.count(name)) missing += " " + name;
        for (const std::string& name : listed) if (!expected.count(name)) extra += " " + name;
        return Fail("the listing lacks" + missing + "; and lists" + extra);
    }
    // Each with its file's own content.
    for (const KeptConfiguration& kept : cached) {
        if (!kept.readable) continue;
        const KeptConfiguration own = KeptConfigurationFromText(FileText(folder / kept.fileName), kept.fileName);
        if (own.image != kept.image || own.event != kept.event)
            return Fail(kept.fileName + " is listed with other content than its file's");
    }
    // The walk's own records in the order it kept them: by their time, then as they were kept.
    std::vector<std::pair<WalkRecord, std::string>> model;
    std::vector<std::string> ofWalk;
    for (auto kept = cached.rbegin(); kept != cached.rend(); ++kept)
        if (const auto found = kept_.find(kept->fileName); found != kept_.end()) {
            ofWalk.push_back(kept->fileName);
            model.push_back({found->second, kept->fileName});
        }
    std::sort(model.begin(), model.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.milliseconds, a.first.order) < std::tie(b.first.milliseconds, b.first.order);
    });
    for (std::size_t i = 0; i < model.size(); ++i)
        if (model[i].second != ofWalk[i])
            return Fail("the records are not listed in the order they were kept: " + ofWalk[i] + " where " +
                        model[i].second + " belongs");
    // A sync tool's conflicted copy is listed as the copy of its record.
    for (const KeptConfiguration& kept : cached) {
        if (!kept.readable) continue;
        const auto copy = copies_.find(kept.fileName);
        // OneDrive's copy is one beside its original as a record: there and readable, kept at the
        // same moment.
        const bool originalThere =
            copy != copies_.end() && fs::exists(folder / copy->second.original) &&
            KeptConfigurationFromText(FileText(folder / copy->second.original), copy->second.original).readable;
        const std::string expected =
            copy == copies_.end() || (copy->second.onlyBesideIt && !originalThere) ? std::string() : copy->second.original;
        if (kept.copyOf != expected)
            return Fail(kept.fileName + " is listed as a copy of \"" + kept.copyOf + "\", not of \"" + expected + "\"");
    }
    // Changes against the record before of the same detector, in the listing's order; a
    // conflicted copy stands apart (its original is the record).
    LastOfDetectors last;
    for (auto kept = cached.rbegin(); kept != cached.rend(); ++kept) {
        if (!kept->readable) continue;
        if (!kept->copyOf.empty()) {
            if (kept->hasEarlier) return Fail(kept->fileName + ", a conflicted copy, has changes counted");
            continue;
        }
        const KeptConfiguration* earlier = last.Before(*kept);
        if (kept->hasEarlier != (earlier != nullptr) ||
            (earlier && kept->changedKeys != ChangedEntries(earlier->image, kept->image)))
            return Fail(kept->fileName + ": its changes are not counted against " +
                        (earlier ? earlier->fileName : std::string("no record (it has none)")));
        last.Add(*kept);
    }
}

using RecordsWalk = TemporaryFolderTest;

TEST_F(RecordsWalk, TheListingHoldsTheFolderAsItStandsAfterEveryStep) {
    const unsigned one = EnvironmentNumber("LOOPSET_WALK_SEED", 0);
    const unsigned seeds = one ? 1 : EnvironmentNumber("LOOPSET_WALK_SEEDS", 10);
    const int steps = static_cast<int>(EnvironmentNumber("LOOPSET_WALK_STEPS", 100));
    for (unsigned i = 1; i <= seeds; ++i) {
        const unsigned seed = one ? one : i;
        const fs::path walkFolder = folder / ("walk" + std::to_string(seed));
        fs::create_directories(walkFolder);
        // The cache lives in the user's cache folder, by the folder's path: an earlier run's, of a
        // folder of the same path (Wine hands out the same process ids again), would hold the
        // same names, sizes and times of other contents.
        const auto noCache = [&walkFolder] { fs::remove(HistoryCacheFile(walkFolder.string())); };
        noCache();
        FolderWalk walk(seed, walkFolder);
        std::string failure;
        walk.Run(steps, failure);
        noCache();
        ASSERT_TRUE(failure.empty()) << "seed " << seed << ": " << failure << "\nreplay with LOOPSET_WALK_SEED="
                                     << seed << "; the steps:\n"
                                     << walk.Steps();
    }
}

}  // namespace
