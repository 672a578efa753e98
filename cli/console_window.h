// The window effects of the exchanges on a terminal: the reset request as a prompt, and a
// progress bar on standard error when it is a terminal. Failures are said by the caller, from
// what the session tells of them.
#pragma once

#include <optional>

#include "quiet_window.h"

class ConsoleWindow : public QuietWindow {
public:
    // `waitForEnter`: before the reset request, wait for Enter on standard input, as the window
    // waits for OK; `sayNotWaiting`: say at the request that the wait was wanted but cannot be.
    // `showProgress`: draw a bar on standard error.
    ConsoleWindow(bool waitForEnter, bool sayNotWaiting, bool showProgress)
        : waitForEnter_(waitForEnter), sayNotWaiting_(sayNotWaiting), showProgress_(showProgress) {}
    ~ConsoleWindow() override { ClearProgress(); }

    void SetProgressMinimum(int value) override { minimum_ = value; }
    void SetProgressMaximum(int value) override;
    void SetProgressPosition(int value) override;
    int ProgressMaximum() const override { return maximum_; }
    void StepProgress() override;
    void ShowMessage(ExchangeMessage message) override;
    void ShowLevels(const LevelSet& shown) override;

    // The levels the last Load brought; nothing when it failed or none ran.
    const std::optional<LevelSet>& Loaded() const { return loaded_; }
    void ForgetLoaded() { loaded_.reset(); }
    void ClearProgress();

private:
    void DrawProgress();

    bool waitForEnter_;
    bool sayNotWaiting_;
    bool showProgress_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int drawnWidth_ = -1;
    std::optional<LevelSet> loaded_;
};
