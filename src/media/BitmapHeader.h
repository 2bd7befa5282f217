#pragma once

#include <cstdint>

namespace media {

// The 66-byte header in front of a converted picture: a 14-byte file header,
// a 40-byte information header for 24-bit uncompressed rows stored bottom-up,
// and three colour masks. All fields little-endian.
class BitmapHeader
{
public:
    static constexpr uint32_t kSize = 66;

    // Bytes of the pixels of a w x h picture (3 per pixel, rows not padded).
    static uint32_t ImageSize(int32_t width, int32_t height);

    // Writes the 66 bytes for a w x h picture at out.
    static void Write(uint8_t* out, int32_t width, int32_t height);
};

}  // namespace media
