// Kept files are never written by the program: a save, a copy, a report or loopset-cli read -o
// that would go into a history folder, or over a kept record wherever it lies, is refused, so
// that what the history says happened stays as it was kept.
#pragma once

#include <string>
#include <vector>

// The folders whose files are records: the one in use (`folderInUse`: chosen, given by
// LOOPSET_HISTORY_DIR or --history-dir, or the default; empty when keeping is off), the user's
// own and the practice detector's.
std::vector<std::string> HistoryFolders(const std::string& folderInUse);

struct KeptFileCheck {
    bool refused = false;
    // The history folder the path lies in; empty when it is a kept record in another folder.
    std::string historyFolder;
};
// Whether the program may write `path` (UTF-8): not into one of `historyFolders` (the same folder
// however its path is written, through links too), nor over a file whose heading says it is a
// record of the history.
KeptFileCheck CheckNotKept(const std::string& path, const std::vector<std::string>& historyFolders);

// Whether a folder is one of them.
bool IsHistoryFolder(const std::string& folder, const std::vector<std::string>& historyFolders);
