/*
 * Shows the results of comparing, programming and reading a detector in modal message boxes.
 * Differences arrive as pairs of entry texts, which EntryLines turns into one line each by a
 * translated pattern; the pattern decides what the first and second value are called. Most plain
 * results go through Show, while boxes with details, a failure's explanation or a question are
 * built on their own. Apart from the confirmation, whose answer is returned, the boxes only
 * inform, and the caller continues once they are closed.
 */
#include "detector_comparison.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>

#include <cstdlib>

#include "entry_words.h"
#include "failure_explanation.h"
#include "level_entry.h"
#include "look.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("DetectorComparison", source); }

// An entry's bytes in hexadecimal: "<100><64>" as "64 40", "8" (the active level) as "08".
QString HexOfEntry(const std::string& entry) {
    std::vector<int> values = EntryNumbers(entry);
    // The fallback is for an entry that is a plain number without angle brackets. An empty entry,
    // or a bracketed one that yields no numbers, gives no bytes and so an empty text.
    if (values.empty() && !entry.empty() && entry.front() != '<') values = {std::atoi(entry.c_str())};
    QStringList bytes;
    // Two digits padded with zero, in base 16: 100 gives "64", 8 gives "08", 250 gives "FA".
    for (const int value : values) bytes << QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    return bytes.join(QLatin1Char(' '));
}

// One line per entry: "sensitivity 3: <100><64> / <90><64>"; `hex`: with %4 and %5 the bytes.
QString EntryLines(const std::vector<EntryDifference>& differences, const QString& pattern, bool hex = false) {
    QStringList lines;
    for (const EntryDifference& difference : differences) {
        // The three-text form of arg() fills %1 to %3 in one pass, so a "%" inside a value is not
        // taken for a placeholder. %4 and %5 remain for the next call, so a pattern that has them
        // needs `hex` set.
        QString line = pattern.arg(EntryName(difference.key), QString::fromStdString(difference.first),
                                   QString::fromStdString(difference.second));
        if (hex) line = line.arg(HexOfEntry(difference.first), HexOfEntry(difference.second));
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

// Blocks until the user closes the box. Empty `details` leave only the main text.
void Show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text, const QString& details) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setInformativeText(details);
    WidenInformativeText(box);
    box.exec();
}

}  // namespace

// `differences` must hold the window's value first and the detector's second, as the pattern names
// them. An empty list means the two are equal.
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

// Three outcomes are told apart in order: a standard that cannot be read, none set, and one to
// compare with. The first two explain how to set one; the last names the file that was used.
void ShowStandardComparison(QWidget* parent, const std::string& image, const OfficeStandard& standard,
                            const QString& folder) {
    const QString title = Text("Compare with the standard");
    const QString howToSet =
        Text("The office's standard is a configuration file: standard.loopset in the history folder (%1), which every "
             "laptop that shares the folder finds, or a file chosen in the Detectors box (Detectors... in the pages' "
             "menu).")
            .arg(QDir::toNativeSeparators(folder));
    // Checked before the image, so that an unreadable standard is not reported as one that was
    // never set.
    if (!standard.problem.isEmpty()) {
        Show(parent, QMessageBox::Warning, title, Text("The office's standard cannot be read."),
             standard.problem + QStringLiteral("\n\n") + howToSet);
        return;
    }
    // Past this point the image exists, which the dereference below relies on.
    if (!standard.image) {
        Show(parent, QMessageBox::Information, title, Text("No office's standard is set."), howToSet);
        return;
    }
    // The window's image goes first and the standard's second, matching "window %2, standard %3".
    const std::vector<EntryDifference> differences = CompareImages(image, *standard.image);
    const QString from = Text("Standard: %1").arg(standard.file);
    if (differences.empty()) {
        Show(parent, QMessageBox::Information, title, Text("The window holds the same configuration as the office's standard."),
             from);
        return;
    }
    Show(parent, QMessageBox::Information, title, Text("The window's configuration differs from the office's standard in these entries:"),
         EntryLines(differences, Text("%1: window %2, standard %3")) + QStringLiteral("\n\n") + from);
}

// `differences` holds the programmed value first and the one read back second. `earlier` is a
// finished sentence, joined to the main text with a space, telling what became of the
// configuration from before programming; EarlierImageText makes such sentences.
void ShowVerifyFailure(QWidget* parent, const std::vector<EntryDifference>& differences, const QString& earlier) {
    QMessageBox box(QMessageBox::Critical, Text("Error"),
                    Text("The detector holds other values than were programmed.") + QLatin1Char(' ') + earlier,
                    QMessageBox::Ok, parent);
    box.setInformativeText(EntryLines(differences, Text("%1: programmed %2, detector holds %3")) +
                           QStringLiteral("\n\n") +
                           Text("Program again. If the same entries differ again, the detector does not take those "
                                "values: keep the values it holds, or have the detector seen to."));
    // The same entries with their bytes, behind the box's details button: programmed <100><64> (64
    // 40), detector holds <90><64> (5A 40).
    box.setDetailedText(EntryLines(differences, Text("%1: programmed %2 (%4), detector holds %3 (%5)"), true));
    WidenInformativeText(box);
    box.exec();
}

// `kept` decides first, so `lookFailed` matters only when nothing was kept. With both false, the
// configuration was read but could not be stored.
QString EarlierImageText(bool kept, bool lookFailed) {
    if (kept) return Text("Its configuration from before programming is kept in the history (Ctrl+H).");
    if (lookFailed)
        return Text("The detector's configuration from before programming could not be read, so it is not in the "
                    "history.");
    return Text("The detector's configuration from before programming could not be kept, so it is not in the "
                "history.");
}

// An empty `earlier` means there is nothing to report about the configuration from before. Any
// text there turns the box into a warning, even though the programming itself went through.
void ShowProgrammed(QWidget* parent, const QString& title, bool verified, const QString& earlier, bool practice) {
    if (verified) {
        Show(parent, earlier.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, title,
             practice ? Text("Programmed and verified: the practice detector holds the new configuration.")
                      : Text("Programmed and verified: the detector holds the new configuration."),
             earlier);
        return;
    }
    // Without a read back the box claims only that the configuration was sent, and says how to
    // have later ones verified.
    const QString howToVerify = Text("It was not read back, so it is not verified. To have every Program read back "
                                     "and compared, check \"Read back after programming\" in the pages' right-click "
                                     "menu.");
    Show(parent, earlier.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, title,
         practice ? Text("The configuration was sent to the practice detector.")
                  : Text("The configuration was sent to the detector."),
         earlier.isEmpty() ? howToVerify : howToVerify + QStringLiteral("\n\n") + earlier);
}

// With a `failure` the box gets its explanation as well as the advice; without one the advice
// stands alone. `adviceAfter` puts the advice in a paragraph of its own below the failure's text,
// instead of handing it to FailureInformativeText to place.
void ShowImageReadFailure(QWidget* parent, const QString& what, const std::optional<ExchangeFailure>& failure,
                          const QString& advice, bool adviceAfter) {
    QMessageBox box(QMessageBox::Critical, Text("Error"), what, QMessageBox::Ok, parent);
    if (failure) {
        const QString informative = adviceAfter ? FailureInformativeText(*failure) + QStringLiteral("\n\n") + advice
                                                : FailureInformativeText(*failure, advice);
        ExplainFailure(box, *failure, informative);
    } else {
        box.setInformativeText(advice);
        WidenInformativeText(box);
    }
    box.exec();
}

// Returns true only for Yes. Escape or closing the box counts as No, the one button with a
// rejecting role.
bool ConfirmProgrammingPresets(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, Text("Program"),
                    Text("The levels in the window were neither loaded from the detector nor opened from "
                         "a file: they are the program's presets, perhaps changed."),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setInformativeText(Text("Program them over the detector's configuration?"));
    // Enter pressed without reading must not overwrite the detector's configuration.
    box.setDefaultButton(QMessageBox::No);
    // New labels bring the buttons under this file's translations; their identity stays, so exec()
    // still returns Yes or No.
    box.button(QMessageBox::Yes)->setText(Text("&Yes"));
    box.button(QMessageBox::No)->setText(Text("&No"));
    return box.exec() == QMessageBox::Yes;
}
