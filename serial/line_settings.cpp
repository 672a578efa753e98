/*
 * Converts between a settings text and its record. Parsing splits the text at whitespace and each
 * word at its first "=", then hands key and value to one helper that checks the value before
 * storing it. The first bad word ends the parse with nothing, so a half-filled record never gets
 * out. Writing checks nothing: wrong values show only when the text is parsed.
 */
#include "line_settings.h"

#include <cctype>
#include <sstream>

namespace {

bool ReadUnsigned(const std::string& text, unsigned long& value) {
    // At most nine digits: 999999999 fits even a 32-bit unsigned long, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return true;
}

bool ApplyField(const std::string& key, const std::string& value, LineSettings& settings) {
    unsigned long number = 0;
    if (key == "baud") {
        if (!ReadUnsigned(value, number) || number == 0) return false;
        settings.baudRate = number;
    } else if (key == "parity") {
        if (value.size() != 1) return false;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
        if (std::string("NOEMS").find(letter) == std::string::npos) return false;
        settings.parity = letter;
    } else if (key == "data") {
        if (!ReadUnsigned(value, number) || number < 5 || number > 8) return false;
        settings.dataBits = static_cast<int>(number);
    } else if (key == "stop") {
        // The text is compared as written, so "2.0" or "01" is refused.
        if (value == "1") settings.stopBits = 1;
        else if (value == "1.5") settings.stopBits = 15;
        else if (value == "2") settings.stopBits = 2;
        else return false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string LineSettingsText(const std::string& baud, const std::string& parity,
                             const std::string& dataBits, const std::string& stopBits) {
    return "baud=" + baud + " parity=" + parity + " data=" + dataBits + " stop=" + stopBits;
}

std::optional<LineSettings> ParseLineSettings(const std::string& text) {
    LineSettings settings;
    bool haveBaud = false;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const auto equals = word.find('=');
        if (equals == std::string::npos) return std::nullopt;
        const std::string key = word.substr(0, equals);
        if (!ApplyField(key, word.substr(equals + 1), settings)) return std::nullopt;
        // The baud rate is the one required key; the others keep the record's defaults. Of a
        // repeated key the last value stands.
        haveBaud = haveBaud || key == "baud";
    }
    if (!haveBaud) return std::nullopt;
    return settings;
}
