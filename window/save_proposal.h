// Where Save proposes to put the window's levels, and where the window may write at all. An
// opened file is proposed as it is, unless it is a kept record; for a kept record and for levels
// of no file, a working name in the user's own folder. A history folder is never proposed, and a
// save, a copy or a report into one (or over a kept record) is refused with a box that says why
// and where to save instead: the program never writes over what the history kept.
#pragma once

#include <QString>

#include <string>
#include <vector>

class QWidget;

struct SaveProposal {
    QString folder;
    QString fileName;
};
// `openedFile`: the file the levels were last opened from or saved to (empty for none);
// `connectedPort`: the port the window is connected to (empty while disconnected).
SaveProposal ProposeSave(const QString& openedFile, const std::string& connectedPort,
                         const std::vector<std::string>& historyFolders);

// The user's own folder for a new file: `lastUsed` unless it is a history folder, else
// Documents, else the home folder.
QString UsersOwnFolder(const QString& lastUsed, const std::vector<std::string>& historyFolders);

// False, after an error box headed `what` ("The configuration could not be saved.") that says
// why and what to do, when `path` lies in a history folder or is a kept record.
bool MayWrite(QWidget* parent, const QString& path, const std::vector<std::string>& historyFolders,
              const QString& what);
