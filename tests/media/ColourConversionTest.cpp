#include "MediaFixtures.h"
#include "TestEnvironment.h"
#include "media/BitmapHeader.h"
#include "media/CVideoFormatConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using media::BitmapHeader;
using media::CVideoFormatConvert;

namespace media {
// The tests' names and messages show a path by its name.
void PrintTo(ConvertPath path, std::ostream* os)
{
    *os << CVideoFormatConvert::PathName(path);
}
}  // namespace media

namespace {

using Path = CVideoFormatConvert::Path;

uint8_t Clip(int64_t v)
{
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The conversion written out directly from its formula, one pixel at a time.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& y, int ys, const std::vector<uint8_t>& u,
                               const std::vector<uint8_t>& v, int cs, int w, int h)
{
    std::vector<uint8_t> out(size_t(w) * h * 3);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const int64_t yy = (int64_t(y[row * ys + x]) - 16) * 76309;
            const int64_t uu = int64_t(u[(row / 2) * cs + x / 2]) - 128;
            const int64_t vv = int64_t(v[(row / 2) * cs + x / 2]) - 128;
            uint8_t* d = out.data() + (size_t(h - 1 - row) * w + x) * 3;
            d[0] = Clip((yy + uu * 132201) >> 16);
            d[1] = Clip((yy - uu * 25675 - vv * 53279) >> 16);
            d[2] = Clip((yy + vv * 104597) >> 16);
        }
    return out;
}

struct Picture
{
    int width, height, lumaStride, chromaStride;
};

// The tests of the conversion's kernels run once per path, each named after
// its path; a path this processor lacks is skipped with the reason, so that
// every run says which kernels it tested and which it could not.
class ColourConversionOnPath : public ::testing::TestWithParam<Path>
{
protected:
    void SetUp() override
    {
        if (!CVideoFormatConvert::Supported(GetParam()))
            GTEST_SKIP() << "the " << CVideoFormatConvert::PathName(GetParam())
                         << " kernels are not tested: this processor lacks their instructions";
    }

    // A converter with its tables, on the path under test.
    void Prepare(CVideoFormatConvert& c) const
    {
        c.InitTables();
        c.SetPath(GetParam());
    }
};

std::string PathTestName(const ::testing::TestParamInfo<Path>& info)
{
    return CVideoFormatConvert::PathName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Paths, ColourConversionOnPath, ::testing::Values(Path::Scalar, Path::Avx2, Path::Avx512),
                         PathTestName);

std::vector<uint8_t> Convert(CVideoFormatConvert& c, uint8_t y, uint8_t u, uint8_t v, int w = 4, int h = 2)
{
    std::vector<uint8_t> Y(size_t(w) * h, y), U(size_t(w / 2) * (h / 2), u), V(U.size(), v);
    std::vector<uint8_t> out(size_t(w) * h * 3);
    c.Yuv420ToRgb24(Y.data(), U.data(), V.data(), out.data(), w, h);
    return out;
}

}  // namespace

TEST(ColourConversion, ClippingTableCoversItsRange)
{
    CVideoFormatConvert c;
    c.InitTables();
    EXPECT_EQ(c.Clip(-384), 0);
    EXPECT_EQ(c.Clip(-1), 0);
    EXPECT_EQ(c.Clip(0), 0);
    EXPECT_EQ(c.Clip(200), 200);
    EXPECT_EQ(c.Clip(255), 255);
    EXPECT_EQ(c.Clip(639), 255);
    EXPECT_EQ(c.tab_76309[16], 0);
    EXPECT_EQ(c.crv_tab[0], -128 * 104597);
}

TEST_P(ColourConversionOnPath, KnownColours)
{
    struct Case
    {
        uint8_t y, u, v, b, g, r;
    };
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0}, {235, 128, 128, 254, 254, 254}, {0, 128, 128, 0, 0, 0},
        {255, 128, 128, 255, 255, 255}, {81, 90, 240, 0, 0, 254},
    };
    CVideoFormatConvert c;
    Prepare(c);
    for (const Case& k : cases) {
        // 32 columns so that the vector path takes whole steps too.
        const auto out = Convert(c, k.y, k.u, k.v, 32, 2);
        for (size_t i = 0; i < out.size(); i += 3) {
            ASSERT_EQ(out[i], k.b) << "y=" << int(k.y);
            ASSERT_EQ(out[i + 1], k.g);
            ASSERT_EQ(out[i + 2], k.r);
        }
    }
}

TEST(ColourConversion, FourByTwoPictureIsStoredBottomUp)
{
    CVideoFormatConvert c;
    c.InitTables();
    const uint8_t Y[8] = {235, 235, 235, 235, 16, 16, 16, 16};
    const uint8_t U[2] = {128, 128}, V[2] = {128, 128};
    std::vector<uint8_t> image(BitmapHeader::kSize + 24 + 8, 0xAA);
    BitmapHeader::Write(image.data(), 4, 2);
    c.Yuv420ToRgb24(Y, U, V, image.data() + BitmapHeader::kSize, 4, 2);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(image[66 + i], 0) << i;        // bottom source row first
        EXPECT_EQ(image[66 + 12 + i], 254) << i;  // top source row
    }
    for (size_t i = 66 + 24; i < image.size(); ++i)
        EXPECT_EQ(image[i], 0xAA) << "wrote past the picture";
}

// Strides wider than the width (decoded planes are padded), widths that are
// not a multiple of 4 or 16, and odd heights, against the direct formula.
TEST_P(ColourConversionOnPath, MatchesFormulaForStridesAndOddSizes)
{
    const Picture pictures[] = {
        {704, 576, 768, 384}, {1366, 10, 1366, 683}, {6, 4, 6, 3}, {352, 288, 352, 176},
        {7, 5, 8, 4},         {1, 1, 1, 1},          {30, 3, 32, 16},
        {2000, 1101, 2048, 1024},
    };
    std::mt19937 random(7);
    for (const Picture& p : pictures) {
        const int chromaRows = (p.height + 1) / 2;
        std::vector<uint8_t> y(size_t(p.lumaStride) * p.height), u(size_t(p.chromaStride) * chromaRows),
            v(u.size());
        for (auto* plane : {&y, &u, &v})
            for (auto& b : *plane)
                b = uint8_t(random());
        const auto expected = Reference(y, p.lumaStride, u, v, p.chromaStride, p.width, p.height);
        CVideoFormatConvert c;
        Prepare(c);
        std::vector<uint8_t> out(expected.size() + 64, 0x5A);
        c.Yuv420ToRgb24(y.data(), p.lumaStride, u.data(), p.chromaStride, v.data(), p.chromaStride, out.data(),
                        p.width, p.height);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << p.width << "x" << p.height;
        for (size_t i = expected.size(); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0x5A) << "wrote past the picture " << p.width << "x" << p.height;
    }
}

// Every (y, u, v) there is, on every path, against the tables: one picture
// per v with u running along the chroma row and each 2 x 2 block holding four
// consecutive luma values. u is rotated by v so that every value meets every
// position within a vector step.
TEST_P(ColourConversionOnPath, EveryInputMatchesTheTables)
{
    constexpr int w = 512, h = 128, cw = w / 2;
    CVideoFormatConvert tables;
    tables.InitTables();
    std::vector<uint8_t> y(size_t(w) * h), u(size_t(cw) * (h / 2)), v(u.size()), expected(size_t(w) * h * 3),
        out(expected.size());
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            y[size_t(row) * w + x] = uint8_t(4 * (row / 2) + 2 * (row % 2) + x % 2);
    for (int vv = 0; vv < 256; ++vv) {
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = uint8_t(i % cw + vv);
            v[i] = uint8_t(vv);
        }
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                const size_t c = size_t(row / 2) * cw + x / 2;
                const int32_t yy = tables.tab_76309[y[size_t(row) * w + x]];
                uint8_t* d = expected.data() + (size_t(h - 1 - row) * w + x) * 3;
                d[0] = tables.clp[(yy + tables.cbu_tab[u[c]]) >> 16];
                d[1] = tables.clp[(yy - tables.cgu_tab[u[c]] - tables.cgv_tab[v[c]]) >> 16];
                d[2] = tables.clp[(yy + tables.crv_tab[v[c]]) >> 16];
            }
        CVideoFormatConvert c;
        Prepare(c);
        c.Yuv420ToRgb24(y.data(), u.data(), v.data(), out.data(), w, h);
        const auto wrong = std::mismatch(out.begin(), out.end(), expected.begin()).first;
        ASSERT_TRUE(wrong == out.end()) << "v=" << vv << " byte " << (wrong - out.begin());
    }
}

TEST(ColourConversion, PlainCallReadsChromaAtHalfTheWidth)
{
    CVideoFormatConvert c;
    c.InitTables();
    const int w = 352, h = 288;
    std::mt19937 random(3);
    std::vector<uint8_t> y(size_t(w) * h), u(size_t(w / 2) * (h / 2)), v(u.size());
    for (auto* plane : {&y, &u, &v})
        for (auto& b : *plane)
            b = uint8_t(random());
    std::vector<uint8_t> out(size_t(w) * h * 3);
    c.Yuv420ToRgb24(y.data(), u.data(), v.data(), out.data(), w, h);
    EXPECT_EQ(out, Reference(y, w, u, v, w / 2, w, h));
}

TEST(BitmapHeaderTest, CifHeaderFields)
{
    uint8_t h[66];
    BitmapHeader::Write(h, 352, 288);
    auto u32 = [&](int at) { return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
                                    uint32_t(h[at + 3]) << 24; };
    auto u16 = [&](int at) { return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8; };
    EXPECT_EQ(h[0], 0x42);
    EXPECT_EQ(h[1], 0x4D);
    EXPECT_EQ(u32(2), 304194u);
    EXPECT_EQ(u16(6), 0u);
    EXPECT_EQ(u16(8), 0u);
    EXPECT_EQ(u32(10), 66u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 352u);
    EXPECT_EQ(u32(22), 288u);
    EXPECT_EQ(u16(26), 1u);
    EXPECT_EQ(u16(28), 24u);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(34), 304128u);
    for (int i = 38; i < 54; ++i)
        EXPECT_EQ(h[i], 0) << i;
    EXPECT_EQ(u32(54), 0x00FF0000u);
    EXPECT_EQ(u32(58), 0x0000FF00u);
    EXPECT_EQ(u32(62), 0x000000FFu);
}

// A converted picture with its header is a bitmap file that a real reader
// takes: ffmpeg's decoder gives back the same pixels, top row first.
TEST(BitmapHeaderTest, FfmpegReadsTheImage)
{
    MEDIA_REQUIRE_TOOL("ffmpeg");
    const int w = 64, h = 48;
    std::mt19937 random(11);
    std::vector<uint8_t> y(size_t(w) * h), u(size_t(w / 2) * (h / 2)), v(u.size());
    for (auto* plane : {&y, &u, &v})
        for (auto& b : *plane)
            b = uint8_t(random());
    CVideoFormatConvert c;
    c.InitTables();
    std::vector<uint8_t> image(BitmapHeader::kSize + BitmapHeader::ImageSize(w, h));
    BitmapHeader::Write(image.data(), w, h);
    c.Yuv420ToRgb24(y.data(), u.data(), v.data(), image.data() + BitmapHeader::kSize, w, h);
    const std::string path = mediatest::ScratchDir("bitmap") + "/snapshot.bmp";
    mediatest::WriteFile(path, image);
    const std::string raw =
        mediatest::Run("ffmpeg -nostdin -v error -i " + path + " -f rawvideo -pix_fmt bgr24 - 2>/dev/null");
    ASSERT_EQ(raw.size(), size_t(w) * h * 3);
    for (int row = 0; row < h; ++row)
        ASSERT_EQ(0, std::memcmp(raw.data() + size_t(row) * w * 3,
                                 image.data() + BitmapHeader::kSize + size_t(h - 1 - row) * w * 3, size_t(w) * 3))
            << "row " << row;
}

namespace {

// The 24-bit bottom-up bytes of the system conversion as upright 32-bit
// pixels 0xFFRRGGBB.
std::vector<uint32_t> UprightArgb(const std::vector<uint8_t>& bgr, int w, int h)
{
    std::vector<uint32_t> out(size_t(w) * h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = bgr.data() + (size_t(h - 1 - row) * w + x) * 3;
            out[size_t(row) * w + x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    return out;
}

constexpr uint32_t kUntouched = 0x12345678u;

// Random planes of a w x h picture with padded strides.
struct RandomPlanes
{
    int ys, cs;
    std::vector<uint8_t> y, u, v;
    RandomPlanes(int w, int h, std::mt19937& rng)
        : ys(w + 9), cs((w + 1) / 2 + 5), y(size_t(ys) * h), u(size_t(cs) * ((h + 1) / 2)), v(u.size())
    {
        for (auto* plane : {&y, &u, &v})
            for (auto& b : *plane)
                b = uint8_t(rng());
    }
};

}  // namespace

// At the picture's own size the 32-bit pixels are the system conversion's,
// on every path, for widths that end in a masked step of every length and
// for every luma, u and v value; nothing past a row's width is written.
TEST_P(ColourConversionOnPath, ArgbAtThePicturesSizeEveryPixelIsTheSystemConversion)
{
    std::mt19937 rng(11);
    std::vector<std::pair<int, int>> sizes;
    for (int w = 1; w <= 70; ++w)
        sizes.push_back({w, 1 + w % 5});
    for (int w : {127, 128, 129, 191, 192, 193, 255})  // two rows of 64-column steps and what is left
        sizes.push_back({w, 2 + w % 3});
    for (auto s : {std::pair{350, 286}, std::pair{704, 576}, std::pair{720, 576}, std::pair{256, 512}})
        sizes.push_back(s);
    for (const auto& [w, h] : sizes) {
        const int ys = w + 13, cs = (w + 1) / 2 + 7, ch = (h + 1) / 2;
        std::vector<uint8_t> y(size_t(ys) * h), u(size_t(cs) * ch), v(u.size());
        if (w == 256 && h == 512) {  // every luma value in every row, every u and v value
            for (int row = 0; row < h; ++row)
                for (int x = 0; x < w; ++x)
                    y[size_t(row) * ys + x] = uint8_t(x);
            for (int row = 0; row < ch; ++row)
                for (int x = 0; x < (w + 1) / 2; ++x) {
                    u[size_t(row) * cs + x] = uint8_t(x + 128 * (row % 2));
                    v[size_t(row) * cs + x] = uint8_t(row);
                }
        } else {
            for (auto* plane : {&y, &u, &v})
                for (auto& b : *plane)
                    b = uint8_t(rng());
        }
        CVideoFormatConvert system;
        system.InitTables();
        system.SetPath(Path::Scalar);
        std::vector<uint8_t> bgr(size_t(w) * h * 3);
        system.Yuv420ToRgb24(y.data(), ys, u.data(), cs, v.data(), cs, bgr.data(), w, h);
        const std::vector<uint32_t> expected = UprightArgb(bgr, w, h);
        CVideoFormatConvert c;
        Prepare(c);
        const int stride = w + 3;
        std::vector<uint32_t> out(size_t(stride) * h, kUntouched);
        c.Yuv420ToArgb32(y.data(), ys, u.data(), cs, v.data(), cs, w, h, out.data(), stride, w, h);
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(out[size_t(row) * stride + x], expected[size_t(row) * w + x])
                    << w << "x" << h << " at " << x << "," << row;
            for (int x = w; x < stride; ++x)
                ASSERT_EQ(out[size_t(row) * stride + x], kUntouched) << "wrote past width " << w;
        }
    }
}

// Smaller or larger than the picture: each pixel is the picture's pixel
// nearest the centre of its area, the same on every path, for pictures and
// outputs whose widths end in a masked step of every length; nothing past
// an output row's width is written.
TEST_P(ColourConversionOnPath, ArgbScaledEachPixelIsTheNearestPicturePixel)
{
    struct Case
    {
        int w, h, ow, oh;
    };
    std::vector<Case> cases = {{704, 576, 346, 282}, {704, 576, 333, 199}, {704, 576, 1, 1},
                               {704, 576, 704, 100}, {704, 576, 1280, 720}, {704, 576, 1411, 1000},
                               {704, 576, 705, 577}, {704, 576, 704, 1100}, {720, 576, 1920, 1080}};
    for (Case k : {Case{704, 576, 176, 144}, Case{704, 576, 150, 100}, Case{1920, 1080, 316, 196}})
        cases.push_back(k);
    for (int w = 1; w <= 40; ++w)
        cases.push_back({w, 3, w + 1 + w % 17, 7});
    for (int w = 2; w <= 100; ++w)
        cases.push_back({w, 5, 1 + w * 3 / 7, 3});
    cases.push_back({5, 4, 100, 9});
    std::mt19937 rng(5);
    for (const Case& k : cases) {
        const int stride = k.ow + 3;
        RandomPlanes planes(k.w, k.h, rng);
        const int ys = planes.ys, cs = planes.cs;
        const std::vector<uint8_t>&y = planes.y, &u = planes.u, &v = planes.v;
        CVideoFormatConvert system;
        system.InitTables();
        system.SetPath(Path::Scalar);
        std::vector<uint8_t> bgr(size_t(k.w) * k.h * 3);
        system.Yuv420ToRgb24(y.data(), ys, u.data(), cs, v.data(), cs, bgr.data(), k.w, k.h);
        const std::vector<uint32_t> full = UprightArgb(bgr, k.w, k.h);
        CVideoFormatConvert c;
        Prepare(c);
        std::vector<uint32_t> out(size_t(stride) * k.oh, kUntouched);
        c.Yuv420ToArgb32(y.data(), ys, u.data(), cs, v.data(), cs, k.w, k.h, out.data(), stride, k.ow, k.oh);
        for (int row = 0; row < k.oh; ++row) {
            for (int x = 0; x < k.ow; ++x) {
                const int sx = (2 * x + 1) * k.w / (2 * k.ow), sy = (2 * row + 1) * k.h / (2 * k.oh);
                ASSERT_EQ(out[size_t(row) * stride + x], full[size_t(sy) * k.w + sx])
                    << k.w << "x" << k.h << " to " << k.ow << "x" << k.oh << " at " << x << "," << row;
            }
            for (int x = k.ow; x < stride; ++x)
                ASSERT_EQ(out[size_t(row) * stride + x], kUntouched) << "wrote past width " << k.ow;
        }
    }
}

// A part of an output, wider or narrower than the picture: the pixels of
// the area are those of the whole output, on every path, and no other pixel
// is written; an area reaching past the output writes nothing.
TEST_P(ColourConversionOnPath, ArgbPartWritesJustItsAreaWithTheWholeOutputsPixels)
{
    struct Case
    {
        int w, h, ow, oh;
        CVideoFormatConvert::OutputArea area;
    };
    const std::vector<Case> cases = {
        {720, 576, 1184, 944, {0, 0, 1184, 944}},   {720, 576, 1184, 944, {13, 7, 600, 301}},
        {720, 576, 720, 576, {0, 0, 720, 576}},     {720, 576, 720, 576, {5, 1, 700, 2}},
        {704, 576, 704, 300, {0, 3, 704, 299}},     {131, 9, 300, 31, {1, 1, 299, 30}},
        {131, 9, 300, 31, {0, 0, 301, 31}},         {7, 5, 8, 5, {7, 4, 8, 5}},
        {720, 576, 590, 470, {0, 0, 590, 470}},     {720, 576, 590, 470, {33, 17, 401, 300}},
        {720, 576, 33, 20, {32, 19, 33, 20}},       {720, 576, 590, 470, {0, 0, 590, 471}},
        {704, 576, 1411, 1000, {64, 500, 1411, 501}}, {65, 3, 65, 7, {0, 0, 65, 7}},
    };
    std::mt19937 rng(17);
    for (const Case& k : cases) {
        const int stride = k.ow + 3;
        RandomPlanes planes(k.w, k.h, rng);
        const int ys = planes.ys, cs = planes.cs;
        const std::vector<uint8_t>&y = planes.y, &u = planes.u, &v = planes.v;
        CVideoFormatConvert c;
        Prepare(c);
        std::vector<uint32_t> whole(size_t(stride) * k.oh, kUntouched), part(whole.size(), kUntouched);
        c.Yuv420ToArgb32(y.data(), ys, u.data(), cs, v.data(), cs, k.w, k.h, whole.data(), stride, k.ow, k.oh);
        const bool within = k.area.right <= k.ow && k.area.bottom <= k.oh;
        c.Yuv420ToArgb32Part(y.data(), ys, u.data(), cs, v.data(), cs, k.w, k.h,
                             part.data() + size_t(k.area.top) * stride + size_t(k.area.left), stride, k.ow, k.oh,
                             k.area);
        for (int row = 0; row < k.oh; ++row)
            for (int x = 0; x < stride; ++x) {
                const bool inside =
                    within && x >= k.area.left && x < k.area.right && row >= k.area.top && row < k.area.bottom;
                const size_t at = size_t(row) * stride + x;
                ASSERT_EQ(part[at], inside ? whole[at] : kUntouched)
                    << k.w << "x" << k.h << " to " << k.ow << "x" << k.oh << " at " << x << "," << row;
            }
    }
}
