/*
 * Checks media::Bitstream and H264HeaderParser, first on hand-built bits, then on real streams.
 * Sps and HeaderSlice write chosen field values through BitWriter, and WithStartCode puts the
 * start code and header byte in front, so the expected results follow from the test's own numbers.
 * A parser keeps state between calls: the last parameter set decides how many bits frame_num takes
 * in later slices, so units go in stream order. The final two tests take their expected values
 * from ffprobe and ffmpeg.
 */
#include "BitWriter.h"
#include "MediaFixtures.h"
#include "TestEnvironment.h"
#include "media/Bitstream.h"
#include "media/H264HeaderParser.h"

#include <gtest/gtest.h>

#include <sstream>

using media::Bitstream;
using media::H264HeaderParser;
using mediatest::BitWriter;
using mediatest::Bytes;

namespace {

Bytes WithStartCode(uint8_t header, const Bytes& payload, bool four = true)
{
    Bytes unit = four ? Bytes{0, 0, 0, 1} : Bytes{0, 0, 1};
    unit.push_back(header);
    unit.insert(unit.end(), payload.begin(), payload.end());
    return unit;
}

// The defaults give a progressive 352x288 picture: (21 + 1) * 16 and (17 + 1) * 16. Fields hold
// coded values, so log2MaxFrameNumMinus4 = 0 stands for a 4-bit frame_num.
struct SpsFields
{
    uint32_t profile = 66, widthMbsMinus1 = 21, heightUnitsMinus1 = 17, frameMbsOnly = 1;
    uint32_t log2MaxFrameNumMinus4 = 0, pocType = 2;
    bool cropping = false;
    uint32_t cropBottom = 0;
};

// The order of writes is the format: a field added or dropped here shifts the meaning of the bits
// after it.
Bytes Sps(const SpsFields& f)
{
    BitWriter w;
    w.Bits(f.profile, 8);
    w.Bits(0, 8);
    w.Bits(30, 8);
    w.UE(0);
    // High profile puts these fields before the frame number size, so a parser that skips them
    // wrongly gets the picture size wrong too.
    if (f.profile == 100) {
        w.UE(1);  // chroma_format_idc
        w.UE(0);
        w.UE(0);
        w.Bits(0, 1);
        w.Bits(1, 1);  // scaling matrix present
        for (int i = 0; i < 8; ++i) {
            w.Bits(i == 0 ? 1 : 0, 1);
            // Entries are coded as differences, starting from 8: 9, 10, 11, then 3, 4 and on up to
            // 15. A value of 0 would end the deltas early; none occurs, so a reader has to take
            // all 16.
            if (i == 0)
                for (int j = 0; j < 16; ++j)
                    w.SE(j == 3 ? -8 : 1);  // the next scale reaches 0 at entry 3
        }
    }
    w.UE(f.log2MaxFrameNumMinus4);
    w.UE(f.pocType);
    // Type 0 needs this extra size field and type 2 needs none. Type 1 would need further fields
    // that are not written here.
    if (f.pocType == 0)
        w.UE(2);
    w.UE(1);
    w.Bits(0, 1);
    w.UE(f.widthMbsMinus1);
    w.UE(f.heightUnitsMinus1);
    w.Bits(f.frameMbsOnly, 1);
    if (!f.frameMbsOnly)
        w.Bits(0, 1);
    w.Bits(1, 1);  // direct_8x8_inference_flag
    w.Bits(f.cropping ? 1 : 0, 1);
    if (f.cropping) {
        w.UE(0);
        w.UE(0);
        w.UE(0);
        w.UE(f.cropBottom);
    }
    w.Bits(0, 1);  // no VUI
    return WithStartCode(0x67, w.Finish());
}

// frameNumBits must equal log2MaxFrameNumMinus4 + 4 of the set the parser saw last, or 4 if it saw
// none.
Bytes HeaderSlice(uint32_t sliceType, uint32_t frameNum, int frameNumBits, bool idr, bool four = true)
{
    BitWriter w;
    w.UE(0);
    w.UE(sliceType);
    w.UE(0);
    w.Bits(frameNum, frameNumBits);
    if (idr)
        w.UE(3);
    w.Bits(0xABCD, 16);  // rest of the header
    return WithStartCode(idr ? 0x65 : 0x41, w.Finish(), four);
}

}  // namespace

TEST(Bitstream, ExpGolombCodes)
{
    // 1 010 011 00100 as unsigned codes, then the same as signed codes.
    BitWriter w;
    w.Bits(0b1010011, 7);
    w.Bits(0b00100, 5);
    w.Bits(0b1010011, 7);
    w.Bits(0b00100, 5);
    const Bytes bytes = w.Raw();
    // The length is in bits: two runs of 12 end exactly on the last code. 00100 has two leading
    // zeros, so it is 2^2 - 1 + 0 = 3 unsigned, and 3 maps to +2 signed.
    Bitstream bs(bytes.data(), 24);
    EXPECT_EQ(bs.GetUE(), 0u);
    EXPECT_EQ(bs.GetUE(), 1u);
    EXPECT_EQ(bs.GetUE(), 2u);
    EXPECT_EQ(bs.GetUE(), 3u);
    EXPECT_EQ(bs.GetSE(), 0);
    EXPECT_EQ(bs.GetSE(), 1);
    EXPECT_EQ(bs.GetSE(), -1);
    EXPECT_EQ(bs.GetSE(), 2);
}

TEST(Bitstream, ErrorsForTooManyBitsAndNoData)
{
    const uint8_t bytes[4] = {0xF0, 0, 0, 0};
    Bitstream bs(bytes, 32);
    EXPECT_EQ(bs.PeekBits(4), 0xFu);
    EXPECT_EQ(bs.GetBits(0), 0u);
    // The refused read must consume nothing, since the next one still expects all 32 bits from the
    // start, including those peeked at.
    EXPECT_THROW(bs.GetBits(33), media::BitstreamErr_t);
    EXPECT_EQ(bs.GetBits(32), 0xF0000000u);
    EXPECT_THROW(bs.GetBits(1), media::BitstreamErr_t);
    const uint8_t zeros[5] = {0, 0, 0, 0, 0};
    // With no 1 bit in the data, counting leading zeros has to end in an error.
    Bitstream long_code(zeros, 40);
    EXPECT_THROW(long_code.GetUE(), media::BitstreamErr_t);
}

TEST(H264HeaderParserTest, SequenceParameterSetSizes)
{
    struct Case
    {
        SpsFields fields;
        uint32_t width, height, cropWidth, cropHeight;
    };
    SpsFields interlaced;
    // With this flag at 0 a height unit covers two macroblock rows, so (8 + 1) * 2 * 16 is again
    // 288.
    interlaced.frameMbsOnly = 0;
    interlaced.heightUnitsMinus1 = 8;
    SpsFields hd;
    hd.widthMbsMinus1 = 119;
    hd.heightUnitsMinus1 = 67;
    hd.cropping = true;
    // One crop unit is two lines in a progressive 4:2:0 picture: 68 * 16 = 1088, less 4 * 2, gives
    // 1080.
    hd.cropBottom = 4;
    SpsFields high = hd;
    high.profile = 100;
    const Case cases[] = {
        {SpsFields(), 352, 288, 352, 288},
        {interlaced, 352, 288, 352, 288},
        {hd, 1920, 1088, 1920, 1080},
        {high, 1920, 1088, 1920, 1080},
    };
    for (const Case& c : cases) {
        H264HeaderParser parser;
        const Bytes sps = Sps(c.fields);
        ASSERT_EQ(parser.ParseNalu(sps.data(), int32_t(sps.size())), 0);
        EXPECT_EQ(parser.fSeqParams.pic_width, c.width);
        EXPECT_EQ(parser.fSeqParams.pic_height, c.height);
        EXPECT_EQ(parser.fSeqParams.crop_width, c.cropWidth);
        EXPECT_EQ(parser.fSeqParams.crop_height, c.cropHeight);
        EXPECT_EQ(parser.fSliceHeader.nal_unit_type, 7);
        EXPECT_FALSE(parser.fSliceHeader.is_slice);
    }
}

TEST(H264HeaderParserTest, SliceAfterThreeOrFourByteStartCode)
{
    SpsFields f;
    f.log2MaxFrameNumMinus4 = 2;
    const Bytes sps = Sps(f);
    for (bool four : {true, false}) {
        H264HeaderParser parser;
        ASSERT_EQ(parser.ParseNalu(sps.data(), int32_t(sps.size())), 0);
        // 37 is 100101 and needs all six bits; a parser still at the default of four would read
        // 1001, which is 9.
        const Bytes slice = HeaderSlice(0, 37, 6, false, four);
        ASSERT_EQ(parser.ParseNalu(slice.data(), int32_t(slice.size())), 0);
        EXPECT_TRUE(parser.fSliceHeader.is_slice);
        EXPECT_EQ(parser.fSliceHeader.nal_unit_type, 1);
        EXPECT_EQ(parser.fSliceHeader.frame_num, 37u);
        EXPECT_EQ(parser.fSliceHeader.slice_type, 0u);
    }
}

TEST(H264HeaderParserTest, CutSliceKeepsOldFrameNumber)
{
    H264HeaderParser parser;
    const Bytes first = HeaderSlice(0, 5, 4, false);
    ASSERT_EQ(parser.ParseNalu(first.data(), int32_t(first.size())), 0);
    ASSERT_EQ(parser.fSliceHeader.frame_num, 5u);
    // Header byte and one byte: the slice type is there, frame_num is not.
    const Bytes cut = {0, 0, 0, 1, 0x41, 0xB0};
    // 0xB0 is 1 011 0000: first macroblock 0, slice type 2, then zeros that never complete a code.
    // The read fails before frame_num, which must keep its value from the first slice.
    EXPECT_EQ(parser.ParseNalu(cut.data(), int32_t(cut.size())), -1);
    EXPECT_TRUE(parser.fSliceHeader.is_slice);
    EXPECT_EQ(parser.fSliceHeader.frame_num, 5u);
}

TEST(H264HeaderParserTest, AfterResetFrameNumIsFourBits)
{
    SpsFields f;
    f.log2MaxFrameNumMinus4 = 4;
    const Bytes sps = Sps(f);
    H264HeaderParser parser;
    parser.ParseNalu(sps.data(), int32_t(sps.size()));
    EXPECT_EQ(parser.fSeqParams.log2_max_frame_num_minus4, 4u);
    parser.Reset();
    EXPECT_EQ(parser.fSeqParams.pic_width, 0u);
    // The slice is written with four bits. If the eight-bit size survived Reset, the parser would
    // take 1001 plus the filler's 1010 and report 154.
    const Bytes slice = HeaderSlice(0, 9, 4, false);
    ASSERT_EQ(parser.ParseNalu(slice.data(), int32_t(slice.size())), 0);
    EXPECT_EQ(parser.fSliceHeader.frame_num, 9u);
}

TEST(H264HeaderParserTest, MalformedUnitsNeverReadPastTheirLength)
{
    const Bytes cases[] = {
        {}, {0}, {0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0x67}, {0, 0, 0, 1, 0x67}, {0, 0, 0, 1, 0x67, 0x42},
        {0, 0, 0, 1, 0x65, 0, 0, 0, 0}, {0, 0, 0, 1, 0x67, 0x42, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Bytes& unit : cases) {
        // An exact-size heap copy, so a read past the end is caught by the sanitizers.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[unit.size()]);
        std::copy(unit.begin(), unit.end(), copy.get());
        const int32_t length = int32_t(unit.size());
        int32_t type = -1;
        // Works out the expected type independently of the parser; it stays -1 when no byte
        // follows the start code.
        if (unit.size() >= 4) {
            const size_t sc = unit[2] == 1 ? 3 : 4;
            if (unit.size() > sc)
                type = unit[sc] & 0x1F;
        }
        EXPECT_EQ(H264HeaderParser::GetNaluType(copy.get(), length), type);
        H264HeaderParser parser;
        const int32_t result = parser.ParseNalu(copy.get(), length);
        if (type < 0 || type == 7 || type == 5) {
            EXPECT_EQ(result, -1) << unit.size();
        }
        if (type < 0) {
            EXPECT_EQ(parser.fSliceHeader.nal_unit_type, 0);
        }
    }
}

// The parser against ffprobe and ffmpeg's header trace on real streams.
TEST(H264HeaderParserTest, FixtureSizesMatchFfprobe)
{
    MEDIA_REQUIRE_TOOL("ffprobe");
    for (const auto& shape : mediatest::Streams()) {
        const std::string path = mediatest::StreamPath(shape);
        // The leading newline lets "\nwidth=" match at the start of the output too, without also
        // matching inside "coded_width=".
        const std::string probe = "\n" + mediatest::Run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                                 "stream=coded_width,coded_height,width,height -of default=nw=1 " +
                                                 path);
        H264HeaderParser parser;
        for (const Bytes& unit : mediatest::SplitNalUnits(mediatest::ReadFile(path))) {
            if (mediatest::NalType(unit) == 7) {
                ASSERT_EQ(parser.ParseNalu(unit.data(), int32_t(unit.size())), 0);
            }
        }
        const auto& sps = parser.fSeqParams;
        EXPECT_NE(probe.find("coded_width=" + std::to_string(sps.pic_width)), std::string::npos) << probe;
        EXPECT_NE(probe.find("coded_height=" + std::to_string(sps.pic_height)), std::string::npos) << probe;
        EXPECT_NE(probe.find("\nwidth=" + std::to_string(sps.crop_width)), std::string::npos) << probe;
        EXPECT_NE(probe.find("\nheight=" + std::to_string(sps.crop_height)), std::string::npos) << probe;
        EXPECT_EQ(sps.pic_height % 16, 0u);
    }
}

TEST(H264HeaderParserTest, FrameNumbersMatchHeaderTrace)
{
    MEDIA_REQUIRE_TOOL("ffmpeg");
    for (const auto& shape : mediatest::Streams()) {
        for (const std::string& path : {mediatest::StreamPath(shape), mediatest::FourByteStreamPath(shape)}) {
            const std::string trace = mediatest::Run("ffmpeg -nostdin -hide_banner -i " + path +
                                                     " -c copy -bsf:v trace_headers -f null - 2>&1");
            std::vector<uint32_t> expected;
            std::istringstream lines(trace);
            for (std::string line; std::getline(lines, line);) {
                // The spaces around the name keep out longer ones such as
                // log2_max_frame_num_minus4. The value is what follows the last "= " on the line.
                const size_t at = line.find(" frame_num ");
                const size_t eq = line.rfind("= ");
                if (at != std::string::npos && eq != std::string::npos)
                    expected.push_back(uint32_t(std::stoul(line.substr(eq + 2))));
            }
            std::vector<uint32_t> ours;
            H264HeaderParser parser;
            for (const Bytes& unit : mediatest::SplitNalUnits(mediatest::ReadFile(path))) {
                ASSERT_EQ(parser.ParseNalu(unit.data(), int32_t(unit.size())), 0);
                // Relies on other unit types clearing is_slice; otherwise the previous slice's
                // number would be added again.
                if (parser.fSliceHeader.is_slice)
                    ours.push_back(parser.fSliceHeader.frame_num);
            }
            // Holds only while the encoder writes one slice per picture.
            EXPECT_EQ(ours.size(), size_t(shape.frames));
            EXPECT_EQ(ours, expected) << path;
        }
    }
}
