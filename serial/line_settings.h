// The line settings text "baud=57600 parity=N data=8 stop=1" and the record it describes.
#pragma once

#include <optional>
#include <string>

struct LineSettings {
    unsigned long baudRate = 0;
    int dataBits = 8;     // 5 to 8
    char parity = 'N';    // N, O, E, M or S
    int stopBits = 1;     // 1 or 2; 15 stands for one and a half
};

// "baud=" + baud + " parity=" + parity + " data=" + data bits + " stop=" + stop bits
std::string LineSettingsText(const std::string& baud, const std::string& parity,
                             const std::string& dataBits, const std::string& stopBits);

// Reads a settings text as above; nothing when a key is unknown or a value is out of range.
std::optional<LineSettings> ParseLineSettings(const std::string& text);
