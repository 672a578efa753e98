// loopset-cli report: the printable report of a configuration or history file, as PDF.
#include <QDateTime>
#include <QFileInfo>
#include <QTranslator>

#include <optional>
#include <string>

#include "cli_commands.h"
#include "console_output.h"
#include "configuration_report.h"
#include "detector_overview.h"
#include "history_folder.h"
#include "output_files.h"
#include "standard_streams.h"

namespace {

const QString Maker = QStringLiteral("loopset-cli " LOOPSET_VERSION);

// A configuration on standard input: what its comments say, and now as its time; a record is
// in no folder, so nothing is before it.
bool ReportOfStandardInput(ConfigurationReport& report) {
    std::string text, error;
    if (!ReadStandardInput(text, error) || !ReportOfText(text, "standard input", "", report, error)) {
        Fail(error);
        return false;
    }
    report.fileName.clear();
    if (report.utcTime.empty()) SetTime(report, QDateTime::currentDateTime());
    return true;
}

// The office's standard the report is compared with: the one given, else the standard.loopset of
// the folder a record lies in, or for a saved file of the history in use. False when the one
// given cannot be the standard, said on standard error (CommandsOfficeStandard).
bool CompareWithStandard(ConfigurationReport& report, const QString& file, const QString& standardFile) {
    const bool record = report.origin == ConfigurationReport::Origin::History && file != StandardStream;
    const std::string folder = record ? QFileInfo(file).absolutePath().toStdString() : HistoryFolder();
    std::optional<std::string> standard;
    if (!CommandsOfficeStandard(folder, standardFile.toStdString(), standard, "the report is made without it",
                                &report.unreadStandardFile))
        return false;
    if (standard) SetStandard(report, *standard, OfficeStandardPath(folder, standardFile.toStdString()));
    return true;
}

}  // namespace

int WriteReport(const QString& file, const QString& output, bool local, const QString& standardFile) {
    if (output.isEmpty()) {
        Fail("report needs -o OUT.pdf (or -o - for standard output)");
        return BadUsage;
    }
    if (output != StandardStream && !OutputMayBeWritten(output, HistoryFolder())) return BadUsage;
    QTranslator localTexts;
    if (local && !InstallLocalWords(localTexts)) return BadUsage;
    ConfigurationReport report;
    std::string error;
    if (file == StandardStream) {
        if (!ReportOfStandardInput(report)) return BadUsage;
    } else if (!ReportOfFile(file.toStdString(), report, error)) {
        Fail(error);
        return BadUsage;
    }
    if (!CompareWithStandard(report, file, standardFile)) return BadUsage;
    return WritePdfOutput(ReportPdf(report, Maker), output, "the report");
}
