// Levels changed in the window since they were last loaded, programmed, opened or saved: kept
// in the history as "edited, not programmed" when the window closes, so that closing it loses
// nothing and asks nothing. Only when the history cannot keep them does the window ask, before
// they are lost, whether to save them to a file.
#pragma once

#include <string>

class QString;
class QWidget;
class WindowHistory;

class UnprogrammedEdits {
public:
    explicit UnprogrammedEdits(std::string settledImage) : settled_(std::move(settledImage)) {}

    // The window's levels were loaded, programmed, opened or saved as `image`.
    void Settle(const std::string& image) { settled_ = image; }
    bool Differ(const std::string& image) const { return image != settled_; }
    // Keeps `image` in the history, as of `portName` (empty: of no port), when it differs from
    // what was settled; then it is settled, so that a second close keeps nothing more. False,
    // with the history's reason, when edits there were could not be kept; nothing is shown.
    bool KeepIfEdited(const std::string& image, const std::string& portName, WindowHistory& history,
                      std::string& error);

private:
    std::string settled_;
};

// What to do with edits the history could not keep, as the box before closing asks it.
enum class UnkeptEditsChoice { Save, CloseWithoutThem, Cancel };
UnkeptEditsChoice AskAboutUnkeptEdits(QWidget* window, const QString& reason);
