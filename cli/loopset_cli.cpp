// loopset-cli: read, write, verify, show and compare detector configurations from a terminal.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

#include "cli_commands.h"
#include "history_folder.h"
#include "terminal.h"

namespace {

const char* const Description =
    "Reads, programs and compares inductive loop detector configurations.\n"
    "\n"
    "Commands:\n"
    "  ports                      the serial ports the system knows of\n"
    "  read PORT [-o FILE]        read the detector's configuration (to standard output)\n"
    "  write PORT FILE            program the file's configuration, then read it back and compare;\n"
    "                             the detector's own configuration is read and kept first\n"
    "  show FILE                  the levels of a file, PPC timers with their durations\n"
    "  diff FILE1 FILE2           the entries in which two files differ (FILE1 | FILE2)\n"
    "  history                    the configurations kept from every read and write, newest first\n"
    "                             (the practice detector's with --practice)\n"
    "PORT is a COM number (33), COM33, a device name (ttyUSB0) or a device path\n"
    "(/dev/serial/by-id/...). A FILE of - is standard input (standard output for -o).\n"
    "\n"
    "Every configuration read from or programmed into a detector is kept as a file in the\n"
    "history folder (--history-dir, else $LOOPSET_HISTORY_DIR, else the data folder:\n"
    "HISTORY_DEFAULT).\n"
    "\n"
    "Exit status: 0 done; 1 diff found differences; 2 bad usage or a bad file;\n"
    "3 the port or the detector failed; 4 verification found a difference;\n"
    "5 the output could not be written (read: where the configuration went is said).";

struct Command {
    const char* name;
    int arguments;
    QStringList options;  // the options that apply to it
};
const Command Commands[] = {{"ports", 0, {}},
                            {"read", 1, {"output", "no-prompt", "history-dir", "no-history"}},
                            {"write", 2, {"no-prompt", "no-verify", "series", "history-dir", "no-history"}},
                            {"show", 1, {}},
                            {"diff", 2, {}},
                            {"history", 0, {"history-dir", "port", "name", "practice", "csv"}}};

// Qt's help names the program by the path it was started with: the usage line names it plainly.
void ShowHelp(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    text.replace(QCoreApplication::arguments().constFirst(), QStringLiteral("loopset-cli"));
    text.replace(QStringLiteral("HISTORY_DEFAULT"), QDir::toNativeSeparators(QString::fromStdString(DefaultHistoryFolder())));
    std::fputs(qPrintable(text), stdout);
}

// An option given to a command it does not apply to, if any.
QString OptionNotFor(const QCommandLineParser& parser, const Command& command) {
    for (const QString& option : parser.optionNames()) {
        const QString name = option == QLatin1String("o") ? QStringLiteral("output") : option;
        if (!command.options.contains(name)) return option.size() == 1 ? "-" + option : "--" + option;
    }
    return {};
}

// Whether to wait for Enter before the reset request: only when the prompt can be answered.
ResetPrompt PromptFor(bool wanted) {
    if (!wanted) return ResetPrompt::NoWait;
    return PromptCanBeAnswered() ? ResetPrompt::WaitForEnter : ResetPrompt::CannotWait;
}

int Usage(const QString& problem) {
    std::fprintf(stderr, "loopset-cli: %s\nTry 'loopset-cli --help'.\n", qPrintable(problem));
    return BadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("loopset-cli"));
    application.setApplicationVersion(QStringLiteral(LOOPSET_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    // Qt's own help option would offer --help-all for options of Qt's that a console tool lacks.
    const QCommandLineOption help({QStringLiteral("?"), QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("read: write the configuration to FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption noPrompt(QStringLiteral("no-prompt"),
                                      QStringLiteral("Do not wait for Enter before asking for the RESET button."));
    const QCommandLineOption noVerify(QStringLiteral("no-verify"),
                                      QStringLiteral("write: do not read the configuration back."));
    const QCommandLineOption series(QStringLiteral("series"),
                                    QStringLiteral("write: program one detector after another with the same file."));
    const QCommandLineOption historyDir(QStringLiteral("history-dir"),
                                        QStringLiteral("read, write, history: the history folder."), QStringLiteral("DIR"));
    const QCommandLineOption noHistory(QStringLiteral("no-history"),
                                       QStringLiteral("read, write: keep nothing in the history."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("history: only what passed on PORT."), QStringLiteral("PORT"));
    const QCommandLineOption detectorName(QStringLiteral("name"),
                                          QStringLiteral("history: only the detector named TEXT (one without a "
                                                         "name: by its port)."),
                                          QStringLiteral("TEXT"));
    const QCommandLineOption practice(QStringLiteral("practice"),
                                      QStringLiteral("history: the practice detector's records too."));
    const QCommandLineOption csv(QStringLiteral("csv"),
                                 QStringLiteral("history: comma-separated values, one row per event."));
    parser.addOptions({output, noPrompt, noVerify, series, historyDir, noHistory, port, detectorName, practice, csv});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("ports, read, write, show, diff or history"),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));

    if (!parser.parse(application.arguments())) return Usage(parser.errorText());
    if (parser.isSet(help)) {
        ShowHelp(parser);
        return Done;
    }
    if (parser.isSet(version)) {
        // Printed here: on Windows Qt would put it in a message box when no console is seen.
        std::printf("loopset-cli %s\n", LOOPSET_VERSION);
        return Done;
    }

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) return Usage(QStringLiteral("no command given"));
    const QString name = arguments.first();
    const QStringList rest = arguments.mid(1);
    for (const Command& command : Commands) {
        if (name != QLatin1String(command.name)) continue;
        if (rest.size() != command.arguments)
            return Usage(QStringLiteral("%1 takes %2 argument(s), found %3").arg(name).arg(command.arguments).arg(rest.size()));
        if (const QString option = OptionNotFor(parser, command); !option.isEmpty())
            return Usage(QStringLiteral("%1 does not apply to %2").arg(option, name));
        if (parser.isSet(output) && parser.value(output).isEmpty()) return Usage(QStringLiteral("-o needs a file name"));
        if (name == QLatin1String("diff") && rest[0] == QLatin1String("-") && rest[1] == QLatin1String("-"))
            return Usage(QStringLiteral("only one FILE can be standard input"));
        if (parser.isSet(historyDir) && parser.value(historyDir).isEmpty())
            return Usage(QStringLiteral("--history-dir needs a folder"));
        if (parser.isSet(historyDir) && parser.isSet(noHistory))
            return Usage(QStringLiteral("--history-dir and --no-history exclude each other"));
        const QString history = parser.isSet(noHistory)    ? QString()
                                : parser.isSet(historyDir) ? parser.value(historyDir)
                                                           : QString::fromStdString(HistoryFolder());
        if (name == QLatin1String("ports")) return Finished(ListPorts());
        if (name == QLatin1String("history"))
            return Finished(ListHistory(history, {parser.value(port), parser.value(detectorName), parser.isSet(practice)},
                                        parser.isSet(csv)));
        const LineOptions line{PromptFor(!parser.isSet(noPrompt)), StandardErrorIsTerminal(), history};
        if (name == QLatin1String("read")) return ReadConfiguration(rest[0], parser.value(output), line);
        if (name == QLatin1String("write"))
            return WriteConfiguration(rest[0], rest[1], !parser.isSet(noVerify), parser.isSet(series), line);
        if (name == QLatin1String("show")) return Finished(ShowConfiguration(rest[0]));
        return Finished(CompareConfigurations(rest[0], rest[1]));
    }
    return Usage(QStringLiteral("unknown command \"%1\"").arg(name));
}
