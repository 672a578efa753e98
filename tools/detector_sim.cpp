/*
 * Plays a detector on the master end of a pseudo-terminal, whose other end a configurator opens
 * like a serial port. A serving thread polls the master, notices the line being opened and closed,
 * and passes each received byte to the dialogue, whose answer says what to send, record or report.
 * Faults chosen in the options, such as a hang-up, a cut cable, garbage or a split prompt, are
 * added on the way. Other threads leave requests and read results under one mutex. While the
 * thread runs, it alone uses the master and the dialogue.
 */
#include "detector_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "configuration_image.h"

namespace {

// The cast keeps a byte above 7F from being sign-extended into extra digits: bytes 0A and FF give
// "0A FF".
std::string HexOf(const std::string& bytes) {
    std::string text;
    char digits[4];
    for (const char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
        if (!text.empty()) text += ' ';
        text += digits;
    }
    return text;
}

// Reads errno, so it must come straight after the failed call, before anything else can change it.
[[noreturn]] void ThrowSystemError(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// Separators may stand anywhere, even inside a byte, because only the digits are counted: a
// 36-byte image needs exactly 72. Any other character or count gives nullopt, so stoi below only
// ever sees two hex digits.
std::optional<std::string> ParseImageHex(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
        else if (c != ',' && c != ' ' && c != ':') return std::nullopt;
    }
    if (digits.size() != 2 * ImageSize) return std::nullopt;
    std::string image;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        image += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return image;
}

// The dialogue is built from the member, since the parameter has already been moved from; options_
// must therefore be declared before dialogue_.
DetectorSim::DetectorSim(DetectorSimOptions options) : options_(std::move(options)), dialogue_(options_) {
    image_ = dialogue_.Image();

    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) ThrowSystemError("posix_openpt");
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0)
        ThrowSystemError("pseudo-terminal");
    linePath_ = name;
    // Opening and closing the line once puts the master into its hung-up state, so that the
    // simulator can tell when the configurator opens the line. The line's settings are left as
    // they are: making it raw is the configurator's job.
    const int line = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (line >= 0) close(line);

    // lstat looks at the link itself, so a stale link whose target is gone is also found and
    // replaced. Anything else at that path is left alone and construction fails.
    if (!options_.symlinkPath.empty()) {
        struct stat existing {};
        if (lstat(options_.symlinkPath.c_str(), &existing) == 0) {
            if (!S_ISLNK(existing.st_mode))
                throw std::runtime_error(options_.symlinkPath + " exists and is no symbolic link");
            unlink(options_.symlinkPath.c_str());
        }
        if (symlink(name, options_.symlinkPath.c_str()) != 0) ThrowSystemError("symlink");
    }
}

// The thread must end before the master is closed, as it may be polling or writing it. After a
// hang-up master_ is -1 and is not closed twice.
DetectorSim::~DetectorSim() {
    Stop();
    if (master_ >= 0) close(master_);
    if (!options_.symlinkPath.empty()) unlink(options_.symlinkPath.c_str());
}

void DetectorSim::Start() {
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
}

void DetectorSim::Stop() {
    stop_ = true;
    resetDone_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// With no thread the reset runs on the caller. Otherwise it is made due at once, replacing any
// delayed one, and the wait lasts until the count moves on: from 2 resets done, it waits for 3. A
// hang-up or stop also ends the wait, so returning does not prove that a reset took place.
void DetectorSim::ResetNow() {
    if (!thread_.joinable()) {
        DoReset();
        return;
    }
    std::unique_lock lock(mutex_);
    const unsigned long wanted = resetsDone_ + 1;
    resetDue_ = Clock::now();
    resetDone_.wait(lock, [&] { return resetsDone_ >= wanted || hungUp_ || stop_; });
}

void DetectorSim::ResetAfter(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    resetDue_ = Clock::now() + delay;
}

// The running thread is asked to hang up, rather than the master being closed under its poll.
void DetectorSim::HangUpNow() {
    if (!thread_.joinable()) {
        if (!hungUp_) HangUp();
        return;
    }
    std::unique_lock lock(mutex_);
    hangUpRequested_ = true;
    resetDone_.wait(lock, [&] { return hungUp_ || stop_; });
}

void DetectorSim::SetReporter(std::function<void(const std::string&)> reporter) {
    std::lock_guard lock(mutex_);
    reporter_ = std::move(reporter);
}

std::string DetectorSim::Image() const {
    std::lock_guard lock(mutex_);
    return image_;
}

std::vector<DetectorSim::ReceivedByte> DetectorSim::ImageBytesReceived() const {
    std::lock_guard lock(mutex_);
    return imageBytes_;
}

std::string DetectorSim::CommandsReceived() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

// The reporter is called on a copy with the mutex released, so it may itself call Image() or
// SetReporter(). Callers must not hold the mutex either.
void DetectorSim::Report(const std::string& line) {
    std::function<void(const std::string&)> reporter;
    {
        std::lock_guard lock(mutex_);
        reporter = reporter_;
    }
    if (reporter) reporter(line);
}

void DetectorSim::WatchForOpen(bool& wasOpen) {
    if (wasOpen) return;
    wasOpen = true;
    Report("line opened");
    if (options_.resetAfterOpen) ResetAfter(*options_.resetAfterOpen);
}

void DetectorSim::Serve() {
    bool wasOpen = false;
    while (!stop_ && !hungUp_) {
        bool resetNow = false;
        bool hangUpNow = false;
        {
            std::lock_guard lock(mutex_);
            hangUpNow = hangUpRequested_;
            if (resetDue_ && Clock::now() >= *resetDue_) {
                // Cleared before the reset runs, so that a due time set meanwhile is kept for
                // another reset.
                resetDue_.reset();
                resetNow = true;
            }
        }
        if (hangUpNow) {
            HangUp();
            break;
        }
        if (resetNow) {
            DoReset();
            std::lock_guard lock(mutex_);
            // Counted only after DoReset has sent its answer, so ResetNow does not return on a
            // half-sent prompt.
            ++resetsDone_;
            resetDone_.notify_all();
            continue;
        }

        pollfd request{master_, POLLIN, 0};
        // The 5 ms limit lets an idle loop notice a stop, a due reset or a hang-up request without
        // any byte arriving.
        poll(&request, 1, 5);
        if (request.revents & POLLHUP) {
            // Nobody has the line open; the master reports that at once, so wait a little.
            if (wasOpen && dialogue_.TakingImage())
                Report("image cut short: " + std::to_string(dialogue_.ImageBytesTaken()) + " of " +
                       std::to_string(ImageSize) + " bytes taken");
            if (wasOpen) Report("line closed");
            wasOpen = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        WatchForOpen(wasOpen);
        if (!(request.revents & POLLIN)) continue;
        unsigned char buffer[256];
        const ssize_t count = read(master_, buffer, sizeof buffer);
        // A byte can cause a hang-up; the rest of the buffer is then dropped. A failed read gives
        // -1 and handles nothing.
        for (ssize_t i = 0; i < count && !hungUp_; ++i) HandleByte(buffer[i]);
    }
}

void DetectorSim::HandleByte(unsigned char byte) {
    using Step = DetectorDialogue::Step;
    if (cableOff_) return;  // the byte goes nowhere
    const DetectorDialogue::Answer answer = dialogue_.Take(byte);
    if (answer.step == Step::ImageByte || answer.step == Step::ImageStored) {
        std::lock_guard lock(mutex_);
        imageBytes_.push_back({byte, Clock::now()});
    } else {
        std::lock_guard lock(mutex_);
        commands_ += static_cast<char>(byte);
    }
    switch (answer.step) {
        case Step::ImageByte:
            if (HangupAt(DetectorSimOptions::Hangup::DuringProgramImage) && dialogue_.ImageBytesTaken() == ImageSize / 2)
                HangUp();
            // The byte that reaches the count is still taken: with 10, the eleventh is the first
            // to be lost, and the dialogue stays in mid-image.
            if (dialogue_.ImageBytesTaken() == options_.cableOffAfterImageBytes) {
                cableOff_ = true;
                Report("cable off at the detector after " + std::to_string(options_.cableOffAfterImageBytes) +
                       " image bytes");
            }
            return;
        case Step::ImageStored: {
            // Other threads read image_, a copy replaced only by a complete image, so they never
            // see one half taken.
            const std::string image = dialogue_.Image();
            {
                std::lock_guard lock(mutex_);
                image_ = image;
            }
            Report("took image " + HexOf(image));
            return;
        }
        case Step::SetupMode:
            SendAnswer(answer);
            Report("setup mode");
            if (HangupAt(DetectorSimOptions::Hangup::AfterSetup)) HangUpSoon();
            return;
        case Step::ImageSent:
            if (HangupAt(DetectorSimOptions::Hangup::DuringLoadReply)) {
                // The first piece goes whole, then half an image's length of the second: 18 bytes
                // of 36.
                Send(answer.pieces.at(0).bytes);
                Send(answer.pieces.at(1).bytes.substr(0, ImageSize / 2));
                return HangUp();
            }
            SendAnswer(answer);
            Report("sent image " + HexOf(dialogue_.Image()));
            return;
        case Step::ProgramStarted: return SendAnswer(answer);
        case Step::Reset:
        case Step::Ignored: return;
    }
}

void DetectorSim::DoReset() {
    if (cableOff_) return;  // nobody hears it
    const DetectorDialogue::Answer answer = dialogue_.Reset();
    Report("reset");
    SendAnswer(answer);
    if (!options_.silent && HangupAt(DetectorSimOptions::Hangup::AfterReset)) HangUpSoon();
}

void DetectorSim::SendAnswer(const DetectorDialogue::Answer& answer) {
    for (const DetectorDialogue::Piece& piece : answer.pieces) {
        if (piece.prompt) SendPrompt(piece.bytes);
        else Send(piece.bytes);
    }
}

void DetectorSim::SendPrompt(const std::string& prompt) {
    Send(options_.garbageBeforePrompt);
    // A 5-byte prompt goes out as 2 bytes, the pause, then 3; without a pause, or under 2 bytes,
    // it goes in one write.
    if (options_.splitPauseMilliseconds <= 0 || prompt.size() < 2) return Send(prompt);
    const std::size_t half = prompt.size() / 2;
    Send(prompt.substr(0, half));
    std::this_thread::sleep_for(std::chrono::milliseconds(options_.splitPauseMilliseconds));
    Send(prompt.substr(half));
}

void DetectorSim::Send(const std::string& bytes) {
    if (master_ < 0 || bytes.empty() || cableOff_) return;
    if (options_.baudRate == 0) {
        [[maybe_unused]] const ssize_t ignored = write(master_, bytes.data(), bytes.size());
        return;
    }
    // Ten bit times a byte: a start bit, eight data bits and a stop bit. A byte nobody reads in
    // time is lost, as on a real line.
    const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / options_.baudRate);
    // Each due time builds on the last, not on the current time, so late wake-ups do not add up.
    // At 9600 baud a byte takes about 1.04 ms, and 36 bytes 37.5 ms.
    auto due = Clock::now();
    for (const char byte : bytes) {
        due += byteTime;
        std::this_thread::sleep_until(due);
        [[maybe_unused]] const ssize_t ignored = write(master_, &byte, 1);
    }
}

void DetectorSim::HangUpSoon() {
    // What the line holds when it hangs up is lost; give the configurator time to read it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HangUp();
}

// Final for this object: master_ at -1 makes Send do nothing, and hungUp_ ends Serve and releases
// waiting callers. The mutex must not be held on entry, as it is taken here and in Report.
void DetectorSim::HangUp() {
    close(master_);
    master_ = -1;
    {
        std::lock_guard lock(mutex_);
        hungUp_ = true;
    }
    Report("hung up");
    resetDone_.notify_all();
}
