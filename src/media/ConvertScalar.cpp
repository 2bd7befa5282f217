#include "ConvertKernels.h"

namespace media::convert {
namespace {

inline void Pixel(const Tables& t, uint8_t* d, int32_t yy, int32_t rv, int32_t g, int32_t bu)
{
    d[0] = t.clp[(yy + bu) >> 16];
    d[1] = t.clp[(yy - g) >> 16];
    d[2] = t.clp[(yy + rv) >> 16];
}

}  // namespace

void ScalarRows(const Tables& t, const RowPair& r, int32_t x0, int32_t width)
{
    for (int32_t x = x0; x < width; x += 2) {
        const int32_t c = x >> 1;
        const int32_t rv = t.crv[r.v[c]];
        const int32_t bu = t.cbu[r.u[c]];
        const int32_t g = t.cgu[r.u[c]] + t.cgv[r.v[c]];
        const bool two = x + 1 < width;
        Pixel(t, r.d0 + 3 * x, t.luma[r.y0[x]], rv, g, bu);
        if (two)
            Pixel(t, r.d0 + 3 * x + 3, t.luma[r.y0[x + 1]], rv, g, bu);
        if (!r.d1)
            continue;
        Pixel(t, r.d1 + 3 * x, t.luma[r.y1[x]], rv, g, bu);
        if (two)
            Pixel(t, r.d1 + 3 * x + 3, t.luma[r.y1[x + 1]], rv, g, bu);
    }
}

}  // namespace media::convert
