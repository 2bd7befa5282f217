/*
 * Converts luma and chroma rows to 24-bit or 32-bit pixels through lookup tables, and copies
 * samples through a column map. The table terms are fixed-point numbers with 16 fraction bits;
 * their sum, shifted right by 16, indexes clp, which gives the output byte. Row pairs enter
 * through ScalarRows, which picks the one-row or two-row form of the same loop once per call.
 */
#include "ConvertKernels.h"

namespace media::convert {
namespace {

inline void Pixel(const uint8_t* __restrict clp, uint8_t* __restrict d, int32_t yy, int32_t rv, int32_t g,
                  int32_t bu)
{
    // The sums are not clamped first, so clp must be readable at each index the tables can add up
    // to. The bytes go out as blue, green, red.
    d[0] = clp[(yy + bu) >> 16];
    d[1] = clp[(yy - g) >> 16];
    d[2] = clp[(yy + rv) >> 16];
}

// Columns [x0, width) of one row, or of two rows sharing chroma.
template <bool kTwoRows>
void Rows(const Tables& t, const RowPair& r, int32_t x0, int32_t width)
{
    const uint8_t* __restrict clp = t.clp;
    const int32_t* __restrict luma = t.luma;
    // Rounds down to whole column pairs: from x0 = 4 to width = 7 this gives 6, and column 6 is
    // left to the single step below. Because x0 is even, both pixels of a pair share chroma sample
    // x >> 1.
    const int32_t pairsEnd = x0 + ((width - x0) & ~1);
    int32_t x = x0;
    for (; x < pairsEnd; x += 2) {
        const int32_t c = x >> 1;
        const uint8_t u = r.u[c], v = r.v[c];
        const int32_t rv = t.crv[v], bu = t.cbu[u], g = t.cgu[u] + t.cgv[v];
        Pixel(clp, r.d0 + 3 * x, luma[r.y0[x]], rv, g, bu);
        Pixel(clp, r.d0 + 3 * x + 3, luma[r.y0[x + 1]], rv, g, bu);
        if (kTwoRows) {
            Pixel(clp, r.d1 + 3 * x, luma[r.y1[x]], rv, g, bu);
            Pixel(clp, r.d1 + 3 * x + 3, luma[r.y1[x + 1]], rv, g, bu);
        }
    }
    if (x < width) {  // an odd last column
        const int32_t c = x >> 1;
        const uint8_t u = r.u[c], v = r.v[c];
        const int32_t rv = t.crv[v], bu = t.cbu[u], g = t.cgu[u] + t.cgv[v];
        Pixel(clp, r.d0 + 3 * x, luma[r.y0[x]], rv, g, bu);
        if (kTwoRows)
            Pixel(clp, r.d1 + 3 * x, luma[r.y1[x]], rv, g, bu);
    }
}

}  // namespace

void ScalarArgbRow(const Tables& t, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width)
{
    const uint8_t* __restrict clp = t.clp;
    for (int32_t x = 0; x < width; ++x) {
        const int32_t yy = t.luma[y[x]];
        const uint32_t b = clp[(yy + t.cbu[u[x]]) >> 16];
        const uint32_t g = clp[(yy - t.cgu[u[x]] - t.cgv[v[x]]) >> 16];
        const uint32_t r = clp[(yy + t.crv[v[x]]) >> 16];
        d[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

void ScalarArgbRow420(const Tables& t, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d,
                      int32_t width)
{
    const uint8_t* __restrict clp = t.clp;
    for (int32_t x = 0; x < width; ++x) {
        // Columns 0 and 1 take chroma sample 0, columns 2 and 3 sample 1; a width of 5 therefore
        // reads samples 0 to 2.
        const int32_t yy = t.luma[y[x]], c = x >> 1;
        const uint32_t b = clp[(yy + t.cbu[u[c]]) >> 16];
        const uint32_t g = clp[(yy - t.cgu[u[c]] - t.cgv[v[c]]) >> 16];
        const uint32_t r = clp[(yy + t.crv[v[c]]) >> 16];
        d[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

void ScalarWidenRow(const uint32_t* s, const int32_t* columns, uint32_t* d, int32_t width)
{
    for (int32_t x = 0; x < width; ++x)
        d[x] = s[columns[x]];
}

void ScalarPickRow(const uint8_t* s, const int32_t* columns, uint8_t* d, int32_t width)
{
    for (int32_t x = 0; x < width; ++x)
        d[x] = s[columns[x]];
}

void ScalarRows(const Tables& t, const RowPair& r, int32_t x0, int32_t width)
{
    if (r.d1)
        Rows<true>(t, r, x0, width);
    else
        Rows<false>(t, r, x0, width);
}

}  // namespace media::convert
