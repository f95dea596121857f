#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Bytes that differ from seed to seed and from place to place, so that a
// file made of the front of one content and the tail of another, or cut
// short, never compares equal to a whole one.
inline std::string MakeContent(std::size_t size, uint64_t seed)
{
    std::string bytes(size, '\0');
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t at = 0; at < size; at += sizeof state) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::memcpy(bytes.data() + at, &state, std::min(sizeof state, size - at));
    }
    return bytes;
}
