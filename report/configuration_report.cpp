/*
 * Works in two stages: a ConfigurationReport is filled with plain values, and a PDF is then laid
 * out from it. ReportOfFile reads the text and passes it to ReportOfText, which tells a history
 * record from a saved file by whether it names an event, then looks for a record to compare it
 * with. SetEarlier and SetStandard compare the report's levels as encoded images, so the levels
 * must be in place before either runs. ReportPdf takes the finished report, gets the header from
 * HeadingOf and the body from the Add functions, and may build the body twice to settle a page
 * break.
 */
#include "configuration_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "detector_naming.h"
#include "entry_words.h"
#include "history_cache.h"
#include "history_folder.h"
#include "level_entry.h"
#include "practice_port.h"
#include "practice_records.h"
#include "presence_duration.h"
#include "report_pages.h"
#include "whole_file.h"

namespace {

// The English text is itself the key in the "Report" context; Qt returns it unchanged when the
// installed translator has no entry for it.
QString Text(const char* source) { return QCoreApplication::translate("Report", source); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The origin decides first, so a saved file or a window never shows event words. For a record,
// `copyOf` goes before the event: a conflicted copy is described as a copy, whatever event its
// text names.
QString EventText(const ConfigurationReport& report) {
    switch (report.origin) {
        case ConfigurationReport::Origin::Window: return Text("the levels in the window");
        case ConfigurationReport::Origin::File: return Text("a saved file, not a record of a detector");
        case ConfigurationReport::Origin::History: break;
    }
    if (!report.copyOf.empty()) return Text("a sync tool's conflicted copy of %1").arg(FromUtf8(report.copyOf));
    // The event words kept in the record are the translation key, in a context of their own; words
    // the translator does not know appear as they were kept.
    return QCoreApplication::translate("HistoryEvents", report.event.c_str());
}

// The cases that do not apply are sorted out first, so the event is asked about verification only
// for a history record that is no conflicted copy. The window's levels go the same way as an event
// with nothing to verify.
QString VerifiedText(const ConfigurationReport& report) {
    if (report.origin == ConfigurationReport::Origin::File) return Text("does not apply: a saved file records no programming");
    if (!report.copyOf.empty()) return Text("does not apply: a conflicted copy is not the record");
    const bool history = report.origin == ConfigurationReport::Origin::History;
    const Verification verification = history ? VerificationOf(report.event) : Verification::NotApplicable;
    if (verification == Verification::NotApplicable) return Text("does not apply: nothing was programmed");
    if (verification == Verification::Yes) return Text("yes: the detector was read back and holds what was programmed");
    // A failure on the way is told apart from a missing read-back, because the detector may then
    // hold a mixture of old and new entries.
    if (EventOfWords(report.event).event == HistoryEvent::ProgrammingFailed)
        return Text("no: programming stopped on the way; the detector may hold part of the new configuration");
    return Text("no: the configuration was sent, but no read-back showed what the detector holds");
}

// The active level counted from 1. A kept level is taken as it stands, while `activeIndex` counts
// from 0: an index of 2 with no kept level gives level 3.
int ActiveLevel(const LevelSet& levels) {
    return levels.keptActiveLevel ? *levels.keptActiveLevel : levels.activeIndex + 1;
}

QString DetectorText(const ConfigurationReport& report) {
    if (!report.detectorName.empty()) return FromUtf8(report.detectorName);
    if (!report.port.empty()) return Text("not named (port %1)").arg(FromUtf8(report.port));
    return Text("not named");
}

QString PortText(const ConfigurationReport& report) {
    if (report.port.empty()) return Text("none");
    // The device is named only when it adds something: a record whose device equals its port shows
    // the port once.
    if (report.device.empty() || report.device == report.port) return FromUtf8(report.port);
    // Both texts go in with one call of arg, which fills the places in a single pass, so a percent
    // sign and digit inside the port's name are not taken for a place to fill.
    return Text("%1, device %2").arg(FromUtf8(report.port), DeviceInEditionWords(report.device));
}

// One known time is enough to print the line; "unknown" needs both to be empty. The words added at
// the end say which moment is meant, as a file's time and a window's time are not the time of an
// event.
QString TimeText(const ConfigurationReport& report) {
    if (report.localTime.empty() && report.utcTime.empty()) return Text("unknown");
    QString time = Text("%1 (local time), %2 UTC").arg(FromUtf8(report.localTime), FromUtf8(report.utcTime));
    if (report.origin == ConfigurationReport::Origin::File) time += Text("; when the file was last changed");
    if (report.origin == ConfigurationReport::Origin::Window) time += Text("; when this report was made");
    return time;
}

// The numbers of one entry, or an empty list when the entry cannot be converted. The exception
// stops here, so one unreadable entry leaves its cells out of a table instead of ending the whole
// report.
std::vector<int> Values(const std::string& entry) {
    try {
        return EntryNumbers(entry);
    } catch (const EntryConversionError&) {
        return {};
    }
}

// A row for each entry: its number from 1, then its values.
std::vector<QStringList> NumberedRows(std::span<const std::string> entries) {
    std::vector<QStringList> rows;
    // `number` is both the label in the first column and, less 1, the index. A second entry with
    // the values 5 and 3 gives the row 2, 5, 3; an unreadable one still gives a row with its
    // number, so rows and entries stay in step.
    for (std::size_t number = 1; number <= entries.size(); ++number) {
        QStringList row{QString::number(number)};
        for (const int value : Values(entries[number - 1])) row.append(QString::number(value));
        rows.push_back(row);
    }
    return rows;
}

void AddFacts(ReportBody& body, const ConfigurationReport& report) {
    // A saved file keeps no port or program: unsaid, not "none" or "unknown" as of a record.
    const bool saved = report.origin == ConfigurationReport::Origin::File;
    // The detector must stay the first fact: the practice line below is inserted right after it by
    // position.
    std::vector<std::pair<QString, QString>> facts = {{Text("Detector"), DetectorText(report)}};
    if (!saved || !report.port.empty()) facts.emplace_back(Text("Port"), PortText(report));
    facts.emplace_back(Text("Time"), TimeText(report));
    facts.emplace_back(Text("Event"), EventText(report));
    facts.emplace_back(Text("Verified"), VerifiedText(report));
    if (!saved || !report.program.empty())
        facts.emplace_back(Text("Program"), report.program.empty() ? Text("unknown") : ProgramInEditionWords(report.program));
    facts.emplace_back(Text("Active sensitivity level"), QString::number(ActiveLevel(report.levels)));
    // Position 1 puts the practice notice directly under the detector's name, ahead of the facts
    // already gathered.
    if (report.practice)
        facts.insert(facts.begin() + 1, {Text("Practice"), Text("the levels of the practice detector built into Loopset, "
                                                                "not of a real detector")});
    // Facts a record may lack are left out when empty, unlike the port and the program, which a
    // history record shows as "none" or "unknown".
    const auto optional = [&facts](const char* label, const std::string& value) {
        if (!value.empty()) facts.emplace_back(Text(label), FromUtf8(value));
    };
    optional("Technician", report.technician);
    optional("Visit note", report.visitNote);
    optional("Levels from the file", report.sourceFile);
    optional("Lead text", report.lead);
    optional("Remark", report.note);
    body.Facts(facts);
    // What follows explains the limits of a saved file, so records and the window's levels end
    // here.
    if (!saved) return;
    body.Paragraph(Text("A saved file shows the levels it holds, not what a detector held: the history's records show what "
                        "passed between Loopset and a detector, and when."));
    if (report.nameOnlyInPractice)
        body.Paragraph(Text("Only the practice detector's records bear the name %1: the file may hold levels from practice, "
                            "not a real detector's.")
                           .arg(FromUtf8(report.detectorName)));
}

void AddSensitivity(ReportBody& body, const LevelSet& levels) {
    body.Heading(Text("Sensitivity levels"));
    body.Paragraph(Text("Detect threshold: the value at which the detector reports a vehicle over the loop. "
                        "Undetect threshold: the value at which it reports the loop clear again. The detector "
                        "uses the active level (in bold)."));
    // Rows are counted from 0 and levels from 1, hence the 1 taken off for the bold row: active
    // level 3 is row 2. The values fill the columns in the order the entry holds them, and the
    // widths add up to 100.
    body.Table({Text("Level"), Text("Detect threshold"), Text("Undetect threshold")}, NumberedRows(levels.sensitivity),
               {20, 40, 40}, {ActiveLevel(levels) - 1});
}

void AddFiltering(ReportBody& body, const LevelSet& levels) {
    body.Heading(Text("Filtering levels"));
    body.Paragraph(Text("Negative and positive drift compensation speed: how fast the detector follows slow "
                        "changes of the loop, such as temperature, in either direction. Detection filter: how "
                        "strongly a detection is filtered. Mean value calculation: the averaging, from 1 to 16."));
    // NumberedRows supplies the level's number and the entry's values in their own order, so the
    // headings must follow the order of the values in a filtering entry. The five widths, 12 and
    // four times 22, add up to 100.
    body.Table({Text("Level"), Text("Negative drift compensation speed"), Text("Positive drift compensation speed"),
                Text("Detection filter"), Text("Mean value calculation")},
               NumberedRows(levels.filtering), {12, 22, 22, 22, 22});
}

void AddTimers(ReportBody& body, const LevelSet& levels) {
    body.Heading(Text("Presence cancellation timers (PPC)"));
    body.Paragraph(Text("How long a presence lasts before the detector cancels it: (value + 2) × 13.005 seconds, "
                        "rounded down, as hours:minutes:seconds."));
    std::vector<QStringList> rows = NumberedRows(levels.ppc);
    for (std::size_t timer = 0; timer < rows.size(); ++timer) {
        // NumberedRows gives one row for each entry, readable or not, so the same index fits both
        // lists. The entry is read again because its row holds the numbers only as text.
        const std::vector<int> values = Values(levels.ppc[timer]);
        // By the rule in the paragraph above, a value of 10 means 12 × 13.005 = 156.06 seconds,
        // rounded down to 156, or 2 minutes 36. An unreadable entry has no first value, and
        // calling front() on an empty list is undefined, so an empty text is added instead.
        rows[timer].append(values.empty() ? QString() : FromUtf8(SecondsToHMS(PresenceDuration(values.front()))));
    }
    body.Table({Text("Timer"), Text("Value"), Text("Duration")}, rows, {20, 40, 40});
}

// Ends in one of four ways: nothing to search by, no record found, a record with equal entries, or
// a table of differences. `newPage` goes to the heading, so that the whole section moves together.
void AddChanges(ReportBody& body, const ConfigurationReport& report, bool newPage) {
    const bool saved = report.origin == ConfigurationReport::Origin::File;
    body.Heading(saved ? Text("Changes since the newest record of this detector") : Text("Changes since the record before it"),
                 newPage);
    if (!report.hasEarlier) {
        // An empty key means that nothing identifies the detector. That is told apart from a
        // search that found nothing, as the reader would otherwise take the detector for a new
        // one.
        const bool knownDetector = !DetectorKey({report.detectorName, report.port, report.device, false}).empty();
        if (!knownDetector)
            body.Paragraph(Text("It names no detector and no port, so no record of the same detector can be found to "
                                "compare it with."));
        else
            body.Paragraph(saved ? Text("No record of this detector is kept in the history.")
                                 : Text("No earlier record of this detector is kept."));
        return;
    }
    const QString when = FromUtf8(report.earlierLocalTime), file = FromUtf8(report.earlierFileName);
    // An empty list means "the same" only because `hasEarlier` was tested first; without an
    // earlier record the list is empty too.
    if (report.changes.empty()) {
        body.Paragraph(Text("Every entry is the same as in the record of %1 (%2).").arg(when, file));
        return;
    }
    body.Paragraph(Text("Compared with the record of %1 (%2), entries that differ: %3").arg(when, file).arg(report.changes.size()));
    std::vector<QStringList> rows;
    for (const EntryDifference& change : report.changes)
        rows.push_back({EntryName(change.key), FromUtf8(change.first), FromUtf8(change.second)});
    body.Table({Text("Entry"), Text("Before"), Text("Now")}, rows, {40, 30, 30});
}

// Where the office's copy is signed: the technician (when the record names one), and lines for
// the date, the signature and the serial number of the cabinet or the detector, by hand.
void AddSignOff(ReportBody& body, const ConfigurationReport& report) {
    body.Heading(Text("Sign-off"));
    // An unnamed technician gives an empty text, just like the three fields filled in by hand.
    body.Lines({{Text("Technician"), FromUtf8(report.technician)},
                {Text("Date"), QString()},
                {Text("Signature"), QString()},
                {Text("Cabinet or detector serial number"), QString()}},
               {32, 13, 21, 25});
}

// Which entries differ from the office's standard, when one is set.
void AddStandard(ReportBody& body, const ConfigurationReport& report) {
    // A standard that is set but unreadable is reported by name. Without this branch the section
    // would be missing, and the page would look as if no standard were set.
    if (!report.hasStandard && !report.unreadStandardFile.empty()) {
        body.Heading(Text("The office's standard"));
        body.Paragraph(Text("The office's standard (%1) is set, but it cannot be read, so this configuration is not "
                            "compared with it.")
                           .arg(FromUtf8(report.unreadStandardFile)));
        return;
    }
    if (!report.hasStandard) return;
    body.Heading(Text("The office's standard"));
    const QString file = FromUtf8(report.standardFile);
    if (report.standardDifferences.empty()) {
        body.Paragraph(Text("Every entry is the same as in the office's standard (%1).").arg(file));
        return;
    }
    body.Paragraph(Text("Compared with the office's standard (%1), entries that differ: %2")
                       .arg(file)
                       .arg(report.standardDifferences.size()));
    // In each difference `first` is the standard's entry and `second` this configuration's, as
    // SetStandard passes the images in that order; the headings depend on it.
    std::vector<QStringList> rows;
    for (const EntryDifference& difference : report.standardDifferences)
        rows.push_back({EntryName(difference.key), FromUtf8(difference.first), FromUtf8(difference.second)});
    body.Table({Text("Entry"), Text("Standard"), Text("This configuration")}, rows, {40, 30, 30});
}

// The report's body laid out in pages of `pageSize` on the writer.
std::unique_ptr<QTextDocument> ReportDocument(const ConfigurationReport& report, QPdfWriter& writer, const QSizeF& pageSize,
                                              bool changesOnNewPage) {
    // The body writes into this document, so the layout comes after the last section: pages
    // counted earlier would lack what is added later.
    auto document = NewBodyDocument();
    ReportBody body(*document);
    AddFacts(body, report);
    AddSensitivity(body, report.levels);
    AddFiltering(body, report.levels);
    AddTimers(body, report.levels);
    AddChanges(body, report, changesOnNewPage);
    AddStandard(body, report);
    AddSignOff(body, report);
    LayOutBody(*document, writer, pageSize);
    return document;
}

// The header of each page: the detector, then the date, the technician and the program; the
// footer names the record's file.
PageHeading HeadingOf(const ConfigurationReport& report, const QString& maker) {
    PageHeading heading;
    heading.title = Text("Detector configuration: %1").arg(DetectorText(report));
    // The first 16 characters keep the date and the minute: "2026-12-14 17:04:22 +01:00" becomes
    // "2026-12-14 17:04".
    const QString date = report.localTime.empty() ? Text("date unknown") : FromUtf8(report.localTime.substr(0, 16));
    const QString technician = report.technician.empty() ? Text("technician not named")
                                                         : Text("technician %1").arg(FromUtf8(report.technician));
    // A record is headed by the program that kept it; `maker`, the program making the report,
    // stands in when the record names none.
    const QString program = report.program.empty() ? maker : ProgramInEditionWords(report.program);
    heading.fields = {date, technician, program};
    heading.footer = report.fileName.empty() ? Text("the levels in the window, not kept as a file") : FromUtf8(report.fileName);
    heading.practice = report.practice;
    return heading;
}

}  // namespace

QString DeviceInEditionWords(const std::string& device) {
    if (device == PracticeDeviceName) return QCoreApplication::translate("DeviceWords", PracticeDeviceName);
    return FromUtf8(device);
}

// Looks for a known edition ending, cuts it off and puts the rest into the translated pattern.
// "config 1.0, local edition" loses its last 15 characters, and "config 1.0" goes into "%1, local
// edition". Words with neither ending are returned as they are.
QString ProgramInEditionWords(const std::string& program) {
    // The patterns reach Text through a variable, where the tool that collects texts for
    // translation cannot see them; QT_TRANSLATE_NOOP marks them for it.
    static const struct {
        const char* kept;
        const char* words;
    } editions[] = {{", English edition", QT_TRANSLATE_NOOP("Report", "%1, English edition")},
                    {", local edition", QT_TRANSLATE_NOOP("Report", "%1, local edition")}};
    for (const auto& edition : editions)
        if (program.ends_with(edition.kept))
            return Text(edition.words).arg(FromUtf8(program.substr(0, program.size() - std::strlen(edition.kept))));
    return FromUtf8(program);
}

void SetTime(ConfigurationReport& report, const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is chosen apart from the digits, because whole-number division would lose it for
    // offsets under an hour: -1800 / 3600 is 0. An offset of -12600 seconds gives 3 hours and 1800
    // / 60 = 30 minutes, so "-03:30".
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
    report.localTime = (local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + zone).toStdString();
    report.utcTime = time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}

// Needs the report's levels to be set already. The standard's image goes first into the
// comparison, which makes its entry the first of each pair.
void SetStandard(ConfigurationReport& report, const std::string& standardImage, const std::string& standardFile) {
    report.hasStandard = true;
    report.standardFile = standardFile;
    report.standardDifferences = CompareImages(standardImage, EncodeImage(report.levels));
}

// May be called again on the same report: CompareSavedFile does so after ReportOfKept has passed
// null. The old changes are cleared before the null test, so none survive; the earlier time and
// file name may, but AddChanges reads them only when `hasEarlier` is true.
void SetEarlier(ConfigurationReport& report, const KeptConfiguration* earlier) {
    report.hasEarlier = earlier != nullptr;
    report.changes.clear();
    if (!earlier) return;
    // Without a local time the UTC time is used and marked as such, so that it is not read as
    // local.
    report.earlierLocalTime = earlier->localTime.empty() ? earlier->utcTime + " UTC" : earlier->localTime;
    report.earlierFileName = earlier->fileName;
    report.changes = CompareImages(earlier->image, EncodeImage(report.levels));
}

ConfigurationReport ReportOfKept(const KeptConfiguration& kept, const KeptConfiguration* earlier) {
    ConfigurationReport report;
    // Having an event is what makes a kept configuration a history record; without one it is
    // treated as a saved file.
    report.origin = kept.event.empty() ? ConfigurationReport::Origin::File : ConfigurationReport::Origin::History;
    report.levels = LevelsFromImage(kept.image);
    report.event = kept.event;
    report.detectorName = kept.detectorName;
    report.port = kept.port;
    report.device = kept.device;
    report.technician = kept.technician;
    report.visitNote = kept.visitNote;
    report.sourceFile = kept.sourceFile;
    report.lead = kept.lead;
    report.note = kept.note;
    report.program = kept.program;
    report.localTime = kept.localTime;
    report.utcTime = kept.utcTime;
    report.fileName = kept.fileName;
    report.practice = kept.practice;
    // Comes after the levels are set, since SetEarlier encodes them for the comparison.
    SetEarlier(report, earlier);
    return report;
}

namespace {

// The records a saved file's detector may have: the history in use and the practice detector's,
// newest first, without the file itself (put into a history folder by hand).
std::vector<KeptConfiguration> RecordsBesides(const KeptConfiguration& file, const std::string& historyFolder) {
    // An empty argument stands for the history in use, not for an absent one.
    const std::string folder = historyFolder.empty() ? HistoryFolder() : historyFolder;
    std::vector<KeptConfiguration> records;
    std::string unread;  // without a history there is nothing to compare with
    if (!ReadHistory(folder, records, unread, CachedReading(folder))) records.clear();
    // The practice records are added even when the history could not be read, so a saved practice
    // file can still find its detector.
    AddPracticeRecords(folder, records, unread);
    // Were the file left in the list, it could be found as the newest record of its own detector
    // and compared with itself.
    std::erase_if(records, [&file](const KeptConfiguration& listed) { return SameKeptRecord(listed, file); });
    return records;
}

// The newest record of a saved file's detector, as the window's levels are compared; and whether
// only the practice detector's records bear its name, when it is no practice file itself.
void CompareSavedFile(ConfigurationReport& report, const KeptConfiguration& file, const std::string& historyFolder) {
    const std::vector<KeptConfiguration> records = RecordsBesides(file, historyFolder);
    const DetectorIdentity detector = IdentityOf(file);
    SetEarlier(report, NewestOfDetector(records, detector));
    // The second search matters only for a named detector that is not marked as practice and has
    // no record of its own.
    if (detector.practice || detector.name.empty() || report.hasEarlier) return;
    // The same identity with only the practice mark changed, so a match now comes from the
    // practice detector's records.
    DetectorIdentity inPractice = detector;
    inPractice.practice = true;
    report.nameOnlyInPractice = NewestOfDetector(records, inPractice) != nullptr;
}

// The record before a kept record in its own folder; for a sync tool's conflicted copy, the one
// before its original, whose name goes to `copyOf`.
const KeptConfiguration* EarlierInFolder(const KeptConfiguration& kept, const std::string& folder,
                                         std::vector<KeptConfiguration>& listed, std::string& copyOf) {
    std::string unread;
    // `listed` belongs to the caller because the pointer returned points into it. An empty folder,
    // as for standard input, leaves nothing to search.
    if (folder.empty() || !ReadHistory(folder, listed, unread, CachedReading(folder))) return nullptr;
    // A sync tool's copy of the same text is listed under its original's name: find the record,
    // not the name.
    auto self = std::find_if(listed.begin(), listed.end(), [&](const KeptConfiguration& entry) {
        return entry.fileName == kept.fileName || SameKeptRecord(entry, kept);
    });
    if (self == listed.end()) return nullptr;
    // The search moves on from the original, so that a copy is not compared with the record it was
    // copied from. When the original is not listed, the copy's own place is used, and `copyOf` is
    // still filled.
    if (!self->copyOf.empty()) {
        copyOf = self->copyOf;
        const auto original = std::find_if(listed.begin(), listed.end(),
                                           [&](const KeptConfiguration& entry) { return entry.fileName == copyOf; });
        if (original != listed.end()) self = original;
    }
    // The list runs from the newest to the oldest, so older records follow. A record at index 3
    // starts the search at 4; without the 1 added it could be found as its own predecessor.
    return NewestOfDetector(listed, IdentityOf(kept), static_cast<std::size_t>(self - listed.begin()) + 1);
}

}  // namespace

// On failure `error` has the reason and `report` is left untouched. Records are looked up in
// `folder`, saved files in `historyFolder`.
bool ReportOfText(const std::string& text, const std::string& fileName, const std::string& folder,
                  ConfigurationReport& report, std::string& error, const std::string& historyFolder) {
    const KeptConfiguration kept = KeptConfigurationFromText(text, fileName);
    if (!kept.readable) {
        error = kept.problem;
        return false;
    }
    if (kept.event.empty()) {
        report = ReportOfKept(kept, nullptr);
        CompareSavedFile(report, kept, historyFolder);
        return true;
    }
    // Must outlive `earlier`, which points into it, until ReportOfKept has copied what it needs.
    std::vector<KeptConfiguration> listed;
    std::string copyOf;
    const KeptConfiguration* earlier = EarlierInFolder(kept, folder, listed, copyOf);
    report = ReportOfKept(kept, earlier);
    report.copyOf = copyOf;
    return true;
}

bool ReportOfFile(const std::string& path, ConfigurationReport& report, std::string& error,
                  const std::string& historyFolder) {
    const QFileInfo file(QString::fromStdString(path));
    std::string text;
    // The text is parsed only after a successful read, which LargestConfigurationFile limits in
    // size; `error` comes from whichever step failed.
    if (!ReadWholeFile(path, LargestConfigurationFile, text, error) ||
        !ReportOfText(text, file.fileName().toStdString(), file.absolutePath().toStdString(), report, error,
                      historyFolder))
        return false;
    // The file's own date is used only when its text gave no UTC time; SetTime then replaces the
    // local time as well, so that both name the same moment.
    if (report.utcTime.empty()) SetTime(report, file.lastModified());
    return true;
}

QString ReportFileName(const ConfigurationReport& report) {
    QString name = FromUtf8(report.fileName);
    if (name.endsWith(QLatin1String(ConfigurationFileExtension)))
        name.chop(static_cast<int>(std::strlen(ConfigurationFileExtension)));
    // Also reached by a file named by the extension alone, which has nothing left once that is cut
    // off.
    if (name.isEmpty()) {
        // The window's levels: the detector and the day.
        name = FromUtf8(!report.detectorName.empty() ? report.detectorName : !report.port.empty() ? report.port : "report");
        if (!report.localTime.empty()) name += QLatin1Char(' ') + FromUtf8(report.localTime.substr(0, 10));
    }
    // Characters that Windows forbids in file names, and control characters, become hyphens. A
    // report named after the port "/dev/ttyUSB0" is offered as "-dev-ttyUSB0 2026-12-14.pdf", not
    // as a path.
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20) c = QLatin1Char('-');
    return name + QStringLiteral(".pdf");
}

QByteArray ReportPdf(const ConfigurationReport& report, const QString& maker) {
    return PagedPdf(HeadingOf(report, maker), maker, [&report](QPdfWriter& writer, const QSizeF& pageSize) {
        // The changes go on a page of their own when they do not fit under the levels: a table
        // cut by the end of a page is hard to read.
        auto document = ReportDocument(report, writer, pageSize, false);
        // Whether the report fits is known only after a layout, so the body is built once without
        // the break and its pages counted. One page is kept as it is; more than one means a second
        // build that replaces the first.
        if (document->pageCount() > 1) document = ReportDocument(report, writer, pageSize, true);
        return document;
    });
}
