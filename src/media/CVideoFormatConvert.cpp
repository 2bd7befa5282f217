#include "CVideoFormatConvert.h"

#include "ConvertKernels.h"

#include <initializer_list>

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
    for (int32_t row = 0; row < h; row += 2) {
        const bool pair = row + 1 < h;
        convert::RowPair r;
        r.y0 = y + int64_t(row) * yStride;
        r.y1 = pair ? r.y0 + yStride : r.y0;
        r.u = u + int64_t(row / 2) * uStride;
        r.v = v + int64_t(row / 2) * vStride;
        r.d0 = dst + (h - 1 - row) * rowBytes;
        r.d1 = pair ? r.d0 - rowBytes : nullptr;
        convert::ScalarRows(tables, r, VectorRows(r, w), w);
    }
}

}  // namespace media
