#include "ConvertKernels.h"

#include <immintrin.h>

// Thirty-two columns of two rows per step, in 16-bit lanes.
//
// The tables are linear in their index, so each channel is
// floor((76309 * y + C) / 65536) with C the chroma entries and the luma bias
// (-16 * 76309) together. Split both terms at bit 16:
//   76309 * y = 65536 * yh + yl,   yh = y + hi16(10773 * y), yl = lo16(10773 * y)
//   C         = 65536 * ch + cl,   ch = C >> 16 (arithmetic), cl = C & 0xFFFF
// and the channel is yh + ch + (yl + cl > 0xFFFF), every part exact in 16
// bits. The carry is an unsigned compare, done signed with the sign bits
// flipped: yl ^ 0x8000 > cl ^ 0x7FFF. Saturating packs clip to 0..255 as the
// clipping table does (the sums stay within -300..540).
namespace media::convert {
namespace {

constexpr int32_t kLuma = 76309, kRv = 104597, kBu = 132201, kGu = 25675, kGv = 53279;
constexpr int32_t kLumaLow = kLuma - 65536;  // 10773
constexpr int32_t kLumaBias = 16 * kLuma;

// One channel's chroma term for the 16 pixels of a half step: the high parts
// and the flipped low parts, each repeated for the two columns of a sample.
struct Term
{
    __m256i high, low;
};

struct Chroma
{
    Term r[2], g[2], b[2];  // [0]: pixels 0-7 | 16-23, [1]: pixels 8-15 | 24-31
};

// Zero-extends chroma samples 0-3 | 8-11 (first) or 4-7 | 12-15 (second) of
// 16 bytes loaded into both lanes into 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i Samples(__m256i both, int half)
{
    const __m256i first = _mm256_setr_epi8(0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 3, -1, -1, -1,  //
                                           8, -1, -1, -1, 9, -1, -1, -1, 10, -1, -1, -1, 11, -1, -1, -1);
    const __m256i second = _mm256_add_epi8(first, _mm256_set1_epi32(4));  // -1 + 4 keeps bit 7 set
    return _mm256_shuffle_epi8(both, half ? second : first);
}

__attribute__((target("avx2"))) inline Term Split(__m256i c)
{
    const __m256i highParts = _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15,  //
                                               2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
    const __m256i lowParts = _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13,  //
                                              0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
    Term t;
    t.high = _mm256_shuffle_epi8(c, highParts);
    t.low = _mm256_xor_si256(_mm256_shuffle_epi8(c, lowParts), _mm256_set1_epi16(0x7FFF));
    return t;
}

__attribute__((target("avx2"))) inline Chroma LoadChroma(const uint8_t* u, const uint8_t* v)
{
    const __m256i u16 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u)));
    const __m256i v16 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)));
    Chroma c;
    for (int half = 0; half < 2; ++half) {
        const __m256i us = Samples(u16, half), vs = Samples(v16, half);
        const __m256i rv = _mm256_sub_epi32(_mm256_mullo_epi32(vs, _mm256_set1_epi32(kRv)),
                                            _mm256_set1_epi32(128 * kRv + kLumaBias));
        const __m256i bu = _mm256_sub_epi32(_mm256_mullo_epi32(us, _mm256_set1_epi32(kBu)),
                                            _mm256_set1_epi32(128 * kBu + kLumaBias));
        const __m256i g = _mm256_sub_epi32(
            _mm256_set1_epi32(128 * (kGu + kGv) - kLumaBias),
            _mm256_add_epi32(_mm256_mullo_epi32(us, _mm256_set1_epi32(kGu)),
                             _mm256_mullo_epi32(vs, _mm256_set1_epi32(kGv))));
        c.r[half] = Split(rv);
        c.g[half] = Split(g);
        c.b[half] = Split(bu);
    }
    return c;
}

struct Luma
{
    __m256i high, low;  // low with its sign bit flipped
};

__attribute__((target("avx2"))) inline Luma SplitLuma(__m256i y)
{
    const __m256i k = _mm256_set1_epi16(kLumaLow);
    Luma l;
    l.high = _mm256_add_epi16(y, _mm256_mulhi_epu16(y, k));
    l.low = _mm256_xor_si256(_mm256_mullo_epi16(y, k), _mm256_set1_epi16(int16_t(0x8000)));
    return l;
}

__attribute__((target("avx2"))) inline __m256i Channel(const Luma& y, const Term& c)
{
    const __m256i carry = _mm256_cmpgt_epi16(y.low, c.low);  // -1 where the low parts carry
    return _mm256_sub_epi16(_mm256_add_epi16(y.high, c.high), carry);
}

__attribute__((target("avx2"))) inline __m256i Bytes(const Luma (&y)[2], const Term (&c)[2])
{
    return _mm256_packus_epi16(Channel(y[0], c[0]), Channel(y[1], c[1]));
}

// Output byte i of each 16-byte block of BGR triples comes from channel
// (16 * block + i) % 3; a single byte shuffle per channel puts every
// element where all three blocks want it, masks pick the channel.
struct Interleave
{
    alignas(32) uint8_t place[3][32];    // per channel
    alignas(32) uint8_t select[3][3][32];  // per block, per channel
    Interleave()
    {
        for (int i = 0; i < 32; ++i) {
            const int at = i % 16;
            for (int ch = 0; ch < 3; ++ch) {
                for (int blk = 0; blk < 3; ++blk) {
                    const int j = 16 * blk + at;
                    const bool mine = j % 3 == ch;
                    if (mine)
                        place[ch][i] = uint8_t(j / 3);
                    select[blk][ch][i] = mine ? 0xFF : 0;
                }
            }
        }
    }
};
const Interleave g_interleave;

__attribute__((target("avx2"))) inline __m256i Load(const uint8_t* p)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

// Output block blk of both lanes from the placed channels.
__attribute__((target("avx2"))) inline __m256i Block(__m256i bp, __m256i gp, __m256i rp, int blk)
{
    const Interleave& m = g_interleave;
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(bp, Load(m.select[blk][0])), _mm256_and_si256(gp, Load(m.select[blk][1]))),
        _mm256_and_si256(rp, Load(m.select[blk][2])));
}

// 32 pixels as three byte vectors (lane 0: pixels 0-15, lane 1: 16-31) to
// 96 bytes of BGR.
__attribute__((target("avx2"))) inline void Store(__m256i b, __m256i g, __m256i r, uint8_t* d)
{
    const Interleave& m = g_interleave;
    const __m256i bp = _mm256_shuffle_epi8(b, Load(m.place[0]));
    const __m256i gp = _mm256_shuffle_epi8(g, Load(m.place[1]));
    const __m256i rp = _mm256_shuffle_epi8(r, Load(m.place[2]));
    const __m256i b0 = Block(bp, gp, rp, 0), b1 = Block(bp, gp, rp, 1), b2 = Block(bp, gp, rp, 2);
    // Lane 0 holds bytes 0-47, lane 1 bytes 48-95.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_permute2x128_si256(b0, b1, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), _mm256_permute2x128_si256(b2, b0, 0x30));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 64), _mm256_permute2x128_si256(b1, b2, 0x31));
}

__attribute__((target("avx2"))) inline void Row(const uint8_t* y, const Chroma& c, uint8_t* d)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
    const __m256i zero = _mm256_setzero_si256();
    // Pixels 0-7 | 16-23 and 8-15 | 24-31, as the packs want them.
    const Luma l[2] = {SplitLuma(_mm256_unpacklo_epi8(bytes, zero)), SplitLuma(_mm256_unpackhi_epi8(bytes, zero))};
    Store(Bytes(l, c.b), Bytes(l, c.g), Bytes(l, c.r), d);
}

}  // namespace

bool Avx2Supported()
{
    return __builtin_cpu_supports("avx2");
}

__attribute__((target("avx2"))) int32_t Avx2Rows(const RowPair& r, int32_t width, int32_t x0)
{
    int32_t x = x0;
    // A step reads 32 luma bytes and 16 chroma bytes, all within the row.
    for (; x + 32 <= width; x += 32) {
        const Chroma c = LoadChroma(r.u + x / 2, r.v + x / 2);
        Row(r.y0 + x, c, r.d0 + 3 * x);
        if (r.d1)
            Row(r.y1 + x, c, r.d1 + 3 * x);
    }
    return x;
}

namespace {

// Four pixels to d and the four of the upper lane sixteen pixels on.
__attribute__((target("avx2"), always_inline)) inline void StoreHalves(__m256i p, uint32_t* d)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(p, 1));
}

// 32 pixels as three byte vectors (lane 0: pixels 0-15, lane 1: 16-31) to
// 32 pixels 0xFFRRGGBB. The bytes are interleaved within the lanes and each
// lane's half written where it belongs, so no lane crosses another.
__attribute__((target("avx2"), always_inline)) inline void Store32(__m256i b, __m256i g, __m256i r, uint32_t* d)
{
    const __m256i alpha = _mm256_set1_epi8(-1);
    const __m256i bg0 = _mm256_unpacklo_epi8(b, g), bg1 = _mm256_unpackhi_epi8(b, g);  // 0-7 | 16-23, 8-15 | 24-31
    const __m256i ra0 = _mm256_unpacklo_epi8(r, alpha), ra1 = _mm256_unpackhi_epi8(r, alpha);
    // Pixels 0-3 | 16-19, 4-7 | 20-23, 8-11 | 24-27 and 12-15 | 28-31.
    StoreHalves(_mm256_unpacklo_epi16(bg0, ra0), d);
    StoreHalves(_mm256_unpackhi_epi16(bg0, ra0), d + 4);
    StoreHalves(_mm256_unpacklo_epi16(bg1, ra1), d + 8);
    StoreHalves(_mm256_unpackhi_epi16(bg1, ra1), d + 12);
}

// The 32-bit kernel keeps the even and the odd pixels of a step apart, in
// 16-bit lanes: lane j of both holds the two pixels of chroma sample j, so
// the chroma terms are made once per sample, all in 16-bit arithmetic (the
// 32-bit multiplies cost several times more on some processors).
//
// A chroma term k * s - bias for a sample s and constants k = 65536 * a + b
// and bias = 65536 * bh + bl: b * s = 65536 * mulhi(s, b) + mullo(s, b)
// exactly, so the high part is a * s + mulhi(s, b) - bh, less one where the
// low part mullo(s, b) - bl borrows.
struct Constant
{
    int16_t a, b;  // k = 65536 * a + b, b as unsigned 16 bits
    int16_t bh, bl;  // the bias, bl as unsigned 16 bits
};

constexpr Constant Split32(int32_t k, int32_t bias)
{
    return {int16_t(k >> 16), int16_t(uint16_t(k & 0xFFFF)), int16_t(bias >> 16), int16_t(uint16_t(bias & 0xFFFF))};
}

// -1 in the lanes where a < b as unsigned 16-bit numbers.
__attribute__((target("avx2"))) inline __m256i Below(__m256i a, __m256i b)
{
    const __m256i flip = _mm256_set1_epi16(int16_t(0x8000));
    return _mm256_cmpgt_epi16(_mm256_xor_si256(b, flip), _mm256_xor_si256(a, flip));
}

// A term from its high part and its low part, the low part flipped for the
// carry compare (see Split).
__attribute__((target("avx2"))) inline Term MakeTerm(__m256i high, __m256i low)
{
    return {high, _mm256_xor_si256(low, _mm256_set1_epi16(0x7FFF))};
}

__attribute__((target("avx2"))) inline Term TermOf(__m256i s, Constant k)
{
    const __m256i b = _mm256_set1_epi16(k.b), bl = _mm256_set1_epi16(k.bl);
    const __m256i low = _mm256_mullo_epi16(s, b);
    __m256i high = _mm256_mulhi_epu16(s, b);
    for (int i = 0; i < k.a; ++i)
        high = _mm256_add_epi16(high, s);
    high = _mm256_sub_epi16(high, _mm256_set1_epi16(k.bh));
    return MakeTerm(_mm256_add_epi16(high, Below(low, bl)), _mm256_sub_epi16(low, bl));
}

struct Chroma16
{
    Term r, g, b;  // lane j: sample j
};

// Sixteen chroma samples: lane j of the result, both 128-bit halves, holds
// sample j.
__attribute__((target("avx2"))) inline Chroma16 ChromaTerms(__m256i us, __m256i vs)
{
    constexpr Constant kR = Split32(kRv, 128 * kRv + kLumaBias);
    constexpr Constant kB = Split32(kBu, 128 * kBu + kLumaBias);
    constexpr Constant kU = Split32(kGu, 0), kV = Split32(kGv, 0);
    constexpr int32_t kG = 128 * (kGu + kGv) - kLumaBias;  // the green term is kG - kGu * u - kGv * v
    Chroma16 c;
    c.r = TermOf(vs, kR);
    c.b = TermOf(us, kB);
    // kGu * u + kGv * v, then taken from kG; both carries as above.
    const __m256i lu = _mm256_mullo_epi16(us, _mm256_set1_epi16(kU.b));
    const __m256i lv = _mm256_mullo_epi16(vs, _mm256_set1_epi16(kV.b));
    const __m256i sumLow = _mm256_add_epi16(lu, lv);
    static_assert(kU.a == 0 && kV.a == 0, "both green factors fit in 16 bits");
    const __m256i hu = _mm256_mulhi_epu16(us, _mm256_set1_epi16(kU.b));
    const __m256i hv = _mm256_mulhi_epu16(vs, _mm256_set1_epi16(kV.b));
    const __m256i sumHigh = _mm256_sub_epi16(_mm256_add_epi16(hu, hv), Below(sumLow, lu));
    const __m256i gl = _mm256_set1_epi16(int16_t(uint16_t(kG & 0xFFFF)));
    const __m256i high = _mm256_sub_epi16(_mm256_set1_epi16(int16_t(kG >> 16)), sumHigh);
    c.g = MakeTerm(_mm256_add_epi16(high, Below(gl, sumLow)), _mm256_sub_epi16(gl, sumLow));
    return c;
}

__attribute__((target("avx2"))) inline __m256i Samples16(const uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

__attribute__((target("avx2"))) inline Chroma16 LoadChroma16(const uint8_t* u, const uint8_t* v)
{
    return ChromaTerms(Samples16(u), Samples16(v));
}

// One channel of 32 pixels, clipped to bytes in pixel order (lane 0:
// pixels 0-15, lane 1: 16-31), from the even and odd pixels' luma.
__attribute__((target("avx2"))) inline __m256i Bytes16(const Luma& even, const Luma& odd, const Term& c)
{
    const __m256i order = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15,  //
                                           0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    return _mm256_shuffle_epi8(_mm256_packus_epi16(Channel(even, c), Channel(odd, c)), order);
}

__attribute__((target("avx2"), always_inline)) inline void Row32(const uint8_t* y, const Chroma16& c, uint32_t* d)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
    const Luma even = SplitLuma(_mm256_and_si256(bytes, _mm256_set1_epi16(0xFF)));
    const Luma odd = SplitLuma(_mm256_srli_epi16(bytes, 8));
    Store32(Bytes16(even, odd, c.b), Bytes16(even, odd, c.g), Bytes16(even, odd, c.r), d);
}

__attribute__((target("avx2"), always_inline)) inline void Step32(const RowPair& r, int32_t x)
{
    const Chroma16 c = LoadChroma16(r.u + x / 2, r.v + x / 2);
    Row32(r.y0 + x, c, reinterpret_cast<uint32_t*>(r.d0) + x);
    if (r.d1)
        Row32(r.y1 + x, c, reinterpret_cast<uint32_t*>(r.d1) + x);
}

}  // namespace

__attribute__((target("avx2"))) int32_t Avx2ArgbRows420(const RowPair& r, int32_t width)
{
    if (width < 32)
        return 0;
    int32_t x = 0;
    for (; x + 32 <= width; x += 32)
        Step32(r, x);
    if (x == width)
        return x;
    // The last columns: one more whole step ending at the row's end (at an
    // even column, so its chroma samples are its own), which writes some
    // pixels a second time with the same values.
    const int32_t last = (width - 32) & ~1;
    Step32(r, last);
    return last + 32;
}

}  // namespace media::convert

// The 32-bit pixels, eight per step in 32-bit lanes: the products of the
// tables are exact in 32 bits, and clamping to 0..255 is what the clipping
// table does for every sum the tables can give.
namespace media::convert {
namespace {

__attribute__((target("avx2"))) inline __m256i Widen(const uint8_t* p)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

__attribute__((target("avx2"))) inline __m256i Clamp(__m256i v)
{
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// Eight pixels from their samples in 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i Argb(__m256i y, __m256i u, __m256i v)
{
    const __m256i yy = _mm256_sub_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(kLuma)), _mm256_set1_epi32(kLumaBias));
    const __m256i rv = _mm256_sub_epi32(_mm256_mullo_epi32(v, _mm256_set1_epi32(kRv)), _mm256_set1_epi32(128 * kRv));
    const __m256i bu = _mm256_sub_epi32(_mm256_mullo_epi32(u, _mm256_set1_epi32(kBu)), _mm256_set1_epi32(128 * kBu));
    const __m256i g = _mm256_sub_epi32(_mm256_add_epi32(_mm256_mullo_epi32(u, _mm256_set1_epi32(kGu)),
                                                        _mm256_mullo_epi32(v, _mm256_set1_epi32(kGv))),
                                       _mm256_set1_epi32(128 * (kGu + kGv)));
    const __m256i r8 = Clamp(_mm256_srai_epi32(_mm256_add_epi32(yy, rv), 16));
    const __m256i g8 = Clamp(_mm256_srai_epi32(_mm256_sub_epi32(yy, g), 16));
    const __m256i b8 = Clamp(_mm256_srai_epi32(_mm256_add_epi32(yy, bu), 16));
    return _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(int32_t(0xFF000000u)), _mm256_slli_epi32(r8, 16)),
                           _mm256_or_si256(_mm256_slli_epi32(g8, 8), b8));
}

__attribute__((target("avx2"))) inline __m256i Argb8(const uint8_t* yp, const uint8_t* up, const uint8_t* vp)
{
    return Argb(Widen(yp), Widen(up), Widen(vp));
}

// Sixteen pixels whose samples stand side by side, in 16-bit lanes (lane 0:
// pixels 0-7, lane 1: 8-15), by the arithmetic of the row-pair kernel.
__attribute__((target("avx2"), always_inline)) inline void Argb16(const uint8_t* y, const uint8_t* u,
                                                                  const uint8_t* v, uint32_t* d)
{
    const Luma l = SplitLuma(Samples16(y));
    const Chroma16 c = ChromaTerms(Samples16(u), Samples16(v));
    const __m256i alpha = _mm256_set1_epi16(255);
    // Lane 0: b 0-7 with r 0-7, and g 0-7 with alpha; lane 1 the same of 8-15.
    const __m256i br = _mm256_packus_epi16(Channel(l, c.b), Channel(l, c.r));
    const __m256i ga = _mm256_packus_epi16(Channel(l, c.g), alpha);
    const __m256i bg = _mm256_unpacklo_epi8(br, ga), ra = _mm256_unpackhi_epi8(br, ga);
    const __m256i first = _mm256_unpacklo_epi16(bg, ra), second = _mm256_unpackhi_epi16(bg, ra);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm256_castsi256_si128(second));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm256_extracti128_si256(first, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), _mm256_extracti128_si256(second, 1));
}

}  // namespace

__attribute__((target("avx2"))) void Avx2ArgbRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d,
                                                 int32_t width)
{
    int32_t x = 0;
    if (width >= 16) {
        for (; x + 16 <= width; x += 16)
            Argb16(y + x, u + x, v + x, d + x);
        // A last whole step ending at the row's end writes a few pixels again.
        if (x < width)
            Argb16(y + width - 16, u + width - 16, v + width - 16, d + width - 16);
        return;
    }
    for (; x + 8 <= width; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), Argb8(y + x, u + x, v + x));
    const int32_t rest = width - x;
    if (rest <= 0)
        return;
    // The last columns: the inputs through a zeroed step of their own, the
    // output through a store mask.
    alignas(8) uint8_t ty[8] = {}, tu[8] = {}, tv[8] = {};
    for (int32_t i = 0; i < rest; ++i) {
        ty[i] = y[x + i];
        tu[i] = u[x + i];
        tv[i] = v[x + i];
    }
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), mask, Argb8(ty, tu, tv));
}

namespace {

// Four chroma samples, each repeated for its two columns.
__attribute__((target("avx2"))) inline __m256i Twice(const uint8_t* p)
{
    int32_t four;
    __builtin_memcpy(&four, p, 4);
    const __m128i c = _mm_cvtsi32_si128(four);
    return _mm256_cvtepu8_epi32(_mm_unpacklo_epi8(c, c));
}

__attribute__((target("avx2"))) inline __m256i Argb8Of420(const uint8_t* yp, const uint8_t* up, const uint8_t* vp)
{
    return Argb(Widen(yp), Twice(up), Twice(vp));
}

__attribute__((target("avx2"))) inline __m256i LanesBelow(int32_t count)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

}  // namespace

__attribute__((target("avx2"))) void Avx2ArgbRow420(const uint8_t* y, const uint8_t* u, const uint8_t* v,
                                                    uint32_t* d, int32_t width)
{
    int32_t x = 0;
    for (; x + 8 <= width; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), Argb8Of420(y + x, u + x / 2, v + x / 2));
    const int32_t rest = width - x;
    if (rest <= 0)
        return;
    alignas(8) uint8_t ty[8] = {}, tu[4] = {}, tv[4] = {};
    for (int32_t i = 0; i < rest; ++i)
        ty[i] = y[x + i];
    for (int32_t i = 0; i < (rest + 1) / 2; ++i) {
        tu[i] = u[x / 2 + i];
        tv[i] = v[x / 2 + i];
    }
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), LanesBelow(rest), Argb8Of420(ty, tu, tv));
}

namespace {

// Eight columns whose sources lie within the eight pixels from the first
// one's, which the row holds whole: one load and one permute.
__attribute__((target("avx2"))) inline __m256i WidenStep(const uint32_t* s, const int32_t* columns)
{
    const int32_t base = columns[0];
    const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + base));
    const __m256i index = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns)),
                                           _mm256_set1_epi32(base));
    return _mm256_permutevar8x32_epi32(source, index);
}

}  // namespace

// Eight columns per step, from the eight pixels from the first one's source.
// Streamed, the steps are written past the caches wherever they fall on
// whole 32-byte lines of the output: the first step is written as usual and
// the next starts where the output is aligned, again writing a few pixels
// with the same values.
__attribute__((target("avx2"))) void Avx2WidenRow(const uint32_t* s, int32_t sWidth, const int32_t* columns,
                                                  uint32_t* d, int32_t width, bool stream)
{
    int32_t x = 0;
    if (width >= 8 && columns[0] + 8 <= sWidth) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), WidenStep(s, columns));
        x = 8;
        if (stream) {
            x = int32_t((32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31) / 4;
            for (; x + 8 <= width && columns[x] + 8 <= sWidth; x += 8)
                _mm256_stream_si256(reinterpret_cast<__m256i*>(d + x), WidenStep(s, columns + x));
            _mm_sfence();
        }
        for (; x + 8 <= width && columns[x] + 8 <= sWidth; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), WidenStep(s, columns + x));
    }
    // Near the source row's end, and the last columns: the source under a
    // mask; a whole last step ends at the row's end where the row has one.
    if (x < width && width >= 8)
        x = x + 8 <= width ? x : width - 8;
    for (; x < width; x += 8) {
        const int32_t base = columns[x];
        const __m256i lanes = LanesBelow(width - x);
        const __m256i source = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + base), LanesBelow(sWidth - base));
        const __m256i index = _mm256_sub_epi32(_mm256_maskload_epi32(columns + x, lanes), _mm256_set1_epi32(base));
        const __m256i pixels = _mm256_permutevar8x32_epi32(source, index);
        if (x + 8 <= width)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), pixels);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), lanes, pixels);
    }
}

}  // namespace media::convert

// Picked samples by planned groups of sixteen.
namespace media::convert {

int32_t PickGroups(int32_t width)
{
    return (width + 15) / 16;
}

void Avx2PickPlan(const int32_t* columns, int32_t width, int32_t sWidth, PickGroup* groups)
{
    for (int32_t g = 0; g < PickGroups(width); ++g) {
        PickGroup& group = groups[g];
        const int32_t first = 16 * g, count = width - first < 16 ? width - first : 16;
        const int32_t low = columns[first], high = columns[first + count - 1];
        group.loads = (high - low) / 16 + 1;
        // The loads stay within the row: at its end they start earlier.
        group.base = low + 16 * group.loads <= sWidth ? low : sWidth - 16 * group.loads;
        if (group.loads > 4 || group.base < 0)
            group.loads = 0;
        for (int32_t i = 0; i < 16; ++i) {
            const int32_t at = i < count ? columns[first + i] - group.base : -1;
            for (int32_t k = 0; k < 4; ++k)
                group.control[k][i] = at >= 16 * k && at < 16 * (k + 1) ? uint8_t(at - 16 * k) : 0x80;
        }
    }
}

__attribute__((target("avx2"))) void Avx2PickRow(const uint8_t* s, const int32_t* columns, int32_t width,
                                                 const PickGroup* groups, uint8_t* d)
{
    const auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    for (int32_t g = 0; g < PickGroups(width); ++g) {
        const PickGroup& group = groups[g];
        uint8_t* out = d + 16 * g;
        if (group.loads == 0) {
            const int32_t count = width - 16 * g < 16 ? width - 16 * g : 16;
            ScalarPickRow(s, columns + 16 * g, out, count);
            continue;
        }
        const uint8_t* window = s + group.base;
        __m128i picked = _mm_shuffle_epi8(load(window), load(group.control[0]));
        for (int32_t k = 1; k < group.loads; ++k)
            picked = _mm_or_si128(picked, _mm_shuffle_epi8(load(window + 16 * k), load(group.control[k])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), picked);
    }
}

}  // namespace media::convert
