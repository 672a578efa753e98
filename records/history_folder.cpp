#include "history_folder.h"

#include <QDir>
#include <QStandardPaths>

QString DefaultHistoryFolder() {
    // The generic location, not the application's own: the two editions and loopset-cli are
    // programs of different names that share one history.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(data + QStringLiteral("/loopset/history"));
}

QString HistoryFolder(const QString& chosen) {
    const QString fromEnvironment = qEnvironmentVariable(HistoryFolderVariable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return chosen.isEmpty() ? DefaultHistoryFolder() : chosen;
}
