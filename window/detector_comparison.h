// What the window says after it compared the detector's image with its levels: Compare with
// detector (Ctrl+D), the read-back after Program, and Compare with the standard.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "configuration_file.h"
#include "exchange_failures.h"
#include "office_standard.h"

class QWidget;

// Compare's answer: the entries that differ (window first, detector second), or that none do.
void ShowComparison(QWidget* parent, const std::vector<EntryDifference>& differences);

// Compare with the standard's answer for the window's levels `image`: the entries that differ
// (window first, standard second), that none do, or that no standard is set or it cannot be read,
// and how to set one for the history folder `folder`.
void ShowStandardComparison(QWidget* parent, const std::string& image, const OfficeStandard& standard,
                            const QString& folder);

// The read-back after Program found other values (programmed first, held second); `earlier` says
// where the detector's configuration from before is (EarlierImageText).
void ShowVerifyFailure(QWidget* parent, const std::vector<EntryDifference>& differences, const QString& earlier);

// The detector's image could not be read for what `what` says (Compare, or the read-back): why,
// from the failure the read noted, and what to do: the failure's own advice, or `advice` instead
// (after it, with `adviceAfter`). Every read that brought no image notes its failure, unless the
// user closed the line under it, which needs no box; without one, only `advice` is said.
void ShowImageReadFailure(QWidget* parent, const QString& what, const std::optional<ExchangeFailure>& failure,
                          const QString& advice = {}, bool adviceAfter = false);

// Where the detector's configuration from before a Program is: kept in the history, or not,
// because the look before could not read it (`lookFailed`) or the history could not keep it.
QString EarlierImageText(bool kept, bool lookFailed);
// The end of a Program whose read-back found what was sent (`verified`), or that was not read
// back: said in a box titled `title` (the Program button's word), with where the detector's
// earlier configuration is when it is not in the history (`earlier`, else empty). On the
// practice detector (`practice`) the box names it, so that no real detector seems programmed.
void ShowProgrammed(QWidget* parent, const QString& title, bool verified, const QString& earlier, bool practice);

// The question before the presets are programmed; true when the user says Yes.
bool ConfirmProgrammingPresets(QWidget* parent);
