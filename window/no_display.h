// A window program started where there is no display to show it on (over ssh, in a console, in
// a Windows service or remote shell) says so in one plain line and ends with status 1, instead
// of the toolkit's abort or a window nobody sees.
#pragma once

#include <QString>

class QTranslator;

// On Windows: the window station is interactive and its desktop takes a window (a service or a
// remote shell has none). Elsewhere always true: the toolkit itself finds no display there, and
// NoDisplayWatch catches that.
bool DesktopCanShowWindows();

// "PROGRAM: no display to show the window on; loopset-cli works without one" in the edition's
// words, PROGRAM being the program as the user started it. The line is made before the toolkit
// starts, so the edition's catalogue is asked directly (none for English).
QString NoDisplayLine(const QString& startedAs, const QTranslator* editionWords);

// The line on standard error (on Windows the console the program was started from, unless
// standard error was redirected); returns the exit status, 1.
int SayNoDisplay(const QString& line);

class NoDisplayWatch {
public:
    // Watches the toolkit while it starts: when it finds no display, the program says `line`
    // with SayNoDisplay and ends with status 1. What the toolkit says meanwhile is held back.
    explicit NoDisplayWatch(const QString& line);
    // The toolkit has started: what it said meanwhile goes out as it would have.
    void Started();
    ~NoDisplayWatch() { Started(); }
    NoDisplayWatch(const NoDisplayWatch&) = delete;
    NoDisplayWatch& operator=(const NoDisplayWatch&) = delete;

private:
    bool watching_ = true;
};
