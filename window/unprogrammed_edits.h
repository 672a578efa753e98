// Levels changed in the window since they were last loaded, programmed, opened or saved: kept
// in the history as "edited, not programmed" when the window closes, so that closing it loses
// nothing and asks nothing.
#pragma once

#include <string>

class ExchangeRecorder;

class UnprogrammedEdits {
public:
    explicit UnprogrammedEdits(std::string settledImage) : settled_(std::move(settledImage)) {}

    // The window's levels were loaded, programmed, opened or saved as `image`.
    void Settle(const std::string& image) { settled_ = image; }
    bool Differ(const std::string& image) const { return image != settled_; }
    // Keeps `image` in the history when it differs from what was settled; then it is settled,
    // so that a second close keeps nothing more.
    void KeepIfEdited(const std::string& image, ExchangeRecorder& history);

private:
    std::string settled_;
};
