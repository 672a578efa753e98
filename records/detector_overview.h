// An office's view of its detectors: one row per detector of the kept records (a named detector
// by its name, an unnamed one by its port and device), with its last visit, who came and why,
// what was done, how many visits there were, whether the next one is due, and how many entries of
// its last configuration differ from the office's standard. Practice records, conflicted copies
// and files of no known detector make no row: a copy's original is the record.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "configuration_history.h"

// The office's standard configuration in a history folder, when one is there: it is no record,
// and is never listed as one.
inline constexpr const char* OfficeStandardFileName = "standard.loopset";

// A visit is due this many months after the last, unless the office says otherwise: the field's
// guidance is a visit every 6 to 12 months.
inline constexpr int DefaultMonthsBetweenVisits = 12;
// An office sets from 1 to this many months between visits.
inline constexpr int MostMonthsBetweenVisits = 120;

struct DetectorRow {
    std::string detector;       // "Junction 12 / loop 3", or for an unnamed one "COM33 (/dev/ttyUSB0)"
    bool named = false;
    std::string key;            // DetectorKey of its records: how its records are found
    std::string port;           // of its newest record ("COM33")
    std::string lastVisit;      // the local time of its newest record, as the record says it
    long long lastVisitAt = 0;  // milliseconds since 1970
    std::string technician;     // of that visit
    std::string note;           // the visit's note
    std::string event;          // what was done: the newest visit's event
    std::string fileName;       // the newest visit's record
    int visits = 0;             // the days on which it was visited
    int monthsSince = 0;        // whole months since the last visit
    bool due = false;
    // Entries of its last configuration that differ from the standard; none when none is set,
    // or when what the detector holds is not known (holdsUnknown).
    std::optional<std::size_t> differsFromStandard;
    // Its last visit left it holding what no record shows: programming failed part-way.
    bool holdsUnknown = false;
};

struct OverviewOptions {
    int monthsBetweenVisits = DefaultMonthsBetweenVisits;
    std::optional<std::string> standardImage;  // 36 bytes
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

// The rows of the kept records (newest first, as ReadHistory gives them): due rows first, then
// rows that differ from the standard, then the rest, each group by detector. A visit is an
// exchange with the detector: a record of levels edited in the window (or of no known event)
// is no visit and says nothing of what the detector holds.
std::vector<DetectorRow> DetectorOverview(const std::vector<KeptConfiguration>& newestFirst, const OverviewOptions& options);

// Whole months from `from` to `to` (calendar months in UTC; 0 when `to` is earlier).
int MonthsBetween(long long fromMilliseconds, long long toMilliseconds);

// Reads a standard configuration: the file given (`--standard FILE`, or chosen in the window),
// else the history folder's standard.loopset when there is one. False with the reason when a
// standard given or present is not a configuration, or is one of the practice detector (the
// reason, naming the file: each front end says in its words that it is the office's standard);
// true with nothing when there is none.
bool ReadOfficeStandard(const std::string& folder, const std::string& given, std::optional<std::string>& image,
                        std::string& error);
// The file ReadOfficeStandard reads: the one given, else the folder's standard.loopset.
std::string OfficeStandardPath(const std::string& folder, const std::string& given);
