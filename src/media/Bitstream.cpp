/*
 * Reads bit fields and variable-length Exp-Golomb numbers from a byte buffer. Reads move one
 * shared position and bit count through GetBits, which checks the count first and throws before
 * anything moves; GetUE builds on the count of leading zeros, and GetSE on GetUE.
 */
#include "Bitstream.h"

namespace media {

Bitstream::Bitstream(const uint8_t* data, uint32_t bits) : m_data(data), m_bitsLeft(data ? bits : 0) {}

uint32_t Bitstream::GetBits(uint32_t n)
{
    if (n > 32)
        throw BitstreamErrTooManyBits;
    if (n > m_bitsLeft)
        throw BitstreamErrNoData;
    uint64_t value = 0;
    uint32_t remaining = n;
    while (remaining > 0) {
        const uint32_t byte = m_data[m_position >> 3];
        const uint32_t offset = m_position & 7;
        // A step stops at the byte's end: 5 bits from offset 6 take 2 here, then 3 from the next
        // byte.
        const uint32_t take = remaining < 8 - offset ? remaining : 8 - offset;
        const uint32_t bits = (byte >> (8 - offset - take)) & ((1u << take) - 1);
        value = (value << take) | bits;
        m_position += take;
        remaining -= take;
    }
    m_bitsLeft -= n;
    return uint32_t(value);
}

uint32_t Bitstream::PeekBits(uint32_t n)
{
    const uint32_t position = m_position, left = m_bitsLeft;
    const uint32_t value = GetBits(n);
    m_position = position;
    m_bitsLeft = left;
    return value;
}

uint32_t Bitstream::CountLeadingZeros()
{
    uint32_t zeros = 0;
    while (m_bitsLeft >= 8 && PeekBits(8) == 0) {
        GetBits(8);
        zeros += 8;
        if (zeros > 32)
            throw BitstreamErrTooManyBits;
    }
    if (m_bitsLeft == 0)
        throw BitstreamErrNoData;
    const uint32_t n = m_bitsLeft < 8 ? m_bitsLeft : 8;
    const uint32_t next = PeekBits(n) << (8 - n);
    uint32_t inByte = 0;
    while (inByte < 8 && !(next & (0x80u >> inByte)))
        ++inByte;
    if (inByte >= n)  // the leading one is not in the data
        throw BitstreamErrNoData;
    GetBits(inByte);
    return zeros + inByte;
}

// Bits 00101: two zeros are skipped, the one is dropped, and the suffix 01 gives 4 - 1 + 1 = 4.
uint32_t Bitstream::GetUE()
{
    const uint32_t zeros = CountLeadingZeros();
    if (zeros > 31)
        throw BitstreamErrTooManyBits;
    GetBits(1);
    const uint32_t suffix = GetBits(zeros);
    return uint32_t((uint64_t(1) << zeros) - 1 + suffix);
}

// Odd codes are positive, even ones zero or negative: 1, 2, 3, 4 give 1, -1, 2, -2.
int32_t Bitstream::GetSE()
{
    const uint32_t k = GetUE();
    return (k & 1) ? int32_t((uint64_t(k) + 1) / 2) : -int32_t(k / 2);
}

}  // namespace media
