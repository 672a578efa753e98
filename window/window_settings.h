// What the window remembers between runs (the folder of the last file, the history folder, the
// read-back after Program, the office's interval between visits and its standard) lives in one
// place: the user's settings, or a file named instead, so that a test program or a copy run from
// a stick keeps its own.
#pragma once

#include <QSettings>
#include <QString>

// A copy carried on a stick (a loopset-data folder beside the program) keeps them in it.
QSettings WindowSettings();

// From now on the settings live in `file` (an INI file) instead of the user's.
void KeepWindowSettingsIn(const QString& file);

// The history folder chosen in the window (History, Change folder), which is an office's folder
// for the command line too; empty when none was chosen.
QString ChosenHistoryFolder();
void ChooseHistoryFolder(const QString& folder);

// The months between two visits of a detector, as the office set them in the Detectors box
// (DefaultMonthsBetweenVisits unless set; always from 1 to 120).
int MonthsBetweenVisits();
void SetMonthsBetweenVisits(int months);

// The office's standard chosen in the window, which stands before the history folder's
// standard.loopset; empty when none was chosen.
QString ChosenStandard();
void ChooseStandard(const QString& file);
