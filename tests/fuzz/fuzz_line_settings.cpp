// The line settings text: any text parses or is refused; what parses is within the ranges the
// serial unit applies, and its own text parses to the same settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "line_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto settings = ParseLineSettings(text);
    if (!settings) return 0;
    FUZZ_CHECK(settings->baudRate >= 1 && settings->baudRate <= 999999999);
    FUZZ_CHECK(settings->parity == 'N' || settings->parity == 'O' || settings->parity == 'E' ||
               settings->parity == 'M' || settings->parity == 'S');
    FUZZ_CHECK(settings->dataBits >= 5 && settings->dataBits <= 8);
    FUZZ_CHECK(settings->stopBits == 1 || settings->stopBits == 2 || settings->stopBits == 15);
    const std::string stop = settings->stopBits == 15 ? "1.5" : std::to_string(settings->stopBits);
    const auto again = ParseLineSettings(LineSettingsText(std::to_string(settings->baudRate),
                                                          std::string(1, settings->parity),
                                                          std::to_string(settings->dataBits), stop));
    FUZZ_CHECK(again && again->baudRate == settings->baudRate && again->parity == settings->parity &&
               again->dataBits == settings->dataBits && again->stopBits == settings->stopBits);
    return 0;
}
