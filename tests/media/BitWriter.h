#pragma once

#include <cstdint>
#include <vector>

// Builds bit strings for parser tests: plain bits and Exp-Golomb codes.
namespace mediatest {

class BitWriter
{
public:
    void Bits(uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            Bit((value >> i) & 1);
    }
    void UE(uint32_t value)
    {
        const uint64_t code = uint64_t(value) + 1;
        int bits = 0;
        while ((code >> bits) > 1)
            ++bits;
        Bits(0, bits);
        for (int i = bits; i >= 0; --i)
            Bit(uint32_t(code >> i) & 1);
    }
    void SE(int32_t value) { UE(value > 0 ? uint32_t(2 * value - 1) : uint32_t(-2 * int64_t(value))); }
    // Pads with a stop bit and zeros to a whole byte.
    std::vector<uint8_t> Finish()
    {
        Bit(1);
        while (m_count % 8)
            Bit(0);
        return m_bytes;
    }
    std::vector<uint8_t> Raw() const { return m_bytes; }

private:
    void Bit(uint32_t b)
    {
        if (m_count % 8 == 0)
            m_bytes.push_back(0);
        if (b)
            m_bytes.back() |= uint8_t(0x80 >> (m_count % 8));
        ++m_count;
    }
    std::vector<uint8_t> m_bytes;
    int m_count = 0;
};

}  // namespace mediatest
