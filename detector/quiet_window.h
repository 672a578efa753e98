// Window effects that show nothing and hold the levels: the base for programs that run the
// exchanges without a window (the benchmarks, the soak, the fuzzer).
#pragma once

#include "window_effects.h"

class QuietWindow : public WindowEffects {
public:
    void SetProgressMinimum(int) override {}
    void SetProgressMaximum(int value) override { maximum_ = value; }
    void SetProgressPosition(int) override {}
    int ProgressMaximum() const override { return maximum_; }
    void StepProgress() override {}
    void SetProgressColour(BarColour) override {}
    void EnableControl(ExchangeControl, bool) override {}
    void SetConnectCaption(ConnectCaption) override {}
    void ShowMessage(ExchangeMessage) override {}
    void ProcessPendingEvents() override {}
    LevelSet Levels() const override { return levels; }
    void ShowLevels(const LevelSet& shown) override { levels = shown; }

    LevelSet levels = PresetLevels();

private:
    int maximum_ = 0;
};
