#include "no_display.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "command_line.h"

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QByteArray programLine;
QList<HeldMessage> held;
QtMessageHandler previous = nullptr;

// The toolkit ends the program with a fatal message when no platform can be started (no
// display, or no plugin for it); anything else it says while starting is held back.
void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        UseStartingConsole();
        std::fputs(programLine.constData(), stderr);
        std::fflush(stderr);
        // The toolkit is half started: leave at once, without running its destructors.
        std::_Exit(1);
    }
    held.append({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

NoDisplayWatch::NoDisplayWatch(const QString& programName) {
    programLine = (programName + QStringLiteral(": no display to show the window on; loopset-cli works without one\n"))
                      .toLocal8Bit();
    previous = qInstallMessageHandler(Watch);
}

void NoDisplayWatch::Started() {
    if (!watching_) return;
    watching_ = false;
    qInstallMessageHandler(previous);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                         message.category.constData());
        previous(message.type, context, message.text);
    }
    held.clear();
}
