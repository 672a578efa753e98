/*
 * Tells from the system's terminal checks whether to prompt.
 */
#include "terminal.h"

#ifdef _WIN32
#include <io.h>

#include <cstdio>

bool PromptCanBeAnswered() { return _isatty(_fileno(stdin)) && _isatty(_fileno(stderr)); }
bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
#else
#include <unistd.h>

bool PromptCanBeAnswered() {
    // Reading from the terminal in the background would normally stop the process.
    return isatty(STDIN_FILENO) && isatty(STDERR_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}
bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }
#endif
