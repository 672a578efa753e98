// loopset-cli report: the printable report of a configuration or history file, as PDF.
#include <QDateTime>
#include <QCoreApplication>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli_commands.h"
#include "console_output.h"
#include "configuration_report.h"
#include "local_texts.h"
#include "whole_file.h"

namespace {

constexpr std::size_t LargestInput = 64 * 1024;
const QString StandardStream = QStringLiteral("-");
const QString Maker = QStringLiteral("loopset-cli " LOOPSET_VERSION);

void Fail(const std::string& what) { Print(stderr, "loopset-cli: %s\n", what.c_str()); }

// A configuration on standard input: what its comments say, and now as its time.
bool ReportOfStandardInput(ConfigurationReport& report) {
    // One byte more than the limit is asked for, so that input of 65537 bytes or more shows as too
    // large instead of being cut to 65536 unnoticed.
    std::string text(LargestInput + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), stdin));
    if (std::ferror(stdin) || text.size() > LargestInput) {
        Fail(std::ferror(stdin) ? "standard input: cannot be read" : "standard input: too large for a configuration");
        return false;
    }
    const KeptConfiguration kept = KeptConfigurationFromText(text, "standard input");
    if (!kept.readable) {
        Fail(kept.problem);
        return false;
    }
    report = ReportOfKept(kept, nullptr);
    // Standard input has no file name to show in the report.
    report.fileName.clear();
    // The time in the configuration itself goes first; now is a substitute when it has none.
    if (report.utcTime.empty()) SetTime(report, QDateTime::currentDateTime());
    return true;
}

bool WriteStandardOutput(const QByteArray& pdf) {
#ifdef _WIN32
    // A PDF is binary: no line ends may be changed on the way.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Cleared so that an older error is not given as the reason; if it is still 0 after a failure,
    // "cut short" is said.
    errno = 0;
    // The flush is part of the test, because fwrite may have done no more than fill the buffer,
    // and a full disk shows when it is emptied.
    if (std::fwrite(pdf.constData(), 1, static_cast<std::size_t>(pdf.size()), stdout) == static_cast<std::size_t>(pdf.size()) &&
        std::fflush(stdout) == 0)
        return true;
    Fail(std::string("standard output could not be written (") + (errno ? std::strerror(errno) : "cut short") +
         "): the report is kept nowhere");
    return false;
}

}  // namespace

int WriteReport(const QString& file, const QString& output, bool local) {
    if (output.isEmpty()) {
        Fail("report needs -o OUT.pdf (or -o - for standard output)");
        return BadUsage;
    }
    // Has to live until ReportPdf is done: a QTranslator that is destroyed is taken out of the
    // application, and its texts with it.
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
    // The input has been read and accepted by now, so a bad file leaves an existing output file
    // untouched.
    const QByteArray pdf = ReportPdf(report, Maker);
    if (output == StandardStream) return WriteStandardOutput(pdf) ? Done : OutputFailed;
    if (ReplaceFileWhole(output.toStdString(), pdf.toStdString(), error)) return Done;
    Fail(error + ": the report is kept nowhere");
    return OutputFailed;
}
