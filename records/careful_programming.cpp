/*
 * Programs a detector so that what it held before and what it holds after can both be kept.
 * ProgramCarefully reads the old image, programs, and on request reads back and compares, handing
 * records to the recorder as it goes; ReadProblem turns a failed read into the words the notes
 * use. The first read has to come before ProgramExchange, because programming replaces the image
 * it is meant to save.
 */
#include "careful_programming.h"

std::string ReadProblem(DetectorSession::ImageRead result) {
    switch (result) {
        case DetectorSession::ImageRead::Read: return {};
        case DetectorSession::ImageRead::NoReply: return "no complete reply";
        case DetectorSession::ImageRead::Misaligned: return "the reply was misaligned";
        case DetectorSession::ImageRead::NotSent: return "the read command could not be sent";
        case DetectorSession::ImageRead::PortClosed: return "the port was closed";
    }
    return {};
}

ProgrammingOutcome ProgramCarefully(DetectorSession& session, bool readBack, ExchangeRecorder& recorder) {
    ProgrammingOutcome outcome;
    std::string earlier, lead;
    const auto before = session.ReadImage(earlier, lead);
    // A closed port ends the exchange before anything is recorded or programmed, so the caller
    // gets the default outcome: programmed is false and image is empty.
    if (before == DetectorSession::ImageRead::PortClosed) return outcome;
    std::string note;
    bool earlierKept = false;
    if (before == DetectorSession::ImageRead::Read) {
        // Stays false when the recorder could not keep the image, and ProgramExchange is told so.
        earlierKept = recorder.Record(RecordOf(HistoryEvent::BeforeProgramming, earlier, lead));
    } else {
        note = "the detector's image before programming could not be read (" + ReadProblem(before) + ")";
    }

    outcome.programmed = session.ProgramExchange(earlierKept);
    outcome.image = session.configData();
    outcome.lead = lead;
    if (!outcome.programmed) {
        recorder.Record(RecordOf(HistoryEvent::ProgrammingFailed, outcome.image, lead, ReadBack::NotAsked, note));
        return outcome;
    }
    if (readBack) {
        std::string held, heldLead;
        const auto after = session.ReadImage(held, heldLead);
        if (after == DetectorSession::ImageRead::Read) {
            outcome.differences = CompareImages(outcome.image, held);
            outcome.readBack = outcome.differences.empty() ? ReadBack::Verified : ReadBack::Differs;
            // The read-back's lead text is the newer one, so it replaces the first read's in the
            // final record and the outcome.
            lead = heldLead;
        } else {
            outcome.readBack = ReadBack::Failed;
            outcome.readBackProblem = ReadProblem(after);
            note += std::string(note.empty() ? "" : "; ") + "it could not be read back after programming (" +
                    outcome.readBackProblem + ")";
        }
        if (outcome.readBack == ReadBack::Differs) {
            // The record is of what was programmed; what the detector holds is kept beside it.
            recorder.Record(RecordOf(HistoryEvent::Compared, held, heldLead, ReadBack::NotAsked,
                                     "read back after programming: it differs from what was programmed"));
        }
    }
    recorder.Record(RecordOf(HistoryEvent::Programmed, outcome.image, lead, outcome.readBack, note));
    outcome.lead = lead;
    return outcome;
}
