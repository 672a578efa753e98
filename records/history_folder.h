// Where the history of configurations lives, for the window and the command line alike.
#pragma once

#include <QString>

// The environment variable that puts the history elsewhere (for the command line and tests).
inline constexpr const char* HistoryFolderVariable = "LOOPSET_HISTORY_DIR";

// The platform's data location for Loopset: $XDG_DATA_HOME/loopset/history (by default
// ~/.local/share/loopset/history) on Linux, %LOCALAPPDATA%\loopset\history on Windows.
QString DefaultHistoryFolder();

// The folder in use: LOOPSET_HISTORY_DIR when set, else `chosen` (the window's remembered choice)
// when not empty, else the default.
QString HistoryFolder(const QString& chosen = {});
