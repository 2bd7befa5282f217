// Composition offsets: a clip of a stream whose pictures are not in decode
// order carries "ctts" from the pictures' order counts, so players present
// them in order; a clip of a stream in decode order is written as it always
// was.
#include "BitWriter.h"
#include "GstreamerPictures.h"
#include "MediaFixtures.h"
#include "media/Mp4Reader.h"
#include "media/Mp4Writer.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

using mediatest::BitWriter;
using mediatest::Bytes;

namespace {

constexpr int kOrderLsbBits = 6;

Bytes OrderUnit(uint8_t header, const Bytes& payload)
{
    Bytes unit = {0, 0, 0, 1, header};
    unit.insert(unit.end(), payload.begin(), payload.end());
    return unit;
}

// A baseline 352 x 288 set whose pictures count their order in 6-bit lsbs
// (type 0), or by frame number: 6 a reference frame, -4 for a picture that
// is none, and the delta each slice carries (type 1).
Bytes OrderSps(bool typeOne = false)
{
    BitWriter w;
    w.Bits(66, 8);
    w.Bits(0xC0, 8);
    w.Bits(30, 8);
    w.UE(0);                     // seq_parameter_set_id
    w.UE(0);                     // log2_max_frame_num_minus4
    if (typeOne) {
        w.UE(1);   // pic_order_cnt_type
        w.Bits(0, 1);  // delta_pic_order_always_zero_flag
        w.SE(-4);  // offset_for_non_ref_pic
        w.SE(0);   // offset_for_top_to_bottom_field
        w.UE(1);   // num_ref_frames_in_pic_order_cnt_cycle
        w.SE(6);   // offset_for_ref_frame[0]
    } else {
        w.UE(0);                  // pic_order_cnt_type
        w.UE(kOrderLsbBits - 4);  // log2_max_pic_order_cnt_lsb_minus4
    }
    w.UE(2);                     // num_ref_frames
    w.Bits(0, 1);                // gaps_in_frame_num_value_allowed_flag
    w.UE(21);                    // pic_width_in_mbs_minus1
    w.UE(17);                    // pic_height_in_map_units_minus1
    w.Bits(1, 1);                // frame_mbs_only_flag
    w.Bits(1, 1);                // direct_8x8_inference_flag
    w.Bits(0, 1);                // frame_cropping_flag
    w.Bits(0, 1);                // vui_parameters_present_flag
    return OrderUnit(0x67, w.Finish());
}

// I, P or B picture (B pictures are no reference): its frame_num and order
// count lsb (type 0) or delta (type 1), then filler bits.
struct OrderPicture
{
    char kind;
    uint32_t frameNum;
    uint32_t order;
};

Bytes OrderSlice(const OrderPicture& p, bool typeOne)
{
    BitWriter w;
    w.UE(0);                                          // first_mb_in_slice
    w.UE(p.kind == 'I' ? 7 : p.kind == 'P' ? 5 : 6);  // slice_type
    w.UE(0);                                          // pic_parameter_set_id
    w.Bits(p.frameNum & 15, 4);
    if (p.kind == 'I')
        w.UE(0);  // idr_pic_id
    if (typeOne)
        w.SE(int32_t(p.order));
    else
        w.Bits(p.order, kOrderLsbBits);
    w.Bits(0x5A5A5A, 24);
    const uint8_t header = p.kind == 'I' ? 0x65 : p.kind == 'P' ? 0x41 : 0x01;
    return OrderUnit(header, w.Finish());
}

// Writes the pictures as the tile does, 40 ms apart: each I picture with
// the parameter sets in front. The clip's bytes.
Bytes WriteOrderClip(const std::string& path, const std::vector<OrderPicture>& pictures, bool typeOne = false)
{
    media::Mp4Writer writer;
    if (writer.Open(path.c_str()) != 0)
        return {};
    writer.AddVideoTrack(1000, 40, 352, 288);
    writer.WriteHeader();
    const Bytes sps = OrderSps(typeOne);
    const Bytes pps = OrderUnit(0x68, {0xCE, 0x3C, 0x80});
    uint64_t t = 1000;
    for (const OrderPicture& p : pictures) {
        const Bytes slice = OrderSlice(p, typeOne);
        const int sync = p.kind == 'I' ? 1 : 0;
        if (sync) {
            writer.WriteVideo(sps.data(), uint32_t(sps.size()), t, sync, false, 1000);
            writer.WriteVideo(pps.data(), uint32_t(pps.size()), t, sync, false, 1000);
        }
        writer.WriteVideo(slice.data(), uint32_t(slice.size()), t, sync, true, 1000);
        t += 40;
    }
    writer.Finish();
    writer.Close();
    return mediatest::ReadFile(path);
}

// FNV-1a over the file with the creation and modification times of "mvhd",
// "tkhd" and "mdhd" taken out: the same stream gives the same sum.
uint64_t ClipSum(Bytes file)
{
    for (const char* type : {"mvhd", "tkhd", "mdhd"}) {
        auto at = std::search(file.begin(), file.end(), type, type + 4);
        if (at == file.end() || at + 16 > file.end())
            continue;
        std::fill(at + 8, at + 16, uint8_t(0));  // after the type: version and flags, then the two times
    }
    uint64_t sum = 0xcbf29ce484222325ull;
    for (uint8_t b : file)
        sum = (sum ^ b) * 0x100000001b3ull;
    return sum;
}

bool HasAtom(const Bytes& file, const char* type)
{
    return std::search(file.begin(), file.end(), type, type + 4) != file.end();
}

std::vector<uint32_t> OffsetColumn(const std::string& path, const char* column)
{
    media::Mp4Reader reader;
    if (reader.Open(path.c_str()) != 0)
        return {};
    auto c = reader.Root()->FindTableColumn("moov.trak.mdia.minf.stbl.ctts.entries", column);
    return c ? c->Values() : std::vector<uint32_t>{};
}

}  // namespace

TEST(CompositionOrder, AStreamInDecodeOrderIsWrittenAsBefore)
{
    // Two groups of pictures whose order counts rise in decode order, the
    // lsbs wrapping in the second; the sum was taken before composition
    // offsets were written.
    std::vector<OrderPicture> pictures;
    for (uint32_t group = 0; group < 2; ++group)
        for (uint32_t i = 0; i < 40; ++i)
            pictures.push_back({i == 0 ? 'I' : 'P', i, (2 * i) % (1u << kOrderLsbBits)});
    const Bytes clip = WriteOrderClip(mediatest::ScratchDir("order-kept") + "/clip.mp4", pictures);
    ASSERT_FALSE(clip.empty());
    EXPECT_FALSE(HasAtom(clip, "ctts"));
    std::ostringstream sum;
    sum << std::hex << ClipSum(clip);
    EXPECT_EQ(sum.str(), "be5b687533a2ef1d");
}

TEST(CompositionOrder, PicturesShownOutOfDecodeOrderGetTheirOffsets)
{
    struct Case
    {
        const char* name;
        std::vector<OrderPicture> pictures;
        std::vector<uint32_t> counts, offsets;
        bool typeOne = false;
    };
    // I0 P6 B2 B4 P12 B8 B10: shown one picture late, the P pictures moved
    // behind their B pictures; an IDR picture starts the order anew.
    const std::vector<OrderPicture> group = {{'I', 0, 0}, {'P', 1, 6}, {'B', 2, 2},  {'B', 2, 4},
                                             {'P', 2, 12}, {'B', 3, 8}, {'B', 3, 10}};
    std::vector<OrderPicture> twoGroups = group;
    twoGroups.insert(twoGroups.end(), group.begin(), group.end());
    // Pictures in order up to 54, then B pictures whose 6-bit lsbs wrap
    // between them and their references: 60 56 58 2 (66) 62 0 (64).
    std::vector<OrderPicture> wrapping;
    for (uint32_t i = 0; i < 28; ++i)
        wrapping.push_back({i == 0 ? 'I' : 'P', i, 2 * i});
    for (const OrderPicture& p : std::vector<OrderPicture>{
             {'P', 28, 60}, {'B', 29, 56}, {'B', 29, 58}, {'P', 29, 2}, {'B', 30, 62}, {'B', 30, 0}})
        wrapping.push_back(p);
    const std::vector<Case> cases = {
        {"one group", group, {1, 1, 2, 1, 2}, {40, 120, 0, 120, 0}},
        {"two groups", twoGroups, {1, 1, 2, 1, 2, 1, 1, 2, 1, 2}, {40, 120, 0, 120, 0, 40, 120, 0, 120, 0}},
        {"lsbs wrapping", wrapping, {28, 1, 2, 1, 2}, {40, 120, 0, 120, 0}},
        // The same order by frame numbers: 0 6 2 4 12 8 10, the second B
        // picture of each pair 2 after the first.
        {"counted by frame number",
         {{'I', 0, 0}, {'P', 1, 0}, {'B', 2, 0}, {'B', 2, 2}, {'P', 2, 0}, {'B', 3, 0}, {'B', 3, 2}},
         {1, 1, 2, 1, 2},
         {40, 120, 0, 120, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = mediatest::ScratchDir("order-b") + "/clip.mp4";
        ASSERT_TRUE(HasAtom(WriteOrderClip(path, c.pictures, c.typeOne), "ctts"));
        EXPECT_EQ(OffsetColumn(path, "sampleCount"), c.counts);
        EXPECT_EQ(OffsetColumn(path, "sampleOffset"), c.offsets);
    }
}

// A High-profile stream with B pictures recorded as the tile records it:
// ffprobe reads every picture without a word, presents them 40 ms apart in
// order, and decodes the same pictures as from the stream itself.
TEST(CompositionOrder, AStreamWithBPicturesPlaysInOrder)
{
    MEDIA_REQUIRE_TOOL("ffprobe");
    const std::string stream = mediatest::BPictureStreamPath();
    ASSERT_FALSE(mediatest::ReadFile(stream).empty()) << "ffmpeg could not make the B-picture stream";
    const std::string clip = mediatest::ScratchDir("order-high") + "/clip.mp4";
    const mediatest::ClipInfo info = mediatest::WriteClip(stream, clip, 352, 288);
    ASSERT_EQ(info.samples, 60);
    EXPECT_FALSE(OffsetColumn(clip, "sampleOffset").empty());

    int status = -1;
    const std::string warnings = mediatest::Run(
        "ffprobe -v warning -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 " +
            clip + " 2>&1",
        &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warnings, "60\n") << "every picture read, nothing to warn of";

    std::istringstream times(mediatest::Run(
        "ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of csv=p=0 " + clip));
    std::vector<long> shown;
    for (std::string line; std::getline(times, line);)
        if (!line.empty())
            shown.push_back(std::lround(std::stod(line) * 1000));
    ASSERT_EQ(shown.size(), 60u);
    std::vector<long> inOrder(shown.size());
    for (size_t i = 0; i < inOrder.size(); ++i)
        inOrder[i] = shown.front() + 40 * long(i);
    EXPECT_EQ(shown, inOrder) << "each picture shown 40 ms after the one before";
    EXPECT_EQ(shown.front(), 0) << "the presentation begins with the first picture";
    EXPECT_EQ(mediatest::FfmpegMd5(clip), mediatest::FfmpegMd5(stream));
}

// The edit list begins the presentation with the picture shown first, and
// lasts as long as the samples: the clip is as long as a clip of the same
// pictures without B pictures, and GStreamer presents every picture.
TEST(CompositionOrder, AStreamWithBPicturesIsPresentedWhole)
{
    GSTREAMER_REQUIRED();
    const std::string stream = mediatest::BPictureStreamPath();
    const std::string clip = mediatest::ScratchDir("order-whole") + "/clip.mp4";
    ASSERT_EQ(mediatest::WriteClip(stream, clip, 352, 288).samples, 60);
    media::Mp4Reader reader;
    ASSERT_EQ(reader.Open(clip.c_str()), 0);
    const media::Mp4AtomPtr& root = reader.Root();
    EXPECT_EQ(reader.GetDuration(), 2400u);
    EXPECT_EQ(root->GetIntegerProperty("moov.trak.tkhd.duration"), 2400u);
    EXPECT_EQ(root->GetIntegerProperty("moov.trak.mdia.mdhd.duration"), 2400u);
    const auto column = [&](const char* name) {
        auto c = root->FindTableColumn("moov.trak.edts.elst.entries", name);
        return c ? c->Values() : std::vector<uint32_t>{};
    };
    const std::vector<uint32_t> offsets = OffsetColumn(clip, "sampleOffset");
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(column("segmentDuration"), std::vector<uint32_t>{2400});
    EXPECT_EQ(column("mediaTime"), std::vector<uint32_t>{offsets.front()})
        << "the first sample, decoded at 0, is shown first";
    EXPECT_EQ(column("mediaRate"), std::vector<uint32_t>{0x00010000});

    const gstreamer::Presented shown = gstreamer::Present(QString::fromStdString(clip), 352, 288);
    EXPECT_EQ(shown.error, QString());
    EXPECT_EQ(shown.pictures, 60);
    const QByteArray md5 = QCryptographicHash::hash(shown.yuv, QCryptographicHash::Md5).toHex();
    EXPECT_EQ("MD5=" + md5.toStdString() + "\n", mediatest::FfmpegMd5(stream));
}
