// The printable report of one configuration: an A4 PDF, one page (two with many changes), made
// with Qt Gui's own PDF writer for the window and the command line alike. It shows where the
// configuration came from, its three tables of levels with what each value means, the entries
// that differ from the record kept before it on the same detector and from the office's standard
// when one is set, and a sign-off for the office to sign; what the practice detector produced is
// marked as practice in the header of every page.
// Its words are the edition's (the "Report" texts of the installed translator).
#pragma once

#include <QByteArray>
#include <QDateTime>

#include <string>
#include <vector>

#include "configuration_file.h"
#include "configuration_history.h"
#include "configuration_image.h"

struct ConfigurationReport {
    enum class Origin {
        History,  // a kept record: what happened, when, on which port
        File,     // a configuration file of one's own
        Window,   // the levels a window shows now
    };
    Origin origin = Origin::History;
    LevelSet levels;  // as the window shows them
    // Where it came from, as the history keeps it (empty when unknown).
    std::string event;  // the history's words ("programmed, verified")
    // A sync tool's conflicted copy of a record: the record's file; it is reported as the copy.
    std::string copyOf;
    std::string detectorName;
    std::string port;
    std::string device;
    std::string technician;
    std::string visitNote;
    std::string sourceFile;  // the file whose levels were programmed
    std::string lead;        // as a kept file shows it, in quotes
    std::string note;        // the program's remarks
    std::string program;     // the program that kept it ("config 1.0, English edition")
    // When it was kept (a file: when it was last changed; the window: now), as the history
    // writes it: "2026-12-14 17:04:22 +01:00" and "2026-12-14 16:04:22.123".
    std::string localTime;
    std::string utcTime;
    std::string fileName;    // the record's file, for the footer; empty for the window
    bool practice = false;   // the practice detector's levels: marked so on every page
    // A saved file of a detector's name that only the practice detector's records bear.
    bool nameOnlyInPractice = false;
    // The record before it on the same detector, and the entries in which it differs from it
    // (that record's entry first).
    bool hasEarlier = false;
    std::string earlierLocalTime;
    std::string earlierFileName;
    std::vector<EntryDifference> changes;
    // The office's standard, when one is set: its file, and the entries in which these levels
    // differ from it (the standard's entry first).
    bool hasStandard = false;
    std::string standardFile;
    std::vector<EntryDifference> standardDifferences;
    // The office's standard that is set but cannot be read: its file, which the report names.
    std::string unreadStandardFile;
};

// The report of a kept configuration, and of `earlier` (may be null) before it.
ConfigurationReport ReportOfKept(const KeptConfiguration& kept, const KeptConfiguration* earlier);

// The report of a configuration file's text, the file `fileName` in `folder` (empty for standard
// input): a kept record is compared with the record before it in that folder, a saved file (no
// record) with the newest record of its detector in `historyFolder` (the one in use when empty)
// and among the practice detector's records. False with the reason when the text is no
// configuration.
bool ReportOfText(const std::string& text, const std::string& fileName, const std::string& folder,
                  ConfigurationReport& report, std::string& error, const std::string& historyFolder = {});

// The same for a file read now; a saved file's time is when it was last changed.
bool ReportOfFile(const std::string& path, ConfigurationReport& report, std::string& error,
                  const std::string& historyFolder = {});

// A moment as the history writes it, in local time and in UTC.
void SetTime(ConfigurationReport& report, const QDateTime& time);

// Compares the report's levels with the office's standard `standardImage`, kept in
// `standardFile`.
void SetStandard(ConfigurationReport& report, const std::string& standardImage, const std::string& standardFile);

// Compares the report's levels with `earlier` (may be null): the changes since.
void SetEarlier(ConfigurationReport& report, const KeptConfiguration* earlier);

// A device as records keep it, in the edition's words: the practice detector's English name
// ("the built-in practice detector") is translated, a real device's path stays as it is.
QString DeviceInEditionWords(const std::string& device);

// The program words a record keeps ("config 1.0, local edition"), in the edition's words: the
// edition's name is translated, the program's name and version stay. The files keep the English
// words, the same in every edition, for every reader of the history.
QString ProgramInEditionWords(const std::string& program);

// The report as a PDF document; `maker` names the program that makes it ("loopset-cli 1.0").
QByteArray ReportPdf(const ConfigurationReport& report, const QString& maker);

// A file name for the report of a record: its own name with ".pdf" for ".loopset".
QString ReportFileName(const ConfigurationReport& report);
