// What the window says after it compared the detector's image with its levels: Compare with
// detector (Ctrl+D), and the read-back after Program.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "configuration_file.h"
#include "exchange_failures.h"

class QWidget;

// Compare's answer: the entries that differ (window first, detector second), or that none do.
void ShowComparison(QWidget* parent, const std::vector<EntryDifference>& differences);

// The read-back after Program found other values (programmed first, held second).
void ShowVerifyFailure(QWidget* parent, const std::vector<EntryDifference>& differences);

// The detector's image could not be read for what `what` says (Compare, or the read-back): why,
// and what to do, from the failure when the read noted one, else the `problem` alone.
void ShowImageReadFailure(QWidget* parent, const QString& what, const std::optional<ExchangeFailure>& failure,
                          const std::string& problem);

// The question before the presets are programmed; true when the user says Yes.
bool ConfirmProgrammingPresets(QWidget* parent);
