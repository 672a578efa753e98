// What the command line may assume about the terminal it runs in.
#pragma once

#include <cstddef>

// Whether a prompt can be seen and answered: standard input and standard error are both a
// terminal, and this process is in that terminal's foreground.
bool PromptCanBeAnswered();

// Whether standard error is a terminal (a progress bar is drawn only there).
bool StandardErrorIsTerminal();

// How wide a line of a table on standard output may be: the console's width when standard
// output is one (on Windows one column less: a line that fills a console's row moves its cursor
// to the next row by itself, so that its line end would leave a blank row), else $COLUMNS when
// it holds a number; 0 when neither says.
std::size_t OutputLineWidth();
