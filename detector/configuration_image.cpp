/*
 * Translates between the 36-byte image and the texts of a LevelSet. DecodeReply cuts the image out
 * of a reply and LevelsFromImage splits it; EncodeImage joins the bytes again in the same order.
 * ReplyMisaligned looks only at where the closing prompt stands, so it has to be asked separately:
 * DecodeReply checks nothing but the length.
 */
#include "configuration_image.h"

#include <vector>

#include "level_entry.h"

LevelSet PresetLevels() {
    LevelSet levels;
    levels.filtering = {"<80><75><8><4>", "<60><55><9><4>", "<45><40><11><6>", "<30><25><15><8>"};
    levels.sensitivity = {"<200><150>", "<150><100>", "<100><64>", "<64><32>",
                          "<32><16>",   "<16><8>",    "<8><4>",    "<4><2>"};
    levels.ppc = {"<50>", "<150>", "<255>"};
    levels.activeIndex = 7;
    return levels;
}

namespace {

// Makes entries of `width` values each from the image, starting at `offset`.
template <std::size_t Count>
void DecodeEntries(const std::string& image, std::size_t& offset, std::size_t width,
                   std::array<std::string, Count>& entries) {
    for (auto& entry : entries) {
        std::vector<int> values;
        for (std::size_t i = 0; i < width; ++i)
            values.push_back(static_cast<unsigned char>(image[offset++]));
        entry = MakeEntry(values);
    }
}

}  // namespace

bool DecodeReply(const std::string& reply, LevelSet& levels) {
    if (reply.size() < ReplySize) return false;
    levels = LevelsFromImage(reply.substr(ReplyLeadSize, ImageSize));
    return true;
}

// Reads bytes 0 to 35 without checking the length, so the image must have all 36.
LevelSet LevelsFromImage(const std::string& image) {
    LevelSet levels;
    const auto active = static_cast<unsigned char>(image[0]);
    // Level 8 becomes index 7; 0 or 9 selects nothing and is kept as it came.
    if (active >= 1 && active <= 8) {
        levels.activeIndex = active - 1;
        levels.keptActiveLevel.reset();
    } else {
        levels.activeIndex = -1;
        levels.keptActiveLevel = active;
    }
    std::size_t offset = 1;
    DecodeEntries(image, offset, 4, levels.filtering);
    DecodeEntries(image, offset, 2, levels.sensitivity);
    DecodeEntries(image, offset, 1, levels.ppc);
    return levels;
}

bool ReplyMisaligned(const std::string& reply) {
    const std::string end = ReplyEnd;
    // Starting at 41 skips image bytes that happen to spell the prompt. Found at 41 the reply is
    // aligned; at 42 a stray byte came in front. After a lead of four characters it stands at 40,
    // which this search misses.
    if (const auto at = reply.find(end, ReplySize); at != std::string::npos) return at != ReplySize;
    // A prompt that came before the image was complete: the lead was short.
    return reply.size() >= ReplySize && reply.ends_with(end);
}

std::string EncodeImage(const LevelSet& levels) {
    // A kept level wins over the index, so code that picks a level must also reset it. Index 7
    // gives 8; -1 with nothing kept gives 0.
    std::string image(1, static_cast<char>(levels.keptActiveLevel.value_or(
                             static_cast<unsigned char>(levels.activeIndex + 1))));
    for (const auto& entry : levels.filtering) image += EntryToBytes(entry);
    for (const auto& entry : levels.sensitivity) image += EntryToBytes(entry);
    for (const auto& entry : levels.ppc) image += EntryToBytes(entry);
    return image;
}
