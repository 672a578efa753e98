// A simulated loop detector on a pseudo-terminal: serves the detector's side of the setup
// dialogue, paced like a real 57600-baud line, with faults to order for tests and training.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "detector_dialogue.h"

// The detector's behaviour (its image, its texts, the commands it ignores, ...) and what its
// line does to the dialogue.
struct DetectorSimOptions : DetectorBehaviour {
    enum class Hangup { Never, AfterReset, AfterSetup, DuringLoadReply, DuringProgramImage };

    int splitPauseMilliseconds = 0;        // sends every prompt in two halves this far apart
    std::string garbageBeforePrompt;       // sent before every prompt
    Hangup hangup = Hangup::Never;         // closes the line at this step (after a reset or
                                           // setup, once the prompt has had time to arrive)
    // The cable comes off at the detector's end once it has taken this many bytes of an image
    // (0: never): the line still takes every byte the configurator writes, and nothing more
    // reaches the detector or comes back from it.
    std::size_t cableOffAfterImageBytes = 0;
    std::optional<std::chrono::milliseconds> resetAfterOpen;  // resets by itself after an open
    unsigned long baudRate = 57600;        // 0 sends without pacing
    std::string symlinkPath;               // kept pointing at the line while the simulator runs
};

class DetectorSim {
public:
    using Clock = std::chrono::steady_clock;
    struct ReceivedByte {
        unsigned char value;
        Clock::time_point when;
    };

    explicit DetectorSim(DetectorSimOptions options = {});
    ~DetectorSim();
    DetectorSim(const DetectorSim&) = delete;
    DetectorSim& operator=(const DetectorSim&) = delete;

    // The path the configurator opens.
    const std::string& LinePath() const { return linePath_; }

    // Serves on a thread of its own until Stop or destruction.
    void Start();
    void Stop();

    // Presses the reset button; returns once the start-up text is on the line.
    void ResetNow();
    // Presses the reset button after a delay, without waiting.
    void ResetAfter(std::chrono::milliseconds delay);
    // Pulls the cable: closes the line; returns once it is closed.
    void HangUpNow();

    // Called with a line of text for each thing the detector did.
    void SetReporter(std::function<void(const std::string&)> reporter);

    std::string Image() const;
    // Every byte taken as a new image, in order, with the time it was read.
    std::vector<ReceivedByte> ImageBytesReceived() const;
    // Every command character read outside a program transfer.
    std::string CommandsReceived() const;
    bool HungUp() const { return hungUp_; }

private:
    void Serve();
    void HandleByte(unsigned char byte);
    void DoReset();
    void SendAnswer(const DetectorDialogue::Answer& answer);
    void SendPrompt(const std::string& prompt);
    void Send(const std::string& bytes);
    void HangUp();
    void HangUpSoon();
    bool HangupAt(DetectorSimOptions::Hangup step) const { return options_.hangup == step; }
    void Report(const std::string& line);
    void WatchForOpen(bool& wasOpen);

    DetectorSimOptions options_;
    int master_ = -1;
    std::string linePath_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> cableOff_{false};
    DetectorDialogue dialogue_;  // used on the serving thread only

    mutable std::mutex mutex_;
    std::condition_variable resetDone_;
    unsigned long resetsDone_ = 0;
    std::optional<Clock::time_point> resetDue_;
    bool hangUpRequested_ = false;
    std::string image_;
    std::vector<ReceivedByte> imageBytes_;
    std::string commands_;
    std::function<void(const std::string&)> reporter_;
};

// Reads "08,50,4B,..." or "08504B..." (36 hexadecimal bytes); nothing when it is no image.
std::optional<std::string> ParseImageHex(const std::string& text);
