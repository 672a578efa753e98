// loopset-cli history: the kept configurations as a table or as comma-separated values.
#include <QString>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "configuration_history.h"
#include "console_output.h"
#include "csv_text.h"
#include "detected_ports.h"
#include "detector_naming.h"
#include "history_cache.h"
#include "practice_records.h"
#include "terminal.h"
#include "text_table.h"

namespace {

const std::string Unreadable = "unreadable";

// The separator goes in once the text has something in it, so empty parts at the front leave no
// separator behind: "", "a", "b" joined with ", " gives "a, b".
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

enum class Listing { Table, Csv };

// What changed since the record before it of the same detector. A record of neither name nor
// port (a file placed by hand, edits kept with no port) is of no detector it could be compared
// with; an unreadable one says why in the table, and nothing in the CSV, whose note says it.
std::string ChangesText(const KeptConfiguration& kept, Listing listing) {
    if (!kept.readable) return listing == Listing::Table ? kept.problem : std::string();
    if (!kept.copyOf.empty()) return "copy of " + kept.copyOf;
    if (DetectorKey(IdentityOf(kept)).empty()) return "no detector to compare with";
    if (!kept.hasEarlier) {
        if (listing == Listing::Csv) return "first";
        return kept.detectorName.empty() ? "first on this port" : "first of this detector";
    }
    if (kept.changedKeys.empty()) return "none";
    if (listing == Listing::Csv) return Joined(kept.changedKeys, "; ");
    return std::to_string(kept.changedKeys.size()) + ": " + Joined(kept.changedKeys, ", ");
}

std::string EventOf(const KeptConfiguration& kept) {
    if (!kept.readable) return kept.copyOf.empty() ? Unreadable : "unreadable conflicted copy of " + kept.copyOf;
    if (!kept.copyOf.empty()) return "conflicted copy";
    return kept.event.empty() ? "configuration file" : kept.event;
}

// The detector's name where the technician gave one, else the port.
const std::string& DetectorOrPort(const KeptConfiguration& kept) {
    return kept.detectorName.empty() ? kept.port : kept.detectorName;
}

// The lead text without the quotes the file shows it in.
std::string Unquoted(const std::string& text) {
    // The size test keeps a lone quote, which is both front and back, from being cut as if it were
    // a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// "yes" or "no" for an image that went to a detector, empty for anything else.
std::string VerifiedOf(const KeptConfiguration& kept) {
    if (!kept.copyOf.empty()) return {};  // a copy claims what its record did
    switch (VerificationOf(kept.event)) {
        case Verification::Yes: return "yes";
        case Verification::No: return "no";
        case Verification::NotApplicable: break;
    }
    return {};
}

void PrintCsv(const std::vector<KeptConfiguration>& kept) {
    Print(stdout, "time (UTC),local time,event,port,device,lead text,verified,changed entries,note,file,detector,"
                  "source file,technician,visit note\r\n");
    for (const KeptConfiguration& file : kept) {
        const std::vector<std::string> fields = {
            file.utcTime, file.localTime, EventOf(file), file.port, file.device, Unquoted(file.lead), VerifiedOf(file),
            ChangesText(file, Listing::Csv), file.readable ? file.note : file.problem,
            file.fileName, file.detectorName, file.sourceFile, file.technician, file.visitNote};
        Print(stdout, "%s\r\n", CsvRow(fields).c_str());
    }
}

// The zone every record's local time is in ("+01:00"), when they share one; else empty.
std::string SharedZone(const std::vector<KeptConfiguration>& kept) {
    constexpr std::size_t DateAndTime = 19;  // "2026-12-14 10:05:01", then " +01:00"
    std::string zone;
    for (const KeptConfiguration& file : kept) {
        if (!file.readable) continue;
        if (file.localTime.size() <= DateAndTime + 1) return {};
        const std::string own = file.localTime.substr(DateAndTime + 1);
        if (!zone.empty() && own != zone) return {};
        zone = own;
    }
    return zone;
}

// As wide as the console: a column's least width keeps a local time, an event's longest word
// ("programmed,") and a lead text ("CFG: ") whole. Where that is narrower than the table, the
// times lose the zone they all share to the heading.
void PrintTable(const std::vector<KeptConfiguration>& kept) {
    std::vector<TableColumn> columns = {
        {"When (local time)", 26}, {"Event", 11}, {"Detector or port", 12}, {"Lead text", 7}, {"Changed entries", 12}};
    std::vector<std::vector<std::string>> rows;
    for (const KeptConfiguration& file : kept)
        rows.push_back({file.readable ? file.localTime : file.fileName, EventOf(file), DetectorOrPort(file), file.lead,
                        ChangesText(file, Listing::Table)});
    const std::size_t width = OutputLineWidth();
    if (const std::string zone = SharedZone(kept); width > 0 && NaturalWidth(columns, rows) > width && !zone.empty()) {
        columns.front() = {"When (UTC" + zone + ")", 19};
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (kept[row].readable) rows[row].front().resize(rows[row].front().size() - zone.size() - 1);
    }
    for (const std::string& line : TableLines(columns, rows, width)) Print(stdout, "%s\n", line.c_str());
}

// Blanks around it aside, and letters of either case alike.
std::string Folded(const QString& text) { return text.trimmed().toCaseFolded().toStdString(); }

// `name` must come already folded, since only the record's own name is folded here. The filters
// add up: a record has to pass practice, port and name, and an empty port or name lets everything
// through.
bool Wanted(const KeptConfiguration& file, const HistoryFilter& filter, const std::string& port,
            const std::string& device, const std::string& name) {
    if (file.practice && !filter.practice) return false;
    // As given, and as the device it leads to (a by-id path finds what was kept as COM33).
    if (!port.empty() && !KeptOnPort(file, port) && !KeptOnPort(file, device)) return false;
    if (filter.name.isEmpty()) return true;
    // A record without a name goes by its port, as the table shows it.
    if (file.detectorName.empty()) return KeptOnPort(file, PortNameForText(filter.name));
    return Folded(QString::fromStdString(file.detectorName)) == name;
}

// How far the first reading of a folder is, on standard error when it is a terminal.
void ShowProgress(std::size_t done, std::size_t total) {
    // The CR returns to the start of the line, so each count overwrites the one before.
    Print(stderr, "\rReading the history: %zu of %zu files", done, total);
    // The width of 60 blanks covers the line: its fixed words take 31 columns, which leaves 29 for
    // the two numbers.
    if (done == total) Print(stderr, "\r%*s\r", 60, "");
    std::fflush(stderr);
}

// The practice detector's records a listing without --practice leaves out: those of the folder
// itself (the user's own folder keeps them beside the real ones), counted before they are left
// out, and, where nothing real is listed, those of the practice folder.
std::size_t PracticeRecordsAmong(const std::vector<KeptConfiguration>& kept, HistoryFilter filter, const std::string& port,
                                 const std::string& device, const std::string& name) {
    filter.practice = true;
    return static_cast<std::size_t>(std::count_if(kept.begin(), kept.end(), [&](const KeptConfiguration& file) {
        return file.practice && Wanted(file, filter, port, device, name);
    }));
}

std::size_t PracticeFolderRecords(const QString& folder, const HistoryFilter& filter, const std::string& port,
                                  const std::string& device, const std::string& name) {
    std::vector<KeptConfiguration> practice;
    std::string error;
    if (!AddPracticeRecords(folder.toStdString(), practice, error)) return 0;
    return PracticeRecordsAmong(practice, filter, port, device, name);
}

// Where nothing real is listed, where the practice detector's records are: listed with
// --practice alone, which a trainee may not know.
void SayPracticeRecordsApart(std::size_t count) {
    if (count == 0) return;
    Print(stdout, "%zu %s of the practice detector %s left out: loopset-cli history --practice lists %s.\n", count,
          count == 1 ? "record" : "records", count == 1 ? "is" : "are", count == 1 ? "it" : "them");
}

}  // namespace

int ListHistory(const QString& folder, const HistoryFilter& filter, bool csv) {
    std::vector<KeptConfiguration> kept;
    std::string error;
    HistoryReading reading;
    reading.cacheFile = HistoryCacheFile(folder.toStdString());
    if (StandardErrorIsTerminal()) reading.progress = ShowProgress;
    if (!ReadHistory(folder.toStdString(), kept, error, reading)) {
        Fail(error);
        return BadUsage;
    }
    if (filter.practice && !AddPracticeRecords(folder.toStdString(), kept, error))
        Fail("the practice detector's records cannot be read: " + error);
    const std::string port = filter.port.isEmpty() ? std::string() : PortNameForText(filter.port);
    const std::string device = port.empty() ? std::string() : RecordedDeviceOfPortName(port).toStdString();
    const std::string name = Folded(filter.name);
    const std::size_t practiceHere = filter.practice ? 0 : PracticeRecordsAmong(kept, filter, port, device, name);
    std::erase_if(kept, [&](const KeptConfiguration& file) { return !Wanted(file, filter, port, device, name); });
    if (csv) {
        KeepLineEndsOfStandardOutput();
        PrintCsv(kept);
    } else if (kept.empty()) {
        QString what = filter.port.isEmpty() ? QString() : QStringLiteral(" for ") + filter.port;
        if (!filter.name.isEmpty()) what += QStringLiteral(" for \"%1\"").arg(filter.name.trimmed());
        Print(stdout, "No configuration is kept in %s%s.\n", qUtf8Printable(folder), qUtf8Printable(what));
        if (!filter.practice)
            SayPracticeRecordsApart(practiceHere + PracticeFolderRecords(folder, filter, port, device, name));
    } else {
        PrintTable(kept);
    }
    return Done;
}
