/*
 * Declares the window's options in one place and reads them at two stages. AnswerWithoutWindow
 * looks at the raw arguments before an application object exists, and either prints an answer and
 * gives an exit status or gives nothing. For a window, a parser filled by AddWindowOptions and
 * already parsed goes to ApplyStartArguments, which sets the port box and queues the file. The
 * first stage refuses two ports; the second does not check for them again.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

#include "main.h"
#include "practice_port.h"

namespace {

const QString PortOption = QStringLiteral("port");
const QString PracticeOption = QStringLiteral("practice");
const QString HelpOption = QStringLiteral("help");

// Translates at the moment of the call, so a text built before the edition's catalogues are
// installed stays in the source language.
QString Text(const char* source) { return QCoreApplication::translate("CommandLine", source); }

}  // namespace

void AddWindowOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(Text("Reads, edits and programs an inductive loop detector's configuration."));
    // Qt's own help option would offer --help-all, whose options of Qt's need the display that
    // help is answered without.
    parser.addOption({{QStringLiteral("?"), QStringLiteral("h"), HelpOption}, Text("Displays this help.")});
    parser.addVersionOption();
    // The ports as the system names them, as loopset-cli's help does.
#ifdef _WIN32
    const QString portHelp = Text("Start with PORT in the COM port box: a COM port's number (3) or its name (COM3).");
#else
    const QString portHelp = Text("Start with PORT in the COM port box: a COM number (33) or a device path "
                                  "(/dev/serial/by-id/...).");
#endif
    parser.addOption({{QStringLiteral("p"), PortOption}, portHelp, QStringLiteral("PORT")});
    parser.addOption({PracticeOption, Text("Start with the practice detector built into the program in the COM "
                                           "port box (the same as --port practice).")});
    parser.addPositionalArgument(Text("file"), Text("A configuration (.loopset) to open at start."), Text("[FILE]"));
}

// With both options set --practice wins here; AnswerWithoutWindow is what refuses that pair.
QString StartPort(const QCommandLineParser& parser) {
    return parser.isSet(PracticeOption) ? PracticeBoxText() : parser.value(PortOption);
}

QString StartFile(const QCommandLineParser& parser) {
    // value(0) gives an empty string when there is no file argument; further file arguments are
    // ignored.
    return parser.positionalArguments().value(0);
}

void ApplyStartArguments(TfrmMain& window, const QCommandLineParser& parser) {
    // Without a port the box keeps the text it already has.
    if (const QString port = StartPort(parser); !port.isEmpty()) window.txtCOMPORT->setText(port);
    // The zero timer fires from the event loop, not within this call. The window is its context
    // object, so the call is dropped if the window is destroyed first; `file` is captured by copy
    // because it ends with this statement.
    if (const QString file = StartFile(parser); !file.isEmpty())
        QTimer::singleShot(0, &window, [&window, file] { window.OpenConfigurationFile(file); });
}

namespace {

// --help-all too, which is none of the window's options: refused without a window.
bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // After "--" everything is a file name: `loopset -- --help` opens a file called --help.
        if (argument == "--") return false;
        if (argument == "-h" || argument == "--help" || argument == "--help-all" || argument == "-v" ||
            argument == "--version" || argument == "-?")
            return true;
    }
    return false;
}

// Both --port and --practice: two ports for one box.
bool GivesTwoPorts(int argc, char** argv) {
    // There is no application object yet, so the list is built from argv, with the program name
    // first as parse() expects.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    AddWindowOptions(parser);
    // parse() only returns false on a bad option, where process() would print and exit. Such a
    // line counts as no conflict here.
    return parser.parse(arguments) && parser.isSet(PortOption) && parser.isSet(PracticeOption);
}

}  // namespace

void UseStartingConsole() {
#ifdef _WIN32
    // This fails when the parent has no console, and the streams then stay as they were.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
}

QString StartedAs(const char* programPath) { return QFileInfo(QString::fromLocal8Bit(programPath)).fileName(); }

// A normal start returns before `core` is made, which leaves the caller free to create its own
// application object; Qt allows one at a time.
std::optional<int> AnswerWithoutWindow(int argc, char** argv, const QString& startedAs,
                                       const std::function<void()>& installEditionTexts) {
    const bool twoPorts = GivesTwoPorts(argc, argv);
    if (!AsksForHelpOrVersion(argc, argv) && !twoPorts) return std::nullopt;
    UseStartingConsole();
    // The order matters: the application first, then the catalogues, then AddWindowOptions, which
    // translates its descriptions while adding them.
    QCoreApplication core(argc, argv);
    installEditionTexts();
    QCommandLineParser parser;
    AddWindowOptions(parser);
    // --help-all ends here as an unknown option, with status 1.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(startedAs), qUtf8Printable(parser.errorText()));
        return 1;
    }
    // Checked ahead of help and version, so `--help --port 3 --practice` gets this error.
    if (twoPorts) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(startedAs),
                     qUtf8Printable(Text("--port and --practice exclude each other")));
        return 1;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qUtf8Printable(startedAs), qUtf8Printable(QCoreApplication::applicationVersion()));
        return 0;
    }
    QString help = parser.helpText();
    // helpText() names the program by its first argument, which may be a whole path:
    // "/usr/bin/loopset" becomes "loopset".
    help.replace(QCoreApplication::arguments().constFirst(), startedAs);
    std::fputs(qUtf8Printable(help), stdout);
    return 0;
}
