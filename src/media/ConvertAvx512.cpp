#include "ConvertKernels.h"

// GCC 12 takes the deliberately undefined operand that the AVX-512
// intrinsics hand their masked builtins (under an all-ones mask, which never
// reads it) for a use of an uninitialised value, once per inlined use: the
// warning is off for the intrinsics' own header, where it is false, and
// nowhere else.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Sixty-four columns of two rows per step, in 16-bit lanes, by the same exact
// split at bit 16 as the AVX2 kernel (see there): each channel is
// yh + ch + (yl + cl > 0xFFFF). Byte permutes across the whole register put
// the three channels in BGR order.
namespace media::convert {
namespace {

#define CMS_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

constexpr int32_t kLuma = 76309, kRv = 104597, kBu = 132201, kGu = 25675, kGv = 53279;
constexpr int32_t kLumaLow = kLuma - 65536;  // 10773
constexpr int32_t kLumaBias = 16 * kLuma;

struct Term
{
    __m512i high, low;  // low already flipped for the carry compare
};

struct Chroma
{
    Term r[2], g[2], b[2];  // [0]: pixels 0-7 of each 16, [1]: pixels 8-15
};

// Byte shuffles within each 16-byte lane that repeat the high and the low
// 16-bit halves of 32-bit lanes for the two columns of a chroma sample.
struct Halves
{
    alignas(64) uint8_t high[64];
    alignas(64) uint8_t low[64];
    Halves()
    {
        for (int i = 0; i < 64; ++i) {
            const int lane = i % 16, word = lane / 4;
            low[i] = uint8_t(4 * word + lane % 2);
            high[i] = uint8_t(low[i] + 2);
        }
    }
};
const Halves g_halves;

CMS_AVX512 inline Term Split(__m512i c)
{
    Term t;
    t.high = _mm512_shuffle_epi8(c, _mm512_load_si512(g_halves.high));
    t.low = _mm512_xor_si512(_mm512_shuffle_epi8(c, _mm512_load_si512(g_halves.low)), _mm512_set1_epi16(0x7FFF));
    return t;
}

// 32 chroma samples; lane k of the result halves holds samples 8k..8k+3 and
// 8k+4..8k+7 in 32-bit lanes, matching the luma unpacks below.
CMS_AVX512 inline Chroma ChromaTerms(__m256i u8, __m256i v8)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i u16 = _mm512_cvtepu8_epi16(u8);
    const __m512i v16 = _mm512_cvtepu8_epi16(v8);
    const __m512i us[2] = {_mm512_unpacklo_epi16(u16, zero), _mm512_unpackhi_epi16(u16, zero)};
    const __m512i vs[2] = {_mm512_unpacklo_epi16(v16, zero), _mm512_unpackhi_epi16(v16, zero)};
    Chroma c;
    for (int half = 0; half < 2; ++half) {
        const __m512i rv = _mm512_sub_epi32(_mm512_mullo_epi32(vs[half], _mm512_set1_epi32(kRv)),
                                            _mm512_set1_epi32(128 * kRv + kLumaBias));
        const __m512i bu = _mm512_sub_epi32(_mm512_mullo_epi32(us[half], _mm512_set1_epi32(kBu)),
                                            _mm512_set1_epi32(128 * kBu + kLumaBias));
        const __m512i g = _mm512_sub_epi32(
            _mm512_set1_epi32(128 * (kGu + kGv) - kLumaBias),
            _mm512_add_epi32(_mm512_mullo_epi32(us[half], _mm512_set1_epi32(kGu)),
                             _mm512_mullo_epi32(vs[half], _mm512_set1_epi32(kGv))));
        c.r[half] = Split(rv);
        c.g[half] = Split(g);
        c.b[half] = Split(bu);
    }
    return c;
}

CMS_AVX512 inline Chroma LoadChroma(const uint8_t* u, const uint8_t* v)
{
    return ChromaTerms(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u)),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)));
}

struct Luma
{
    __m512i high, low;
};

CMS_AVX512 inline Luma SplitLuma(__m512i y)
{
    const __m512i k = _mm512_set1_epi16(kLumaLow);
    Luma l;
    l.high = _mm512_add_epi16(y, _mm512_mulhi_epu16(y, k));
    l.low = _mm512_xor_si512(_mm512_mullo_epi16(y, k), _mm512_set1_epi16(int16_t(0x8000)));
    return l;
}

CMS_AVX512 inline __m512i Channel(const Luma& y, const Term& c)
{
    const __mmask32 carry = _mm512_cmpgt_epi16_mask(y.low, c.low);
    const __m512i sum = _mm512_add_epi16(y.high, c.high);
    return _mm512_mask_add_epi16(sum, carry, sum, _mm512_set1_epi16(1));
}

CMS_AVX512 inline __m512i Bytes(const Luma (&y)[2], const Term (&c)[2])
{
    return _mm512_packus_epi16(Channel(y[0], c[0]), Channel(y[1], c[1]));
}

// Byte p of the 192 output bytes is channel p % 3 of pixel p / 3. Per 64-byte
// block: blue and green come from one two-register permute, red is merged in
// by a masked permute.
struct Interleave
{
    alignas(64) uint8_t blueGreen[3][64];
    alignas(64) uint8_t red[3][64];
    __mmask64 redMask[3] = {0, 0, 0};
    Interleave()
    {
        for (int blk = 0; blk < 3; ++blk)
            for (int j = 0; j < 64; ++j) {
                const int p = 64 * blk + j, channel = p % 3, pixel = p / 3;
                blueGreen[blk][j] = uint8_t(channel == 1 ? pixel + 64 : pixel);
                red[blk][j] = uint8_t(pixel);
                if (channel == 2)
                    redMask[blk] |= __mmask64(1) << j;
            }
    }
};
const Interleave g_interleave;

CMS_AVX512 inline void Store(__m512i b, __m512i g, __m512i r, uint8_t* d)
{
    const Interleave& m = g_interleave;
    for (int blk = 0; blk < 3; ++blk) {
        const __m512i bg = _mm512_permutex2var_epi8(b, _mm512_load_si512(m.blueGreen[blk]), g);
        const __m512i bgr = _mm512_mask_permutexvar_epi8(bg, m.redMask[blk], _mm512_load_si512(m.red[blk]), r);
        _mm512_storeu_si512(d + 64 * blk, bgr);
    }
}

CMS_AVX512 inline void Row(const uint8_t* y, const Chroma& c, uint8_t* d)
{
    const __m512i bytes = _mm512_loadu_si512(y);
    const __m512i zero = _mm512_setzero_si512();
    const Luma l[2] = {SplitLuma(_mm512_unpacklo_epi8(bytes, zero)), SplitLuma(_mm512_unpackhi_epi8(bytes, zero))};
    Store(Bytes(l, c.b), Bytes(l, c.g), Bytes(l, c.r), d);
}

}  // namespace

bool Avx512Supported()
{
    return Avx2Supported() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vl");
}

CMS_AVX512 int32_t Avx512Rows(const RowPair& r, int32_t width)
{
    int32_t x = 0;
    // A step reads 64 luma bytes and 32 chroma bytes, all within the row.
    for (; x + 64 <= width; x += 64) {
        const Chroma c = LoadChroma(r.u + x / 2, r.v + x / 2);
        Row(r.y0 + x, c, r.d0 + 3 * x);
        if (r.d1)
            Row(r.y1 + x, c, r.d1 + 3 * x);
    }
    return x;
}

namespace {

// The 32-bit kernel takes the pixels of a step in another order, so that
// byte and word unpacks within each 16-byte lane (which take bytes 0-3 of a
// lane into the first register, 4-7 into the second and so on) give whole
// registers of sixteen consecutive pixels: byte i of lane k holds pixel
// 16 * (i / 4) + 4 * k + i % 4. Its chroma sample is then the one the
// 24-bit kernel's arrangement takes from chroma slot 8 * k + i / 2, so the
// chroma bytes are permuted to match.
struct Order32
{
    alignas(64) uint8_t luma[64];
    alignas(32) uint8_t chroma[32];
    Order32()
    {
        for (int j = 0; j < 64; ++j) {
            const int k = j / 16, i = j % 16;
            luma[j] = uint8_t(16 * (i / 4) + 4 * k + i % 4);
        }
        for (int k = 0; k < 4; ++k)
            for (int m = 0; m < 8; ++m)
                chroma[8 * k + m] = uint8_t(8 * (m / 2) + 2 * k + m % 2);
    }
};
const Order32 g_order32;

// 32 chroma samples, permuted for the 32-bit order (see Order32).
CMS_AVX512 inline Chroma LoadChroma32(const uint8_t* u, const uint8_t* v)
{
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(g_order32.chroma));
    return ChromaTerms(_mm256_permutexvar_epi8(order, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u))),
                       _mm256_permutexvar_epi8(order, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v))));
}

// Sixty-four 32-bit pixels 0xFFRRGGBB of one row, in the 32-bit order.
CMS_AVX512 inline void Row32(const uint8_t* y, const Chroma& c, uint32_t* d)
{
    const __m512i bytes = _mm512_permutexvar_epi8(_mm512_load_si512(g_order32.luma), _mm512_loadu_si512(y));
    const __m512i zero = _mm512_setzero_si512();
    const Luma l[2] = {SplitLuma(_mm512_unpacklo_epi8(bytes, zero)), SplitLuma(_mm512_unpackhi_epi8(bytes, zero))};
    const __m512i b = Bytes(l, c.b), g = Bytes(l, c.g), r = Bytes(l, c.r);
    const __m512i opaque = _mm512_set1_epi8(char(0xFF));
    const __m512i bgLow = _mm512_unpacklo_epi8(b, g), bgHigh = _mm512_unpackhi_epi8(b, g);
    const __m512i raLow = _mm512_unpacklo_epi8(r, opaque), raHigh = _mm512_unpackhi_epi8(r, opaque);
    _mm512_storeu_si512(d, _mm512_unpacklo_epi16(bgLow, raLow));
    _mm512_storeu_si512(d + 16, _mm512_unpackhi_epi16(bgLow, raLow));
    _mm512_storeu_si512(d + 32, _mm512_unpacklo_epi16(bgHigh, raHigh));
    _mm512_storeu_si512(d + 48, _mm512_unpackhi_epi16(bgHigh, raHigh));
}

}  // namespace

CMS_AVX512 int32_t Avx512ArgbRows420(const RowPair& r, int32_t width)
{
    auto* d0 = reinterpret_cast<uint32_t*>(r.d0);
    auto* d1 = reinterpret_cast<uint32_t*>(r.d1);
    int32_t x = 0;
    for (; x + 64 <= width; x += 64) {
        const Chroma c = LoadChroma32(r.u + x / 2, r.v + x / 2);
        Row32(r.y0 + x, c, d0 + x);
        if (d1)
            Row32(r.y1 + x, c, d1 + x);
    }
    return x;
}

#undef CMS_AVX512

}  // namespace media::convert

// The 32-bit pixels, sixteen per step in 32-bit lanes (see the AVX2 kernel);
// the last step loads and stores under a mask.
namespace media::convert {
namespace {

#define CMS_AVX512_ARGB __attribute__((target("avx512f,avx512bw,avx512vl")))

CMS_AVX512_ARGB inline __m512i Clamp16(__m512i v)
{
    return _mm512_min_epi32(_mm512_max_epi32(v, _mm512_setzero_si512()), _mm512_set1_epi32(255));
}

CMS_AVX512_ARGB inline __m512i Argb16(__m128i y8, __m128i u8, __m128i v8)
{
    constexpr int32_t kL = 76309, kR = 104597, kB = 132201, kGU = 25675, kGV = 53279;
    const __m512i y = _mm512_cvtepu8_epi32(y8), u = _mm512_cvtepu8_epi32(u8), v = _mm512_cvtepu8_epi32(v8);
    const __m512i yy = _mm512_sub_epi32(_mm512_mullo_epi32(y, _mm512_set1_epi32(kL)), _mm512_set1_epi32(16 * kL));
    const __m512i rv = _mm512_sub_epi32(_mm512_mullo_epi32(v, _mm512_set1_epi32(kR)), _mm512_set1_epi32(128 * kR));
    const __m512i bu = _mm512_sub_epi32(_mm512_mullo_epi32(u, _mm512_set1_epi32(kB)), _mm512_set1_epi32(128 * kB));
    const __m512i g = _mm512_sub_epi32(_mm512_add_epi32(_mm512_mullo_epi32(u, _mm512_set1_epi32(kGU)),
                                                        _mm512_mullo_epi32(v, _mm512_set1_epi32(kGV))),
                                       _mm512_set1_epi32(128 * (kGU + kGV)));
    const __m512i r8 = Clamp16(_mm512_srai_epi32(_mm512_add_epi32(yy, rv), 16));
    const __m512i g8 = Clamp16(_mm512_srai_epi32(_mm512_sub_epi32(yy, g), 16));
    const __m512i b8 = Clamp16(_mm512_srai_epi32(_mm512_add_epi32(yy, bu), 16));
    return _mm512_or_si512(_mm512_or_si512(_mm512_set1_epi32(int32_t(0xFF000000u)), _mm512_slli_epi32(r8, 16)),
                           _mm512_or_si512(_mm512_slli_epi32(g8, 8), b8));
}

}  // namespace

CMS_AVX512_ARGB void Avx512ArgbRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width)
{
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const auto load = [x](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)); };
        _mm512_storeu_si512(d + x, Argb16(load(y), load(u), load(v)));
    }
    const int32_t rest = width - x;
    if (rest <= 0)
        return;
    const __mmask16 mask = __mmask16((1u << rest) - 1);
    _mm512_mask_storeu_epi32(d + x, mask,
                             Argb16(_mm_maskz_loadu_epi8(mask, y + x), _mm_maskz_loadu_epi8(mask, u + x),
                                    _mm_maskz_loadu_epi8(mask, v + x)));
}

namespace {

// Eight chroma samples, each repeated for its two columns.
inline __m128i Twice(__m128i c)
{
    return _mm_unpacklo_epi8(c, c);
}

}  // namespace

CMS_AVX512_ARGB void Avx512ArgbRow420(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d,
                                      int32_t width)
{
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2));
        const __m128i e = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2));
        _mm512_storeu_si512(d + x, Argb16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x)), Twice(c), Twice(e)));
    }
    const int32_t rest = width - x;
    if (rest <= 0)
        return;
    const __mmask16 mask = __mmask16((1u << rest) - 1);
    const __mmask16 chroma = __mmask16((1u << ((rest + 1) / 2)) - 1);
    _mm512_mask_storeu_epi32(d + x, mask,
                             Argb16(_mm_maskz_loadu_epi8(mask, y + x), Twice(_mm_maskz_loadu_epi8(chroma, u + x / 2)),
                                    Twice(_mm_maskz_loadu_epi8(chroma, v + x / 2))));
}

namespace {

// Sixteen columns: their sources lie within the sixteen pixels from the
// first one's, so one load (masked at the row's end) and one permute.
CMS_AVX512_ARGB inline void WidenStep(const uint32_t* s, int32_t sWidth, const int32_t* columns, uint32_t* d,
                                      __mmask16 lanes)
{
    const int32_t base = columns[0];
    const int32_t available = sWidth - base;
    const __mmask16 load = available >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << available) - 1);
    const __m512i source = _mm512_maskz_loadu_epi32(load, s + base);
    const __m512i index = _mm512_sub_epi32(_mm512_maskz_loadu_epi32(lanes, columns), _mm512_set1_epi32(base));
    _mm512_mask_storeu_epi32(d, lanes, _mm512_permutexvar_epi32(index, source));
}

}  // namespace

CMS_AVX512_ARGB void Avx512WidenRow(const uint32_t* s, int32_t sWidth, const int32_t* columns, uint32_t* d,
                                    int32_t width)
{
    int32_t x = 0;
    for (; x + 16 <= width; x += 16)
        WidenStep(s, sWidth, columns + x, d + x, __mmask16(0xFFFF));
    if (x < width)
        WidenStep(s, sWidth, columns + x, d + x, __mmask16((1u << (width - x)) - 1));
}

#undef CMS_AVX512_ARGB

}  // namespace media::convert

// Picked samples, sixteen columns per step from one 64-byte window.
namespace media::convert {

__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) void Avx512PickRow(const uint8_t* s, int32_t sWidth,
                                                                                    const int32_t* columns,
                                                                                    uint8_t* d, int32_t width)
{
    for (int32_t x = 0; x < width; x += 16) {
        const int32_t count = width - x < 16 ? width - x : 16;
        const int32_t base = columns[x];
        if (columns[x + count - 1] - base >= 64) {
            ScalarPickRow(s, columns + x, d + x, count);
            continue;
        }
        const __mmask16 lanes = __mmask16((1u << count) - 1);
        const int32_t available = sWidth - base;
        const __mmask64 load = available >= 64 ? ~__mmask64(0) : (__mmask64(1) << available) - 1;
        const __m512i window = _mm512_maskz_loadu_epi8(load, s + base);
        const __m128i index = _mm512_cvtepi32_epi8(
            _mm512_sub_epi32(_mm512_maskz_loadu_epi32(lanes, columns + x), _mm512_set1_epi32(base)));
        const __m512i picked = _mm512_permutexvar_epi8(_mm512_castsi128_si512(index), window);
        _mm_mask_storeu_epi8(d + x, lanes, _mm512_castsi512_si128(picked));
    }
}

}  // namespace media::convert
