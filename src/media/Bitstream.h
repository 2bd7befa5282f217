#pragma once

#include <cstdint>

namespace media {

// Thrown by the reader, caught by the H.264 header parser (it never leaves it).
enum BitstreamErr_t { BitstreamErrTooManyBits = 0, BitstreamErrNoData = 1 };

// Most-significant-bit-first reader with Exp-Golomb codes over a buffer it
// does not own.
class Bitstream
{
public:
    Bitstream(const uint8_t* data, uint32_t bits);

    // The next n bits (0 <= n <= 32).
    uint32_t GetBits(uint32_t n);
    uint32_t PeekBits(uint32_t n);
    uint32_t GetUE();
    int32_t GetSE();

    uint32_t BitsLeft() const { return m_bitsLeft; }

private:
    uint32_t CountLeadingZeros();

    const uint8_t* m_data;
    uint32_t m_position = 0;  // bits consumed
    uint32_t m_bitsLeft;
};

}  // namespace media
