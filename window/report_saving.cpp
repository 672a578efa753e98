/*
 * Gathers what the window knows into a report, and writes PDFs to a path the user picks.
 * ReportOfWindowLevels fills in the visit's facts first, then the changes since an earlier record,
 * then the standard. SaveReport passes the report to SavePdf as a function, so that the PDF is
 * made only after a path was chosen and MayWrite allowed it.
 */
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
#include "office_standard.h"
#include "practice_port.h"
#include "save_proposal.h"
#include "whole_file.h"
#include "window_history.h"
#include "window_settings.h"

namespace {

const QString LastFolderKey = QStringLiteral("reports/lastFolder");

QString Text(const char* source) { return QCoreApplication::translate("ReportSaving", source); }

// The remembered folder may have been deleted since, or lie on a drive no longer there, so it is
// checked at each use before Documents and the home folder are tried.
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
    // An empty path stands for a cancelled dialog; SavePdf then returns false and shows no box.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Remembered as soon as a path is chosen, even if the write is then refused or fails.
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
    // Practice levels still shown without a connection mark the report as practice, while the
    // folder and the search below go by the connected port alone.
    report.practice = practice || practiceLevels;
    const std::string folder = FolderForRecord(practice, history.Folder().toStdString());
    ReadHistory(folder, kept, unread, CachedReading(folder));
    // Needs the name, port and device set above: they tell whose records count as earlier ones.
    SetEarlier(report, NewestOfDetector(kept, {report.detectorName, report.port, report.device, practice}));
    // Takes the window's history folder, not `folder`, which may be another one for practice.
    CompareWithStandard(report, history.Folder());
    return report;
}

void CompareWithStandard(ConfigurationReport& report, const QString& folder) {
    // A standard that cannot be read is said where it is used (the Detectors box, Compare with
    // the standard), and the report says that it is set but left out.
    const OfficeStandard standard = StandardInUse(folder);
    // When no standard is set neither branch runs, and the report is left as it was.
    if (standard.image) SetStandard(report, *standard.image, standard.file.toStdString());
    else if (!standard.problem.isEmpty()) report.unreadStandardFile = standard.file.toStdString();
}

bool SaveReport(QWidget* parent, const ConfigurationReport& report, const QString& maker) {
    // The function refers to `report` and `maker` without copying them, which holds because
    // SavePdf calls it before returning.
    return SavePdf(parent, ReportFileName(report), [&] { return ReportPdf(report, maker); },
                   Text("The report could not be saved."));
}

bool SavePdf(QWidget* parent, const QString& proposed, const std::function<QByteArray()>& makePdf, const QString& failure) {
    const QString path = AskReportPath(parent, proposed);
    if (path.isEmpty()) return false;
    // MayWrite shows its own box, headed by `failure`, so a refusal needs no second one here.
    if (!MayWrite(parent, path, WindowHistoryFolders(), failure)) return false;
    const QByteArray pdf = makePdf();
    std::string error;
    if (ReplaceFileWhole(path.toStdString(), pdf.toStdString(), error)) return true;
    QMessageBox box(QMessageBox::Critical, Text("Report"), failure, QMessageBox::Ok, parent);
    box.setInformativeText(QString::fromStdString(error));
    WidenInformativeText(box);
    box.exec();
    return false;
}
