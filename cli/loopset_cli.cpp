// loopset-cli: read, write, verify, show and compare detector configurations from a terminal.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli_commands.h"
#include "console_output.h"
#include "detected_ports.h"
#include "history_folder.h"
#include "terminal.h"
#include "user_name.h"

namespace {

// Each line within 79 columns, as a console of 80 shows it; the ports and the folders in the
// system's own terms.
const char* const Description =
    "Reads, programs and compares inductive loop detector configurations.\n"
    "\n"
    "Commands:\n"
    "  ports                   the serial ports the system knows of, and practice\n"
    "  read PORT [-o FILE]     read the detector's configuration to standard output\n"
    "  write PORT FILE         program the file's configuration, then read it back\n"
    "                          and compare (the detector's own is kept first)\n"
    "  show FILE               the levels of a file, PPC timers with their durations\n"
    "  diff FILE1 FILE2        the entries in which two files differ (FILE1 | FILE2)\n"
    "  history                 the configurations kept from every read and write,\n"
    "                          newest first; --practice: the practice detector's too\n"
    "  report FILE -o OUT.pdf  a printable report of a configuration or history file\n"
    "                          and where it differs from the office's standard\n"
    "  detectors               one line per detector: its last visit, who came, what\n"
    "                          was done, its visits, whether one is due (--due-after\n"
    "                          MONTHS, 12 unless given) and how far it is from the\n"
    "                          office's standard (--standard FILE, else the history\n"
    "                          folder's standard.loopset); --pdf OUT.pdf prints it\n"
    "\n"
#ifdef _WIN32
    "PORT is a COM port: its number (3) or its name (COM3), as Device Manager and\n"
    "loopset-cli ports list them.\n"
#else
    "PORT is a COM number (33), COM33, a device name (ttyUSB0) or a device path\n"
    "(/dev/serial/by-id/...).\n"
#endif
    "\"practice\" is the practice detector built into the program, which resets by\n"
    "itself and keeps what is programmed until the command ends.\n"
    "A FILE of - is standard input (standard output for -o).\n"
    "The history's table fits the console (COLUMNS wide when not on a console).\n"
    "\n"
    "Every configuration read from or programmed into a detector is kept as a file\n"
#ifdef _WIN32
    "in the history folder: --history-dir, else %LOOPSET_HISTORY_DIR%, else the data\n"
    "folder %LOCALAPPDATA%\\loopset\\history (loopset-data\\history when a folder\n"
    "loopset-data is beside the programs), which for you is\n"
#else
    "in the history folder: --history-dir, else $LOOPSET_HISTORY_DIR, else the data\n"
    "folder $XDG_DATA_HOME/loopset/history (by default\n"
    "~/.local/share/loopset/history), which for you is\n"
#endif
    "  HISTORY_DEFAULT\n"
    "\n"
    "Exit status: 0 done; 1 diff found differences; 2 bad usage, a bad file, or an\n"
    "output in a history folder or over a kept record (write to a file of your own);\n"
    "3 the port or the detector failed; 4 verification found a difference;\n"
    "5 the output could not be written (read: where the configuration went is said).";

// One row for each command, which main checks a command line against before it runs the command.
// The name has to match exactly, case included, and the number of arguments after it has to be
// exact too.
struct Command {
    const char* name;
    int arguments;
    // Long names without dashes, spelled as main gives them to the parser; OptionNotFor turns the
    // short o into output before it looks here. Help and version are in no row, since main answers
    // them before it reads the table.
    QStringList options;  // the options that apply to it
};
// A new command needs a row here and a branch of its own in main: a row without a branch falls
// through to the last return of the loop, which compares two files. An option missing from a
// command's row is refused for that command.
const Command Commands[] = {
    {"ports", 0, {}},
    {"read", 1, {"output", "no-prompt", "history-dir", "no-history", "practice-fault", "name", "note", "technician"}},
    {"write", 2,
     {"no-prompt", "no-verify", "series", "history-dir", "no-history", "practice-fault", "name", "note", "technician"}},
    {"show", 1, {}},
    {"diff", 2, {}},
    {"history", 0, {"history-dir", "port", "name", "practice", "csv"}},
    {"report", 1, {"output", "local", "standard"}},
    {"detectors", 0, {"history-dir", "standard", "due-after", "csv", "pdf", "local"}}};

// Qt's help names the program by the path it was started with: the usage line names it plainly.
void ShowHelp(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    // Done before the folder is filled in, because every occurrence is replaced: the other way
    // round, a folder whose path contains the program's would be changed as well.
    text.replace(QCoreApplication::arguments().constFirst(), QStringLiteral("loopset-cli"));
    // HISTORY_DEFAULT stands in Description as a placeholder, since the folder depends on the user
    // and is known only at run time.
    text.replace(QStringLiteral("HISTORY_DEFAULT"), QDir::toNativeSeparators(QString::fromStdString(DefaultHistoryFolder())));
    PrintText(stdout, qUtf8Printable(text));
}

// An option given to a command it does not apply to, if any.
QString OptionNotFor(const QCommandLineParser& parser, const Command& command) {
    // optionNames() holds only the options found on the command line, as they were typed and
    // without dashes. With "show -o x f" it gives "o", looked up as "output", which the row of
    // show lacks, so "-o" is returned.
    for (const QString& option : parser.optionNames()) {
        const QString name = option == QLatin1String("o") ? QStringLiteral("output") : option;
        // The length of the typed name tells its dashes: "o" is reported as -o and "output" as
        // --output, so the message shows the form the user wrote.
        if (!command.options.contains(name)) return option.size() == 1 ? "-" + option : "--" + option;
    }
    // An empty string means that all options apply; a refused one is never empty, as it carries
    // its dashes.
    return {};
}

// Whether to wait for Enter before the reset request: only when the prompt can be answered.
ResetPrompt PromptFor(bool wanted) {
    // --no-prompt wins even where somebody could answer. CannotWait is kept apart from NoWait so
    // that a run that wanted the prompt but cannot have it is told from one that declined it.
    if (!wanted) return ResetPrompt::NoWait;
    return PromptCanBeAnswered() ? ResetPrompt::WaitForEnter : ResetPrompt::CannotWait;
}

// The faults --practice-fault names; false with the name that is none.
bool ParsePracticeFaults(const QStringList& names, PracticeFaults& faults, QString& unknown) {
    // The faults add up over a repeated option, and naming one twice changes nothing.
    for (const QString& name : names) {
        if (name == QLatin1String("no-answer")) faults.noAnswer = true;
        else if (name == QLatin1String("reply-cut-short")) faults.replyCutShort = true;
        else if (name == QLatin1String("line-lost")) faults.lineLostDuringProgram = true;
        else if (name == QLatin1String("read-back-differs")) faults.readBackDiffers = true;
        else {
            // The first unknown name ends the loop. Faults set before it stay set, but main then
            // stops with a usage error and does not use them.
            unknown = name;
            return false;
        }
    }
    return true;
}

// Returns the exit status so that a check in main can report and leave in one statement. The
// problem often quotes what the user typed, so it is passed as an argument of %s and never as the
// format, where a percent sign would be interpreted.
int Usage(const QString& problem) {
    Print(stderr, "loopset-cli: %s\nTry 'loopset-cli --help'.\n", qUtf8Printable(problem));
    return BadUsage;
}

// Both are held by pointer because a Qt application object can be neither copied nor moved, and
// because which kind is made, console or GUI, is decided at run time.
struct Application {
    // Members are destroyed in reverse order of declaration, so the application ends first and the
    // folder is removed after it. Swapping the two would remove the folder under a running
    // application.
    std::unique_ptr<QTemporaryDir> runtimeFolder;  // outlives the application
    std::unique_ptr<QCoreApplication> application;
};

// Whether an argument asks for a PDF: the report command, or detectors --pdf.
bool MakesPdf(const char* argument) {
    // Works on the raw arguments, as no application object exists yet to parse them. The word
    // counts wherever it stands: "show report" gets the GUI application too, which costs a heavier
    // start, whereas a PDF without it would have no fonts. The last test compares the six
    // characters of "--pdf=", so --pdf=list.pdf matches.
    return std::strcmp(argument, "report") == 0 || std::strcmp(argument, "--pdf") == 0 ||
           std::strncmp(argument, "--pdf=", 6) == 0;
}

// A PDF lays out text, which needs the fonts of a GUI application; on Linux without a display
// (the offscreen platform), on Windows with the system's own fonts.
Application ApplicationFor(int& argc, char** argv) {
    Application made;
    // The search starts after argv[0], the program's own path. Without arguments the range is
    // empty, none_of is true and the plain console application is made.
    if (std::none_of(argv + 1, argv + argc, MakesPdf)) {
        // Qt keeps referring to argc and argv for as long as the application lives, which is why
        // argc comes in by reference: a copy local to this function would be gone once it returns.
        made.application = std::make_unique<QCoreApplication>(argc, argv);
        return made;
    }
#ifndef _WIN32
    // Set before the GUI application is constructed, since its constructor picks the platform. It
    // replaces a value the user may have set, so that the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // While it starts, a GUI application looks in the session's runtime folder (whether it runs
    // in a sandbox), and warns where there is none (ssh, su, cron) before it makes one in /tmp:
    // the tool then lends it a private folder of its own for the run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        made.runtimeFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/loopset-cli-XXXXXX"));
        // If the folder could not be made, the variable stays unset and Qt falls back on its own
        // way of finding one.
        if (made.runtimeFolder->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(made.runtimeFolder->path()));
    }
#endif
    made.application = std::make_unique<QGuiApplication>(argc, argv);
    return made;
}

// --name, --note and --technician, checked as the window checks them; the technician is the
// user by default.
bool TakeNaming(const QCommandLineParser& parser, VisitNaming& naming, QString& problem) {
    // One check for all three fields. An option that was not given has an empty value and goes
    // through the same check. The text is stored even when it has a fault, which does no harm as
    // main drops the naming when this function returns false.
    const auto take = [&](NamingField field, const QString& option, std::string& kept) {
        const NamingCheck check = CheckNaming(field, parser.value(option).toStdString());
        if (check.fault != NamingFault::None) problem = QString::fromStdString(NamingFaultText(field, check));
        kept = check.text;
        return check.fault == NamingFault::None;
    };
    // The name is checked before the note, and the first fault ends the test, so problem describes
    // one fault only.
    if (!take(NamingField::DetectorName, QStringLiteral("name"), naming.detectorName) ||
        !take(NamingField::VisitNote, QStringLiteral("note"), naming.visitNote))
        return false;
    // Asks whether the option is set and not whether its value is empty: --technician "" is
    // checked as given and does not bring in the user's own name.
    if (parser.isSet(QStringLiteral("technician")))
        return take(NamingField::Technician, QStringLiteral("technician"), naming.technician);
    // A system's name that could not be kept is left out rather than failing the command.
    const NamingCheck own = CheckNaming(NamingField::Technician, UsersOwnName());
    if (own.fault == NamingFault::None) naming.technician = own.text;
    return true;
}

}  // namespace

// The checks common to all commands come first; then ports, history, report and detectors each run
// and return. What follows them therefore concerns only read, write, show and diff. The value
// returned is the exit status the help lists.
int main(int argc, char** argv) {
    // Made before the parser, which reads its arguments through it, and kept in a variable of main
    // so that it lives until the command has ended.
    const Application application = ApplicationFor(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("loopset-cli"));
    // LOOPSET_VERSION has to be a string literal: QStringLiteral accepts nothing else, and the
    // version line below prints it with %s.
    QCoreApplication::setApplicationVersion(QStringLiteral(LOOPSET_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    // Qt's own help option would offer --help-all for options of Qt's that a console tool lacks.
    const QCommandLineOption help({QStringLiteral("?"), QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("read: write the configuration to FILE; report: the PDF (needed; - for "
                                                   "standard output)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption noPrompt(QStringLiteral("no-prompt"),
                                      QStringLiteral("Do not wait for Enter before asking for the RESET button."));
    const QCommandLineOption noVerify(QStringLiteral("no-verify"),
                                      QStringLiteral("write: do not read the configuration back."));
    const QCommandLineOption series(QStringLiteral("series"),
                                    QStringLiteral("write: program one detector after another with the same file."));
    const QCommandLineOption historyDir(QStringLiteral("history-dir"),
                                        QStringLiteral("read, write, history, detectors: the history folder."), QStringLiteral("DIR"));
    const QCommandLineOption noHistory(QStringLiteral("no-history"),
                                       QStringLiteral("read, write: keep nothing in the history."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("history: only what passed on PORT."), QStringLiteral("PORT"));
    const QCommandLineOption csv(QStringLiteral("csv"),
                                 QStringLiteral("history: comma-separated values, one row per event; detectors: one "
                                                "row per detector."));
    const QCommandLineOption practiceFault(
        QStringLiteral("practice-fault"),
        QStringLiteral("read, write on the practice detector: make it misbehave, for training: no-answer, "
                       "reply-cut-short, line-lost (during the image) or read-back-differs (may be repeated)."),
        QStringLiteral("FAULT"));
    const QCommandLineOption detectorName(QStringLiteral("name"),
                                  QStringLiteral("read, write: the detector's name, kept in every record (one line, "
                                                 "at most 100 characters); history: only the records of the "
                                                 "detector named TEXT (one without a name: by its port)."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption visitNote(QStringLiteral("note"),
                                  QStringLiteral("read, write: why you came, kept in every record (one line, at most "
                                                 "200 characters)."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption technician(QStringLiteral("technician"),
                                        QStringLiteral("read, write: who you are (your own name by default)."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption localWords(QStringLiteral("local"),
                                        QStringLiteral("report, detectors --pdf: in the local edition's words."));
    const QCommandLineOption practice(QStringLiteral("practice"),
                                      QStringLiteral("history: the practice detector's records too."));
    const QCommandLineOption standard(QStringLiteral("standard"),
                                      QStringLiteral("detectors, report: the office's standard configuration."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption pdf(QStringLiteral("pdf"),
                                 QStringLiteral("detectors: the list as a printable PDF (- for standard output)."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption dueAfter(QStringLiteral("due-after"),
                                      QStringLiteral("detectors: a visit is due this many months after the last (12)."),
                                      QStringLiteral("MONTHS"));
    // An option left out of this list is unknown to the parser and makes parse() fail. One that is
    // listed here but in no row of Commands is refused for every command.
    parser.addOptions({output, noPrompt, noVerify, series, historyDir, noHistory, port, csv, practiceFault,
                       detectorName, visitNote, technician, localWords, practice, standard, dueAfter, pdf});
    // Serves the help text only: the parser does not enforce positional arguments, so their number
    // is checked against the table below.
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("ports, read, write, show, diff, history, report or detectors"),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));

    // parse() only reports a problem, where process() would print it and end the program itself
    // with status 1, which here means that diff found differences.
    if (!parser.parse(QCoreApplication::arguments())) return Usage(parser.errorText());
    // Answered before a command is looked for, so "read --help" shows the help although the port
    // is missing.
    if (parser.isSet(help)) {
        ShowHelp(parser);
        return Done;
    }
    if (parser.isSet(version)) {
        // Printed here: on Windows Qt would put it in a message box when no console is seen.
        Print(stdout, "loopset-cli %s\n", LOOPSET_VERSION);
        return Done;
    }

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) return Usage(QStringLiteral("no command given"));
    const QString name = arguments.first();
    // The arguments without the command: "diff a b" gives a as rest[0] and b as rest[1].
    const QStringList rest = arguments.mid(1);
    // A row that matches always ends in a return, so the loop is left at its end only when no row
    // has the name.
    for (const Command& command : Commands) {
        if (name != QLatin1String(command.name)) continue;
        // From here on rest[0] and rest[1] exist for the commands that use them. "write 3" stops
        // here: write takes 2 arguments, found 1.
        if (rest.size() != command.arguments)
            return Usage(QStringLiteral("%1 takes %2 argument(s), found %3").arg(name).arg(command.arguments).arg(rest.size()));
        // An option of another command is refused rather than ignored, so the isSet() tests below
        // need not ask again which command they are in.
        if (const QString option = OptionNotFor(parser, command); !option.isEmpty())
            return Usage(QStringLiteral("%1 does not apply to %2").arg(option, name));
        // value() is empty both for an option left out and for one given as "", so the empty one
        // is refused while isSet() can still tell them apart.
        if (parser.isSet(output) && parser.value(output).isEmpty()) return Usage(QStringLiteral("-o needs a file name"));
        // Standard input can be read to its end only once, so the second file would find nothing
        // left. The command is compared first, since rest may have no elements for others.
        if (name == QLatin1String("diff") && rest[0] == QLatin1String("-") && rest[1] == QLatin1String("-"))
            return Usage(QStringLiteral("only one FILE can be standard input"));
        // An empty folder is the sign for keeping no history below, so an empty value here would
        // silently act like --no-history.
        if (parser.isSet(historyDir) && parser.value(historyDir).isEmpty())
            return Usage(QStringLiteral("--history-dir needs a folder"));
        if (parser.isSet(historyDir) && parser.isSet(noHistory))
            return Usage(QStringLiteral("--history-dir and --no-history exclude each other"));
        // The options win over HistoryFolder(). The empty string can come from --no-history, which
        // only read and write accept, so it does not switch the history off for the commands that
        // list it.
        const QString history = parser.isSet(noHistory)    ? QString()
                                : parser.isSet(historyDir) ? parser.value(historyDir)
                                                           : QString::fromStdString(HistoryFolder());
        if (name == QLatin1String("ports")) return Finished(ListPorts());
        // A filter that was not given arrives as an empty string.
        if (name == QLatin1String("history"))
            return Finished(ListHistory(history, {parser.value(port), parser.value(detectorName), parser.isSet(practice)},
                                        parser.isSet(csv)));
        if (parser.isSet(standard) && parser.value(standard).isEmpty()) return Usage(QStringLiteral("--standard needs a file"));
        if (name == QLatin1String("report"))
            return WriteReport(rest[0], parser.value(output), parser.isSet(localWords), parser.value(standard));
        if (name == QLatin1String("detectors")) {
            if (parser.isSet(pdf) && parser.value(pdf).isEmpty()) return Usage(QStringLiteral("--pdf needs a file name"));
            if (parser.isSet(pdf) && parser.isSet(csv)) return Usage(QStringLiteral("--pdf and --csv exclude each other"));
            // The table lets --local through for detectors because it suits the PDF; without --pdf
            // there is nothing it could apply to.
            if (parser.isSet(localWords) && !parser.isSet(pdf))
                return Usage(QStringLiteral("--local applies to detectors --pdf only"));
            // Starts from the default interval, which stays unless --due-after replaces it.
            DetectorsOptions detectors{parser.value(standard), DefaultMonthsBetweenVisits, parser.isSet(csv),
                                       parser.value(pdf), parser.isSet(localWords)};
            if (parser.isSet(dueAfter)) {
                bool number = false;
                detectors.monthsBetweenVisits = parser.value(dueAfter).toInt(&number);
                // toInt() clears number for text that is not a whole number, such as "abc" or
                // "12.5", and returns 0. "0" does convert, so the lower limit has to refuse it;
                // both limits are themselves allowed.
                if (!number || detectors.monthsBetweenVisits < 1 || detectors.monthsBetweenVisits > MostMonthsBetweenVisits)
                    return Usage(QStringLiteral("--due-after needs a number of months from 1 to %1").arg(MostMonthsBetweenVisits));
            }
            return Finished(ListDetectors(history, detectors));
        }
        PracticeFaults faults;
        if (QString unknown; !ParsePracticeFaults(parser.values(practiceFault), faults, unknown))
            return Usage(QStringLiteral("unknown practice fault \"%1\"").arg(unknown));
        // The faults exist in the practice detector alone, so with a real port the option is
        // refused rather than left without effect.
        if (parser.isSet(practiceFault) && !IsPracticeText(rest.value(0)))
            return Usage(QStringLiteral("--practice-fault applies to the practice detector only (PORT practice)"));
        // The line options are put together for show and diff as well, which do not take them. The
        // naming is filled in by the check that follows.
        LineOptions line{PromptFor(!parser.isSet(noPrompt)), StandardErrorIsTerminal(), history, faults, {}, {}};
        if (QString problem; !TakeNaming(parser, line.naming, problem)) return Usage(problem);
        // A name is one detector's; each detector of a series is another one.
        if (parser.isSet(series) && parser.isSet(detectorName))
            return Usage(QStringLiteral("--name names one detector, and a series programs several: name each with a "
                                        "write of its own"));
        if (name == QLatin1String("read")) return ReadConfiguration(rest[0], parser.value(output), line);
        // --no-verify is turned round here: the function is told whether to read back, which is
        // the case unless the option is given.
        if (name == QLatin1String("write"))
            return WriteConfiguration(rest[0], rest[1], !parser.isSet(noVerify), parser.isSet(series), line);
        if (name == QLatin1String("show")) return Finished(ShowConfiguration(rest[0]));
        // Only diff is left at this point, and its row has made sure of two arguments.
        return Finished(CompareConfigurations(rest[0], rest[1]));
    }
    return Usage(QStringLiteral("unknown command \"%1\"").arg(name));
}
