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
    ReadBack readBack = ReadBack::NotAsked;
    std::string image;  // what was programmed
    std::string lead;   // the detector's lead text, from its last reply
    // What the read-back found: the entries that differ (programmed first, then held).
    std::vector<EntryDifference> differences;
    // Why the read-back brought no image (for ReadBack::Failed).
    std::string readBackProblem;
};

// Reads and records the detector's image, programs the window's levels, then (when
// `readBack`) reads the image again and compares; every step is recorded. A failed read before
// "P" is only noted: programming goes on as it would without it.
ProgrammingOutcome ProgramCarefully(DetectorSession& session, bool readBack, ExchangeRecorder& recorder);

// The reason an image read failed, as notes and messages say it.
std::string ReadProblem(DetectorSession::ImageRead result);
