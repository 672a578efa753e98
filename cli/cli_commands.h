// What loopset-cli does: each command returns the program's exit status.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "practice_port.h"
#include "detector_naming.h"
#include "detector_overview.h"

enum ExitStatus { Done = 0, Differences = 1, BadUsage = 2, DeviceFailure = 3, VerifyFailed = 4, OutputFailed = 5 };

enum class ResetPrompt {
    WaitForEnter,  // before the reset request, as the window waits for OK
    NoWait,        // --no-prompt
    CannotWait,    // wanted, but no terminal in the foreground can answer it: said at the request
};

struct LineOptions {
    ResetPrompt prompt = ResetPrompt::NoWait;
    bool showProgress = false;  // a bar on standard error
    QString historyFolder;      // where the configurations are kept; empty: nowhere (--no-history)
    PracticeFaults practiceFaults;  // what the practice detector does wrong (--practice-fault)
    VisitNaming naming;         // --name, --note, --technician: in every record and the read's file
    std::string sourceFile;     // write: the file's name, in the records of what is programmed
};

// The status once standard output is flushed: a command that printed its result but could not
// write it fails with OutputFailed.
int Finished(int status);

// The detected ports, one line each, details indented; the practice detector last, as in the
// port menu.
int ListPorts();
// Connects, loads, and writes the configuration to `outputFile` (standard output when empty or
// "-"); when the file cannot be written, the configuration goes to standard output instead.
int ReadConfiguration(const QString& portText, const QString& outputFile, LineOptions options);
// Checks the file, connects, reads and keeps the detector's image, programs, and unless told not
// to reads back and compares. `series`: then asks for the next detector until the user stops,
// and sums up.
int WriteConfiguration(const QString& portText, const QString& file, bool verify, bool series, LineOptions options);
// Which kept configurations `history` lists.
struct HistoryFilter {
    QString port;          // only those kept on this port (or its device), when not empty
    QString name;          // only those of the detector of this name (without one: of this port)
    bool practice = false; // the practice detector's records too
};
// The kept configurations, newest first; `csv`: one row per event for a spreadsheet.
int ListHistory(const QString& folder, const HistoryFilter& filter, bool csv);
// The office's view of its detectors (detector_overview.h), as a table, comma-separated values
// or a printable PDF.
struct DetectorsOptions {
    QString standardFile;  // the office's standard; else the folder's standard.loopset, if any
    int monthsBetweenVisits = DefaultMonthsBetweenVisits;
    bool csv = false;
    QString pdf;           // the PDF's file ("-" for standard output); empty: none
    bool local = false;    // the PDF in the local edition's words
};
int ListDetectors(const QString& folder, const DetectorsOptions& options);
// The office's standard a command compares with (ReadOfficeStandard): false, said on standard
// error, when the file given cannot be read. The folder's own standard.loopset that cannot be
// read is no user's mistake to stop at on every laptop that shares the folder: a warning says
// so, and the command goes on without it (`without`: "listed without it"), its file in `leftOut`.
bool CommandsOfficeStandard(const std::string& folder, const std::string& given, std::optional<std::string>& image,
                            const char* without, std::string* leftOut = nullptr);
// The levels of a file as a table, PPC timers with their durations.
int ShowConfiguration(const QString& file);
// The entries in which two files differ.
int CompareConfigurations(const QString& first, const QString& second);
// The printable report of a configuration or history file as PDF, into `output` ("-" for
// standard output); `local`: in the local edition's words; `standardFile`: the office's standard
// it is compared with (else the standard.loopset of the history folder it is compared within).
int WriteReport(const QString& file, const QString& output, bool local, const QString& standardFile = {});
