#include "detector_overview.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "civil_days.h"
#include "configuration_file.h"
#include "detector_naming.h"
#include "utf8_path.h"

namespace {

struct Calendar {
    long long year;
    unsigned month, day;
};

Calendar CalendarOfMilliseconds(long long milliseconds) {
    const long long days = (milliseconds >= 0 ? milliseconds : milliseconds - 86'399'999) / 86'400'000;
    const auto [year, month, day] = CivilFromDays(days);
    return {year, month, day};
}

std::string DetectorText(const KeptConfiguration& kept) {
    if (!kept.detectorName.empty()) return kept.detectorName;
    if (kept.device.empty() || kept.device == kept.port) return kept.port;
    return kept.port + " (" + kept.device + ")";
}

// The day of a record, as its visit counts it (year, month and day in one number): the local
// date it gives, else the UTC day.
long long DayOf(const KeptConfiguration& kept) {
    const std::string& local = kept.localTime;
    const auto digits = [&](std::size_t from, std::size_t count) {
        long long value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (local[i] < '0' || local[i] > '9') return -1LL;
            value = value * 10 + (local[i] - '0');
        }
        return value;
    };
    if (local.size() >= 10 && local[4] == '-' && local[7] == '-') {
        const long long year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (year >= 0 && month >= 0 && day >= 0) return (year * 100 + month) * 100 + day;
    }
    const Calendar day = CalendarOfMilliseconds(kept.keptAt);
    return (day.year * 100 + day.month) * 100 + day.day;
}

// Whether a record is of an exchange with the detector, a visit: levels edited in the window and
// words of no known event are none.
bool IsVisit(const RecordedEvent& recorded) { return recorded.known && recorded.event != HistoryEvent::Edited; }

// What a visit leaves the detector holding, as far as its records show.
enum class Held {
    Image,           // the record's image
    Unknown,         // programming failed part-way
    ReadBackBefore,  // other values than those sent: the read-back is kept just before the record
};

Held HeldAfter(const RecordedEvent& recorded) {
    if (recorded.event == HistoryEvent::ProgrammingFailed) return Held::Unknown;
    if (recorded.event == HistoryEvent::Programmed && recorded.readBack == ReadBack::Differs) return Held::ReadBackBefore;
    return Held::Image;
}

void CompareWithStandard(DetectorRow& row, const std::string& held, const OverviewOptions& options) {
    row.holdsUnknown = false;
    if (options.standardImage) row.differsFromStandard = ChangedEntries(*options.standardImage, held).size();
}

}  // namespace

int MonthsBetween(long long fromMilliseconds, long long toMilliseconds) {
    if (toMilliseconds <= fromMilliseconds) return 0;
    const Calendar from = CalendarOfMilliseconds(fromMilliseconds), to = CalendarOfMilliseconds(toMilliseconds);
    long long months = (to.year - from.year) * 12 + static_cast<long long>(to.month) - static_cast<long long>(from.month);
    // A month is whole once its day of the month is reached again.
    const long long inDayFrom = ((fromMilliseconds % 86'400'000) + 86'400'000) % 86'400'000;
    const long long inDayTo = ((toMilliseconds % 86'400'000) + 86'400'000) % 86'400'000;
    if (std::tie(to.day, inDayTo) < std::tie(from.day, inDayFrom)) --months;
    return static_cast<int>(std::max(0LL, months));
}

std::vector<DetectorRow> DetectorOverview(const std::vector<KeptConfiguration>& newestFirst, const OverviewOptions& options) {
    // Found by DetectorKey through a hash: an office's folder holds a hundred thousand records.
    std::unordered_map<std::string, std::size_t> rowOf;
    std::vector<DetectorRow> overview;
    std::vector<std::vector<long long>> days;  // of each row's records, counted once at the end
    std::unordered_set<std::size_t> awaitingReadBack;  // rows whose last visit's read-back is the next record
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(options.now.time_since_epoch()).count();
    std::string key;
    for (const KeptConfiguration& kept : newestFirst) {
        if (!kept.readable || kept.practice || !kept.copyOf.empty()) continue;
        const RecordedEvent recorded = EventOfWords(kept.event);
        if (!IsVisit(recorded)) continue;
        AssignDetectorKey(kept, key);
        if (key.empty()) continue;
        if (const auto found = rowOf.find(key); found != rowOf.end()) {
            // Newest first: the first one seen is the last visit.
            const std::size_t at = found->second;
            days[at].push_back(DayOf(kept));
            if (awaitingReadBack.erase(at) && recorded.event == HistoryEvent::Compared)
                CompareWithStandard(overview[at], kept.image, options);
            continue;
        }
        const std::size_t at = overview.size();
        DetectorRow& row = overview.emplace_back();
        row.key = rowOf.emplace(key, at).first->first;
        row.detector = DetectorText(kept);
        row.named = !kept.detectorName.empty();
        row.port = kept.port;
        row.lastVisit = kept.localTime;
        row.lastVisitAt = kept.keptAt;
        row.technician = kept.technician;
        row.note = kept.visitNote;
        row.event = kept.event;
        row.fileName = kept.fileName;
        row.monthsSince = MonthsBetween(kept.keptAt, now);
        row.due = row.monthsSince >= options.monthsBetweenVisits;
        switch (HeldAfter(recorded)) {
            case Held::Image: CompareWithStandard(row, kept.image, options); break;
            case Held::ReadBackBefore: awaitingReadBack.insert(at); [[fallthrough]];
            case Held::Unknown: row.holdsUnknown = true; break;
        }
        days.emplace_back().push_back(DayOf(kept));
    }
    for (std::size_t i = 0; i < overview.size(); ++i) {
        std::sort(days[i].begin(), days[i].end());
        overview[i].visits = static_cast<int>(std::unique(days[i].begin(), days[i].end()) - days[i].begin());
    }
    const auto rank = [](const DetectorRow& row) {
        const bool differs = row.differsFromStandard && *row.differsFromStandard > 0;
        return row.due ? 0 : differs || row.holdsUnknown ? 1 : 2;
    };
    // By name with its numbers as numbers ("Detector 9" before "Detector 10"), names that only
    // spell a number differently ("01", "1") by their bytes, then by their key.
    std::sort(overview.begin(), overview.end(), [&](const DetectorRow& a, const DetectorRow& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        if (NaturallyBefore(a.detector, b.detector)) return true;
        if (NaturallyBefore(b.detector, a.detector)) return false;
        return std::tie(a.detector, a.key) < std::tie(b.detector, b.key);
    });
    return overview;
}

bool ReadOfficeStandard(const std::string& folder, const std::string& given, std::optional<std::string>& image,
                        std::string& error) {
    image.reset();
    const std::string path = OfficeStandardPath(folder, given);
    if (given.empty()) {
        std::error_code missing;
        if (!std::filesystem::exists(PathOf(path), missing)) return true;
    }
    std::string read;
    bool practice = false;
    if (!ReadConfigurationFile(path, read, practice, error)) return false;
    if (practice) {
        // Practice and real never mix: real detectors are not measured against a practice run.
        error = path + " is a configuration of the practice detector, not of a real one";
        return false;
    }
    image = read;
    return true;
}

std::string OfficeStandardPath(const std::string& folder, const std::string& given) {
    return given.empty() ? Utf8Of(PathOf(folder) / OfficeStandardFileName) : given;
}
