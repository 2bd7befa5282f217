#include "ConvertKernels.h"

#include <immintrin.h>

// Sixteen pixels of two rows per step. The table entries are linear in their
// index, so the products are formed exactly in 32-bit lanes; saturating packs
// clip to 0..255 as the clipping table does.
namespace media::convert {
namespace {

constexpr int32_t kLuma = 76309, kRv = 104597, kBu = 132201, kGu = 25675, kGv = 53279;
constexpr int32_t kLumaBias = 16 * kLuma;

struct Chroma
{
    __m256i rv[2], g[2], bu[2];  // lanes for pixels 0-7 and 8-15
};

// Byte shuffles that interleave 16 B, 16 G and 16 R bytes into 48 BGR bytes:
// output block b, channel c.
struct Interleave
{
    alignas(16) uint8_t mask[3][3][16];
    Interleave()
    {
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < 16; ++i) {
                    const int j = 16 * b + i;
                    mask[b][c][i] = (j % 3 == c) ? uint8_t(j / 3) : 0x80;
                }
    }
};
const Interleave g_interleave;

__attribute__((target("avx2"))) inline Chroma LoadChroma(const uint8_t* u, const uint8_t* v)
{
    const __m256i uc = _mm256_sub_epi32(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u))), _mm256_set1_epi32(128));
    const __m256i vc = _mm256_sub_epi32(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v))), _mm256_set1_epi32(128));
    const __m256i bias = _mm256_set1_epi32(kLumaBias);
    const __m256i rv = _mm256_sub_epi32(_mm256_mullo_epi32(vc, _mm256_set1_epi32(kRv)), bias);
    const __m256i bu = _mm256_sub_epi32(_mm256_mullo_epi32(uc, _mm256_set1_epi32(kBu)), bias);
    const __m256i g = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(uc, _mm256_set1_epi32(kGu)),
                         _mm256_mullo_epi32(vc, _mm256_set1_epi32(kGv))),
        bias);
    const __m256i lo = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i hi = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    Chroma c;
    c.rv[0] = _mm256_permutevar8x32_epi32(rv, lo);
    c.rv[1] = _mm256_permutevar8x32_epi32(rv, hi);
    c.g[0] = _mm256_permutevar8x32_epi32(g, lo);
    c.g[1] = _mm256_permutevar8x32_epi32(g, hi);
    c.bu[0] = _mm256_permutevar8x32_epi32(bu, lo);
    c.bu[1] = _mm256_permutevar8x32_epi32(bu, hi);
    return c;
}

// Sixteen 32-bit values (two vectors, pixel order) to 16 saturated words in order.
__attribute__((target("avx2"))) inline __m256i Words(__m256i a, __m256i b)
{
    return _mm256_permute4x64_epi64(_mm256_packs_epi32(_mm256_srai_epi32(a, 16), _mm256_srai_epi32(b, 16)), 0xD8);
}

__attribute__((target("avx2"))) inline void Row(const uint8_t* y, const Chroma& c, uint8_t* d)
{
    const __m128i yb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    const __m256i k = _mm256_set1_epi32(kLuma);
    const __m256i y0 = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(yb), k);
    const __m256i y1 = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_srli_si128(yb, 8)), k);
    const __m256i b = Words(_mm256_add_epi32(y0, c.bu[0]), _mm256_add_epi32(y1, c.bu[1]));
    const __m256i g = Words(_mm256_sub_epi32(y0, c.g[0]), _mm256_sub_epi32(y1, c.g[1]));
    const __m256i r = Words(_mm256_add_epi32(y0, c.rv[0]), _mm256_add_epi32(y1, c.rv[1]));
    const __m256i bg = _mm256_permute4x64_epi64(_mm256_packus_epi16(b, g), 0xD8);
    const __m256i rr = _mm256_permute4x64_epi64(_mm256_packus_epi16(r, r), 0xD8);
    const __m128i bytes[3] = {_mm256_castsi256_si128(bg), _mm256_extracti128_si256(bg, 1),
                              _mm256_castsi256_si128(rr)};
    for (int blk = 0; blk < 3; ++blk) {
        __m128i out = _mm_setzero_si128();
        for (int ch = 0; ch < 3; ++ch)
            out = _mm_or_si128(out, _mm_shuffle_epi8(bytes[ch], _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                                    g_interleave.mask[blk][ch]))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * blk), out);
    }
}

}  // namespace

bool Avx2Supported()
{
    return __builtin_cpu_supports("avx2");
}

__attribute__((target("avx2"))) int32_t Avx2Rows(const RowPair& r, int32_t width)
{
    int32_t x = 0;
    // The chroma load reads 8 bytes for 16 columns, so whole steps never read
    // past the row's own chroma samples.
    for (; x + 16 <= width; x += 16) {
        const Chroma c = LoadChroma(r.u + x / 2, r.v + x / 2);
        Row(r.y0 + x, c, r.d0 + 3 * x);
        if (r.d1)
            Row(r.y1 + x, c, r.d1 + 3 * x);
    }
    return x;
}

}  // namespace media::convert
