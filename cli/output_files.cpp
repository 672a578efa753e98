/*
 * Decides whether an output file may be written, writes a finished PDF to a file or to standard
 * output, and installs translated texts. The three functions share no state: each reports its
 * failure through Fail and returns a bool or an exit status for the caller to act on. Writing a
 * PDF does not repeat the permission check, so a caller has to ask for it first.
 */
#include "output_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <string_view>

#include "cli_commands.h"
#include "console_output.h"
#include "kept_files.h"
#include "local_texts.h"
#include "standard_streams.h"
#include "whole_file.h"
#include "window_settings.h"

namespace {

std::string Shown(const std::string& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
}

}  // namespace

bool OutputMayBeWritten(const QString& output, const std::string& folderInUse) {
    const std::string path = output.toStdString();
    // The office's folder chosen in the window is a history folder for the command line too.
    std::vector<std::string> folders = HistoryFolders(folderInUse);
    if (const QString chosen = ChosenHistoryFolder(); !chosen.isEmpty()) folders.push_back(chosen.toStdString());
    const KeptFileCheck check = CheckNotKept(path, folders);
    if (!check.refused) return true;
    // A refusal without a folder means that the file itself is a kept record, wherever it lies.
    const std::string why =
        check.historyFolder.empty()
            ? " is a record of the history: loopset-cli never changes what the history kept."
            : " lies in the history folder " + Shown(check.historyFolder) +
                  ", which holds the detectors' records: loopset-cli never writes into it.";
    Fail(Shown(path) + why + " Write to a file of your own, in a folder of your own.");
    return false;
}

int WritePdfOutput(const QByteArray& pdf, const QString& output, const std::string& what) {
    std::string error;
    if (output == StandardStream) {
        // Binary, because a line end translated on the way would shift the byte offsets by which a
        // PDF finds its objects.
        if (WriteStandardOutput(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                                OutputBytes::Binary, error))
            return Done;
        Fail("standard output could not be written (" + error + "): " + what + " is kept nowhere");
        return OutputFailed;
    }
    if (ReplaceFileWhole(output.toStdString(), pdf.toStdString(), error)) return Done;
    Fail(error + ": " + what + " is kept nowhere");
    return OutputFailed;
}

bool InstallLocalWords(QTranslator& texts) {
    // Qt keeps only a pointer to the translator, so the caller's object has to live for as long as
    // its words are needed.
    if (LoadLocalTexts(texts) && QCoreApplication::installTranslator(&texts)) return true;
    Fail("the local edition's texts are missing");
    return false;
}
