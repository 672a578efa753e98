// A 64-bit fingerprint of a text (FNV-1a): tells copies of a file apart from other files and
// names folders in a cache; not for anything an adversary chooses.
#pragma once

#include <cstdint>
#include <string_view>

inline std::uint64_t TextFingerprint(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
