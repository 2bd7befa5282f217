/*
 * Builds the header of a 24-bit bitmap file byte by byte, so its layout depends neither on struct
 * packing nor on the processor's byte order.
 */
#include "BitmapHeader.h"

#include <cstring>

namespace media {
namespace {

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

uint32_t BitmapHeader::ImageSize(int32_t width, int32_t height)
{
    return uint32_t(width) * uint32_t(height) * 3u;
}

void BitmapHeader::Write(uint8_t* out, int32_t width, int32_t height)
{
    std::memset(out, 0, kSize);
    const uint32_t image = ImageSize(width, height);
    out[0] = 'B';
    out[1] = 'M';
    // The file size counts header and pixels: 2 x 2 pixels make 12 + 66 = 78 bytes.
    Put32(out + 2, image + kSize);
    Put32(out + 10, kSize);
    Put32(out + 14, 40);
    Put32(out + 18, uint32_t(width));
    Put32(out + 22, uint32_t(height));
    Put16(out + 26, 1);
    Put16(out + 28, 24);
    Put32(out + 34, image);
    Put32(out + 54, 0x00FF0000u);
    Put32(out + 58, 0x0000FF00u);
    Put32(out + 62, 0x000000FFu);
}

}  // namespace media
