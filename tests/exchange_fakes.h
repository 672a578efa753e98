// A window that records what the exchanges do to it, and a port that records what they do on
// the line, both around the real session.
#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "detector_session.h"
#include "port.h"
#include "window_effects.h"

// These words end up in the log and in Controls(), and the tests compare them literally. Two of
// them, "Load" and "Program", leave out the "Button" of their enumerators.
inline const char* Name(ExchangeControl control) {
    switch (control) {
        case ExchangeControl::ConnectButton: return "ConnectButton";
        case ExchangeControl::LoadButton: return "Load";
        case ExchangeControl::ProgramButton: return "Program";
        case ExchangeControl::ComPort: return "ComPort";
        case ExchangeControl::Pages: return "Pages";
    }
    // Reached for a value outside the enumeration. The switch has no default, so a compiler can
    // warn when an enumerator is added without a name.
    return "?";
}

inline const char* Name(ExchangeMessage message) {
    switch (message) {
        case ExchangeMessage::OpenFailed: return "OpenFailed";
        case ExchangeMessage::ResetRequest: return "ResetRequest";
        case ExchangeMessage::NoAnswer: return "NoAnswer";
        case ExchangeMessage::SendDataFailed: return "SendDataFailed";
        case ExchangeMessage::SendCommandFailed: return "SendCommandFailed";
        case ExchangeMessage::ConnectionSuccess: return "ConnectionSuccess";
    }
    return "?";
}

// The window's controls as a user finds them: the Connect button's caption, then the enabled
// controls.
inline const std::string ConnectedControls = "Disconnect: ConnectButton Load Program Pages";
// The names follow the numeric order of ExchangeControl, because Controls() walks the values from
// 0 upwards.
inline const std::string DisconnectedControls = "Connect: ConnectButton ComPort";

class RecordingWindow : public WindowEffects {
public:
    void SetProgressMinimum(int value) override { minimum_ = value; Log("min " + std::to_string(value)); }
    void SetProgressMaximum(int value) override { maximum_ = value; Log("max " + std::to_string(value)); }
    void SetProgressPosition(int value) override { position_ = value; Log("pos " + std::to_string(value)); }
    int ProgressMaximum() const override { return maximum_; }
    // Counts steps by runs. The first step after any other log line adds one "steps" line and a
    // new counter, and later steps raise that counter. Three steps, a position change and two more
    // steps leave "steps", "pos 0", "steps" in the log and {3, 2} in stepsPerWait.
    void StepProgress() override {
        position_ = SteppedPosition(position_, minimum_, maximum_);
        ++steps;
        // Collects a union over the steps: a control enabled at a single step stays in the set,
        // which is how a brief enabling in the middle of a wait is noticed.
        for (int control = 0; control < ControlCount; ++control)
            if (enabled_[control]) enabledDuringWaits.insert(Name(static_cast<ExchangeControl>(control)));
        coloursDuringWaits.insert(colour_);
        if (log.empty() || log.back() != "steps") {
            Log("steps");
            stepsPerWait.push_back(0);
        }
        // back() has an element here: either the branch above has just added one, or the last log
        // line is "steps", which was logged together with one. ForgetHistory clears both lists
        // together to keep this so.
        ++stepsPerWait.back();
    }
    void SetProgressColour(BarColour colour) override {
        colour_ = std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue);
        Log("colour " + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
            std::to_string(colour.blue));
    }
    void EnableControl(ExchangeControl control, bool enabled) override {
        Log(std::string(enabled ? "enable " : "disable ") + Name(control));
        enabled_[static_cast<int>(control)] = enabled;
    }
    void SetConnectCaption(ConnectCaption caption) override {
        Log(caption == ConnectCaption::Connect ? "caption Connect" : "caption Disconnect");
        caption_ = caption == ConnectCaption::Connect ? "Connect" : "Disconnect";
    }
    // The message is recorded before the hook runs, so whatever the hook causes comes after it in
    // the log.
    void ShowMessage(ExchangeMessage message) override {
        Log(std::string("message ") + Name(message));
        messages.push_back(Name(message));
        if (onMessage) onMessage(message);
    }
    // The exchanges call this while they wait, so a hook set here can disconnect or pull the line
    // in the middle of an exchange.
    void ProcessPendingEvents() override {
        ++eventPasses;
        if (onEvents) onEvents();
    }
    LevelSet Levels() const override { return levels; }
    void ShowLevels(const LevelSet& shown) override {
        levels = shown;
        ++levelsShown;
        Log("levels");
    }

    // The caption and the enabled controls, as ConnectedControls and DisconnectedControls say.
    std::string Controls() const {
        std::string text = caption_ + ":";
        for (int control = 0; control < ControlCount; ++control)
            if (enabled_[control]) text += std::string(" ") + Name(static_cast<ExchangeControl>(control));
        return text;
    }
    // Forgets what the waits and messages so far showed.
    void ForgetHistory() {
        // The caption, enabled controls, colour, bar, levels, hooks and eventPasses stay, since
        // they are the window's present state or belong to the test.
        log.clear();
        messages.clear();
        enabledDuringWaits.clear();
        coloursDuringWaits.clear();
        levelsShown = 0;
        steps = 0;
        stepsPerWait.clear();
    }
    const std::string& Colour() const { return colour_; }

    void Log(const std::string& line) { log.push_back(line); }
    int Position() const { return position_; }

    std::vector<std::string> log;
    std::vector<std::string> messages;             // the boxes shown, in order
    std::set<std::string> enabledDuringWaits;      // controls that were enabled at some step
    std::set<std::string> coloursDuringWaits;      // the bar's colours at the steps
    int levelsShown = 0;
    int steps = 0;
    std::vector<int> stepsPerWait;  // one count for each run of steps
    int eventPasses = 0;
    LevelSet levels = PresetLevels();
    std::function<void(ExchangeMessage)> onMessage;
    std::function<void()> onEvents;

private:
    // Has to equal the number of ExchangeControl values, which index enabled_; a sixth control
    // would write past the array.
    static constexpr int ControlCount = 5;
    // As the window starts: Connect and the port box enabled.
    bool enabled_[ControlCount] = {true, false, false, true, false};
    std::string caption_ = "Connect";
    std::string colour_ = "none";
    int minimum_ = 0;
    int maximum_ = 32;
    int position_ = 0;
};

// The real serial unit, with a record of what went over it.
class RecordingPort : public SerialPort {
public:
    using Clock = std::chrono::steady_clock;

    CommHandle Open(const std::string& name, bool quiet) override {
        ++opens;
        // Opening again starts a new connection, so its reads and writes are not counted as use of
        // the closed one.
        closed = false;
        return SerialPort::Open(name, quiet);
    }
    bool Write(CommHandle handle, const std::string& text, bool quiet) override {
        usedAfterClose = usedAfterClose || closed;
        // Recorded before the real write, so the time is that of the start, and a reporter called
        // from inside the write finds the entry already there with written still false.
        writes.push_back({text, Clock::now()});
        writes.back().written = SerialPort::Write(handle, text, quiet);
        return writes.back().written;
    }
    std::string Read(CommHandle handle) override {
        usedAfterClose = usedAfterClose || closed;
        ++reads;
        const std::string text = SerialPort::Read(handle);
        // Gathers across connections until a test clears it, so a "?" of an earlier connection can
        // still be found in it.
        received += text;
        return text;
    }
    void Close(CommHandle handle) override {
        closed = true;
        SerialPort::Close(handle);
    }

    struct Sent {
        std::string text;
        Clock::time_point when;
        bool written = false;  // what the serial unit answered
    };
    std::vector<Sent> writes;
    int opens = 0;
    int reads = 0;
    std::string received;
    bool closed = false;
    bool usedAfterClose = false;
};
