#include "report_saving.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include "detector_naming.h"
#include "history_cache.h"
#include "history_folder.h"
#include "look.h"
#include "practice_port.h"
#include "save_proposal.h"
#include "whole_file.h"
#include "window_history.h"
#include "window_settings.h"

namespace {

const QString LastFolderKey = QStringLiteral("reports/lastFolder");

QString Text(const char* source) { return QCoreApplication::translate("ReportSaving", source); }

QString StartFolder() {
    const QString folder = WindowSettings().value(LastFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString AskReportPath(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent, Text("Save report"), StartFolder(), Text("PDF document (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    WindowSettings().setValue(LastFolderKey, QFileInfo(path).absolutePath());
    return path;
}

}  // namespace

ConfigurationReport ReportOfWindowLevels(const LevelSet& levels, const WindowHistory& history, bool connected,
                                         bool practiceLevels) {
    ConfigurationReport report;
    report.origin = ConfigurationReport::Origin::Window;
    report.levels = levels;
    report.detectorName = history.Visit().detectorName;
    report.visitNote = history.Visit().visitNote;
    report.technician = history.Visit().technician;
    report.sourceFile = history.SourceFile();
    if (connected) {
        report.port = history.Port();
        report.device = history.Device();
    }
    report.program = history.Program();
    SetTime(report, QDateTime::currentDateTime());
    std::vector<KeptConfiguration> kept;
    std::string unread;  // without a history there is nothing to compare with
    // The practice detector's records are practice ones, kept where FolderForRecord puts them.
    const bool practice = connected && IsPracticePortName(history.Port());
    report.practice = practice || practiceLevels;
    const std::string folder = FolderForRecord(practice, history.Folder().toStdString());
    ReadHistory(folder, kept, unread, CachedReading(folder));
    SetEarlier(report, NewestOfDetector(kept, {report.detectorName, report.port, report.device, practice}));
    return report;
}

bool SaveReport(QWidget* parent, const ConfigurationReport& report, const QString& maker) {
    const QString path = AskReportPath(parent, ReportFileName(report));
    if (path.isEmpty()) return false;
    if (!MayWrite(parent, path, WindowHistoryFolders(), Text("The report could not be saved."))) return false;
    const QByteArray pdf = ReportPdf(report, maker);
    std::string error;
    if (ReplaceFileWhole(path.toStdString(), pdf.toStdString(), error)) return true;
    QMessageBox box(QMessageBox::Critical, Text("Report"), Text("The report could not be saved."), QMessageBox::Ok, parent);
    box.setInformativeText(QString::fromStdString(error));
    WidenInformativeText(box);
    box.exec();
    return false;
}
