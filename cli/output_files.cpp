#include "output_files.h"

#include <QDir>

#include "console_output.h"
#include "kept_files.h"
#include "window_settings.h"

namespace {

std::string Shown(const std::string& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
}

}  // namespace

bool OutputMayBeWritten(const QString& output, const std::string& folderInUse) {
    const std::string path = output.toStdString();
    // The office's folder chosen in the window is a history folder for the command line too.
    std::vector<std::string> folders = HistoryFolders(folderInUse);
    if (const QString chosen = ChosenHistoryFolder(); !chosen.isEmpty()) folders.push_back(chosen.toStdString());
    const KeptFileCheck check = CheckNotKept(path, folders);
    if (!check.refused) return true;
    const std::string why =
        check.historyFolder.empty()
            ? " is a record of the history: loopset-cli never changes what the history kept."
            : " lies in the history folder " + Shown(check.historyFolder) +
                  ", which holds the detectors' records: loopset-cli never writes into it.";
    Fail(Shown(path) + why + " Write to a file of your own, in a folder of your own.");
    return false;
}
