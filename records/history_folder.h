// Where the history of configurations lives, for the window and the command line alike. Paths
// are UTF-8.
#pragma once

#include <string>

// The environment variable that puts the history elsewhere (for the command line and tests).
inline constexpr const char* HistoryFolderVariable = "LOOPSET_HISTORY_DIR";

// The platform's generic data location + loopset/history: $XDG_DATA_HOME/loopset/history (by
// default ~/.local/share/loopset/history) on Linux, %LOCALAPPDATA%\loopset\history on Windows;
// loopset-data\history for a Windows copy that carries its own data (portable_data_folder.h).
std::string DefaultHistoryFolder();

// The folder in use: LOOPSET_HISTORY_DIR when set, else `chosen` (the window's remembered choice)
// when not empty, else the default.
std::string HistoryFolder(const std::string& chosen = {});

// Where practice records go (those of the built-in practice detector): the default folder, the
// user's own, never a folder chosen for the office's records (in the window, by
// LOOPSET_HISTORY_DIR or on the command line).
std::string PracticeHistoryFolder();

// The folder a record is kept in: a practice record in PracticeHistoryFolder(), any other in
// `folderInUse`; nowhere (empty) when `folderInUse` is empty, keeping being turned off.
std::string FolderForRecord(bool practice, const std::string& folderInUse);

// The user's cache folder: $XDG_CACHE_HOME (by default ~/.cache) on Linux, the local
// application data folder (%LOCALAPPDATA% when set, else the shell's known folder) on Windows.
std::string UserCacheFolder();

// Where the history's caches go: loopset-data\history-cache for a Windows copy that carries its
// own data (beside its history, not on the computer it visits), else the user's cache folder +
// loopset/history-cache.
std::string HistoryCacheFolder();
// The same for the loopset-data folder `portableFolder` (empty: none).
std::string HistoryCacheFolderOf(const std::string& portableFolder);
