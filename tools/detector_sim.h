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

struct DetectorSimOptions {
    enum class Hangup { Never, AfterReset, AfterSetup, DuringLoadReply, DuringProgramImage };

    // 36 bytes; the preset levels with active level 8 unless given.
    std::string image;
    std::string startupText = "\r\nInductive loop detector\r\nFirmware 1.0\r\nEnter setup?";
    std::string replyLead = "CFG: ";  // the 5 characters before the image
    bool sendsReplyEnd = true;             // "END>" after the image
    bool silent = false;                   // answers nothing
    std::string ignoredCommands;           // commands it takes but does not answer
    int corruptedImageByte = -1;           // stores this byte of a programmed image one higher
    int splitPauseMilliseconds = 0;        // sends every prompt in two halves this far apart
    std::string garbageBeforePrompt;       // sent before every prompt
    Hangup hangup = Hangup::Never;         // closes the line at this step (after a reset or
                                           // setup, once the prompt has had time to arrive)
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
    enum class State { Running, AwaitingSetup, Setup, TakingImage };

    void Serve();
    void HandleByte(unsigned char byte);
    void DoReset();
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
    State state_ = State::Running;
    std::string taking_;

    mutable std::mutex mutex_;
    std::condition_variable resetDone_;
    unsigned long resetsRequested_ = 0;
    unsigned long resetsDone_ = 0;
    std::optional<Clock::time_point> resetDue_;
    bool hangUpRequested_ = false;
    std::string image_;
    std::vector<ReceivedByte> imageBytes_;
    std::string commands_;
    std::function<void(const std::string&)> reporter_;
};

// The image of the preset levels with active level 8, as a detector fresh from the factory.
std::string FactoryImage();

// Reads "08,50,4B,..." or "08504B..." (36 hexadecimal bytes); nothing when it is no image.
std::optional<std::string> ParseImageHex(const std::string& text);
