// Saving and opening configuration files from the window: the file dialogs, which start in the
// folder used last, and the texts of their failures.
#pragma once

#include <QString>

#include <string>

class QWidget;

// Asks where to save; empty when the user cancels. The name gets ".loopset" when it has none.
QString AskSaveConfigurationPath(QWidget* parent);
// Asks which file to open; empty when the user cancels.
QString AskOpenConfigurationPath(QWidget* parent);

// The file's first comment line for a configuration saved now.
std::string SavedComment();
