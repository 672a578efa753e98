// Paths as the records' functions take and give them: UTF-8 text (on Linux the name's bytes as
// they are), turned into the system's paths only where the system is called.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.native();
#endif
}

// The folder a file is in: a bare name's is the current folder.
inline std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

#ifdef _WIN32
// A text the system gives in UTF-16 (a folder, a user's name), as UTF-8.
inline std::string Utf8OfWide(const wchar_t* text) {
    return text ? Utf8Of(std::filesystem::path(text)) : std::string();
}
#endif
