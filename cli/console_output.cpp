/*
 * Sends text to a stream by one of two routes: UTF-16 through WriteConsoleW when the stream is a
 * Windows console, otherwise UTF-8 bytes through fwrite. Print formats into a string and passes it
 * to PrintText, which picks the route; Fail and Warn go through Print. The C library sees no
 * failure of WriteConsoleW, so those are kept in a flag per stream that PrintFailed reads together
 * with ferror.
 */
#include "console_output.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#endif

namespace {

bool consoleFailed[2] = {false, false};  // standard output, standard error

bool& ConsoleFailed(std::FILE* stream) { return consoleFailed[stream == stderr ? 1 : 0]; }

#ifdef _WIN32

// UTF-8 when the text is valid UTF-8, else the ANSI code page's text it came from.
std::wstring Wide(std::string_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    // Strict UTF-8 comes first because its flag makes a malformed byte fail the call: a lone E9
    // gives size 0 and falls through to the ANSI code page.
    for (const auto& [codePage, flags] : {std::pair<UINT, DWORD>{CP_UTF8, MB_ERR_INVALID_CHARS}, {CP_ACP, 0}}) {
        const int size = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
        if (size <= 0) continue;
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), size);
        return wide;
    }
    return std::wstring(text.begin(), text.end());
}

std::string Utf8(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

bool ValidUtf8(std::string_view text) {
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

// The console the stream writes to, if it writes to one.
HANDLE ConsoleOf(std::FILE* stream) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which is what sends redirected output to fwrite.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

bool WriteConsoleText(HANDLE console, std::FILE* stream, std::string_view text) {
    std::fflush(stream);  // what the C library still holds goes first
    const std::wstring wide = Wide(text);
    std::size_t done = 0;
    while (done < wide.size()) {
        DWORD written = 0;
        // Long text goes in pieces: 20000 units are written as 8192, 8192 and 3616 when each piece
        // is taken whole.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        // Zero units written counts as a failure too, or the loop would never advance.
        if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0) {
            ConsoleFailed(stream) = true;
            return false;
        }
        done += written;
    }
    return true;
}

#endif

}  // namespace

bool PrintText(std::FILE* stream, std::string_view text) {
#ifdef _WIN32
    if (const HANDLE console = ConsoleOf(stream)) return WriteConsoleText(console, stream, text);
    if (!ValidUtf8(text)) {
        const std::string utf8 = Utf8(Wide(text));
        return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
    }
#endif
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool Print(std::FILE* stream, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    // The measuring call uses up `arguments`, so the second pass needs its own copy.
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (size < 0) {
        va_end(again);
        return false;
    }
    // vsnprintf also writes a terminating null: "%d" with 42 measures 2, needs 3, and is trimmed
    // back to 2.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.resize(static_cast<std::size_t>(size));
    return PrintText(stream, text);
}

void Fail(const std::string& what) { Print(stderr, "loopset-cli: %s\n", what.c_str()); }

void Warn(const std::string& what) { Print(stderr, "loopset-cli: warning: %s\n", what.c_str()); }

bool PrintFailed(std::FILE* stream) { return std::ferror(stream) || ConsoleFailed(stream); }

void KeepLineEndsOfStandardOutput() {
#ifdef _WIN32
    // Text already buffered is written out under the old mode before the switch.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}
