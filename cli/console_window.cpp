/*
 * Draws a progress bar on standard error, asks for the detector's reset and keeps the levels it is
 * shown. The progress methods here end in DrawProgress, which remembers the width it drew;
 * ClearProgress erases the bar and sets that width back to -1, meaning that no bar is on the line.
 * The reset request clears the bar first, so that its text starts on an empty line.
 */
#include "console_window.h"

#include "console_output.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int BarWidth = 30;

}  // namespace

void ConsoleWindow::SetProgressMaximum(int value) {
    maximum_ = value;
    DrawProgress();
}

void ConsoleWindow::SetProgressPosition(int value) {
    position_ = value;
    DrawProgress();
}

void ConsoleWindow::StepProgress() {
    position_ = SteppedPosition(position_, minimum_, maximum_);
    DrawProgress();
}

void ConsoleWindow::DrawProgress() {
    if (!showProgress_ || maximum_ <= minimum_) return;
    // From 0 to 100, position 50 gives 50 * 30 / 100 = 15; position 53 gives 15 too, so nothing is
    // redrawn.
    const int width = (position_ - minimum_) * BarWidth / (maximum_ - minimum_);
    if (width == drawnWidth_) return;
    drawnWidth_ = width;
    Print(stderr, "\r[%s%s]", std::string(static_cast<std::size_t>(width), '#').c_str(),
          std::string(static_cast<std::size_t>(BarWidth - width), ' ').c_str());
    std::fflush(stderr);
}

void ConsoleWindow::ClearProgress() {
    if (drawnWidth_ < 0) return;
    Print(stderr, "\r%s\r", std::string(BarWidth + 2, ' ').c_str());
    std::fflush(stderr);
    drawnWidth_ = -1;
}

void ConsoleWindow::ShowMessage(ExchangeMessage message) {
    if (message != ExchangeMessage::ResetRequest) return;
    ClearProgress();
    if (sayNotWaiting_)
        Print(stderr, "loopset-cli: not waiting for Enter (no terminal in the foreground to answer it), "
                      "as with --no-prompt\n");
    if (waitForEnter_) {
        Print(stderr, "Press Enter, then the detector's RESET button.");
        std::fflush(stderr);
        std::string line;
        std::getline(std::cin, line);
    }
    Print(stderr, "Press the detector's RESET button now.\n");
}

void ConsoleWindow::ShowLevels(const LevelSet& shown) {
    levels = shown;
    loaded_ = shown;
}
