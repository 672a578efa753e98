/*
 * Programs the detector between two reads of its image and hands the recorder what the steps
 * brought. Control runs in one line: read the earlier image, send the new one, then, when asked
 * for and the line still stands, read back and compare. The `note` and `lead` strings gather along
 * the way what the closing record says. A partial send leaves early with its own record, so an
 * image is recorded as programmed only after all its bytes went out.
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

namespace {

std::string Joined(const std::string& note, const std::string& more) { return note.empty() ? more : note + "; " + more; }

}  // namespace

ProgrammingOutcome ProgramCarefully(DetectorSession& session, bool readBack, ExchangeRecorder& recorder) {
    ProgrammingOutcome outcome;
    std::string earlier, lead;
    const auto before = session.ReadImage(earlier, lead);
    // Nothing has been sent or recorded yet, so the default outcome stands: not programmed, no
    // bytes.
    if (before == DetectorSession::ImageRead::PortClosed) return outcome;
    std::string note;
    if (before == DetectorSession::ImageRead::Read) {
        outcome.earlierKept = recorder.Record(RecordOf(HistoryEvent::BeforeProgramming, earlier, lead));
    } else {
        outcome.earlierProblem = ReadProblem(before);
        note = "the detector's image before programming could not be read (" + outcome.earlierProblem + ")";
    }

    // Part of the image went out: kept as it failed, before its box, once.
    bool failureRecorded = false;
    const auto recordFailure = [&] {
        const std::size_t sent = session.ImageBytesSent();
        // Both the witness and the check after the exchange come here, and the flag keeps it to
        // one record. With 12 of 36 bytes sent a record is made; with 0 nothing went out, and with
        // 36 the closing record covers it.
        if (failureRecorded || sent == 0 || sent >= ImageSize) return;
        failureRecorded = true;
        outcome.imageKept = recorder.Record(RecordOf(HistoryEvent::ProgrammingFailed, session.configData(), lead,
                                                     ReadBack::NotAsked, Joined(note, std::to_string(sent) + " of the " +
                                                                                          std::to_string(ImageSize) +
                                                                                          " bytes went out")));
    };
    session.SetFailureWitness([&](const ExchangeFailure&) { recordFailure(); });
    outcome.programmed = session.ProgramExchange(outcome.earlierKept);
    // The witness refers to locals of this function, so it must not stay in the session after the
    // return.
    session.SetFailureWitness(nullptr);
    outcome.image = session.configData();
    outcome.bytesSent = session.ImageBytesSent();
    outcome.lead = lead;
    if (outcome.bytesSent < ImageSize) {
        recordFailure();
        return outcome;
    }
    // Every byte went out; the read-back, when asked for and the line is still there, shows
    // whether the detector took them.
    if (readBack && outcome.programmed) {
        std::string held, heldLead;
        const auto after = session.ReadImage(held, heldLead);
        if (after == DetectorSession::ImageRead::Read) {
            outcome.differences = CompareImages(outcome.image, held);
            outcome.readBack = outcome.differences.empty() ? ReadBack::Verified : ReadBack::Differs;
            // The lead of the later reply replaces the first one in the closing record and in the
            // outcome.
            lead = heldLead;
        } else {
            outcome.readBack = ReadBack::Failed;
            outcome.readBackProblem = ReadProblem(after);
            outcome.readBackStopped = after == DetectorSession::ImageRead::PortClosed;
            note = Joined(note, "it could not be read back after programming (" + outcome.readBackProblem + ")");
        }
        if (outcome.readBack == ReadBack::Differs) {
            // The record is of what was programmed; what the detector holds is kept beside it.
            recorder.Record(RecordOf(HistoryEvent::Compared, held, heldLead, ReadBack::NotAsked,
                                     "read back after programming: it differs from what was programmed"));
        }
    } else if (!outcome.programmed) {
        note = Joined(note, "the line was closed before it could be read back");
    }
    // Recorded last, because the read-back's result and the note are complete only now.
    outcome.imageKept = recorder.Record(RecordOf(HistoryEvent::Programmed, outcome.image, lead, outcome.readBack, note));
    outcome.lead = lead;
    return outcome;
}
