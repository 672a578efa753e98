// The detector's 36-byte configuration image and the level entries it is edited as.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

inline constexpr std::size_t ImageSize = 36;
// The detector sends five characters before its image.
inline constexpr std::size_t ReplyLeadSize = 5;
inline constexpr std::size_t ReplySize = ReplyLeadSize + ImageSize;
// The detector's closing prompt after its image.
inline constexpr const char* ReplyEnd = "END>";

// What the window's three lists and its active-level box hold.
struct LevelSet {
    std::array<std::string, 4> filtering;
    std::array<std::string, 8> sensitivity;
    std::array<std::string, 3> ppc;
    // Selected index of the active-level box (items "1" to "8"); -1 when nothing is selected.
    int activeIndex = 7;
    // An active level the detector sent outside 1 to 8. It goes back to the detector unchanged
    // until a level is picked in the box.
    std::optional<unsigned char> keptActiveLevel;
};

// The lists' contents when the window opens, with "8" selected.
LevelSet PresetLevels();

// The levels a 36-byte image holds.
LevelSet LevelsFromImage(const std::string& image);

// Decodes the detector's reply to "R" (5 characters, the 36-byte image, then anything) into the
// levels. A reply shorter than 41 characters changes nothing and gives false.
bool DecodeReply(const std::string& reply, LevelSet& levels);

// Whether the closing prompt of a reply arrived somewhere other than right after the image (at
// character 41): a stray byte in front, or one missing, shifts every value by a place. A reply
// without the closing prompt is not misaligned.
bool ReplyMisaligned(const std::string& reply);

// The 36-character image: active level, 4 filtering, 8 sensitivity and 3 PPC entries' bytes.
std::string EncodeImage(const LevelSet& levels);
