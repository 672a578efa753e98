// The practice detector: a simulated detector inside the program, for training and demos, on
// any system. It runs the detector's own dialogue on a line of its own that delivers each reply
// as a 57600-baud line would; there is no pseudo-terminal and no thread: whatever is due happens
// when the line is read or written, by the clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "configuration_image.h"
#include "detector_dialogue.h"
#include "exchange_failures.h"
#include "port.h"

// The port name of the practice detector, as the front ends' port parser gives it for the text
// "practice" (case and blanks ignored).
inline constexpr const char* PracticePortName = "practice";
bool IsPracticePortName(const std::string& portName);
// The device behind it, as records and messages name it.
inline constexpr const char* PracticeDeviceName = "the built-in practice detector";
// The five characters it sends before its image: a practice reply is never taken for a real one.
inline constexpr const char* PracticeReplyLead = "PRAC:";

// What the practice detector did, as its own log keeps it: what a trainer (or a test) holds the
// program's records and boxes against.
struct PracticeLogEntry {
    enum class Kind {
        Reset,           // it restarted after the reset request
        ImageSent,       // it answered "R" with its image (`image`: what it sent of it)
        ProgramStarted,  // it answered "P" with PROG(36)>
        ImageStored,     // it took a whole image and stores `image`
        ImageBroken,     // its line failed or closed after `imageBytes` bytes of an image
    };
    Kind kind = Kind::Reset;
    std::string image;
    bool whole = true;           // ImageSent: the whole reply went out
    std::size_t imageBytes = 0;  // ImageBroken: the bytes of the image it had taken
};

// What the practice detector can be told to do wrong, for training.
struct PracticeFaults {
    bool noAnswer = false;               // answers nothing, not even after its reset
    bool replyCutShort = false;          // the reply to "R" stops halfway through the image
    bool lineLostDuringProgram = false;  // the line fails halfway through a programmed image
    bool readBackDiffers = false;        // stores one byte of a programmed image one off
};

class PracticeDetector {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    // It resets this long after the first read that follows the flush before the reset request:
    // as long as a technician takes to press RESET after OK.
    static constexpr std::chrono::milliseconds ResetDelay{1000};
    static constexpr std::size_t ImageBytesBeforeLineLost = ImageSize / 2;
    static constexpr int ImageByteReadBackDiffers = 21;  // sensitivity 3's detect threshold
    // Ten bit times a character (start bit, eight data bits, stop bit) at 57600 baud.
    static constexpr std::chrono::nanoseconds CharacterTime{10'000'000'000LL / 57600};

    explicit PracticeDetector(Now now = Clock::now);

    // The practice detector of this run of the program: it keeps what is programmed into it
    // until the program ends.
    static PracticeDetector& Shared();

    // The line. It opens once at a time, as a serial port does.
    bool Open();
    void Close();
    bool IsOpen() const { return open_; }
    // The tool's characters, taken by the detector as they arrive; false once the line is lost
    // (then nothing more is taken until it is opened again).
    bool Write(const std::string& text);
    // What has arrived by now; nothing once the line is lost.
    std::string Read();

    const std::string& Image() const { return dialogue_.Image(); }
    void SetImage(const std::string& image) { dialogue_.SetImage(image); }
    const PracticeFaults& Faults() const { return faults_; }
    void SetFaults(const PracticeFaults& faults) { faults_ = faults; }
    // Everything it did since it was made or the log was cleared, oldest first.
    const std::vector<PracticeLogEntry>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // The clock its line runs by (a trainer's or a test's own time).
    void SetClock(Now now) { now_ = std::move(now); }

private:
    struct Arriving {
        Clock::time_point at;
        char character;
    };

    // The detector's behaviour as the faults make it.
    void ApplyFaults();
    // Resets, when the reset is due by `time`.
    void ResetWhenDue(Clock::time_point time);
    // Puts the answer on the line from `time` on, after what is still on its way.
    void Send(const DetectorDialogue::Answer& answer, Clock::time_point time);
    void Note(const DetectorDialogue::Answer& answer);

    Now now_;
    DetectorDialogue dialogue_;
    PracticeFaults faults_;
    bool open_ = false;
    bool lineLost_ = false;
    int readsSinceOpen_ = 0;
    std::optional<Clock::time_point> resetDue_;
    std::deque<Arriving> line_;
    Clock::time_point lineFree_{};
    std::vector<PracticeLogEntry> log_;
};

// What to do about a failure that one of the practice detector's faults made, in its own words (the
// fault is switched on, not a cable or an adapter): for the window and for the command line; null
// words when none of the faults `faults` makes such a failure.
struct PracticeAdvice {
    const char* window = nullptr;
    const char* commandLine = nullptr;
};
PracticeAdvice PracticeFaultAdvice(FailureReason reason, const PracticeFaults& faults);

// The practice detector as a port: its failures are the serial unit's, with the codes and texts
// a real line gives (a line lost during Program shows the unit's box, unless quiet).
class PracticePort : public Port {
public:
    explicit PracticePort(PracticeDetector& detector = PracticeDetector::Shared()) : detector_(detector) {}
    // A port left open is released with its owner, as the system releases a real one.
    ~PracticePort() override { Close(Handle); }
    PracticePort(const PracticePort&) = delete;
    PracticePort& operator=(const PracticePort&) = delete;
    CommHandle Open(const std::string& name, bool quiet) override;
    bool OpenFailed() const override { return CommError; }
    bool Setup(CommHandle handle, const std::string& baud, const std::string& parity,
               const std::string& dataBits, const std::string& stopBits, bool quiet) override;
    bool Write(CommHandle handle, const std::string& text, bool quiet) override;
    std::string Read(CommHandle handle) override;
    void Close(CommHandle handle) override;
    unsigned long LastErrorCode() const override { return CommErrorCode; }
    std::string LastErrorText() const override { return CommErrorText; }
    std::string DeviceOf(const std::string&) const override { return PracticeDeviceName; }

    // The handle it gives; never one of the system's, and never passed to the serial unit.
    static constexpr CommHandle Handle = -2;

private:
    PracticeDetector& detector_;
    bool open_ = false;  // this port opened the detector's line
};

// The port both front ends talk through: the practice detector for its port name, the serial
// unit for every other, chosen when the port is opened.
class SerialOrPracticePort : public Port {
public:
    explicit SerialOrPracticePort(PracticeDetector& practice = PracticeDetector::Shared()) : practice_(practice) {}
    CommHandle Open(const std::string& name, bool quiet) override;
    bool OpenFailed() const override { return chosen_->OpenFailed(); }
    bool Setup(CommHandle handle, const std::string& baud, const std::string& parity,
               const std::string& dataBits, const std::string& stopBits, bool quiet) override {
        return chosen_->Setup(handle, baud, parity, dataBits, stopBits, quiet);
    }
    bool Write(CommHandle handle, const std::string& text, bool quiet) override {
        return chosen_->Write(handle, text, quiet);
    }
    std::string Read(CommHandle handle) override { return chosen_->Read(handle); }
    void Close(CommHandle handle) override { chosen_->Close(handle); }
    unsigned long LastErrorCode() const override { return chosen_->LastErrorCode(); }
    std::string LastErrorText() const override { return chosen_->LastErrorText(); }
    std::string DeviceOf(const std::string& name) const override {
        return IsPracticePortName(name) ? practice_.DeviceOf(name) : serial_.DeviceOf(name);
    }

private:
    SerialPort serial_;
    PracticePort practice_;
    Port* chosen_ = &serial_;
};
