#include "no_display.h"

#include <QByteArray>
#include <QList>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QString noDisplayLine;
QList<HeldMessage> held;
QtMessageHandler previous = nullptr;

// The toolkit ends the program with a fatal message when no platform can be started (no
// display, or no plugin for it); anything else it says while starting is held back.
void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        SayNoDisplay(noDisplayLine);
        std::fflush(stderr);
        // The toolkit is half started: leave at once, without running its destructors.
        std::_Exit(1);
    }
    held.append({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

#ifdef _WIN32
bool DesktopCanShowWindows() {
    USEROBJECTFLAGS flags{};
    DWORD size = 0;
    if (GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, &size) &&
        !(flags.dwFlags & WSF_VISIBLE))
        return false;
    // A hidden window of the system's own class, made and gone at once.
    const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    if (!probe) return false;
    DestroyWindow(probe);
    return true;
}
#else
bool DesktopCanShowWindows() { return true; }
#endif

QString NoDisplayLine(const QString& startedAs, const QTranslator* editionWords) {
    const char* const words = QT_TRANSLATE_NOOP("NoDisplay", "%1: no display to show the window on; loopset-cli works without one");
    const QString translated = editionWords ? editionWords->translate("NoDisplay", words) : QString();
    return (translated.isEmpty() ? QString::fromUtf8(words) : translated).arg(startedAs);
}

int SayNoDisplay(const QString& line) {
#ifdef _WIN32
    // A window program has no console of its own: unless its standard error was redirected, the
    // line goes to the console it was started from.
    if (!GetStdHandle(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) std::freopen("CONOUT$", "w", stderr);
#endif
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    return 1;
}

NoDisplayWatch::NoDisplayWatch(const QString& line) {
    noDisplayLine = line;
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
