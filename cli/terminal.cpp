/*
 * Answers questions about the terminal twice, once for Windows and once for POSIX, with
 * OutputLineWidth shared by both.
 */
#include "terminal.h"

#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdio>

bool PromptCanBeAnswered() { return _isatty(_fileno(stdin)) && _isatty(_fileno(stderr)); }
bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

namespace {
std::size_t ConsoleWidth() {
    CONSOLE_SCREEN_BUFFER_INFO console;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &console)) return 0;
    // The window's edges are inclusive: 0 to 79 are 80 columns, of which 79 are given out.
    const int columns = console.srWindow.Right - console.srWindow.Left + 1;
    return columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
}
}  // namespace
#else
#include <sys/ioctl.h>
#include <unistd.h>

bool PromptCanBeAnswered() {
    // A background job that reads from its terminal is normally stopped by the system, so a prompt
    // there would hang.
    return isatty(STDIN_FILENO) && isatty(STDERR_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}
bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

namespace {
std::size_t ConsoleWidth() {
    winsize size{};
    if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}
}  // namespace
#endif

std::size_t OutputLineWidth() {
    if (const std::size_t console = ConsoleWidth(); console > 0) return console;
    const char* columns = std::getenv("COLUMNS");
    if (!columns || !*columns) return 0;
    char* end = nullptr;
    const long value = std::strtol(columns, &end, 10);
    // The number must be the whole value: "120" gives 120, while "120x", "-5" and "0" give 0.
    return *end == '\0' && value > 0 ? static_cast<std::size_t>(value) : 0;
}
