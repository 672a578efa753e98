// loopset-cli report: the printable report of a configuration or history file, as PDF.
#include <QDateTime>
#include <QCoreApplication>
#include <QTranslator>

#include <string>
#include <string_view>

#include "cli_commands.h"
#include "console_output.h"
#include "configuration_report.h"
#include "history_folder.h"
#include "local_texts.h"
#include "output_files.h"
#include "standard_streams.h"
#include "whole_file.h"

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

}  // namespace

int WriteReport(const QString& file, const QString& output, bool local) {
    if (output.isEmpty()) {
        Fail("report needs -o OUT.pdf (or -o - for standard output)");
        return BadUsage;
    }
    if (output != StandardStream && !OutputMayBeWritten(output, HistoryFolder())) return BadUsage;
    QTranslator localTexts;
    if (local && !(LoadLocalTexts(localTexts) && QCoreApplication::installTranslator(&localTexts))) {
        Fail("the local edition's texts are missing");
        return BadUsage;
    }
    ConfigurationReport report;
    std::string error;
    if (file == StandardStream) {
        if (!ReportOfStandardInput(report)) return BadUsage;
    } else if (!ReportOfFile(file.toStdString(), report, error)) {
        Fail(error);
        return BadUsage;
    }
    const QByteArray pdf = ReportPdf(report, Maker);
    if (output == StandardStream) {
        if (WriteStandardOutput(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                                OutputBytes::Binary, error))
            return Done;
        Fail("standard output could not be written (" + error + "): the report is kept nowhere");
        return OutputFailed;
    }
    if (ReplaceFileWhole(output.toStdString(), pdf.toStdString(), error)) return Done;
    Fail(error + ": the report is kept nowhere");
    return OutputFailed;
}
