/*
 * Turns what happened to a detector's configuration into a heading, a file name and a new file,
 * and reads such a file's text back into the fields of a listing. Keep settles the time, sequence
 * number and computer first, then builds the text once with HistoryFileText and tries names from
 * HistoryFileName until a file is created. Text and name must come from the same settled record,
 * because each of the two functions would otherwise take its own current time. EventWords supplies
 * the words of the heading, and EventOfWords and VerificationOf work back from those words to the
 * event.
 */
#include "configuration_history.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>

#include "civil_days.h"
#include "computer_id.h"
#include "configuration_image.h"
#include "text_fingerprint.h"
#include "utf8_path.h"
#include "whole_file.h"

namespace {

// The names Keep tries for one record before it gives up: the plain one, then "-2" up to "-100".
constexpr int MostNamesTried = 100;
constexpr std::size_t LongestPortInName = 60;

// Calendar fields of a moment in UTC or in the machine's own time zone.
std::tm CalendarOf(std::time_t seconds, bool local) {
    std::tm fields{};
#ifdef _WIN32
    // The Windows functions take the result first and the time second, the POSIX ones the other
    // way round. Both fill the caller's own struct instead of one shared by the whole process.
    local ? localtime_s(&fields, &seconds) : gmtime_s(&fields, &seconds);
#else
    local ? localtime_r(&seconds, &fields) : gmtime_r(&seconds, &fields);
#endif
    return fields;
}

// How far the local clock stands from UTC at that moment, in seconds.
long long LocalOffsetSeconds(std::time_t seconds) {
    const std::tm local = CalendarOf(seconds, true);
    // The local calendar fields are counted as if they were UTC, so subtracting the real moment
    // leaves the offset: 16:04:22 UTC shown as 17:04:22 gives 3600. tm_year counts from 1900 and
    // tm_mon from 0, hence the two additions.
    const long long asIfUtc =
        DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday)) *
            86400 +
        local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    return asIfUtc - static_cast<long long>(seconds);
}

// strftime returns 0 when the result does not fit, which gives an empty string here; the formats
// used below need about 20 characters.
std::string Formatted(const std::tm& fields, const char* format) {
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &fields);
    return std::string(text, length);
}

// A time split so that milliseconds stays within 0 to 999, before 1970 too.
struct Moment {
    std::time_t seconds;
    int milliseconds;
};

Moment MomentOf(std::chrono::system_clock::time_point time) {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // Division rounds toward zero, so times before 1970 are shifted to round down: -1 ms gives (-1
    // - 999) / 1000 = -1 second and 999 milliseconds, not second 0 and -1.
    const long long seconds = since >= 0 ? since / 1000 : (since - 999) / 1000;
    return {static_cast<std::time_t>(seconds), static_cast<int>(since - seconds * 1000)};
}

// Padded to three digits, 7 becoming ".007", so that names of the same second still sort by time.
std::string Milliseconds(int value) {
    char text[8];
    std::snprintf(text, sizeof text, ".%03d", value);
    return text;
}

std::string UtcText(Moment moment) {
    return Formatted(CalendarOf(moment.seconds, false), "%Y-%m-%d %H:%M:%S") + Milliseconds(moment.milliseconds);
}

std::string LocalText(Moment moment) {
    const long long offset = LocalOffsetSeconds(moment.seconds);
    // The sign is taken off before dividing, since / and % would both carry it: -5400 seconds
    // gives 90 minutes, shown as "-01:30".
    const long long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[32];
    std::snprintf(zone, sizeof zone, " %c%02lld:%02lld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return Formatted(CalendarOf(moment.seconds, true), "%Y-%m-%d %H:%M:%S") + zone;
}

// The epoch stands for "not set", so each call with an unset time may return a different moment.
std::chrono::system_clock::time_point Stamped(std::chrono::system_clock::time_point time) {
    return time == std::chrono::system_clock::time_point{} ? std::chrono::system_clock::now() : time;
}

// The event in a file name, without blanks. Every Programmed record whose read-back did not verify
// is "sent" here; only the words in the heading tell those cases apart.
const char* EventKeyword(HistoryEvent event, ReadBack readBack) {
    if (event == HistoryEvent::Programmed && readBack != ReadBack::Verified) return "sent";
    switch (event) {
        case HistoryEvent::Loaded: return "loaded";
        case HistoryEvent::Compared: return "compared";
        case HistoryEvent::BeforeProgramming: return "before-programming";
        case HistoryEvent::Programmed: return "programmed";
        case HistoryEvent::ProgrammingFailed: return "programming-failed";
        case HistoryEvent::Edited: return "edited";
    }
    return "kept";
}

// A port's text as a file name may hold it: letters and digits, anything else a "-".
std::string PortInName(const std::string& port) {
    std::string name;
    for (const char c : port) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // A run of other characters becomes one "-", and none is put at the start: "/dev/ttyUSB0"
        // gives "dev-ttyUSB0". The ranges are plain ASCII, so the result does not depend on the
        // locale.
        if (plain) name += c;
        else if (!name.empty() && name.back() != '-') name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    // A long device path is told apart by its end (the adapter's serial number, the port).
    if (name.size() > LongestPortInName) name = name.substr(name.size() - LongestPortInName);
    while (!name.empty() && name.front() == '-') name.erase(0, 1);
    // A port that is empty or made of signs alone still fills its place in the name.
    return name.empty() ? "no-port" : name;
}

}  // namespace

// Text that does not parse comes back with only its file name and the problem, and readable left
// false; no heading is looked at then.
KeptConfiguration KeptConfigurationFromText(const std::string& text, const std::string& fileName) {
    KeptConfiguration kept;
    kept.fileName = fileName;
    if (!ParseConfiguration(text, fileName, kept.image, kept.problem)) return kept;
    auto fields = HeadingFields(text);
    kept.readable = true;
    kept.event = fields["history"];
    kept.utcTime = fields["time"];
    // Cuts the four characters of " UTC" that HistoryFileText adds; a time without them stays as
    // it stands.
    if (kept.utcTime.ends_with(" UTC")) kept.utcTime.resize(kept.utcTime.size() - 4);
    kept.localTime = fields["local time"];
    kept.port = fields["port"];
    kept.device = fields["device"];
    kept.lead = fields["lead text"];
    kept.program = fields["program"];
    kept.note = fields["note"];
    kept.detectorName = fields["detector"];
    kept.visitNote = fields["visit note"];
    kept.technician = fields["technician"];
    kept.sourceFile = fields["from"];
    kept.computer = fields["computer"];
    // The mark counts by being there, whatever its value.
    kept.practice = fields.count(PracticeMarkKey) > 0;
    kept.fingerprint = TextFingerprint(text);
    return kept;
}

// Leaves sequence at 0 and computer empty, which Keep takes as its own to fill.
HistoryRecord RecordOf(HistoryEvent event, const std::string& image, const std::string& lead, ReadBack readBack,
                       const std::string& note) {
    HistoryRecord record;
    record.event = event;
    record.image = image;
    record.lead = lead;
    record.readBack = readBack;
    record.note = note;
    return record;
}

// These words are stored in files and are the keys of EventOfWords. When one is changed, its old
// form has to be added to the table there, or files already kept are no longer recognised.
std::string EventWords(HistoryEvent event, ReadBack readBack) {
    switch (event) {
        case HistoryEvent::Loaded: return "loaded";
        case HistoryEvent::Compared: return "read for comparison";
        case HistoryEvent::BeforeProgramming: return "before programming";
        case HistoryEvent::ProgrammingFailed: return "programming failed";
        case HistoryEvent::Edited: return "edited, not programmed";
        case HistoryEvent::Programmed: break;
    }
    // Only a read-back that matched shows that the detector took the image: without one, the
    // program knows only that every byte went out.
    switch (readBack) {
        case ReadBack::NotAsked: return "sent, not read back";
        case ReadBack::Verified: return "programmed, verified";
        case ReadBack::Differs: return "sent, the detector holds other values";
        case ReadBack::Failed: return "sent, could not be read back";
    }
    return "sent";
}

RecordedEvent EventOfWords(const std::string& words) {
    // Built once, on the first call, from EventWords itself, so the two directions cannot drift
    // apart.
    static const std::map<std::string, RecordedEvent> known = [] {
        std::map<std::string, RecordedEvent> table;
        for (const HistoryEvent event : {HistoryEvent::Loaded, HistoryEvent::Compared, HistoryEvent::BeforeProgramming,
                                         HistoryEvent::ProgrammingFailed, HistoryEvent::Edited})
            table[EventWords(event, ReadBack::NotAsked)] = {true, event, ReadBack::NotAsked};
        for (const ReadBack readBack : {ReadBack::NotAsked, ReadBack::Verified, ReadBack::Differs, ReadBack::Failed})
            table[EventWords(HistoryEvent::Programmed, readBack)] = {true, HistoryEvent::Programmed, readBack};
        // The words of earlier versions, which said "programmed" for every image sent.
        table["programmed, not read back"] = {true, HistoryEvent::Programmed, ReadBack::NotAsked};
        table["programmed, the detector holds other values"] = {true, HistoryEvent::Programmed, ReadBack::Differs};
        table["programmed, could not be read back"] = {true, HistoryEvent::Programmed, ReadBack::Failed};
        return table;
    }();
    const auto found = known.find(words);
    // Unknown words give a default record whose event reads Loaded, so known must be checked
    // before event.
    return found == known.end() ? RecordedEvent{} : found->second;
}

// For example, "sent, not read back" and "programming failed" give No, "programmed, verified"
// gives Yes, and "loaded" gives NotApplicable.
Verification VerificationOf(const std::string& eventWords) {
    const RecordedEvent recorded = EventOfWords(eventWords);
    if (!recorded.known) return Verification::NotApplicable;
    if (recorded.event == HistoryEvent::ProgrammingFailed) return Verification::No;
    if (recorded.event != HistoryEvent::Programmed) return Verification::NotApplicable;
    return recorded.readBack == ReadBack::Verified ? Verification::Yes : Verification::No;
}

std::string HistoryFileText(const HistoryRecord& record, const std::string& program) {
    const Moment moment = MomentOf(Stamped(record.time));
    std::vector<std::string> comments = {
        "history: " + EventWords(record.event, record.readBack),
        "time: " + UtcText(moment) + " UTC",
        "local time: " + LocalText(moment),
    };
    // An empty value leaves out its whole line. Port and program do not go through here and are
    // written even when empty.
    const auto add = [&comments](const char* key, const std::string& value) {
        if (!value.empty()) comments.push_back(std::string(key) + ": " + value);
    };
    add("detector", record.detectorName);
    comments.push_back("port: " + record.port);
    add("device", record.device);
    // The test comes before the quoting, because the added quotes would make an empty lead look
    // filled to add.
    if (!record.lead.empty()) add("lead text", "\"" + PrintableText(record.lead) + "\"");
    add("from", record.sourceFile);
    add("technician", record.technician);
    add("visit note", record.visitNote);
    comments.push_back("program: " + program);
    add("computer", record.computer);
    add("note", record.note);
    if (record.practice) comments.push_back(PracticeMarkComment());
    return FormatConfiguration(record.image, comments);
}

std::string HistoryFileName(const HistoryRecord& record, int attempt) {
    const Moment moment = MomentOf(Stamped(record.time));
    // UTC in fields of fixed width comes first, so names sorted as text follow time. The time
    // holds no colons, which Windows does not allow in file names.
    std::string name = Formatted(CalendarOf(moment.seconds, false), "%Y-%m-%dT%H%M%S") +
                       Milliseconds(moment.milliseconds) + "Z-";
    if (record.sequence > 0) name.append(std::to_string(record.sequence)).append("-");
    name.append(EventKeyword(record.event, record.readBack)).append("-").append(PortInName(record.port));
    std::string computer;
    // Other characters are dropped, not replaced: "K3-f9" gives "3f9".
    for (const char c : record.computer)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) computer += c;
    if (!computer.empty()) name.append("-").append(computer);
    if (attempt > 1) name.append("-").append(std::to_string(attempt));
    return name + ConfigurationFileExtension;
}

// An empty computer is replaced by ComputerId() once, here, and then serves each record that
// brings no id of its own.
ConfigurationHistory::ConfigurationHistory(std::string folder, std::string program, std::string computer)
    : folder_(std::move(folder)), program_(std::move(program)),
      computer_(computer.empty() ? ComputerId() : std::move(computer)) {}

// The record is taken by value, so what is filled in here does not reach the caller's copy.
bool ConfigurationHistory::Keep(HistoryRecord record, std::string& error) {
    // Shared by all histories in the process and safe to count from several threads. It starts
    // again at 1 with each run, so it orders records within one run only.
    static std::atomic<unsigned long long> kept{0};
    // Fixed before the text and the first name are made, so that heading, name and every further
    // attempt bear the same moment.
    record.time = Stamped(record.time);
    if (record.sequence == 0) record.sequence = ++kept;
    if (record.computer.empty()) record.computer = computer_;
    std::error_code made;
    // With an error code the call reports a failure instead of throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(PathOf(folder_), made);
    if (made) {
        error = "the folder " + folder_ + " cannot be made: " + made.message();
        return false;
    }
    const std::string text = HistoryFileText(record, program_);
    for (int attempt = 1; attempt <= MostNamesTried; ++attempt) {
        const std::string path = Utf8Of(PathOf(folder_) / PathOf(HistoryFileName(record, attempt)));
        // Created and Failed both end the loop; any other outcome moves on to the next name with
        // the same text.
        const NewFile made = CreateFileWhole(path, text, error);
        if (made == NewFile::Created) return true;
        if (made == NewFile::Failed) return false;
    }
    return false;
}
