#pragma once

#include <cstdint>

namespace media {
namespace convert {
struct RowPair;
}

// Planar YUV 4:2:0 (BT.601, limited range) to 24-bit BGR, rows stored
// bottom-up, by 16.16 fixed-point tables. The widest vector path the
// processor has is chosen at run time; every path gives the same bytes as the
// tables.
class CVideoFormatConvert
{
public:
    enum class Path { Scalar, Avx2, Avx512 };

    CVideoFormatConvert();

    // Fills the clipping table and the five factor tables.
    void InitTables();

    // Strides equal to the width (luma) and half the width (chroma).
    void Yuv420ToRgb24(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                       int32_t width, int32_t height) const;

    // Any stride (decoded planes are padded); any width and height of at least
    // 1. Exactly width x height x 3 bytes are written to dst.
    void Yuv420ToRgb24(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride,
                       const uint8_t* v, int32_t vStride, uint8_t* dst, int32_t width,
                       int32_t height) const;

    // The best path this processor runs, the path in use, and a way to force one
    // (an unsupported path falls back to the scalar one).
    static Path BestPath();
    static bool Supported(Path path);
    Path ActivePath() const { return m_path; }
    void SetPath(Path path);
    static const char* PathName(Path path);

    // Table entries, for tests.
    int32_t Clip(int32_t i) const { return clp[i]; }

    const uint8_t* src[3] = {nullptr, nullptr, nullptr};
    const uint8_t* clp = nullptr;
    uint8_t clp1[1024] = {};
    int32_t width = 0;
    int32_t height = 0;
    int32_t crv_tab[256] = {};
    int32_t cbu_tab[256] = {};
    int32_t cgu_tab[256] = {};
    int32_t cgv_tab[256] = {};
    int32_t tab_76309[256] = {};

private:
    // Columns the vector kernels did; the scalar kernel does the rest.
    int32_t VectorRows(const convert::RowPair& r, int32_t width) const;

    Path m_path;
};

}  // namespace media
