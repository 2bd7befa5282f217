/*
 * Converts planar 4:2:0 pictures to bottom-up 24-bit rows or to top-down 32-bit pixels of a chosen
 * size, handing the arithmetic to scalar, AVX2 or AVX-512 kernels. InitTables must run before a
 * conversion, since the scalar kernels read the tables and also finish columns the vector kernels
 * leave. Scaled output takes one of two routes: WideRows converts picture rows and then widens
 * them, NarrowRows picks samples and then converts them. Both keep column maps, plans or scratch
 * rows in the object, so two scaled conversions must not run on one object at the same time.
 */
#include "CVideoFormatConvert.h"

#include "ConvertKernels.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace media {

CVideoFormatConvert::CVideoFormatConvert() : m_path(BestPath())
{
    // Makes the clipping table addressable from -384 to 639; its entries stay zero until
    // InitTables fills them.
    clp = clp1 + 384;
}

void CVideoFormatConvert::InitTables()
{
    // Entry i stands for the value i - 384, so clp[-5] is 0, clp[300] is 255 and values within
    // 0..255 map to themselves. The margins on both sides let a sum of table entries be clipped by
    // lookup, without a compare.
    for (int32_t i = 0; i < 1024; ++i) {
        const int32_t value = i - 384;
        clp1[i] = uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
    clp = clp1 + 384;
    // Chroma is centred on 128 and luma starts at 16, both in 16.16 fixed point. Luma 235 gives
    // 219 * 76309 = 16711671, just under 255 * 65536, so with neutral chroma it becomes 254 after
    // the shift. The two green tables hold positive factors, which are subtracted from the luma
    // term.
    for (int32_t i = 0; i < 256; ++i) {
        crv_tab[i] = (i - 128) * 104597;
        cbu_tab[i] = (i - 128) * 132201;
        cgu_tab[i] = (i - 128) * 25675;
        cgv_tab[i] = (i - 128) * 53279;
        tab_76309[i] = (i - 16) * 76309;
    }
}

CVideoFormatConvert::Path CVideoFormatConvert::BestPath()
{
    // Widest first, because the first supported path is returned.
    for (Path path : {Path::Avx512, Path::Avx2})
        if (Supported(path))
            return path;
    return Path::Scalar;
}

bool CVideoFormatConvert::Supported(Path path)
{
    switch (path) {
    case Path::Avx512:
        return convert::Avx512Supported();
    case Path::Avx2:
        return convert::Avx2Supported();
    case Path::Scalar:
        break;
    }
    return true;
}

void CVideoFormatConvert::SetPath(Path path)
{
    m_path = Supported(path) ? path : Path::Scalar;
}

const char* CVideoFormatConvert::PathName(Path path)
{
    switch (path) {
    case Path::Avx512:
        return "avx512";
    case Path::Avx2:
        return "avx2";
    case Path::Scalar:
        break;
    }
    return "scalar";
}

// Returns the first column still to be done. On the AVX-512 path the AVX2 kernel carries on from
// the column where the wider one stopped. With AVX2 alone and a width of 100, three steps of 32
// cover 96 columns and the scalar kernel gets the last 4.
int32_t CVideoFormatConvert::VectorRows(const convert::RowPair& r, int32_t w) const
{
    switch (m_path) {
    case Path::Avx512:
        return convert::Avx2Rows(r, w, convert::Avx512Rows(r, w));
    case Path::Avx2:
        return convert::Avx2Rows(r, w, 0);
    case Path::Scalar:
        break;
    }
    return 0;
}

void CVideoFormatConvert::Yuv420ToRgb24(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                                        int32_t w, int32_t h) const
{
    Yuv420ToRgb24(y, w, u, w / 2, v, w / 2, dst, w, h);
}

void CVideoFormatConvert::Yuv420ToRgb24(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride,
                                        const uint8_t* v, int32_t vStride, uint8_t* dst, int32_t w,
                                        int32_t h) const
{
    if (!y || !u || !v || !dst || w < 1 || h < 1)
        return;
    const convert::Tables tables{clp, crv_tab, cbu_tab, cgu_tab, cgv_tab, tab_76309};
    const int64_t rowBytes = int64_t(w) * 3;
    // Two luma rows share one chroma row, so they are converted together; with an odd height the
    // last row goes alone, marked by a null d1.
    for (int32_t row = 0; row < h; row += 2) {
        const bool pair = row + 1 < h;
        convert::RowPair r;
        r.y0 = y + int64_t(row) * yStride;
        r.y1 = pair ? r.y0 + yStride : r.y0;
        r.u = u + int64_t(row / 2) * uStride;
        r.v = v + int64_t(row / 2) * vStride;
        // The top picture row lands last in dst. For h = 3 and w = 4, rows 0 and 1 go to byte
        // offsets 24 and 12, and row 2 goes to offset 0.
        r.d0 = dst + (h - 1 - row) * rowBytes;
        r.d1 = pair ? r.d0 - rowBytes : nullptr;
        convert::ScalarRows(tables, r, VectorRows(r, w), w);
    }
}

}  // namespace media

namespace media {

// Expects one u and one v sample for each pixel, as NarrowRows picks them; Argb420Row instead
// takes one for every two pixels.
void CVideoFormatConvert::ArgbRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d,
                                  int32_t w) const
{
    switch (m_path) {
    case Path::Avx512:
        convert::Avx512ArgbRow(y, u, v, d, w);
        return;
    case Path::Avx2:
        convert::Avx2ArgbRow(y, u, v, d, w);
        return;
    case Path::Scalar:
        break;
    }
    const convert::Tables tables{clp, crv_tab, cbu_tab, cgu_tab, cgv_tab, tab_76309};
    convert::ScalarArgbRow(tables, y, u, v, d, w);
}

void CVideoFormatConvert::MapColumns(int32_t w, int32_t outWidth)
{
    // The map depends on the two widths alone, so successive pictures of one size reuse it.
    // m_columnsFrom starts at 0, which no picture width equals, so the first call fills the map.
    if (m_columnsFrom == w && int32_t(m_columns.size()) == outWidth)
        return;
    m_columns.resize(std::size_t(outWidth));
    m_chromaColumns.resize(std::size_t(outWidth));
    for (int32_t x = 0; x < outWidth; ++x) {
        m_columns[std::size_t(x)] = ImageWidener::Nearest(x, w, outWidth);
        m_chromaColumns[std::size_t(x)] = m_columns[std::size_t(x)] >> 1;
    }
    m_columnsFrom = w;
}

void CVideoFormatConvert::Argb420Row(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d,
                                     int32_t w) const
{
    switch (m_path) {
    case Path::Avx512:
        convert::Avx512ArgbRow420(y, u, v, d, w);
        return;
    case Path::Avx2:
        convert::Avx2ArgbRow420(y, u, v, d, w);
        return;
    case Path::Scalar:
        break;
    }
    const convert::Tables tables{clp, crv_tab, cbu_tab, cgu_tab, cgv_tab, tab_76309};
    convert::ScalarArgbRow420(tables, y, u, v, d, w);
}

void CVideoFormatConvert::Yuv420ToArgb32Part(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride,
                                             const uint8_t* v, int32_t vStride, int32_t w, int32_t h, uint32_t* dst,
                                             int32_t dstStride, int32_t outWidth, int32_t outHeight,
                                             const OutputArea& area)
{
    // An empty area is refused like one outside the output, and the stride only has to span the
    // area, not the whole output row.
    if (!y || !u || !v || !dst || w < 1 || h < 1 || outWidth < 1 || outHeight < 1 || area.left < 0 ||
        area.top < 0 || area.right > outWidth || area.bottom > outHeight || area.left >= area.right ||
        area.top >= area.bottom || dstStride < area.right - area.left)
        return;
    // The whole output's width decides, not the area's, so a part takes the same route as the full
    // picture would.
    if (outWidth >= w)
        WideRows(y, yStride, u, uStride, v, vStride, w, h, dst, dstStride, outWidth, outHeight, area);
    else
        NarrowRows(y, yStride, u, uStride, v, vStride, w, h, dst, dstStride, outWidth, outHeight, area);
}

void CVideoFormatConvert::Argb420Rows(const convert::RowPair& r, int32_t w) const
{
    auto* d0 = reinterpret_cast<uint32_t*>(r.d0);
    auto* d1 = reinterpret_cast<uint32_t*>(r.d1);
    int32_t x = 0;
    if (m_path == Path::Avx512)
        x = convert::Avx512ArgbRows420(r, w);
    else if (m_path == Path::Avx2)
        x = convert::Avx2ArgbRows420(r, w);
    if (x >= w)
        return;
    // The vector kernels must stop at an even column for x / 2 to find the right chroma sample.
    // With AVX2 and a width of 101 they return 100, leaving one column; below a width of 32 they
    // return 0 and the whole row is done here.
    Argb420Row(r.y0 + x, r.u + x / 2, r.v + x / 2, d0 + x, w - x);
    if (d1)
        Argb420Row(r.y1 + x, r.u + x / 2, r.v + x / 2, d1 + x, w - x);
}

namespace {
void Prefetch(const uint8_t* row, int32_t bytes)
{
    for (int32_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(row + at);
    // The row need not start on a cache line. If it starts 40 bytes into one and is 100 long, the
    // loop touches bytes 40 and 104, while its last byte, 139, lies in a third line.
    __builtin_prefetch(row + bytes - 1);
}
}  // namespace

// The AVX2 kernel stores whole groups of sixteen, so d needs room for count rounded up to 16, and
// plan must have been made for these same columns. The other paths ignore plan, which may then be
// null.
void CVideoFormatConvert::PickRow(const uint8_t* s, int32_t sWidth, const int32_t* columns,
                                  const convert::PickGroup* plan, uint8_t* d, int32_t count) const
{
    if (m_path == Path::Avx512)
        convert::Avx512PickRow(s, sWidth, columns, d, count);
    else if (m_path == Path::Avx2)
        convert::Avx2PickRow(s, columns, count, plan, d);
    else
        convert::ScalarPickRow(s, columns, d, count);
}

void CVideoFormatConvert::Yuv420ToArgb32(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride,
                                         const uint8_t* v, int32_t vStride, int32_t w, int32_t h, uint32_t* dst,
                                         int32_t dstStride, int32_t outWidth, int32_t outHeight)
{
    if (!y || !u || !v || !dst || w < 1 || h < 1 || outWidth < 1 || outHeight < 1 || dstStride < outWidth)
        return;
    if (outWidth >= w)
        WideRows(y, yStride, u, uStride, v, vStride, w, h, dst, dstStride, outWidth, outHeight,
                 {0, 0, outWidth, outHeight});
    else
        NarrowRows(y, yStride, u, uStride, v, vStride, w, h, dst, dstStride, outWidth, outHeight,
                   {0, 0, outWidth, outHeight});
}

void CVideoFormatConvert::WideRows(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride,
                                   const uint8_t* v, int32_t vStride, int32_t w, int32_t h, uint32_t* dst,
                                   int32_t dstStride, int32_t outWidth, int32_t outHeight, const OutputArea& area)
{
    // Converts picture row sy to d0 and, unless d1 is null, row sy + 1 to d1. Both use the chroma
    // row of sy, so sy must be even when d1 is given.
    const auto pair = [&](int32_t sy, uint32_t* d0, uint32_t* d1) {
        convert::RowPair r;
        r.y0 = y + int64_t(sy) * yStride;
        r.y1 = d1 ? r.y0 + yStride : r.y0;
        r.u = u + int64_t(sy / 2) * uStride;
        r.v = v + int64_t(sy / 2) * vStride;
        r.d0 = reinterpret_cast<uint8_t*>(d0);
        r.d1 = reinterpret_cast<uint8_t*>(d1);
        Argb420Rows(r, w);
    };
    if (outWidth == w && area.left == 0 && area.right == outWidth) {
        // Whole rows at the picture's width: converted straight into the
        // output, two rows of one chroma row together; an output row with
        // the same picture row as the one above is a copy.
        int32_t lastRow = -1;
        const uint32_t* last = nullptr;
        for (int32_t oy = area.top; oy < area.bottom; ++oy) {
            const int32_t sy = ImageWidener::Nearest(oy, h, outHeight);
            uint32_t* out = dst + int64_t(oy - area.top) * dstStride;
            if (sy == lastRow) {
                std::memcpy(out, last, std::size_t(outWidth) * 4);
                continue;
            }
            // Two rows go together only if this one is the upper row of its chroma pair and the
            // next output row, still within the area, shows the lower one. For output rows showing
            // picture rows 0, 0, 1, 1, rows 0 and 1 are each converted alone and then copied.
            const bool twoRows = sy % 2 == 0 && oy + 1 < area.bottom &&
                                 ImageWidener::Nearest(oy + 1, h, outHeight) == sy + 1;
            uint32_t* next = twoRows ? out + dstStride : nullptr;
            pair(sy, out, next);
            lastRow = twoRows ? sy + 1 : sy;
            last = twoRows ? next : out;
            // Skips the output row that was just written as the second of the pair.
            oy += twoRows ? 1 : 0;
        }
        return;
    }
    // Wider, or part of a row: the two picture rows of a chroma row are
    // converted together into scratch rows (which stay in the cache) and
    // each output row is widened from its one, so that every output pixel
    // is written once.
    m_widener.SetPath(m_path);
    m_widener.SetStreaming(ImageWidener::LargeOutput(area.right - area.left, area.bottom - area.top));
    m_widener.Map(w, outWidth);
    m_pixels.resize(2 * std::size_t(w));
    // Starts afresh in each call, as the scratch rows may still hold another picture.
    int32_t converted = -1;  // the first picture row of the scratch rows
    for (int32_t oy = area.top; oy < area.bottom; ++oy) {
        const int32_t sy = ImageWidener::Nearest(oy, h, outHeight);
        // Rounds down to the upper row of the chroma pair, so row 5 gives 4. When the height is
        // odd the last row has no partner, and only the first scratch row is filled.
        const int32_t first = sy & ~1;
        if (first != converted) {
            pair(first, m_pixels.data(), first + 1 < h ? m_pixels.data() + w : nullptr);
            converted = first;
        }
        m_widener.Row(m_pixels.data() + int64_t(sy - first) * w, dst + int64_t(oy - area.top) * dstStride,
                      area.left, area.right - area.left);
    }
}

void CVideoFormatConvert::NarrowRows(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride,
                                     const uint8_t* v, int32_t vStride, int32_t w, int32_t h, uint32_t* dst,
                                     int32_t dstStride, int32_t outWidth, int32_t outHeight, const OutputArea& area)
{
    // The map covers the whole output width and is entered at area.left below, so a part picks the
    // same columns as the full output.
    MapColumns(w, outWidth);
    const int32_t count = area.right - area.left;
    // Room for the picks' last group of sixteen.
    const int32_t padded = 16 * convert::PickGroups(count);
    m_rows.resize(3 * std::size_t(padded));
    uint8_t* rowY = m_rows.data();
    uint8_t* rowU = rowY + padded;
    uint8_t* rowV = rowU + padded;
    const int32_t* columns = m_columns.data() + area.left;
    const int32_t* chromaColumns = m_chromaColumns.data() + area.left;
    const convert::PickGroup* lumaPlan = nullptr;
    const convert::PickGroup* chromaPlan = nullptr;
    if (m_path == Path::Avx2) {
        const PlanKey key{w, outWidth, area.left, count};
        // The picture width belongs to the key because loads near a row's end are moved back to
        // stay inside it. The key is stored only after both plans are made, and the initial key
        // has a count of 0, which no area has.
        if (key != m_planKey) {
            m_plans.resize(2 * std::size_t(convert::PickGroups(count)));
            convert::Avx2PickPlan(columns, count, w, m_plans.data());
            convert::Avx2PickPlan(chromaColumns, count, (w + 1) / 2, m_plans.data() + convert::PickGroups(count));
            m_planKey = key;
        }
        lumaPlan = m_plans.data();
        chromaPlan = lumaPlan + convert::PickGroups(count);
    }
    int32_t chromaRow = -1;
    // The rows picked from lie apart, where the processor does not fetch
    // ahead by itself: the picture rows of output rows a few ahead are
    // asked for while this one is made.
    const auto fetchAhead = [&](int32_t oy) {
        // Bounded by the output's height rather than the area's bottom: rows just below the area
        // may be fetched too, but the mapped row stays inside the picture.
        if (oy >= outHeight)
            return;
        const int32_t sy = ImageWidener::Nearest(oy, h, outHeight);
        Prefetch(y + int64_t(sy) * yStride, w);
        if (sy / 2 != chromaRow) {
            Prefetch(u + int64_t(sy / 2) * uStride, (w + 1) / 2);
            Prefetch(v + int64_t(sy / 2) * vStride, (w + 1) / 2);
        }
    };
    constexpr int32_t kAhead = 4;
    // Asks for the first four rows; the main loop then asks for the row four further on, so each
    // output row is requested once.
    for (int32_t oy = area.top; oy < area.top + kAhead; ++oy)
        fetchAhead(oy);
    for (int32_t oy = area.top; oy < area.bottom; ++oy) {
        const int32_t sy = ImageWidener::Nearest(oy, h, outHeight);
        fetchAhead(oy + kAhead);
        PickRow(y + int64_t(sy) * yStride, w, columns, lumaPlan, rowY, count);
        // Picture rows 4 and 5 both use chroma row 2, so the picks made for one serve the other.
        // The start value of -1 forces a pick for the first row.
        if (sy / 2 != chromaRow) {  // rows of one chroma row share their samples
            chromaRow = sy / 2;
            PickRow(u + int64_t(chromaRow) * uStride, (w + 1) / 2, chromaColumns, chromaPlan, rowU, count);
            PickRow(v + int64_t(chromaRow) * vStride, (w + 1) / 2, chromaColumns, chromaPlan, rowV, count);
        }
        // Converts exactly count pixels, so the padding behind the picked samples never reaches
        // the output.
        ArgbRow(rowY, rowU, rowV, dst + int64_t(oy - area.top) * dstStride, count);
    }
}

}  // namespace media
