// Programming that loses nothing: the detector's own image is read and kept just before "P",
// and the programmed image is read back and compared afterwards. Both front ends program
// through here.
#pragma once

#include <string>
#include <vector>

#include "configuration_file.h"
#include "configuration_history.h"
#include "detector_session.h"

// Where the configurations of the exchanges go; the front end adds the port, keeps the record
// and says what it does when keeping fails (it never stops an exchange). True when the record
// is kept.
class ExchangeRecorder {
public:
    virtual ~ExchangeRecorder() = default;
    virtual bool Record(const HistoryRecord& record) = 0;
};

struct ProgrammingOutcome {
    bool programmed = false;  // every image byte went out and the line is still connected
    std::size_t bytesSent = 0;  // of the image's 36
    ReadBack readBack = ReadBack::NotAsked;
    std::string image;  // what was programmed
    std::string lead;   // the detector's lead text, from its last reply
    // What the read-back found: the entries that differ (programmed first, then held).
    std::vector<EntryDifference> differences;
    // Why the read-back brought no image (for ReadBack::Failed).
    std::string readBackProblem;
    // The port was closed under the read-back (Disconnect or Exit): the user ended the line.
    bool readBackStopped = false;
    // Why the look before brought no image (the detector's earlier configuration is then not in
    // the history); empty when it was read.
    std::string earlierProblem;
    bool earlierKept = false;  // the detector's image before is in the history
    bool imageKept = false;    // a record of what was sent (whole or in part) is in the history
};

// Reads and records the detector's image, programs the window's levels, then (when
// `readBack`) reads the image again and compares; every step is recorded. A failed read before
// "P" is only noted: programming goes on as it would without it. What each record claims follows
// from what went out and came back: nothing is recorded as programmed when no byte of the image
// went out, "programming failed" when only some did (kept before the failure's box is shown),
// and "programmed, verified" only after a read-back that matched; without one, "sent".
ProgrammingOutcome ProgramCarefully(DetectorSession& session, bool readBack, ExchangeRecorder& recorder);

// The reason an image read failed, as notes and messages say it.
std::string ReadProblem(DetectorSession::ImageRead result);
