/*
 * Keeps a table of source columns for one pair of widths and widens rows through it with the
 * kernel of the chosen path. Map must run before Row, and it rebuilds the table only when a width
 * changes.
 */
#include "ImageWidener.h"

#include "CVideoFormatConvert.h"
#include "ConvertKernels.h"

#include <cstddef>

namespace media {

ImageWidener::ImageWidener() : m_path(CVideoFormatConvert::BestPath()) {}

void ImageWidener::SetPath(ConvertPath path)
{
    m_path = CVideoFormatConvert::Supported(path) ? path : ConvertPath::Scalar;
}

void ImageWidener::Map(int32_t width, int32_t outWidth)
{
    if (width == m_width && outWidth == OutWidth())
        return;
    m_width = width;
    m_columns.resize(std::size_t(outWidth));
    for (int32_t x = 0; x < outWidth; ++x)
        m_columns[std::size_t(x)] = Nearest(x, width, outWidth);
}

void ImageWidener::Row(const uint32_t* s, uint32_t* d, int32_t x0, int32_t count) const
{
    // Only the table is advanced by x0: its entries count from the start of the source row, so s
    // stays there.
    const int32_t* columns = m_columns.data() + x0;
    switch (m_path) {
    case ConvertPath::Avx512:
        convert::Avx512WidenRow(s, m_width, columns, d, count);
        return;
    case ConvertPath::Avx2:
        convert::Avx2WidenRow(s, m_width, columns, d, count, m_stream);
        return;
    case ConvertPath::Scalar:
        break;
    }
    convert::ScalarWidenRow(s, columns, d, count);
}

}  // namespace media
