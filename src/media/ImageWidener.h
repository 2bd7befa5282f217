#pragma once

#include "media/ConvertPath.h"

#include <cstdint>
#include <vector>

namespace media {

// Widens rows of 32-bit pixels by repeating pixels: each output column is
// the source column nearest the centre of its area, as the conversion picks
// them. The vector path the processor has is chosen at run time.
class ImageWidener
{
public:
    ImageWidener();

    // Maps a row of width pixels to outWidth pixels, outWidth >= width >= 1.
    void Map(int32_t width, int32_t outWidth);
    // Output columns [x0, x0 + count) of one row, written from d on; the
    // source row has the mapped width.
    void Row(const uint32_t* s, uint32_t* d, int32_t x0, int32_t count) const;
    int32_t Width() const { return m_width; }
    int32_t OutWidth() const { return int32_t(m_columns.size()); }

    // The source index nearest the centre of output index i of n, for a
    // source of size pixels.
    static int32_t Nearest(int32_t i, int32_t size, int32_t n)
    {
        return int32_t((2 * int64_t(i) + 1) * size / (2 * int64_t(n)));
    }

    // An output of this many pixels is too large to stay in the caches.
    static bool LargeOutput(int64_t width, int64_t height) { return width * height >= kLargeOutputPixels; }
    static constexpr int64_t kLargeOutputPixels = 1 << 18;

    void SetPath(ConvertPath path);
    // Rows written past the caches where the path can: for an output too
    // large to stay in them that this thread does not read again.
    void SetStreaming(bool stream) { m_stream = stream; }

private:
    ConvertPath m_path;
    bool m_stream = false;
    int32_t m_width = 0;
    std::vector<int32_t> m_columns;
};

}  // namespace media
