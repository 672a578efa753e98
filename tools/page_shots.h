// What both screenshot programs do once the window is up: save the window as a PNG, and connect
// to a detector, load its levels and save each page.
#pragma once

#include <QString>

#include "main.h"

// Saves what the window shows now; says which file it wrote (or could not).
bool SaveWindowShot(QWidget& window, const QString& path);

// Connects through the COM port box's `portText` (every box must be answered meanwhile), loads,
// selects a level on each page and saves the pages as PREFIX-sensitivity.png, -filtering.png and
// -ppc.png; then Exit. False when the window did not connect or a file was not written.
// `shownPort`, when given, stands in the (disabled) COM port box once connected: the port a user
// would see, for a detector that is in fact simulated on `portText`.
bool SaveConnectedPages(TfrmMain& window, const QString& portText, const QString& prefix,
                        const QString& shownPort = {});

// Opens the History box (Ctrl+H) on a folder of example records (a technician's morning on two
// adapters), selects the second row and saves the box. False when it did not come up.
bool SaveHistoryBox(TfrmMain& window, const QString& path);
