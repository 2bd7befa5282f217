#include "CVideoFormatConvert.h"

#include "ConvertKernels.h"

namespace media {

CVideoFormatConvert::CVideoFormatConvert() : m_path(BestPath())
{
    clp = clp1 + 384;
}

void CVideoFormatConvert::InitTables()
{
    for (int32_t i = 0; i < 1024; ++i) {
        const int32_t value = i - 384;
        clp1[i] = uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
    clp = clp1 + 384;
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
    return convert::Avx2Supported() ? Path::Avx2 : Path::Scalar;
}

void CVideoFormatConvert::SetPath(Path path)
{
    m_path = (path == Path::Avx2 && !convert::Avx2Supported()) ? Path::Scalar : path;
}

const char* CVideoFormatConvert::PathName(Path path)
{
    return path == Path::Avx2 ? "avx2" : "scalar";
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
    for (int32_t row = 0; row < h; row += 2) {
        const bool pair = row + 1 < h;
        convert::RowPair r;
        r.y0 = y + int64_t(row) * yStride;
        r.y1 = pair ? r.y0 + yStride : r.y0;
        r.u = u + int64_t(row / 2) * uStride;
        r.v = v + int64_t(row / 2) * vStride;
        r.d0 = dst + (h - 1 - row) * rowBytes;
        r.d1 = pair ? r.d0 - rowBytes : nullptr;
        const int32_t done = m_path == Path::Avx2 ? convert::Avx2Rows(r, w) : 0;
        convert::ScalarRows(tables, r, done, w);
    }
}

}  // namespace media
