// Levels changed in the window since they were last loaded, programmed, opened or saved: kept
// in the history as "edited, not programmed" before anything replaces them (Load, Open, History's
// Open) and when the window closes, so that nothing is lost and nothing is asked. Only when the
// history cannot keep them does the window ask, before they are lost, whether to save them to a
// file. Edits belong to the port of the detector they were made at: the one the window connected
// to last (a line lost since, or Exit's own Disconnect, does not change that); made away from any
// detector, or after Disconnect, to none.
#pragma once

#include <string>

class QString;
class QWidget;
class WindowHistory;

class UnprogrammedEdits {
public:
    explicit UnprogrammedEdits(std::string settledImage) : settled_(std::move(settledImage)) {}

    // The window's levels were loaded, programmed (in whole or in part), opened or saved as
    // `image`: they are in the history or a file.
    void Settle(const std::string& image) { settled_ = image; }
    bool Differ(const std::string& image) const { return image != settled_; }
    // The window connected to `portName`, or was disconnected by the user (empty).
    void SetPort(const std::string& portName) { port_ = portName; }
    const std::string& Port() const { return port_; }
    // Keeps `image` in the history, as of the edits' port, when it differs from what was
    // settled; then it is settled, so that a second close keeps nothing more. False, with the
    // history's reason, when edits there were could not be kept; nothing is shown.
    bool KeepIfEdited(const std::string& image, WindowHistory& history, std::string& error);

private:
    std::string settled_;
    std::string port_;
};

// What to do with edits the history could not keep, as the box asks it before they are lost:
// when the window closes, or when something is about to replace them.
enum class UnkeptEditsMoment { Closing, Replacing };
enum class UnkeptEditsChoice { Save, GoOnWithoutThem, Cancel };
UnkeptEditsChoice AskAboutUnkeptEdits(QWidget* window, const QString& reason, UnkeptEditsMoment moment);
