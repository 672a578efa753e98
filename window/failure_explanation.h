// What the window says under a failure's box, in its edition's words: what happened, what a
// system error means and what to do as the informative text, and the technical particulars
// behind "Show Details..." to be copied for a colleague.
#pragma once

#include <QString>

#include <string>

#include "exchange_failures.h"

class QMessageBox;
class QWidget;

// What happened and what it means, then what to do: the reason's own advice, or `advice` instead.
QString FailureInformativeText(const ExchangeFailure& failure, const QString& advice = {});
QString FailureDetails(const ExchangeFailure& failure);

// Puts the failure's informative text (or `informative`, when given) and its particulars into
// the box.
void ExplainFailure(QMessageBox& box, const ExchangeFailure& failure, const QString& informative = {});

// The serial unit's own box for a failure it reports (its text, the window's caption as title,
// no icon), with what the session was doing when it failed.
void ShowSerialUnitBox(QWidget* parent, const std::string& unitText, const ExchangeFailure& failure);
