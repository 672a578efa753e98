// The office's standard as the window uses it (the Detectors box, Compare with the standard and
// the reports): the file chosen in the Detectors box, else the history folder's standard.loopset,
// else none.
#pragma once

#include <QString>

#include <optional>
#include <string>

struct OfficeStandard {
    std::optional<std::string> image;  // its 36 bytes; none when none is set or it cannot be read
    QString file;                      // the file it is read from; empty when none is set
    bool chosen = false;               // chosen in the window, not the folder's
    QString problem;                   // why it cannot be read; empty when it can or none is set
};

// The standard for the history folder `folder`, read now.
OfficeStandard StandardInUse(const QString& folder);
