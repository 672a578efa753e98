// The detector's name for a visit (Ctrl+N): the name, picked from those used before or typed, a
// note on why the technician came, and who the technician is. The name and the note hold until
// Disconnect; the technician's name is remembered.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "detector_naming.h"

class QComboBox;
class QLineEdit;

class DetectorNameDialog : public QDialog {
    Q_OBJECT
public:
    // `namesUsedBefore`: newest first.
    DetectorNameDialog(const VisitNaming& current, const std::vector<std::string>& namesUsedBefore, QWidget* parent);

    // What was accepted.
    const VisitNaming& Naming() const { return naming_; }

    QComboBox* NameBox() const { return name_; }
    QLineEdit* NoteEdit() const { return note_; }
    QLineEdit* TechnicianEdit() const { return technician_; }

    // Checks the three texts; a fault is said in a box and the dialog stays open at that field.
    void accept() override;

private:
    bool Take(NamingField field, const QString& text, QWidget* where, std::string& kept);

    QComboBox* name_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLineEdit* technician_ = nullptr;
    VisitNaming naming_;
};

// Asks for the visit's names for the detector on `portName`, offering the names kept in
// `historyFolder`: on the practice detector those of its records (kept in their own folder),
// else those of real detectors. True when accepted, with `naming` changed and the technician's
// name remembered.
bool AskDetectorName(QWidget* parent, const QString& historyFolder, const std::string& portName, VisitNaming& naming);

// The technician's name as remembered, else the user's own name.
std::string RememberedTechnician();

// The menu item's text: "Detector name..." with the current name, when there is one.
QString DetectorNameActionText(const VisitNaming& naming);
