// Paths as the records' functions take and give them: UTF-8 text (on Linux the name's bytes as
// they are), turned into the system's paths only where the system is called.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifdef _WIN32
namespace utf8_path_detail {

// What NextCharacter gives for half of a surrogate pair that stands alone.
constexpr char32_t LoneHalf = 0x110000;

// The character that starts at text[at]; `at` moves past it.
inline char32_t NextCharacter(std::wstring_view text, std::size_t& at) {
    const auto high = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    const wchar_t first = text[at++];
    if (high(first) && at < text.size() && low(text[at]))
        return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (text[at++] - 0xDC00);
    return high(first) || low(first) ? LoneHalf : first;
}

inline void AppendUtf8(std::string& utf8, char32_t c) {
    const auto byte = [&utf8](char32_t value) { utf8 += static_cast<char>(value); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

}  // namespace utf8_path_detail

// Whether a text as Windows gives it (a file's name) is text at all: its UTF-16 may hold half of
// a surrogate pair alone, which no UTF-8 can spell, so that such a file cannot be named in UTF-8.
inline bool IsTextName(std::wstring_view text) {
    for (std::size_t at = 0; at < text.size();)
        if (utf8_path_detail::NextCharacter(text, at) == utf8_path_detail::LoneHalf) return false;
    return true;
}

// A text as Windows gives it (a folder, a file's name, a user's name), as UTF-8. Half of a
// surrogate pair alone becomes U+FFFD, where the standard library's conversion would throw: a
// name listed in a folder never ends the program, and IsTextName tells such a name.
inline std::string Utf8OfWide(std::wstring_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = utf8_path_detail::NextCharacter(text, at);
        utf8_path_detail::AppendUtf8(utf8, c == utf8_path_detail::LoneHalf ? 0xFFFD : c);
    }
    return utf8;
}

inline std::string Utf8OfWide(const wchar_t* text) {
    return text ? Utf8OfWide(std::wstring_view(text)) : std::string();
}
#endif

inline std::string Utf8Of(const std::filesystem::path& path) {
#ifdef _WIN32
    return Utf8OfWide(path.native());
#else
    return path.native();
#endif
}

// The folder a file is in: a bare name's is the current folder.
inline std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}
