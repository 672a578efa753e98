#include "detector_comparison.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QMessageBox>

#include "entry_words.h"
#include "failure_explanation.h"
#include "look.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("DetectorComparison", source); }

// One line per entry: "sensitivity 3: <100><64> / <90><64>".
QString EntryLines(const std::vector<EntryDifference>& differences, const QString& pattern) {
    QStringList lines;
    for (const EntryDifference& difference : differences)
        lines.append(pattern.arg(EntryName(difference.key), QString::fromStdString(difference.first),
                                 QString::fromStdString(difference.second)));
    return lines.join(QLatin1Char('\n'));
}

void Show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text, const QString& details) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setInformativeText(details);
    WidenInformativeText(box);
    box.exec();
}

}  // namespace

void ShowComparison(QWidget* parent, const std::vector<EntryDifference>& differences) {
    if (differences.empty()) {
        Show(parent, QMessageBox::Information, Text("Compare with detector"),
             Text("The detector holds the same configuration as the window."), {});
        return;
    }
    Show(parent, QMessageBox::Information, Text("Compare with detector"),
         Text("The detector's configuration differs from the window in these entries:"),
         EntryLines(differences, Text("%1: window %2, detector %3")));
}

void ShowVerifyFailure(QWidget* parent, const std::vector<EntryDifference>& differences, const QString& earlier) {
    Show(parent, QMessageBox::Critical, Text("Error"),
         Text("The detector holds other values than were programmed.") + QLatin1Char(' ') + earlier,
         EntryLines(differences, Text("%1: programmed %2, detector holds %3")));
}

QString EarlierImageText(bool kept, bool lookFailed) {
    if (kept) return Text("Its configuration from before programming is kept in the history (Ctrl+H).");
    if (lookFailed)
        return Text("The detector's configuration from before programming could not be read, so it is not in the "
                    "history.");
    return Text("The detector's configuration from before programming could not be kept, so it is not in the "
                "history.");
}

void ShowEarlierNotKept(QWidget* parent, const QString& earlier) {
    Show(parent, QMessageBox::Warning, Text("Program"), Text("The configuration went to the detector."), earlier);
}

void ShowImageReadFailure(QWidget* parent, const QString& what, const std::optional<ExchangeFailure>& failure,
                          const std::string& problem, const QString& advice) {
    QMessageBox box(QMessageBox::Critical, Text("Error"), what, QMessageBox::Ok, parent);
    if (failure) {
        ExplainFailure(box, *failure, FailureInformativeText(*failure, advice));
    } else {
        box.setInformativeText(QString::fromStdString(problem) + (advice.isEmpty() ? QString() : QStringLiteral("\n\n") + advice));
        WidenInformativeText(box);
    }
    box.exec();
}

bool ConfirmProgrammingPresets(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, Text("Program"),
                    Text("The levels in the window were neither loaded from the detector nor opened from "
                         "a file: they are the program's presets, perhaps changed."),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setInformativeText(Text("Program them over the detector's configuration?"));
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(Text("&Yes"));
    box.button(QMessageBox::No)->setText(Text("&No"));
    return box.exec() == QMessageBox::Yes;
}
