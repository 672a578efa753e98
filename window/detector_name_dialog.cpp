/*
 * Asks for a visit's detector name, note and technician in a modal dialog, and keeps the
 * technician's name in the window's settings for later visits. AskDetectorName collects the names
 * to offer from the history, runs the dialog and copies its result to the caller only after OK.
 * Inside the dialog, accept sends each text through Take, which checks it and reports a fault.
 * DetectorNameActionText turns the resulting name into the menu item's text.
 */
#include "detector_name_dialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "history_cache.h"
#include "practice_port.h"
#include "practice_records.h"
#include "user_name.h"
#include "window_settings.h"

namespace {

// Written by AskDetectorName and read by RememberedTechnician; with another key, names stored so
// far would no longer be found.
const QString TechnicianKey = QStringLiteral("naming/technician");
constexpr int LongestNameInMenu = 40;

QString Text(const char* source) { return QCoreApplication::translate("DetectorNameDialog", source); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DetectorNameDialog::DetectorNameDialog(const VisitNaming& current, const std::vector<std::string>& namesUsedBefore,
                                       QWidget* parent)
    : QDialog(parent), naming_(current) {
    setWindowTitle(Text("Detector name"));
    name_ = new QComboBox(this);
    name_->setEditable(true);
    name_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& used : namesUsedBefore) name_->addItem(FromUtf8(used));
    // Adding the first item to an empty box selects it. The index is cleared so that no earlier
    // name counts as picked, and the text is then the visit's current name, even when that is
    // empty.
    name_->setCurrentIndex(-1);
    name_->setCurrentText(FromUtf8(current.detectorName));
    // The completer and the line edit exist only because the box was made editable above.
    name_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    name_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    name_->lineEdit()->setPlaceholderText(Text("for example Junction 12 / loop 3"));
    name_->setMinimumWidth(320);
    note_ = new QLineEdit(FromUtf8(current.visitNote), this);
    note_->setPlaceholderText(Text("why you came, for example trouble call 4411"));
    technician_ = new QLineEdit(FromUtf8(current.technician), this);

    auto* explanation = new QLabel(Text("The name and the note go into every configuration kept or saved until "
                                        "Disconnect. The technician's name is remembered."),
                                   this);
    explanation->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(Text("Detector &name:"), name_);
    form->addRow(Text("Visit n&ote:"), note_);
    form->addRow(Text("&Technician:"), technician_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Qt's own words for its standard buttons are not part of the edition's texts.
    buttons->button(QDialogButtonBox::Ok)->setText(Text("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DetectorNameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(explanation);
    layout->addWidget(buttons);
    name_->setFocus();
}

// Writes `kept` only when the check passes, and then with the text CheckNaming gives back, not the
// one typed. After a fault the focus goes to `where`, so the user can correct that field at once.
bool DetectorNameDialog::Take(NamingField field, const QString& text, QWidget* where, std::string& kept) {
    const NamingCheck check = CheckNaming(field, text.toStdString());
    if (check.fault == NamingFault::None) {
        kept = check.text;
        return true;
    }
    QString message = QCoreApplication::translate("DetectorNaming", NamingFaultPattern(field, check.fault));
    // Only the pattern for a text that is too long takes numbers: first the characters counted,
    // then the limit.
    if (check.fault == NamingFault::TooLong) message = message.arg(check.characters).arg(check.limit);
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box.exec();
    where->setFocus();
    return false;
}

void DetectorNameDialog::accept() {
    // The texts are gathered in a local copy, so a fault in the third field leaves naming_ as it
    // was. The || stops at the first fault: one box is shown, not three.
    VisitNaming taken;
    if (!Take(NamingField::DetectorName, name_->currentText(), name_, taken.detectorName) ||
        !Take(NamingField::VisitNote, note_->text(), note_, taken.visitNote) ||
        !Take(NamingField::Technician, technician_->text(), technician_, taken.technician))
        return;
    naming_ = taken;
    QDialog::accept();
}

bool AskDetectorName(QWidget* parent, const QString& historyFolder, const std::string& portName, VisitNaming& naming) {
    std::vector<KeptConfiguration> kept;
    std::string unread;  // a history that cannot be read offers no names; the dialog still works
    const std::string folder = historyFolder.toStdString();
    const bool practice = IsPracticePortName(portName);
    ReadHistory(folder, kept, unread, CachedReading(folder));
    // Must come before NamesUsedBefore, which picks the names to offer from `kept`.
    if (practice) AddPracticeRecords(folder, kept, unread);
    DetectorNameDialog dialog(naming, NamesUsedBefore(kept, practice), parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    naming = dialog.Naming();
    WindowSettings().setValue(TechnicianKey, FromUtf8(naming.technician));
    return true;
}

std::string RememberedTechnician() {
    // Tests whether a value is there, not whether it has text: a remembered empty name comes back
    // empty, and the user's own name is used only when nothing is remembered.
    const QVariant remembered = WindowSettings().value(TechnicianKey);
    return remembered.isValid() ? remembered.toString().toStdString() : UsersOwnName();
}

QString DetectorNameActionText(const VisitNaming& naming) {
    if (naming.detectorName.empty()) return Text("Detector &name...");
    QString name = FromUtf8(naming.detectorName);
    // A name of 40 stays whole; one of 41 becomes its first 39 and an ellipsis, 40 again. The cut
    // comes before each "&" is doubled, so a doubled pair is never split.
    if (name.size() > LongestNameInMenu) name = name.left(LongestNameInMenu - 1) + QChar(0x2026);
    // A "&" in the name is a letter, not the item's accelerator.
    return Text("Detector &name: %1...").arg(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
}
