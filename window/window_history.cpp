/*
 * Completes the window's records and writes them to the history, and holds the settings that go
 * with it. Keep does the work on a copy and reports a failure only through its result; Record
 * calls it for the current port and tells the user. The history folder is looked up in the
 * settings at each use, so a newly chosen one takes effect with the next record.
 */
#include "window_history.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "detected_ports.h"
#include "history_folder.h"
#include "kept_files.h"
#include "look.h"
#include "practice_port.h"
#include "window_settings.h"

namespace {

const QString ReadBackKey = QStringLiteral("history/readBackAfterProgram");
// Two keys keep the choice made on the practice port apart from the one made elsewhere.
QString PracticeShownKey(bool onPractice) {
    return onPractice ? QStringLiteral("history/practiceShownOnPractice") : QStringLiteral("history/practiceShown");
}

QString Text(const char* source) { return QCoreApplication::translate("WindowHistory", source); }

}  // namespace

WindowHistory::WindowHistory(QWidget* window, std::string program) : window_(window), program_(std::move(program)) {}

void WindowHistory::SetPort(const std::string& portName) {
    port_ = portName;
    device_ = RecordedDeviceOfPortName(portName).toStdString();
}

bool WindowHistory::Keep(const HistoryRecord& record, const std::string& portName, std::string& error) {
    HistoryRecord onPort = record;
    onPort.port = portName;
    // The device the port led to when it was opened: a link to it may be gone by now.
    onPort.device = portName == port_ ? device_ : RecordedDeviceOfPortName(portName).toStdString();
    // Must be set before the folder is picked below, which depends on it.
    onPort.practice = IsPracticePortName(portName);
    AddNaming(visit_, onPort);
    // For other events the sourceFile already in the record stands.
    if (record.event == HistoryEvent::Programmed || record.event == HistoryEvent::ProgrammingFailed ||
        record.event == HistoryEvent::Edited)
        onPort.sourceFile = sourceFile_;
    ConfigurationHistory history(FolderForRecord(onPort.practice, Folder().toStdString()), program_);
    return history.Keep(onPort, error);
}

bool WindowHistory::Record(const HistoryRecord& record) {
    std::string error;
    if (Keep(record, port_, error)) return true;
    // After one box, later failures only return false, even if a record was kept in between, until
    // ChooseFolder clears the flag.
    if (failureSaid_) return false;
    // Set before exec(), whose event loop could bring another failed record here while the box is
    // open.
    failureSaid_ = true;
    QMessageBox box(QMessageBox::Warning, Text("History"),
                    Text("The configuration could not be kept in the history. The exchange with the "
                         "detector goes on; save the configuration yourself (Ctrl+S)."),
                    QMessageBox::Ok, window_);
    box.setInformativeText(QString::fromStdString(error));
    WidenInformativeText(box);
    box.exec();
    return false;
}

QString WindowHistoryFolder() { return QString::fromStdString(HistoryFolder(ChosenHistoryFolder().toStdString())); }

std::vector<std::string> WindowHistoryFolders() { return HistoryFolders(WindowHistoryFolder().toStdString()); }

QString WindowHistory::Folder() const { return WindowHistoryFolder(); }

void WindowHistory::ChooseFolder(const QString& folder) {
    ChooseHistoryFolder(folder);
    // The new folder can fail for a reason of its own, so its first failure is said again.
    failureSaid_ = false;
}

// Wanted until the user has chosen otherwise.
bool WindowHistory::ReadBackWanted() { return WindowSettings().value(ReadBackKey, true).toBool(); }

void WindowHistory::SetReadBackWanted(bool wanted) { WindowSettings().setValue(ReadBackKey, wanted); }

bool WindowHistory::PracticeShown(bool onPractice) {
    // `onPractice` is also the default: with nothing saved, this is true on the practice port and
    // false elsewhere.
    return WindowSettings().value(PracticeShownKey(onPractice), onPractice).toBool();
}

void WindowHistory::SetPracticeShown(bool onPractice, bool shown) {
    WindowSettings().setValue(PracticeShownKey(onPractice), shown);
}
