/*
 * Reads and writes the remembered settings through a store picked afresh on each call: the named
 * INI file, else the portable folder's, else the user's own. Naming a file therefore affects only
 * later calls, and values already stored elsewhere are not carried over.
 */
#include "window_settings.h"

#include <algorithm>

#include "detector_overview.h"
#include "portable_data_folder.h"

namespace {

const QString FolderKey = QStringLiteral("history/folder");
const QString MonthsKey = QStringLiteral("detectors/monthsBetweenVisits");
const QString StandardKey = QStringLiteral("detectors/standard");

QString& SettingsFile() {
    static QString file;
    return file;
}

}  // namespace

QSettings WindowSettings() {
    // QSettings cannot be copied or moved, so each return has to construct it in place.
    if (!SettingsFile().isEmpty()) return QSettings(SettingsFile(), QSettings::IniFormat);
    if (const std::string portable = PortableDataFolder(); !portable.empty())
        return QSettings(QString::fromStdString(portable) + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    return QSettings(QStringLiteral("Loopset"), QStringLiteral("Loopset"));
}

QString ChosenHistoryFolder() { return WindowSettings().value(FolderKey).toString(); }

void ChooseHistoryFolder(const QString& folder) { WindowSettings().setValue(FolderKey, folder); }

void KeepWindowSettingsIn(const QString& file) { SettingsFile() = file; }

int MonthsBetweenVisits() {
    bool number = false;
    const int months = WindowSettings().value(MonthsKey).toInt(&number);
    // A missing or non-numeric value clears `number` and gives the default; without that check its
    // 0 would be clamped to 1. A stored 500 reads as 120.
    return number ? std::clamp(months, 1, MostMonthsBetweenVisits) : DefaultMonthsBetweenVisits;
}

void SetMonthsBetweenVisits(int months) {
    WindowSettings().setValue(MonthsKey, std::clamp(months, 1, MostMonthsBetweenVisits));
}

QString ChosenStandard() { return WindowSettings().value(StandardKey).toString(); }

void ChooseStandard(const QString& file) {
    // With the key gone, ChosenStandard() reads back an empty string.
    if (file.isEmpty()) WindowSettings().remove(StandardKey);
    else WindowSettings().setValue(StandardKey, file);
}
