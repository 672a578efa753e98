#include "configuration_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "configuration_file.h"

namespace {

const QString LastFolderKey = QStringLiteral("files/lastFolder");

QString Text(const char* source) { return QCoreApplication::translate("ConfigurationFiles", source); }

QSettings Settings() { return QSettings(QStringLiteral("Loopset"), QStringLiteral("Loopset")); }

QString LastFolder() {
    const QString folder = Settings().value(LastFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString Remembered(const QString& path) {
    if (!path.isEmpty()) Settings().setValue(LastFolderKey, QFileInfo(path).absolutePath());
    return path;
}

QString Filter() { return Text("Loopset configuration (*.loopset)"); }

}  // namespace

QString AskSaveConfigurationPath(QWidget* parent) {
    QFileDialog dialog(parent, Text("Save configuration"), LastFolder(), Filter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the extension to a typed name itself, so that it asks before it replaces
    // a file of the whole name.
    dialog.setDefaultSuffix(QString::fromLatin1(ConfigurationFileExtension).mid(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return Remembered(dialog.selectedFiles().constFirst());
}

QString AskOpenConfigurationPath(QWidget* parent) {
    return Remembered(QFileDialog::getOpenFileName(parent, Text("Open configuration"), LastFolder(), Filter()));
}

std::string SavedComment() {
    return "saved on " +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString() + " UTC";
}
