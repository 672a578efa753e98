// What the exchanges with the detector do to the window. The window implements it; the
// exchanges name a message, and the window shows it in its edition's words.
#pragma once

#include "configuration_image.h"

enum class ExchangeControl { ConnectButton, LoadButton, ProgramButton, ComPort, Pages };

enum class ConnectCaption { Connect, Disconnect };

enum class ExchangeMessage {
    OpenFailed,         // "I can not open COM port! Check parameters." (Parameters, stop)
    ResetRequest,       // "Press OK button, and then RESET button on the device." (information)
    NoAnswer,           // "Device did not respond correctly. Try again." (Error, stop)
    SendDataFailed,     // "Error during sending data on COM port." (Error, stop)
    SendCommandFailed,  // "Error while sending command to COM port." (Error, stop)
    ConnectionSuccess,  // "Connection success !" (Connection, information)
};

// A message's English words and whether it is an error (stop icon) or information. Both front
// ends show these; the window translates them for its local edition.
struct MessageWords {
    const char* title;
    const char* text;
    bool error;
};
constexpr MessageWords WordsOf(ExchangeMessage message) {
    switch (message) {
        case ExchangeMessage::OpenFailed:
            return {"Parameters", "I can not open COM port! Check parameters.", true};
        case ExchangeMessage::ResetRequest:
            return {"Konekcija", "Press OK button, and then RESET button on the device.", false};
        case ExchangeMessage::NoAnswer:
            return {"Error", "Device did not respond correctly. Try again.", true};
        case ExchangeMessage::SendDataFailed:
            return {"Error", "Error during sending data on COM port.", true};
        case ExchangeMessage::SendCommandFailed:
            return {"Error", "Error while sending command to COM port.", true};
        case ExchangeMessage::ConnectionSuccess:
            return {"Connection", "Connection success !", false};
    }
    return {"", "", false};
}

struct ExchangeFailure;

struct BarColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const BarColour&, const BarColour&) = default;
};
inline constexpr BarColour WaitingColour{255, 0, 0};
inline constexpr BarColour ConnectedColour{0, 128, 0};

class WindowEffects {
public:
    virtual ~WindowEffects() = default;
    virtual void SetProgressMinimum(int value) = 0;
    virtual void SetProgressMaximum(int value) = 0;
    virtual void SetProgressPosition(int value) = 0;
    virtual int ProgressMaximum() const = 0;
    // One step forward; past the maximum the bar starts again from its minimum.
    virtual void StepProgress() = 0;
    virtual void SetProgressColour(BarColour colour) = 0;
    virtual void EnableControl(ExchangeControl control, bool enabled) = 0;
    virtual void SetConnectCaption(ConnectCaption caption) = 0;
    // A modal box; returns when the user has confirmed it.
    virtual void ShowMessage(ExchangeMessage message) = 0;
    // A failure's box: its message, and what happened in particular. Unless a window explains
    // failures, it shows the message alone.
    virtual void ShowFailure(const ExchangeFailure& failure);
    // One pass of the window's event handling; handlers of enabled controls may run inside it.
    virtual void ProcessPendingEvents() = 0;
    // The levels as the window's lists and active-level box hold them now.
    virtual LevelSet Levels() const = 0;
    // Replaces the entries and the active level; selections stay as they are, and the sliders
    // show the selected entries without rewriting any entry.
    virtual void ShowLevels(const LevelSet& levels) = 0;
};

// Where a progress bar stands after one step.
constexpr int SteppedPosition(int position, int minimum, int maximum) {
    return position + 1 > maximum ? minimum : position + 1;
}
