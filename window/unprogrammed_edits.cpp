/*
 * Keeps edited levels in the history before they are lost, and has a box for when that fails.
 * KeepIfEdited shows nothing and returns the reason, which a caller can pass to
 * AskAboutUnkeptEdits. The box only returns the user's choice; carrying it out is left to the
 * caller.
 */
#include "unprogrammed_edits.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "configuration_history.h"
#include "look.h"
#include "window_history.h"

// True means nothing is left to lose: the image equals the settled one or was kept just now.
bool UnprogrammedEdits::KeepIfEdited(const std::string& image, WindowHistory& history, std::string& error) {
    if (!Differ(image)) return true;
    // The edits' port is passed along because the history's own current port may be a different
    // one.
    if (!history.Keep(RecordOf(HistoryEvent::Edited, image, {}), port_, error)) return false;
    // Only after Keep succeeded: settled earlier, the edits would look unchanged at the next call
    // and never be kept.
    Settle(image);
    return true;
}

namespace {

QString Text(const char* source) { return QCoreApplication::translate("UnprogrammedEdits", source); }

}  // namespace

UnkeptEditsChoice AskAboutUnkeptEdits(QWidget* window, const QString& reason, UnkeptEditsMoment moment) {
    const bool closing = moment == UnkeptEditsMoment::Closing;
    QMessageBox box(QMessageBox::Warning, Text("History"),
                    closing ? Text("The edited levels could not be kept in the history: closing now loses them.")
                            : Text("The edited levels could not be kept in the history: what replaces them now "
                                   "loses them."),
                    QMessageBox::NoButton, window);
    box.setInformativeText(reason + QStringLiteral("\n\n") +
                           (closing ? Text("Save them to a file first, or close without them. Cancel keeps the "
                                           "window open.")
                                    : Text("Save them to a file first, or go on without them. Cancel keeps them in "
                                           "the window.")));
    QPushButton* save = box.addButton(Text("&Save..."), QMessageBox::AcceptRole);
    QPushButton* close = box.addButton(closing ? Text("Close &without them") : Text("Go on &without them"),
                                       QMessageBox::DestructiveRole);
    // The edition's word: the toolkit's own buttons speak English.
    QPushButton* cancel = box.addButton(Text("Cancel"), QMessageBox::RejectRole);
    // Enter saves and Escape cancels, so neither key throws the levels away.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    WidenInformativeText(box);
    box.exec();
    if (box.clickedButton() == save) return UnkeptEditsChoice::Save;
    if (box.clickedButton() == close) return UnkeptEditsChoice::GoOnWithoutThem;
    // Closing the box from its title bar ends here as well, as the escape button.
    return UnkeptEditsChoice::Cancel;
}
