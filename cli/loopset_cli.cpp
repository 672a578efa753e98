// loopset-cli: read, write, verify, show and compare detector configurations from a terminal.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <unistd.h>

#include <cstdio>

#include "cli_commands.h"

namespace {

const char* const Description =
    "Reads, programs and compares inductive loop detector configurations.\n"
    "\n"
    "Commands:\n"
    "  ports                      the serial ports the system knows of\n"
    "  read PORT [-o FILE]        read the detector's configuration (to standard output)\n"
    "  write PORT FILE            program the file's configuration, then read it back and compare\n"
    "  show FILE                  the levels of a file, PPC timers with their durations\n"
    "  diff FILE1 FILE2           the entries in which two files differ\n"
    "PORT is a COM number (33), COM33, or a device path (/dev/serial/by-id/...).\n"
    "\n"
    "Exit status: 0 done; 1 diff found differences; 2 bad usage or a bad file;\n"
    "3 the port or the detector failed; 4 verification found a difference.";

struct Command {
    const char* name;
    int arguments;
};
constexpr Command Commands[] = {{"ports", 0}, {"read", 1}, {"write", 2}, {"show", 1}, {"diff", 2}};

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
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("read: write the configuration to FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption noPrompt(QStringLiteral("no-prompt"),
                                      QStringLiteral("Do not wait for Enter before asking for the RESET button."));
    const QCommandLineOption noVerify(QStringLiteral("no-verify"),
                                      QStringLiteral("write: do not read the configuration back."));
    parser.addOptions({output, noPrompt, noVerify});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("ports, read, write, show or diff"),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));

    if (!parser.parse(application.arguments())) return Usage(parser.errorText());
    if (parser.isSet(help)) parser.showHelp(Done);
    if (parser.isSet(version)) parser.showVersion();

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) return Usage(QStringLiteral("no command given"));
    const QString name = arguments.first();
    const QStringList rest = arguments.mid(1);
    for (const Command& command : Commands) {
        if (name != QLatin1String(command.name)) continue;
        if (rest.size() != command.arguments)
            return Usage(QStringLiteral("%1 takes %2 argument(s), found %3").arg(name).arg(command.arguments).arg(rest.size()));
        const LineOptions line{!parser.isSet(noPrompt) && isatty(STDIN_FILENO), isatty(STDERR_FILENO) != 0};
        if (name == QLatin1String("ports")) return ListPorts();
        if (name == QLatin1String("read")) return ReadConfiguration(rest[0], parser.value(output), line);
        if (name == QLatin1String("write"))
            return WriteConfiguration(rest[0], rest[1], !parser.isSet(noVerify), line);
        if (name == QLatin1String("show")) return ShowConfiguration(rest[0]);
        return CompareConfigurations(rest[0], rest[1]);
    }
    return Usage(QStringLiteral("unknown command \"%1\"").arg(name));
}
