/*
 * Simulates a detector behind the same port interface as the real serial line, so exchanges can be
 * practised without hardware. Writes feed the simulated dialogue one character at a time; its
 * answers are queued with arrival times, and a read hands over only what has arrived by the clock.
 * Selected faults alter the dialogue or break the line, and notable steps are logged. The port
 * must be opened before it is written or read, and opening by name decides whether the practice or
 * the serial port is used.
 */
#include "practice_port.h"

#include <algorithm>
#include <cerrno>

namespace {

#ifdef _WIN32
// What Windows says of a port another program holds, and of an adapter pulled out mid-write.
constexpr unsigned long PortBusyCode = 5;    // ERROR_ACCESS_DENIED
constexpr unsigned long LineLostCode = 31;   // ERROR_GEN_FAILURE
#else
constexpr unsigned long PortBusyCode = EBUSY;
// KindOf in exchange_failures.cpp sorts this code as LineGone, so a practice line lost during an
// image is explained like a removed adapter.
constexpr unsigned long LineLostCode = EIO;
#endif

DetectorBehaviour PracticeBehaviour() {
    DetectorBehaviour behaviour;
    behaviour.startupText = "\r\nLoopset practice detector (not a real detector)\r\nEnter setup?";
    behaviour.replyLead = PracticeReplyLead;
    return behaviour;
}

}  // namespace

bool IsPracticePortName(const std::string& portName) { return portName == PracticePortName; }

// Blames a fault only when it is switched on and could cause this very reason; otherwise the break
// leads to the empty advice at the end.
PracticeAdvice PracticeFaultAdvice(FailureReason reason, const PracticeFaults& faults) {
    switch (reason) {
        case FailureReason::NoResetAnswer:
        case FailureReason::LoadNoReply:
        case FailureReason::ReadNoReply:
            if (!faults.noAnswer) break;
            return {"The practice detector answers nothing because its fault \"No answer\" is switched on: switch it "
                    "off under Practice detector faults in the pages' right-click menu, then try again.",
                    "The practice detector answers nothing because it was told to (--practice-fault no-answer): "
                    "leave that out to have it answer."};
        case FailureReason::LoadReplyShort:
        case FailureReason::ReadReplyShort:
            if (!faults.replyCutShort) break;
            return {"The practice detector cut its reply short because its fault \"Reply cut short\" is switched on: "
                    "switch it off under Practice detector faults in the pages' right-click menu, then try again.",
                    "The practice detector cut its reply short because it was told to (--practice-fault "
                    "reply-cut-short): leave that out to have it answer whole."};
        default: break;
    }
    return {};
}

PracticeDetector::PracticeDetector(Now now) : now_(std::move(now)), dialogue_(PracticeBehaviour()) {}

// Built at the first call and kept for the rest of the run, so callers share one detector, with
// its log and configuration.
PracticeDetector& PracticeDetector::Shared() {
    static PracticeDetector detector;
    return detector;
}

bool PracticeDetector::Open() {
    // Only one user at a time: a second open fails until Close, as on a port already in use.
    if (open_) return false;
    open_ = true;
    lineLost_ = false;
    readsSinceOpen_ = 0;
    resetDue_.reset();
    // A line opened anew carries nothing: not the characters of the last one, nor their time,
    // which a clock set since (a trainer's or a test's) would place hours ahead.
    line_.clear();
    lineFree_ = {};
    return true;
}

// Leaves dialogue_ alone, so what the detector holds outlasts the connection. When the line was
// lost, Write has already logged the broken image, and testing lineLost_ avoids a second entry.
void PracticeDetector::Close() {
    // An image the line closed on halfway is not stored; the next reset drops it.
    if (dialogue_.TakingImage() && !lineLost_)
        log_.push_back({PracticeLogEntry::Kind::ImageBroken, {}, true, dialogue_.ImageBytesTaken()});
    open_ = false;
    resetDue_.reset();
    line_.clear();
}

// Called before a reset and before each character is taken, so a fault switched during an exchange
// acts from the next character on.
void PracticeDetector::ApplyFaults() {
    DetectorBehaviour& behaviour = dialogue_.Behaviour();
    behaviour.silent = faults_.noAnswer;
    behaviour.cutsReplyShort = faults_.replyCutShort;
    behaviour.corruptedImageByte = faults_.readBackDiffers ? ImageByteReadBackDiffers : -1;
}

void PracticeDetector::ResetWhenDue(Clock::time_point time) {
    if (!resetDue_ || *resetDue_ > time) return;
    // The due time is copied and cleared first, so the reset happens once. The answer is timed
    // from the moment it was due, not from the later call that noticed it.
    const Clock::time_point due = *resetDue_;
    resetDue_.reset();
    ApplyFaults();
    Send(dialogue_.Reset(), due);
}

void PracticeDetector::Note(const DetectorDialogue::Answer& answer) {
    using Kind = PracticeLogEntry::Kind;
    switch (answer.step) {
        case DetectorDialogue::Step::Reset: log_.push_back({Kind::Reset, {}}); break;
        case DetectorDialogue::Step::ImageSent: {
            // Takes the image out of the reply, after its lead. If the reply was cut so that fewer
            // than ImageSize characters remain, the comparison below records false.
            const std::string sent = answer.Text().substr(std::string(PracticeReplyLead).size(), ImageSize);
            log_.push_back({Kind::ImageSent, sent, sent.size() == ImageSize});
            break;
        }
        case DetectorDialogue::Step::ProgramStarted: log_.push_back({Kind::ProgramStarted, {}}); break;
        case DetectorDialogue::Step::ImageStored: log_.push_back({Kind::ImageStored, dialogue_.Image()}); break;
        default: break;
    }
}

void PracticeDetector::Send(const DetectorDialogue::Answer& answer, Clock::time_point time) {
    Note(answer);
    // An answer starts no earlier than the end of the previous one, so arrival times in line_
    // never go backwards. Three characters sent at time t on a free line arrive at t plus one, two
    // and three CharacterTimes.
    Clock::time_point at = std::max(time, lineFree_);
    for (const char character : answer.Text()) {
        at += CharacterTime;
        line_.push_back({at, character});
    }
    lineFree_ = at;
}

bool PracticeDetector::Write(const std::string& text) {
    if (!open_ || lineLost_) return false;
    const Clock::time_point sent = now_();
    Clock::time_point arrives = sent;
    for (const char character : text) {
        // Tested before the character is taken, so exactly ImageBytesBeforeLineLost bytes of the
        // image have gone in when the line breaks. Replies still queued are dropped with it.
        if (faults_.lineLostDuringProgram && dialogue_.TakingImage() &&
            dialogue_.ImageBytesTaken() == ImageBytesBeforeLineLost) {
            lineLost_ = true;
            line_.clear();
            log_.push_back({PracticeLogEntry::Kind::ImageBroken, {}, true, dialogue_.ImageBytesTaken()});
            return false;
        }
        arrives += CharacterTime;
        // A reset that falls due before this character arrives must come first, or the character
        // would reach the dialogue in its state before the reset.
        ResetWhenDue(arrives);
        ApplyFaults();
        Send(dialogue_.Take(static_cast<unsigned char>(character)), arrives);
    }
    return true;
}

std::string PracticeDetector::Read() {
    if (!open_ || lineLost_) return {};
    const Clock::time_point now = now_();
    // The read after the flush that comes before the reset request: the technician has pressed
    // OK, and presses RESET a moment later.
    if (++readsSinceOpen_ == 2) resetDue_ = now + ResetDelay;
    ResetWhenDue(now);
    std::string arrived;
    // Stops at the first character still to come; as the queue is in time order, none behind it
    // can have arrived.
    while (!line_.empty() && line_.front().at <= now) {
        arrived += line_.front().character;
        line_.pop_front();
    }
    return arrived;
}

CommHandle PracticePort::Open(const std::string& name, bool quiet) {
    if (!detector_.Open()) {
        commu_detail::ReportFailure("Serial open Error " + name + " : ", PortBusyCode, quiet);
        return InvalidCommHandle;
    }
    CommError = false;
    // Remembers that this port opened the detector, so Close on a port whose own open failed does
    // not cut off whoever holds it.
    open_ = true;
    return Handle;
}

bool PracticePort::Setup(CommHandle, const std::string&, const std::string&, const std::string&, const std::string&,
                         bool) {
    // The practice line takes the fixed settings as they are; a successful setup clears the error.
    CommError = false;
    return true;
}

bool PracticePort::Write(CommHandle handle, const std::string& text, bool quiet) {
    if (handle == Handle && detector_.Write(text)) return true;
    commu_detail::ReportFailure("error writing to serial port: ", LineLostCode, quiet);
    return false;
}

std::string PracticePort::Read(CommHandle handle) { return handle == Handle ? detector_.Read() : std::string(); }

void PracticePort::Close(CommHandle handle) {
    if (handle != Handle || !open_) return;
    open_ = false;
    detector_.Close();
}

CommHandle SerialOrPracticePort::Open(const std::string& name, bool quiet) {
    // The cast gives both branches the common type Port*. The choice is stored for use after this
    // call and is made anew at each open.
    chosen_ = IsPracticePortName(name) ? static_cast<Port*>(&practice_) : &serial_;
    return chosen_->Open(name, quiet);
}
