// What the command line may assume about the terminal it runs in.
#pragma once

// Whether a prompt can be seen and answered: standard input and standard error are both a
// terminal, and this process is in that terminal's foreground.
bool PromptCanBeAnswered();

// Whether standard error is a terminal (a progress bar is drawn only there).
bool StandardErrorIsTerminal();
