// loopset-cli detectors: the office's view of its detectors, as a table, as comma-separated
// values or as a printable PDF.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "console_output.h"
#include "csv_text.h"
#include "detector_overview.h"
#include "detectors_report.h"
#include "history_cache.h"
#include "output_files.h"
#include "standard_streams.h"
#include "terminal.h"
#include "text_table.h"

namespace {

// Said only when a standard is set: "unknown" when the detector holds what no record shows.
std::string Differs(const DetectorRow& row, bool standard) {
    if (!standard) return {};
    return row.differsFromStandard ? std::to_string(*row.differsFromStandard) : std::string("unknown");
}

void PrintCsv(const std::vector<DetectorRow>& rows, bool standard) {
    Print(stdout, "detector,last visit,technician,note,event,visits,months since,due,differs from standard,file\r\n");
    for (const DetectorRow& row : rows)
        Print(stdout, "%s\r\n",
              CsvRow({row.detector, row.lastVisit, row.technician, row.note, row.event, std::to_string(row.visits),
                      std::to_string(row.monthsSince), row.due ? "yes" : "no", Differs(row, standard), row.fileName})
                  .c_str());
}

// The table: the date of the last visit (its time is in the CSV), and a detector's name or a
// technician's cut to keep a line within a console's 80 columns.
void PrintTable(const std::vector<DetectorRow>& rows, bool standard) {
    std::vector<TableColumn> columns = {{"Detector"}, {"Last visit"}, {"Technician"}, {"Done"}, {"Visits"}, {"Due"}};
    if (standard) columns.push_back({"Differs"});
    std::vector<std::vector<std::string>> cells;
    for (const DetectorRow& row : rows) {
        std::vector<std::string> line = {CutText(row.detector, 24), row.lastVisit.substr(0, 10), CutText(row.technician, 14),
                                         CutText(row.event, 20), std::to_string(row.visits),
                                         row.due ? "due" : std::to_string(row.monthsSince) + " mo"};
        if (standard) line.push_back(Differs(row, standard));
        cells.push_back(std::move(line));
    }
    for (const std::string& line : TableLines(columns, cells, 0)) Print(stdout, "%s\n", line.c_str());
}

void ShowProgress(std::size_t done, std::size_t total) {
    Print(stderr, "\rReading the history: %zu of %zu files", done, total);
    if (done == total) Print(stderr, "\r%*s\r", 60, "");
    std::fflush(stderr);
}

// The list as a PDF, in the edition's words --local asks for.
int WriteDetectorsPdf(const QString& folder, const DetectorsOptions& options, const OverviewOptions& overview,
                      std::vector<DetectorRow> rows) {
    QTranslator localTexts;
    if (options.local && !InstallLocalWords(localTexts)) return BadUsage;
    DetectorsListing listing;
    listing.rows = std::move(rows);
    // Where the list is read, the history folder and the standard are named in full.
    const auto absolute = [](const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString(); };
    listing.folder = absolute(folder);
    listing.monthsBetweenVisits = overview.monthsBetweenVisits;
    if (overview.standardImage)
        listing.standardFile = OfficeStandardPath(listing.folder, options.standardFile.isEmpty() ? std::string()
                                                                                                  : absolute(options.standardFile));
    listing.made = QDateTime::currentDateTime();
    return WritePdfOutput(DetectorsPdf(listing, QStringLiteral("loopset-cli " LOOPSET_VERSION)), options.pdf, "the list");
}

}  // namespace

bool CommandsOfficeStandard(const std::string& folder, const std::string& given, std::optional<std::string>& image,
                            const char* without, std::string* leftOut) {
    std::string error;
    if (ReadOfficeStandard(folder, given, image, error)) return true;
    if (!given.empty()) {
        Fail("the office's standard " + error);
        return false;
    }
    Warn("the office's standard in the history folder cannot be used: " + error + "; " + without);
    if (leftOut) *leftOut = OfficeStandardPath(folder, given);
    return true;
}

int ListDetectors(const QString& folder, const DetectorsOptions& options) {
    // Refused before the history is read: nothing goes into a history folder.
    if (!options.pdf.isEmpty() && options.pdf != StandardStream && !OutputMayBeWritten(options.pdf, folder.toStdString()))
        return BadUsage;
    OverviewOptions overview;
    overview.monthsBetweenVisits = options.monthsBetweenVisits;
    if (!CommandsOfficeStandard(folder.toStdString(), options.standardFile.toStdString(), overview.standardImage,
                                "listed without it"))
        return BadUsage;
    std::string error;
    std::vector<KeptConfiguration> kept;
    HistoryReading reading = CachedReading(folder.toStdString());
    if (StandardErrorIsTerminal()) reading.progress = ShowProgress;
    if (!ReadHistory(folder.toStdString(), kept, error, reading)) {
        Fail(error);
        return BadUsage;
    }
    std::vector<DetectorRow> rows = DetectorOverview(kept, overview);
    if (!options.pdf.isEmpty()) return WriteDetectorsPdf(folder, options, overview, std::move(rows));
    if (options.csv) {
        KeepLineEndsOfStandardOutput();
        PrintCsv(rows, overview.standardImage.has_value());
    } else if (rows.empty()) {
        Print(stdout, "No detector has records in %s.\n", qUtf8Printable(folder));
    } else {
        PrintTable(rows, overview.standardImage.has_value());
    }
    return Done;
}
