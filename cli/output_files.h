// The files loopset-cli writes for its user (read -o, report -o, detectors --pdf) are never kept ones: nothing
// goes into a history folder, where it would be listed as a record, nor over a kept record
// wherever it lies.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

class QTranslator;

// Whether `output` may be written: not in `folderInUse` (the history folder of --history-dir,
// LOOPSET_HISTORY_DIR or the default), the user's own or the practice folder, nor over a kept
// record. A refusal is said on standard error in one line, with what to do instead.
bool OutputMayBeWritten(const QString& output, const std::string& folderInUse);

// Writes a PDF made for the user whole to `output` ("-": standard output); the exit status, a
// failure said on standard error with `what` ("the report") kept nowhere.
int WritePdfOutput(const QByteArray& pdf, const QString& output, const std::string& what);

// Installs the local edition's words for the rest of the run (--local); false, said on standard
// error, when they are missing.
bool InstallLocalWords(QTranslator& texts);
