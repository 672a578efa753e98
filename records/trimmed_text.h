// A text without the blanks and tabs around it: a file's lines and the system's names alike.
#pragma once

#include <string>

inline std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
