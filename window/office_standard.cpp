/*
 * Reads the office's standard afresh at each call; the image or the error from ReadOfficeStandard
 * decides what the result holds.
 */
#include "office_standard.h"

#include <QDir>

#include "detector_overview.h"
#include "window_settings.h"

OfficeStandard StandardInUse(const QString& folder) {
    OfficeStandard standard;
    const std::string chosen = ChosenStandard().toStdString();
    standard.chosen = !chosen.empty();
    std::string error;
    if (!ReadOfficeStandard(folder.toStdString(), chosen, standard.image, error))
        standard.problem = QString::fromStdString(error);
    // With neither an image nor a problem no standard is set, and the file stays empty.
    if (standard.image || !standard.problem.isEmpty())
        standard.file = QDir::toNativeSeparators(QString::fromStdString(OfficeStandardPath(folder.toStdString(), chosen)));
    return standard;
}
