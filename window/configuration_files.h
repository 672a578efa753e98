// Saving and opening configuration files from the window: the file dialogs, which start in the
// folder used last, and the texts of their failures.
#pragma once

#include <QString>

#include <string>

class QDate;
class QWidget;

// Asks where to save, proposing `fileName` in `folder` when it exists, else in the folder the
// dialogs start in; empty when the user cancels. The name gets ".loopset" when it has none.
QString AskSaveConfigurationPath(QWidget* parent, const QString& fileName = {}, const QString& folder = {});
// Asks which file to open, in a dialog of that `title` (Open configuration unless given); empty
// when the user cancels. The window remembers the folder of what it opens (RememberFolderOf),
// however the file was given.
QString AskOpenConfigurationPath(QWidget* parent, const QString& title = {});

// The dialogs start in this file's folder from now on.
void RememberFolderOf(const QString& path);

// The folder the save and open dialogs start in: the one used last, else Documents, else the
// home folder.
QString StartFolder();
// A file name from the port and the date, for levels that came from no file:
// "COM33 2026-12-14.loopset", "ttyUSB0 2026-12-14.loopset"; without a port "configuration ...".
QString DatedFileName(const std::string& port, const QDate& date);
QString DatedFileName(const std::string& port);

// The file's first comment line for a configuration saved now.
std::string SavedComment();
