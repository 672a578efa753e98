// What the window remembers between runs (the folder of the last file, the history folder, the
// read-back after Program) lives in one place: the user's settings, or a file named instead, so
// that a test program or a copy run from a stick keeps its own.
#pragma once

#include <QSettings>
#include <QString>

QSettings WindowSettings();

// From now on the settings live in `file` (an INI file) instead of the user's.
void KeepWindowSettingsIn(const QString& file);
