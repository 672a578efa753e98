// The pages' menu entry for the practice detector: what it is told to do wrong, for training.
#pragma once

class PracticeDetector;
class QMenu;
class QWidget;

// "Practice detector faults" with one checkable entry per fault: no answer, a reply cut short, the
// line lost during Program, a read-back that differs. The entries show and change the
// detector's faults; they hold until unchecked or until the program ends.
QMenu* CreatePracticeMenu(PracticeDetector& detector, QWidget* parent);
