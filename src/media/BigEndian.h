#pragma once

#include <cstddef>
#include <cstdint>

// Big-endian loads and stores for the MP4 container, which stores every
// integer most significant byte first. Callers check the bounds.
namespace media::be {

inline uint16_t Load16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t Load24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
inline uint32_t Load32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline uint64_t Load64(const uint8_t* p) { return (uint64_t(Load32(p)) << 32) | Load32(p + 4); }

// Stores the low n bytes (1 to 8) of value, most significant first.
inline void StoreN(uint8_t* p, uint64_t value, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        p[i] = uint8_t(value >> (8 * (n - 1 - i)));
}
inline void Store16(uint8_t* p, uint16_t v) { StoreN(p, v, 2); }
inline void Store32(uint8_t* p, uint32_t v) { StoreN(p, v, 4); }

}  // namespace media::be
