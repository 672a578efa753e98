/*
 * Builds the fault menu from a table that pairs an entry's words with a pointer to a bool of
 * PracticeFaults. The same pointer reads the detector's state when the menu is made and writes it
 * when the entry is toggled.
 */
#include "practice_menu.h"

#include <QCoreApplication>
#include <QMenu>

#include "practice_port.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("Practice", source); }

struct FaultEntry {
    const char* words;
    const char* explanation;
    bool PracticeFaults::*fault;
};

// QT_TRANSLATE_NOOP only marks the words for the catalogue; Text translates them when the menu is
// made, so both must name the same context.
const FaultEntry FaultEntries[] = {
    {QT_TRANSLATE_NOOP("Practice", "No &answer"),
     QT_TRANSLATE_NOOP("Practice", "It answers nothing, as a detector on another port or one never reset."),
     &PracticeFaults::noAnswer},
    {QT_TRANSLATE_NOOP("Practice", "Reply &cut short"),
     QT_TRANSLATE_NOOP("Practice", "Its reply to Load stops halfway through the configuration."),
     &PracticeFaults::replyCutShort},
    {QT_TRANSLATE_NOOP("Practice", "&Line lost during Program"),
     QT_TRANSLATE_NOOP("Practice", "The line fails halfway through programming, as a cable pulled out."),
     &PracticeFaults::lineLostDuringProgram},
    {QT_TRANSLATE_NOOP("Practice", "Read-back &differs"),
     QT_TRANSLATE_NOOP("Practice", "It keeps one programmed value one off, so the read-back finds a difference."),
     &PracticeFaults::readBackDiffers},
};

}  // namespace

QMenu* CreatePracticeMenu(PracticeDetector& detector, QWidget* parent) {
    auto* menu = new QMenu(Text("Practice detector &faults"), parent);
    menu->setToolTipsVisible(true);
    for (const FaultEntry& entry : FaultEntries) {
        QAction* action = menu->addAction(Text(entry.words));
        action->setToolTip(Text(entry.explanation));
        action->setCheckable(true);
        // Set before the connect, so that showing a fault already on does not write it back.
        action->setChecked(detector.Faults().*entry.fault);
        // The detector is captured by reference and must outlive the menu.
        QObject::connect(action, &QAction::toggled, menu, [&detector, fault = entry.fault](bool on) {
            // Starts from the current faults and changes one: with noAnswer on, ticking
            // replyCutShort hands over both.
            PracticeFaults faults = detector.Faults();
            faults.*fault = on;
            detector.SetFaults(faults);
        });
    }
    return menu;
}
