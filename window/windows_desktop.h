// Whether a window can be shown at all. On Windows a program may run where no one sees a
// desktop: in a service or a remote shell (a window station that is not interactive), or
// under a compatibility layer without a display; the toolkit would then run a window nobody
// sees, for ever.
#pragma once

#include <QString>

// On Windows: the window station is interactive and its desktop takes a window. Elsewhere
// always true (the toolkit itself finds no display there).
bool DesktopCanShowWindows();

// "PROGRAM: no display to show the window on; loopset-cli works without one" on standard error
// (the console the program was started from, if any); returns the exit status, 1.
int SayNoDesktop(const QString& programName);
