// Everything loopset-cli writes for its user goes through here. Its texts are UTF-8 (a system
// text that is not, from Windows' ANSI code page, is read as such). A Windows console is
// written to in Unicode, whatever its code page; a file or a pipe gets the UTF-8 bytes, as on
// Linux.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#if defined(__MINGW32__)
#define LOOPSET_PRINTF_LIKE __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)))
#elif defined(__GNUC__)
#define LOOPSET_PRINTF_LIKE __attribute__((format(printf, 2, 3)))
#else
#define LOOPSET_PRINTF_LIKE
#endif

// Writes `text` to `stream` (standard output or standard error); false when not all of it went.
bool PrintText(std::FILE* stream, std::string_view text);

// printf's formats, through PrintText.
LOOPSET_PRINTF_LIKE bool Print(std::FILE* stream, const char* format, ...);

// Says a failure on standard error, in a line of its own: "loopset-cli: " and `what`.
void Fail(const std::string& what);
// Says on standard error what the command goes on without: "loopset-cli: warning: " and `what`.
void Warn(const std::string& what);

// Whether anything written to the stream failed, through the C library or to the console.
bool PrintFailed(std::FILE* stream);

// Standard output keeps the line ends it is given: on Windows the C library would add a CR
// before every LF of a file or pipe (a CSV's CR LF would become CR CR LF).
void KeepLineEndsOfStandardOutput();
