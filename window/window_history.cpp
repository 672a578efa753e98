#include "window_history.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

#include "detected_ports.h"
#include "history_folder.h"
#include "look.h"

namespace {

const QString FolderKey = QStringLiteral("history/folder");
const QString ReadBackKey = QStringLiteral("history/readBackAfterProgram");

QSettings Settings() { return QSettings(QStringLiteral("Loopset"), QStringLiteral("Loopset")); }

QString Text(const char* source) { return QCoreApplication::translate("WindowHistory", source); }

}  // namespace

WindowHistory::WindowHistory(QWidget* window, std::string program) : window_(window), program_(std::move(program)) {}

void WindowHistory::SetPort(const std::string& portName) {
    port_ = portName;
    device_ = RecordedDeviceOfPortName(portName).toStdString();
}

void WindowHistory::Record(const HistoryRecord& record) {
    HistoryRecord onPort = record;
    onPort.port = port_;
    onPort.device = device_;
    std::string error;
    ConfigurationHistory history(FolderForRecord(onPort.practice, Folder().toStdString()), program_);
    if (history.Keep(onPort, error) || failureSaid_) return;
    failureSaid_ = true;
    QMessageBox box(QMessageBox::Warning, Text("History"),
                    Text("The configuration could not be kept in the history. The exchange with the "
                         "detector goes on; save the configuration yourself (Ctrl+S)."),
                    QMessageBox::Ok, window_);
    box.setInformativeText(QString::fromStdString(error));
    WidenInformativeText(box);
    box.exec();
}

QString WindowHistory::Folder() const {
    return QString::fromStdString(HistoryFolder(Settings().value(FolderKey).toString().toStdString()));
}

void WindowHistory::ChooseFolder(const QString& folder) {
    Settings().setValue(FolderKey, folder);
    failureSaid_ = false;
}

bool WindowHistory::ReadBackWanted() { return Settings().value(ReadBackKey, true).toBool(); }

void WindowHistory::SetReadBackWanted(bool wanted) { Settings().setValue(ReadBackKey, wanted); }
