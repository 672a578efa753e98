#include "command_line.h"

#include <QCommandLineParser>

namespace {

const QString PortOption = QStringLiteral("port");

}  // namespace

void AddWindowOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Reads, edits and programs an inductive loop detector's configuration."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({{QStringLiteral("p"), PortOption},
                      QStringLiteral("Start with PORT in the COM port box: a COM number (33) or "
                                     "a device path (/dev/serial/by-id/...)."),
                      QStringLiteral("PORT")});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A configuration (.loopset) to open at start."),
                                 QStringLiteral("[FILE]"));
}

QString StartPort(const QCommandLineParser& parser) { return parser.value(PortOption); }

QString StartFile(const QCommandLineParser& parser) {
    return parser.positionalArguments().value(0);
}
