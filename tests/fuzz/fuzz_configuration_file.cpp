// The configuration file reader: any text is read or refused with a message that names the
// file; a file it accepts writes back to a file it reads to the same image.
#include <cstddef>
#include <cstdint>
#include <string>

#include "configuration_file.h"
#include "configuration_image.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string image = "untouched", error;
    if (!ParseConfiguration(text, "f.loopset", image, error)) {
        FUZZ_CHECK(image == "untouched");
        FUZZ_CHECK(error.rfind("f.loopset", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(image.size() == ImageSize);
    std::string again;
    FUZZ_CHECK(ParseConfiguration(FormatConfiguration(image, PrintableText(text.substr(0, 40))),
                                  "g.loopset", again, error));
    FUZZ_CHECK(again == image);
    FUZZ_CHECK(EncodeImage(LevelsFromImage(image)) == image);
    return 0;
}
