// Feeds any bytes to the H.264 header parser: as one unit, and cut into
// units at start codes with one parser carried across them, as the recorder
// does.
#include "media/H264HeaderParser.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void ParseCopy(media::H264HeaderParser& parser, const uint8_t* data, size_t size)
{
    // An exact-size copy, so a read past the unit is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    media::H264HeaderParser::GetNaluType(copy.get(), int32_t(size));
    parser.ParseNalu(copy.get(), int32_t(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    media::H264HeaderParser whole;
    ParseCopy(whole, data, size);

    media::H264HeaderParser parser;
    size_t start = 0;
    for (size_t i = 1; i + 3 <= size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            const size_t cut = data[i - 1] == 0 ? i - 1 : i;
            ParseCopy(parser, data + start, cut - start);
            start = cut;
            i += 2;
        }
    }
    ParseCopy(parser, data + start, size - start);
    return 0;
}
