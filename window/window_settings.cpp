/*
 * Each WindowSettings call opens the store anew, so a newly named file counts from the next call;
 * an empty name returns to the user's settings.
 */
#include "window_settings.h"

namespace {

QString& SettingsFile() {
    static QString file;
    return file;
}

}  // namespace

QSettings WindowSettings() {
    if (SettingsFile().isEmpty()) return QSettings(QStringLiteral("Loopset"), QStringLiteral("Loopset"));
    return QSettings(SettingsFile(), QSettings::IniFormat);
}

void KeepWindowSettingsIn(const QString& file) { SettingsFile() = file; }
