// Saving and opening configuration files from the window: the file dialogs, which start in the
// folder used last, and the texts of their failures.
#pragma once

#include <QString>

#include <string>

class QDate;
class QWidget;

// Asks where to save, proposing `fileName` in a folder that exists (the one used last, else
// Documents, else the home folder); empty when the user cancels. The name gets ".loopset" when
// it has none.
QString AskSaveConfigurationPath(QWidget* parent, const QString& fileName = {});
// Asks which file to open; empty when the user cancels.
QString AskOpenConfigurationPath(QWidget* parent);

// The folder the save and open dialogs start in.
QString StartFolder();
// A file name from the port and the date, for levels that came from no file:
// "COM33 2026-12-14.loopset", "ttyUSB0 2026-12-14.loopset"; without a port "configuration ...".
QString DatedFileName(const std::string& port, const QDate& date);
QString DatedFileName(const std::string& port);

// The file's first comment line for a configuration saved now.
std::string SavedComment();
