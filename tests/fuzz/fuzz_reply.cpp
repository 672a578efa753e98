// The detector's reply to "R" and the level entries: decoding any reply of 41 characters or more
// and encoding it again gives the image's 36 bytes back; entries of any text convert or raise
// the conversion error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "configuration_image.h"
#include "fuzz_check.h"
#include "level_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    LevelSet levels = PresetLevels();
    const bool decoded = DecodeReply(reply, levels);
    FUZZ_CHECK(decoded == (reply.size() >= ReplySize));
    if (decoded) FUZZ_CHECK(EncodeImage(levels) == reply.substr(ReplyLeadSize, ImageSize));
    else FUZZ_CHECK(EncodeImage(levels) == EncodeImage(PresetLevels()));
    // The same reply cut after the image with the prompt right behind it is aligned; with one
    // stray byte in front of that, the prompt stands a place late and the reply is misaligned.
    if (reply.size() >= ReplySize) {
        const std::string formed = reply.substr(0, ReplySize) + ReplyEnd;
        FUZZ_CHECK(!ReplyMisaligned(formed));
        FUZZ_CHECK(ReplyMisaligned("x" + formed));
    }

    try {
        const std::string bytes = EntryToBytes(reply);
        FUZZ_CHECK(bytes.size() == EntryNumbers(reply).size());
    } catch (const EntryConversionError&) {
    }
    return 0;
}
