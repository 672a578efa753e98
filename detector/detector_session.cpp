/*
 * Runs the setup dialogue with a detector: an exchange sends a command letter, polls the port for
 * the answering prompt, then hands the result to the window or sends the image. The waits process
 * window events on the same thread, so Disconnect can run in the middle of an exchange. An
 * exchange therefore remembers the connection's number and gives up without touching the window
 * further once StillOpen says it has changed. Load, ReadImage and Program need the connection that
 * ConnectExchange has brought to the setup prompt. What went wrong is gathered by Describe and
 * left in lastFailure_.
 */
#include "detector_session.h"

#include <chrono>
#include <thread>

namespace {

void SleepMilliseconds(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

const std::string ProgramPrompt = "PROG(" + std::to_string(ImageSize) + ")>";

// Where the closing prompt stood in a reply that has one; 0 when it has none.
std::size_t ReplyEndPosition(const std::string& reply) {
    // The search starts behind the image, whose bytes may spell the prompt themselves. An earlier
    // prompt counts only at the reply's very end: with one byte lost it stands at 40, not 41, and
    // the second test finds it.
    if (const auto at = reply.find(ReplyEnd, ReplySize); at != std::string::npos) return at;
    const std::string end = ReplyEnd;
    return reply.ends_with(end) ? reply.size() - end.size() : 0;
}

// Why a reply to "R" could not be decoded, for Load or for a read of the image.
FailureReason ReplyFailure(const std::string& reply, bool load) {
    // The order matters: the last line takes a reply to be misaligned merely because it is long
    // enough, so this is only for replies already found bad.
    if (reply.empty()) return load ? FailureReason::LoadNoReply : FailureReason::ReadNoReply;
    if (reply.size() < ReplySize) return load ? FailureReason::LoadReplyShort : FailureReason::ReadReplyShort;
    return load ? FailureReason::LoadReplyMisaligned : FailureReason::ReadReplyMisaligned;
}

}  // namespace

DetectorSession::DetectorSession(Port& port, WindowEffects& window)
    : port_(port), window_(window), sleep_(SleepMilliseconds) {}

DetectorSession::Wait DetectorSession::PollForPrompt(std::string& received,
                                                     const std::string& prompt,
                                                     std::size_t searchFrom,
                                                     unsigned long connection) {
    for (int count = 1;; ++count) {
        sleep_(PollIntervalMilliseconds);
        // What arrives is appended and searched again, so a prompt split over two reads is still
        // found.
        received += port_.Read(comHandle_);
        window_.StepProgress();
        window_.ProcessPendingEvents();
        // Checked before the prompt: events just processed may have closed the port, and even a
        // complete answer is then dropped.
        if (!StillOpen(connection)) return Wait::PortClosed;
        if (received.size() >= searchFrom && received.find(prompt, searchFrom) != std::string::npos)
            return Wait::PromptArrived;
        // The counter runs on when bytes arrive, so a trickling reply does not extend the wait: it
        // ends after 501 reads, a little over 5 seconds of sleep.
        if (count > MaxPollCount) return Wait::TimedOut;
    }
}

void DetectorSession::Flush() { port_.Read(comHandle_); }

ExchangeFailure DetectorSession::Describe(FailureReason reason, const std::string& received) const {
    ExchangeFailure failure;
    failure.reason = reason;
    failure.port = portName_;
    failure.device = port_.DeviceOf(portName_);
    failure.received = received;
    failure.endAt = ReplyEndPosition(received);
    // The count and the flag belong to a Program that broke off between image bytes; for another
    // reason they could be left from an earlier one.
    if (reason == FailureReason::ImageByteNotWritten) {
        failure.imageBytesSent = imageBytesSent_;
        failure.earlierImageKept = earlierImageKept_;
    }
    if (FromSerialUnit(reason)) {
        failure.systemCode = port_.LastErrorCode();
        if (failure.systemCode != 0) failure.systemText = commu_detail::SystemErrorText(failure.systemCode);
        failure.unitText = port_.LastErrorText();
    }
    return failure;
}

ExchangeFailure DetectorSession::FailureInProgress() const {
    return Describe(writingImage_ ? FailureReason::ImageByteNotWritten : FailureReason::LineFailed);
}

void DetectorSession::FailureAboutToShow() const {
    if (witness_) witness_(FailureInProgress());
}

void DetectorSession::Fail(FailureReason reason, const std::string& received, unsigned long connection) {
    // Stored before the witness and the window are called, so that LastFailure already answers
    // while the failure is being shown.
    lastFailure_ = Describe(reason, received);
    if (witness_) witness_(*lastFailure_);
    window_.ShowFailure(*lastFailure_);
    // The port may have been closed while the failure was shown. Disconnecting regardless could
    // close a connection opened since.
    if (StillOpen(connection)) Disconnect();
}

void DetectorSession::SetLoadAndProgramEnabled(bool enabled) {
    window_.EnableControl(ExchangeControl::LoadButton, enabled);
    window_.EnableControl(ExchangeControl::ProgramButton, enabled);
}

bool DetectorSession::SendCommand(const char* command, FailureReason ifNotSent, unsigned long connection) {
    // Leftover bytes, such as a late prompt, would otherwise be taken for the answer to this
    // command.
    Flush();
    if (port_.Write(comHandle_, command, true)) return true;
    Fail(ifNotSent, {}, connection);
    return false;
}

void DetectorSession::StartImageWait() {
    SetLoadAndProgramEnabled(false);
    window_.SetProgressMaximum(static_cast<int>(ImageSize));
    window_.SetProgressPosition(0);
}

void DetectorSession::Disconnect() {
    window_.EnableControl(ExchangeControl::ConnectButton, true);
    port_.Close(comHandle_);
    comHandle_ = InvalidCommHandle;
    // Ends exchanges still waiting further up the call stack. The handle alone would not do: if an
    // exchange holds 1, this makes it 2 and a new Connect 3, so the old one stops although a port
    // is open again.
    ++connection_;
    window_.SetConnectCaption(ConnectCaption::Connect);
    SetLoadAndProgramEnabled(false);
    window_.EnableControl(ExchangeControl::ComPort, true);
    window_.EnableControl(ExchangeControl::Pages, false);
}

void DetectorSession::ConnectExchange(const std::string& portName) {
    lastFailure_.reset();
    portName_ = portName;
    comHandle_ = port_.Open(portName, true);
    const unsigned long connection = ++connection_;
    bool failed = port_.OpenFailed();
    if (!failed) failed = !port_.Setup(comHandle_, "57600", "N", "8", "1", true);
    if (failed) {
        // Described before Disconnect, because closing the port could replace the error that is to
        // be reported.
        lastFailure_ = Describe(FailureReason::PortNotOpened);
        window_.ShowFailure(*lastFailure_);
        Disconnect();
        return;
    }

    window_.EnableControl(ExchangeControl::ConnectButton, false);
    // Emptied before the message and not after it: the user may reset the detector while the
    // message is up, and the start-up text must then still be there to read.
    Flush();
    window_.ShowMessage(ExchangeMessage::ResetRequest);
    if (!StillOpen(connection)) return;
    window_.SetProgressMinimum(0);
    // The bar moves one step per poll, so it fills as the wait runs out.
    window_.SetProgressMaximum(MaxPollCount);
    window_.SetProgressColour(WaitingColour);

    std::string reply;
    Wait wait = PollForPrompt(reply, "?", 0, connection);
    if (wait == Wait::PortClosed) return;
    window_.SetProgressPosition(0);
    if (wait == Wait::TimedOut) {
        // Silence and unexpected text are told apart, as the second shows that something is
        // sending on the line.
        const auto reason = reply.empty() ? FailureReason::NoResetAnswer : FailureReason::ResetAnswerUnrecognised;
        return Fail(reason, reply, connection);
    }

    Flush();
    if (!port_.Write(comHandle_, "S", true)) return Fail(FailureReason::SetupNotSent, {}, connection);
    reply.clear();
    wait = PollForPrompt(reply, "SETUP>", 0, connection);
    if (wait == Wait::PortClosed) return;
    if (wait == Wait::TimedOut) {
        window_.SetProgressPosition(0);
        return Fail(FailureReason::NoSetupPrompt, reply, connection);
    }

    window_.SetProgressColour(ConnectedColour);
    window_.SetProgressPosition(window_.ProgressMaximum());
    window_.ShowMessage(ExchangeMessage::ConnectionSuccess);
    if (!StillOpen(connection)) return;
    window_.SetProgressPosition(0);
    window_.EnableControl(ExchangeControl::ConnectButton, true);
    window_.SetConnectCaption(ConnectCaption::Disconnect);
    SetLoadAndProgramEnabled(true);
    window_.EnableControl(ExchangeControl::ComPort, false);
    window_.EnableControl(ExchangeControl::Pages, true);
}

bool DetectorSession::LoadExchange() {
    lastFailure_.reset();
    const unsigned long connection = connection_;
    window_.SetProgressPosition(0);
    if (!SendCommand("R", FailureReason::LoadNotSent, connection)) return false;

    StartImageWait();
    configData_.clear();
    // Image bytes may spell the closing prompt; only what follows the image can end the wait.
    if (PollForPrompt(configData_, ReplyEnd, ReplySize, connection) == Wait::PortClosed) return false;
    // A timeout is no failure in itself here: a reply of at least 41 characters without the
    // closing prompt is not misaligned and is still decoded.
    window_.SetProgressPosition(static_cast<int>(ImageSize));
    window_.ProcessPendingEvents();
    if (!StillOpen(connection)) return false;

    LevelSet levels = window_.Levels();
    const bool decoded = !ReplyMisaligned(configData_) && DecodeReply(configData_, levels);
    if (decoded) {
        window_.ShowLevels(levels);
    } else {
        // A Load that failed leaves the bar empty, as a Connect that failed does.
        window_.SetProgressPosition(0);
        // Unlike Fail, this leaves the port open, and the buttons are enabled again below, so Load
        // can be repeated without a new Connect.
        lastFailure_ = Describe(ReplyFailure(configData_, true), configData_);
        window_.ShowFailure(*lastFailure_);
        if (!StillOpen(connection)) return false;
    }
    SetLoadAndProgramEnabled(true);
    window_.ProcessPendingEvents();
    return decoded && StillOpen(connection);
}

DetectorSession::ImageRead DetectorSession::ReadImage(std::string& image, std::string& lead) {
    lastFailure_.reset();
    const unsigned long connection = connection_;
    window_.SetProgressPosition(0);
    Flush();
    if (!port_.Write(comHandle_, "R", true)) {
        // Neither shown nor followed by Disconnect: the caller learns of it from the result and
        // LastFailure.
        lastFailure_ = Describe(FailureReason::ReadNotSent);
        return ImageRead::NotSent;
    }
    StartImageWait();
    std::string reply;
    if (PollForPrompt(reply, ReplyEnd, ReplySize, connection) == Wait::PortClosed) return ImageRead::PortClosed;
    window_.SetProgressPosition(static_cast<int>(ImageSize));
    // Enabled before events are processed: if one of them disconnects, Disconnect's disabling
    // comes last and stands.
    SetLoadAndProgramEnabled(true);
    window_.ProcessPendingEvents();
    if (!StillOpen(connection)) return ImageRead::PortClosed;
    // 40 characters count as no reply; 44 with the prompt at 40 are misaligned. In both cases
    // `image` and `lead` keep their old contents.
    if (reply.size() < ReplySize || ReplyMisaligned(reply)) {
        lastFailure_ = Describe(ReplyFailure(reply, false), reply);
        return reply.size() < ReplySize ? ImageRead::NoReply : ImageRead::Misaligned;
    }
    lead = reply.substr(0, ReplyLeadSize);
    image = reply.substr(ReplyLeadSize, ImageSize);
    return ImageRead::Read;
}

bool DetectorSession::ProgramExchange(bool earlierImageKept) {
    lastFailure_.reset();
    imageBytesSent_ = 0;
    earlierImageKept_ = earlierImageKept;
    const unsigned long connection = connection_;
    window_.SetProgressPosition(0);
    // Encoded before the wait, so that a level changed in the window meanwhile cannot alter an
    // image already on its way.
    configData_ = EncodeImage(window_.Levels());
    if (!SendCommand("P", FailureReason::ProgramNotSent, connection)) return false;

    StartImageWait();
    std::string reply;
    const Wait wait = PollForPrompt(reply, ProgramPrompt, 0, connection);
    if (wait == Wait::PortClosed) return false;
    // Here a timeout does end the exchange: without the prompt nothing shows that the detector
    // would take the next bytes as an image.
    if (wait == Wait::TimedOut) {
        window_.SetProgressPosition(0);
        Fail(FailureReason::NoProgramPrompt, reply, connection);
        return false;
    }

    window_.SetProgressMaximum(static_cast<int>(ImageSize));
    window_.SetProgressPosition(0);
    // Lowers the flag on every way out of the function. While it is up, FailureInProgress reports
    // a failed image byte instead of a failed line.
    struct WritingImage {
        bool& flag;
        explicit WritingImage(bool& f) : flag(f) { flag = true; }
        ~WritingImage() { flag = false; }
    } writing(writingImage_);
    for (const char byte : configData_) {
        // A failed byte shows the serial unit's own box once. The detector now holds part of an
        // image and would take the next command letter as an image byte: disconnect, so that
        // the next step is Connect, whose reset clears it.
        if (!port_.Write(comHandle_, std::string(1, byte), false)) {
            lastFailure_ = Describe(FailureReason::ImageByteNotWritten);
            if (StillOpen(connection)) Disconnect();
            return false;
        }
        // Counted only after a successful write: when the 11th byte fails, the count is 10.
        ++imageBytesSent_;
        // The gaps alone make a full image take at least 36 x 5 = 180 ms.
        sleep_(ImageByteGapMilliseconds);
        window_.StepProgress();
        window_.ProcessPendingEvents();
        if (!StillOpen(connection)) return false;
    }
    SetLoadAndProgramEnabled(true);
    window_.ProcessPendingEvents();
    return StillOpen(connection);
}
