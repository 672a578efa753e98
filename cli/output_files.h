// The files loopset-cli writes for its user (read -o, report -o) are never kept ones: nothing
// goes into a history folder, where it would be listed as a record, nor over a kept record
// wherever it lies.
#pragma once

#include <QString>

#include <string>

// Whether `output` may be written: not in `folderInUse` (the history folder of --history-dir,
// LOOPSET_HISTORY_DIR or the default), the user's own or the practice folder, nor over a kept
// record. A refusal is said on standard error in one line, with what to do instead.
bool OutputMayBeWritten(const QString& output, const std::string& folderInUse);
