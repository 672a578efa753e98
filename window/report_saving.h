// Reports from the window: the window's own levels (Report..., Ctrl+P), a kept record (the
// History box) and the list of the office's detectors (the Detectors box), saved as PDF where
// the user says.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "configuration_image.h"
#include "configuration_report.h"

class QWidget;
class WindowHistory;

// The report of the levels the window shows, with what the window knows of the visit: the
// detector's name, the port while `connected`, the file the levels came from, and the changes
// since the newest kept record of that detector; `practice`: the levels are the practice
// detector's (marked so on every page).
ConfigurationReport ReportOfWindowLevels(const LevelSet& levels, const WindowHistory& history, bool connected,
                                         bool practice = false);

// Asks where to save the report (a PDF file, the folder used last) and writes it whole; false
// when the user cancelled or it failed, which a box says.
bool SaveReport(QWidget* parent, const ConfigurationReport& report, const QString& maker);

// The same for any PDF the window makes: `proposed` is the file name offered, `makePdf` makes the
// document once a file outside every history folder was chosen, `failure` heads the box of a
// file that could not be written.
bool SavePdf(QWidget* parent, const QString& proposed, const std::function<QByteArray()>& makePdf, const QString& failure);

// Compares the report with the office's standard for the history folder `folder`, when one is set
// and can be read; one that is set but cannot be read is named as such.
void CompareWithStandard(ConfigurationReport& report, const QString& folder);
