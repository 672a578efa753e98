#include "window_settings.h"

#include "portable_data_folder.h"

namespace {

const QString FolderKey = QStringLiteral("history/folder");

QString& SettingsFile() {
    static QString file;
    return file;
}

}  // namespace

QSettings WindowSettings() {
    if (!SettingsFile().isEmpty()) return QSettings(SettingsFile(), QSettings::IniFormat);
    if (const std::string portable = PortableDataFolder(); !portable.empty())
        return QSettings(QString::fromStdString(portable) + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    return QSettings(QStringLiteral("Loopset"), QStringLiteral("Loopset"));
}

QString ChosenHistoryFolder() { return WindowSettings().value(FolderKey).toString(); }

void ChooseHistoryFolder(const QString& folder) { WindowSettings().setValue(FolderKey, folder); }

void KeepWindowSettingsIn(const QString& file) { SettingsFile() = file; }
