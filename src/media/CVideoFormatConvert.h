#pragma once

#include "media/ConvertKernels.h"
#include "media/ImageWidener.h"

#include <cstdint>
#include <vector>

namespace media {

// Planar YUV 4:2:0 (BT.601, limited range) to 24-bit BGR, rows stored
// bottom-up, by 16.16 fixed-point tables. The widest vector path the
// processor has is chosen at run time; every path gives the same bytes as the
// tables.
class CVideoFormatConvert
{
public:
    using Path = ConvertPath;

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

    // The picture (any stride, any size of at least 1 x 1) as outWidth x
    // outHeight 32-bit pixels 0xFFRRGGBB, top row first, dstStride pixels
    // apart, smaller or larger than the picture: each is the picture's pixel
    // nearest the centre of its area, converted by the same tables, so at the
    // picture's own size every pixel is the one Yuv420ToRgb24 gives. Uses
    // scratch rows of the object.
    void Yuv420ToArgb32(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride,
                        const uint8_t* v, int32_t vStride, int32_t width, int32_t height, uint32_t* dst,
                        int32_t dstStride, int32_t outWidth, int32_t outHeight);

    // Output pixels [left, right) x [top, bottom) of an output of outWidth x
    // outHeight.
    struct OutputArea
    {
        int32_t left, top, right, bottom;
    };
    // As Yuv420ToArgb32, but only the pixels of the area are written, and
    // dst is the area's first pixel (left, top). An area not wholly within
    // the output writes nothing. Scratch rows (two picture rows, or one
    // output row's samples) are all it uses besides the output.
    void Yuv420ToArgb32Part(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride,
                            const uint8_t* v, int32_t vStride, int32_t width, int32_t height, uint32_t* dst,
                            int32_t dstStride, int32_t outWidth, int32_t outHeight, const OutputArea& area);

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
    void ArgbRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width) const;
    void Argb420Row(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width) const;
    // Two rows of one chroma row (d1 null: one row), 32-bit pixels.
    void Argb420Rows(const convert::RowPair& r, int32_t width) const;
    void MapColumns(int32_t width, int32_t outWidth);
    // plan: the AVX2 path's groups for these columns.
    void PickRow(const uint8_t* s, int32_t sWidth, const int32_t* columns, const convert::PickGroup* plan, uint8_t* d,
                 int32_t count) const;
    // The area's pixels of an output at least as wide as the picture: its rows
    // converted at their own width. dst is the area's first pixel.
    void WideRows(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride, const uint8_t* v,
                  int32_t vStride, int32_t width, int32_t height, uint32_t* dst, int32_t dstStride, int32_t outWidth,
                  int32_t outHeight, const OutputArea& area);
    // Narrower: the samples of each output pixel picked first, then converted.
    void NarrowRows(const uint8_t* y, int32_t yStride, const uint8_t* u, int32_t uStride, const uint8_t* v,
                    int32_t vStride, int32_t width, int32_t height, uint32_t* dst, int32_t dstStride,
                    int32_t outWidth, int32_t outHeight, const OutputArea& area);

    Path m_path;
    // The source column of each output column, for one width pair.
    std::vector<int32_t> m_columns;
    std::vector<int32_t> m_chromaColumns;  // m_columns halved
    int32_t m_columnsFrom = 0;
    std::vector<uint8_t> m_rows;  // one output row's luma, u and v samples
    std::vector<convert::PickGroup> m_plans;  // the AVX2 picks' groups, luma then chroma
    struct PlanKey
    {
        int32_t width = 0, outWidth = 0, left = 0, count = 0;
        bool operator==(const PlanKey&) const = default;
    };
    PlanKey m_planKey;  // what m_plans were made for
    std::vector<uint32_t> m_pixels;  // two picture rows converted, to be widened
    ImageWidener m_widener;
};

}  // namespace media
