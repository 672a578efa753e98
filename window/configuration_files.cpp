/*
 * Runs the save and open dialogs and builds the names and comment lines for configuration files.
 * Both dialogs take their folder from StartFolder, which reads the setting that RememberFolderOf
 * writes. Saving stores the chosen folder itself, while opening leaves that to the caller.
 * DatedFileName supplies a name that can be proposed to the save dialog.
 */
#include "configuration_files.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "configuration_file.h"
#include "window_settings.h"

namespace {

const QString LastFolderKey = QStringLiteral("files/lastFolder");

QString Text(const char* source) { return QCoreApplication::translate("ConfigurationFiles", source); }

QString Filter() { return Text("Loopset configuration (*.loopset)"); }

// What of a port's text may stand in a file name: a device path's last part, no separators.
QString PortInFileName(const std::string& port) {
    QString name = QString::fromStdString(port);
    // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole name. Cutting at both
    // kinds turns "/dev/ttyUSB0" into "ttyUSB0" and "\\.\COM33" into "COM33".
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    // Windows refuses these characters and control characters in file names; each becomes a "-".
    static const QString notInNames = QStringLiteral("<>:\"|?*");
    for (QChar& c : name)
        if (notInNames.contains(c) || c.unicode() < 0x20) c = QLatin1Char('-');
    return name.trimmed();
}

}  // namespace

void RememberFolderOf(const QString& path) {
    // An empty path, as from a cancelled dialog, leaves the remembered folder unchanged.
    if (!path.isEmpty()) WindowSettings().setValue(LastFolderKey, QFileInfo(path).absolutePath());
}

QString StartFolder() {
    const QString last = WindowSettings().value(LastFolderKey).toString();
    // The remembered folder may have been deleted or its drive removed since, so it counts only
    // while it exists.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString DatedFileName(const std::string& port, const QDate& date) {
    const QString portName = PortInFileName(port);
    // A port ending in a separator also leaves nothing of its name and gets the general word.
    const QString lead = portName.isEmpty() ? Text("configuration") : portName;
    return lead + QLatin1Char(' ') + date.toString(Qt::ISODate) + QString::fromLatin1(ConfigurationFileExtension);
}

QString DatedFileName(const std::string& port) { return DatedFileName(port, QDate::currentDate()); }

QString AskSaveConfigurationPath(QWidget* parent, const QString& fileName, const QString& folder) {
    const QString start = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : StartFolder();
    QFileDialog dialog(parent, Text("Save configuration"), start, Filter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the extension to a typed name itself, so that it asks before it replaces
    // a file of the whole name.
    dialog.setDefaultSuffix(QString::fromLatin1(ConfigurationFileExtension).mid(1));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    // Cancelling returns before RememberFolderOf, so the next dialog starts where this one did.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    RememberFolderOf(path);
    return path;
}

QString AskOpenConfigurationPath(QWidget* parent, const QString& title) {
    return QFileDialog::getOpenFileName(parent, title.isEmpty() ? Text("Open configuration") : title, StartFolder(), Filter());
}

// Not translated, and in UTC, so the line reads the same whichever edition or time zone saved the
// file: "saved on 2026-12-14 09:05 UTC".
std::string SavedComment() {
    return "saved on " +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString() + " UTC";
}
