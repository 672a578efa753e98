/*
 * Decides which folder and name to offer for a save, and whether a chosen path may be written.
 * CheckNotKept is the test behind both, and UsersOwnFolder supplies the folder to suggest when it
 * refuses. ProposeSave only suggests: the path the user finally picks still has to pass MayWrite.
 */
#include "save_proposal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include "configuration_files.h"
#include "kept_files.h"
#include "look.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("SavingFiles", source); }

bool InHistoryFolder(const QString& folder, const std::vector<std::string>& historyFolders) {
    // cleanPath resolves "." and ".." first, so that "/office/old/../history" is compared as
    // "/office/history".
    return IsHistoryFolder(QDir::cleanPath(folder).toStdString(), historyFolders);
}

}  // namespace

QString UsersOwnFolder(const QString& lastUsed, const std::vector<std::string>& historyFolders) {
    // A last-used folder that no longer exists is passed over too.
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir() && !InHistoryFolder(lastUsed, historyFolders))
        return lastUsed;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

SaveProposal ProposeSave(const QString& openedFile, const std::string& connectedPort,
                         const std::vector<std::string>& historyFolders) {
    // An opened "/work/a.loopset" that is no kept record gives the folder "/work" and the name
    // "a.loopset"; a kept record falls through to the user's own folder and a dated name.
    if (!openedFile.isEmpty() && !CheckNotKept(openedFile.toStdString(), historyFolders).refused) {
        const QFileInfo file(openedFile);
        return {file.absolutePath(), file.fileName()};
    }
    return {UsersOwnFolder(StartFolder(), historyFolders), DatedFileName(connectedPort)};
}

bool MayWrite(QWidget* parent, const QString& path, const std::vector<std::string>& historyFolders,
              const QString& what) {
    const KeptFileCheck check = CheckNotKept(QDir::cleanPath(path).toStdString(), historyFolders);
    if (!check.refused) return true;
    const QString own = QDir::toNativeSeparators(UsersOwnFolder(StartFolder(), historyFolders));
    const QString why =
        check.historyFolder.empty()
            ? Text("%1 is a record of the history: the program never changes what the history kept.")
                  .arg(QDir::toNativeSeparators(path))
            : Text("%1 is a history folder: it holds the records of the detectors, and the program never "
                   "writes into it.")
                  .arg(QDir::toNativeSeparators(QString::fromStdString(check.historyFolder)));
    QMessageBox box(QMessageBox::Critical, Text("Error"), what, QMessageBox::Ok, parent);
    // arg(own) applies to the last sentence alone, before the parts are joined, so a "%1" within a
    // path in `why` is left as it is.
    box.setInformativeText(why + QStringLiteral("\n\n") +
                           Text("Save it under a name of your own in a folder of your own, such as %1.").arg(own));
    WidenInformativeText(box);
    box.exec();
    return false;
}
