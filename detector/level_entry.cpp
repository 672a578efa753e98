/*
 * Converts a level between its bracketed decimal text and numbers or bytes; EntryToBytes goes
 * through EntryNumbers, so a bad field throws from both.
 */
#include "level_entry.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

EntryConversionError::EntryConversionError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value") {}

namespace {

// strtol alone would skip leading blanks, stop at trailing text and clamp large values; the checks
// turn each of these into an exception.
int ToInteger(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    const bool whole = !text.empty() && end == begin + text.size() &&
                       !std::isspace(static_cast<unsigned char>(text.front()));
    if (!whole || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw EntryConversionError(text);
    return static_cast<int>(value);
}

}  // namespace

std::vector<int> EntryNumbers(const std::string& entry) {
    std::vector<int> numbers;
    std::string rest = entry;
    for (auto close = rest.find('>'); close != std::string::npos; close = rest.find('>')) {
        // The first character is dropped without a test for "<". In "<80><75>" close is 3, the
        // field is "80" and "<75>" remains. Text after the last ">" is ignored.
        const std::string field = close >= 1 ? rest.substr(1, close - 1) : std::string();
        rest.erase(0, close + 1);
        numbers.push_back(ToInteger(field));
    }
    return numbers;
}

std::string EntryToBytes(const std::string& entry) {
    std::string bytes;
    // 300 becomes 44, and -1 becomes 255.
    for (const int number : EntryNumbers(entry))
        bytes.push_back(static_cast<char>(static_cast<unsigned>(number) & 0xFFu));
    return bytes;
}

std::string MakeEntry(const std::vector<int>& values) {
    std::string entry;
    for (const int value : values) entry.append("<").append(std::to_string(value)).append(">");
    return entry;
}
