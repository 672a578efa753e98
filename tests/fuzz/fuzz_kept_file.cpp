// Kept files: any text is listed as read or unreadable without a fault; a record whose port,
// device, lead text and note hold any bytes keeps each on its own comment line, never spilling
// into another field or the levels, and reads back to the same image. Any text as the history's
// cache is taken whole or refused, and what it gives is written and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "configuration_file.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "history_cache.h"
#include "fuzz_check.h"

namespace {

// The input cut into four pieces at its first three 0xFF bytes.
std::string Piece(const std::string& text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const auto cut = text.find('\xFF', start);
        if (cut == std::string::npos) return {};
        start = cut + 1;
    }
    const auto end = text.find('\xFF', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const KeptConfiguration any = KeptConfigurationFromText(text, "x.loopset");
    FUZZ_CHECK(any.readable ? any.image.size() == ImageSize : !any.problem.empty());

    HistoryRecord record;
    record.event = static_cast<HistoryEvent>(size % 5);
    record.readBack = static_cast<ReadBack>(size % 4);
    record.image = EncodeImage(PresetLevels());
    if (size > 0) record.image[size % ImageSize] = static_cast<char>(data[0]);
    record.port = Piece(text, 0);
    record.device = Piece(text, 1);
    record.lead = Piece(text, 2);
    record.note = Piece(text, 3);
    const KeptConfiguration kept = KeptConfigurationFromText(HistoryFileText(record, "fuzz"), "k.loopset");
    FUZZ_CHECK(kept.readable);
    FUZZ_CHECK(kept.image == record.image);
    FUZZ_CHECK(kept.event == EventWords(record.event, record.readBack));
    FUZZ_CHECK(kept.port == CommentText(record.port));
    FUZZ_CHECK(kept.device == (record.device.empty() ? std::string() : CommentText(record.device)));
    FUZZ_CHECK(kept.lead == (record.lead.empty() ? std::string() : "\"" + PrintableText(record.lead) + "\""));
    FUZZ_CHECK(kept.note == (record.note.empty() ? std::string() : CommentText(record.note)));
    FUZZ_CHECK(kept.program == "fuzz");
    std::vector<KeptConfiguration> cached, again;
    std::vector<FileStamp> stamps, stampsAgain;
    if (ParseCacheText(text, "/kept", cached, stamps)) {
        FUZZ_CHECK(ParseCacheText(CacheText("/kept", cached, stamps), "/kept", again, stampsAgain));
        FUZZ_CHECK(again.size() == cached.size() && stampsAgain == stamps);
        for (std::size_t i = 0; i < again.size(); ++i)
            FUZZ_CHECK(again[i].fileName == cached[i].fileName && again[i].image == cached[i].image &&
                       again[i].note == cached[i].note && again[i].fingerprint == cached[i].fingerprint);
    }
    record.computer = Piece(text, 0);
    const std::string name = HistoryFileName(record, 1);
    FUZZ_CHECK(name.find_first_of("/\\:") == std::string::npos);
    return 0;
}
