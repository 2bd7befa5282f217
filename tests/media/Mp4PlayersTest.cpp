// Clips written by our writer from real H.264 streams, judged by the players
// and tools people use, and read back by our reader into libavcodec.
#include "GstreamerPictures.h"
#include "MediaFixtures.h"
#include "TestEnvironment.h"
#include "media/Mp4Reader.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/md5.h>
}

#include <cstdio>
#include <map>
#include <sstream>

using mediatest::Bytes;

namespace {

// Writes clips from H.264 streams and checks them with outside tools, with GStreamer and by
// decoding them through our reader. Forms pairs each stream shape with two start-code forms, and
// the fixture writes the form's clip before each test body runs. The picture tests reduce decoded
// frames to an MD5 text and compare it with ffmpeg's for the source stream, while AtomLayout walks
// the raw bytes and checks boxes and fields by offset. The last test turns the direction round and
// reads a file muxed by ffmpeg.
struct Form
{
    const mediatest::StreamShape* shape;
    bool fourByte;
};

std::vector<Form> Forms()
{
    std::vector<Form> forms;
    // Forms keep a pointer to the shape, so the list that Streams returns must outlive them.
    for (const auto& shape : mediatest::Streams())
        for (bool four : {false, true})
            forms.push_back({&shape, four});
    return forms;
}

std::string FormName(const ::testing::TestParamInfo<Form>& info)
{
    // gtest wants these names unique and made of letters, digits and underscores; SetUp also uses
    // them as directory names.
    return std::string(info.param.shape->name) + (info.param.fourByte ? "_four_byte" : "_as_encoded");
}

QJsonObject Json(const std::string& text)
{
    // Text that is not JSON gives an empty object, whose lookups answer empty values instead of
    // failing here.
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// MD5 of the decoded pictures, planes packed as ffmpeg's md5 output hashes them.
class PictureHash
{
public:
    PictureHash() : m_md5(av_md5_alloc()) { av_md5_init(m_md5); }
    ~PictureHash() { av_free(m_md5); }
    void Add(const AVFrame* f)
    {
        for (int plane = 0; plane < 3; ++plane) {
            // Planes 1 and 2 are half size rounded up, so a 4:2:0 picture 5 wide has chroma rows
            // of 3.
            const int w = plane ? (f->width + 1) / 2 : f->width, h = plane ? (f->height + 1) / 2 : f->height;
            // Goes row by row because linesize may be wider than the picture, and padding must not
            // enter the hash.
            for (int row = 0; row < h; ++row)
                av_md5_update(m_md5, f->data[plane] + row * f->linesize[plane], w);
        }
        ++frames;
    }
    std::string Text()
    {
        uint8_t digest[16];
        // Ends the digest, so Text is to be called once, after the last Add.
        av_md5_final(m_md5, digest);
        char hex[33];
        for (int i = 0; i < 16; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        // The prefix and the newline match the text FfmpegMd5 returns, so the two are compared as
        // whole strings.
        return std::string("MD5=") + hex + "\n";
    }
    int frames = 0;

private:
    AVMD5* m_md5;
};

// Feeds the reader's units to libavcodec, one packet per sample time.
std::string DecodeWithReader(const std::string& clip, int* frames)
{
    media::Mp4Reader reader;
    // This text cannot equal an "MD5=" line, so the caller's comparison fails; the frame count is
    // left as the caller set it.
    if (reader.Open(clip.c_str()) != 0)
        return "cannot open";
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 1;
    EXPECT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    PictureHash hash;
    auto drain = [&] {
        // Takes pictures until the decoder wants more input or has ended, since one packet may
        // release none or several.
        while (avcodec_receive_frame(ctx, frame) == 0)
            hash.Add(frame);
    };
    Bytes pending;
    auto send = [&](bool flush) {
        if (!pending.empty()) {
            // Allocates the packet's data with the padding libavcodec needs past the end; the
            // unref below frees it so the packet can be used again.
            av_new_packet(packet, int(pending.size()));
            std::copy(pending.begin(), pending.end(), packet->data);
            EXPECT_EQ(avcodec_send_packet(ctx, packet), 0);
            av_packet_unref(packet);
            pending.clear();
            drain();
        }
        if (flush) {
            // A null packet tells the decoder that the stream has ended, and it hands out the
            // pictures it still holds back.
            avcodec_send_packet(ctx, nullptr);
            drain();
        }
    };
    std::vector<uint8_t> buffer(media::Mp4Reader::kNaluBufferSize);
    uint32_t length = 0;
    uint64_t time = 0, pendingTime = 0;
    while (reader.ReadVideoNalu(buffer.data(), &length, &time)) {
        // A new time means the previous sample is complete. Parameter sets and a key frame slice
        // that share a time stay together, and the first unit with another time sends them as one
        // packet.
        if (!pending.empty() && time != pendingTime)
            send(false);
        pendingTime = time;
        // Units come with their start codes, so joining them gives a byte stream the decoder takes
        // without extra data.
        pending.insert(pending.end(), buffer.begin(), buffer.begin() + length);
    }
    // No later time follows the last sample, so it is sent here.
    send(true);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    *frames = hash.frames;
    return hash.Text();
}

// The boxes of a file as "depth type size", walked independently of our reader.
void Walk(const Bytes& f, size_t begin, size_t end, int depth, std::vector<std::string>& out,
          std::map<std::string, size_t>& offsets)
{
    // Bytes between a box's header and its first child: "dref" and "stsd" hold version, flags and
    // an entry count, 8 bytes, and "avc1" has 78 bytes of fields.
    static const std::map<std::string, size_t> skip = {{"moov", 0}, {"trak", 0}, {"mdia", 0}, {"minf", 0},
                                                       {"dinf", 0}, {"stbl", 0}, {"dref", 8}, {"stsd", 8},
                                                       {"avc1", 78}};
    size_t at = begin;
    while (at + 8 <= end) {
        const size_t size = size_t(f[at]) << 24 | size_t(f[at + 1]) << 16 | size_t(f[at + 2]) << 8 | f[at + 3];
        const std::string type(f.begin() + long(at) + 4, f.begin() + long(at) + 8);
        // Sizes are listed only where they should not depend on the stream; the "st" prefix covers
        // the sample tables.
        const bool fixed = type != "mdat" && type != "moov" && type != "trak" && type != "mdia" &&
                           type != "minf" && type != "stbl" && type != "stsd" && type != "avc1" &&
                           type != "avcC" && type.rfind("st", 0) != 0;
        out.push_back(std::string(size_t(depth), ' ') + type + (fixed ? " " + std::to_string(size) : ""));
        // emplace keeps the first offset when a type occurs again.
        offsets.emplace(type, at);
        if (size < 8 || at + size > end)
            return;
        if (auto it = skip.find(type); it != skip.end())
            Walk(f, at + 8 + it->second, at + size, depth + 1, out, offsets);
        at += size;
    }
}

class PlayersTest : public ::testing::TestWithParam<Form>
{
protected:
    void SetUp() override
    {
        MEDIA_REQUIRE_TOOL("ffmpeg");
        const Form form = GetParam();
        shape = *form.shape;
        source = form.fourByte ? mediatest::FourByteStreamPath(shape) : mediatest::StreamPath(shape);
        clip = mediatest::ScratchDir(FormName({form, 0})) + "/1700000000.mp4";
        info = mediatest::WriteClip(source, clip, shape.width, shape.height);
        // A failed ASSERT here keeps the test body from running on a short clip.
        ASSERT_EQ(info.samples, shape.frames);
    }
    mediatest::StreamShape shape{};
    std::string source, clip;
    mediatest::ClipInfo info;
};

}  // namespace

TEST_P(PlayersTest, FfprobeReadsTheClip)
{
    MEDIA_REQUIRE_TOOL("ffprobe");
    // The leading newline lets the first line of output match too; lines are searched with a
    // newline at both ends, so "width=" cannot match inside a longer key.
    const std::string out = "\n" + mediatest::Run(
        "ffprobe -v error -count_frames -count_packets -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,nb_frames,nb_read_frames,nb_read_packets,time_base,duration,"
        "sample_aspect_ratio -of default=nw=1 " + clip + " 2>&1");
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.6f", shape.frames * 0.040);  // the last picture lasts 40 ms too
    const std::string n = std::to_string(shape.frames);
    for (const std::string& line :
         {std::string("codec_name=h264"), "width=" + std::to_string(shape.width), "height=" + std::to_string(shape.height),
          "nb_frames=" + n, "nb_read_frames=" + n, "nb_read_packets=" + n, std::string("time_base=1/1000"),
          std::string("duration=") + duration})
        EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << line << " in" << out;
    const size_t sar = out.find("sample_aspect_ratio=");
    if (sar != std::string::npos) {
        // 20 is the length of "sample_aspect_ratio=", and the value runs to the end of its line.
        const std::string value = out.substr(sar + 20, out.find('\n', sar) - sar - 20);
        EXPECT_TRUE(value == "1:1" || value == "0:1" || value == "N/A") << value;
    }
}

TEST_P(PlayersTest, DecodesBitIdenticallyToTheSource)
{
    const std::string expected = mediatest::FfmpegMd5(mediatest::StreamPath(shape));
    // Without this, ffmpeg failing the same way on both inputs would give equal texts and pass.
    ASSERT_EQ(expected.rfind("MD5=", 0), 0u) << expected;
    EXPECT_EQ(mediatest::FfmpegMd5(source), expected);
    EXPECT_EQ(mediatest::FfmpegMd5(clip), expected);
    int frames = 0;
    EXPECT_EQ(DecodeWithReader(clip, &frames), expected);
    EXPECT_EQ(frames, shape.frames);
}

// GStreamer, which the desktop's players are built on, presents every
// picture, the last one too, and the same pictures as the source.
TEST_P(PlayersTest, GstreamerPresentsEveryPicture)
{
    GSTREAMER_REQUIRED();
    const gstreamer::Presented shown = gstreamer::Present(QString::fromStdString(clip), shape.width, shape.height);
    EXPECT_EQ(shown.error, QString());
    EXPECT_EQ(shown.pictures, shape.frames);
    const QByteArray md5 = QCryptographicHash::hash(shown.yuv, QCryptographicHash::Md5).toHex();
    EXPECT_EQ("MD5=" + md5.toStdString() + "\n", mediatest::FfmpegMd5(mediatest::StreamPath(shape)));
}

TEST_P(PlayersTest, MkvmergeFindsNoFault)
{
    MEDIA_REQUIRE_TOOL("mkvmerge");
    const QJsonObject json = Json(mediatest::Run("mkvmerge -J " + clip));
    // A missing key reads as an empty array, so it is the track count below that shows the output
    // was a real report.
    EXPECT_TRUE(json["errors"].toArray().isEmpty()) << QJsonDocument(json).toJson().toStdString();
    EXPECT_TRUE(json["warnings"].toArray().isEmpty()) << QJsonDocument(json).toJson().toStdString();
    const QJsonArray tracks = json["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 1);
    const QJsonObject track = tracks[0].toObject();
    EXPECT_EQ(track["type"].toString(), "video");
    EXPECT_TRUE(track["codec"].toString().contains("AVC")) << track["codec"].toString().toStdString();
    EXPECT_EQ(track["properties"].toObject()["pixel_dimensions"].toString().toStdString(),
              std::to_string(shape.width) + "x" + std::to_string(shape.height));
}

TEST_P(PlayersTest, MediainfoReadsTheClip)
{
    MEDIA_REQUIRE_TOOL("mediainfo");
    const QJsonObject json = Json(mediatest::Run("mediainfo --Output=JSON " + clip));
    QJsonObject general, video;
    for (const auto& value : json["media"].toObject()["track"].toArray()) {
        const QJsonObject track = value.toObject();
        if (track["@type"].toString() == "General")
            general = track;
        if (track["@type"].toString() == "Video")
            video = track;
    }
    EXPECT_EQ(general["Format"].toString(), "MPEG-4");
    EXPECT_EQ(video["Format"].toString(), "AVC");
    EXPECT_EQ(video["Width"].toString().toInt(), shape.width);
    EXPECT_EQ(video["Height"].toString().toInt(), shape.height);
    EXPECT_EQ(video["FrameCount"].toString().toInt(), shape.frames);
}

TEST_P(PlayersTest, AtomLayout)
{
    const Bytes file = mediatest::ReadFile(clip);
    std::vector<std::string> atoms;
    std::map<std::string, size_t> at;
    Walk(file, 0, file.size(), 0, atoms, at);
    const std::vector<std::string> expected = {
        "ftyp 24", "mdat", "moov", " mvhd 108", " iods 24", " trak", "  tkhd 92", "  mdia", "   mdhd 32",
        "   hdlr 33", "   minf", "    vmhd 20", "    dinf 36", "     dref 28", "      url  12", "    stbl",
        "     stsd", "      avc1", "       avcC", "     stts", "     stsz", "     stsc", "     stco", "     stss",
    };
    EXPECT_EQ(atoms, expected);
    ASSERT_GE(file.size(), 32u);
    EXPECT_EQ(Bytes(file.begin() + 28, file.begin() + 32), (Bytes{'m', 'd', 'a', 't'}));
    // at() throws for a box that Walk did not find, which gtest reports as a failure.
    auto u32 = [&](const char* atom, size_t offset) {
        const size_t p = at.at(atom) + offset;
        return uint32_t(file[p]) << 24 | uint32_t(file[p + 1]) << 16 | uint32_t(file[p + 2]) << 8 | file[p + 3];
    };
    // Takes the upper half of a 4-byte read, so two more bytes must follow the field in the file.
    auto u16 = [&](const char* atom, size_t offset) { return u32(atom, offset) >> 16; };
    // 40 ms a picture at 1000 units a second: 50 pictures give 2000.
    const uint32_t duration = uint32_t(40 * shape.frames);
    struct Field
    {
        const char* atom;
        size_t offset;
        uint32_t value;
        bool wide;
    };
    // Offsets count from the start of the box, header included. Width and height in "tkhd" are
    // 16.16 fixed point, so 352 is stored as 0x01600000. The first chunk begins at 32, after the
    // 24-byte "ftyp" and the "mdat" header, and "stss" numbers samples from 1.
    const Field fields[] = {
        {"ftyp", 8, 0x6D703432, true},   {"ftyp", 16, 0x6D703432, true}, {"ftyp", 20, 0x69736F6D, true},
        {"mvhd", 8, 0, true},            {"mvhd", 20, 1000, true},       {"mvhd", 24, duration, true},
        {"mvhd", 28, 0x00010000, true},  {"mvhd", 32, 0x0100, false},    {"mvhd", 44, 0x00010000, true},
        {"mvhd", 76, 0x40000000, true},  {"mvhd", 104, 2, true},         {"tkhd", 8, 1, true},
        {"tkhd", 20, 1, true},           {"tkhd", 28, duration, true},   {"tkhd", 48, 0x00010000, true},
        {"tkhd", 80, 0x40000000, true},   {"tkhd", 84, uint32_t(shape.width) << 16, true},
        {"tkhd", 88, uint32_t(shape.height) << 16, true},                  {"mdhd", 20, 1000, true},
        {"mdhd", 24, duration, true},    {"hdlr", 16, 0x76696465, true}, {"vmhd", 8, 1, true},
        {"dref", 12, 1, true},           {"url ", 8, 1, true},           {"stsd", 12, 1, true},
        {"avc1", 14, 1, false},          {"avc1", 32, uint32_t(shape.width), false},
        {"avc1", 34, uint32_t(shape.height), false},                     {"avc1", 36, 0x00480000, true},
        {"avc1", 48, 1, false},          {"avc1", 50, 0x41564320, true}, {"avc1", 82, 0x0018, false},
        {"avc1", 84, 0xFFFF, false},     {"stsz", 12, 0, true},          {"stsz", 16, uint32_t(shape.frames), true},
        {"stco", 16, 32, true},          {"stss", 16, 1, true},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.wide ? u32(f.atom, f.offset) : u16(f.atom, f.offset), f.value) << f.atom << " +" << f.offset;
    const size_t avcC = at.at("avcC");
    EXPECT_EQ(file[avcC + 8], 1);
    EXPECT_EQ(file[avcC + 12], 0xFF);
    EXPECT_EQ(file[avcC + 13], 0xE1);
}

// Forms runs while gtest registers its tests, before the first SetUp.
INSTANTIATE_TEST_SUITE_P(Streams, PlayersTest, ::testing::ValuesIn(Forms()), FormName);

// A clip of another producer (ffmpeg's muxer, with atoms we do not know)
// reads through our reader to the same pictures.
TEST(PlayersOther, ReaderTakesFfmpegMuxedFile)
{
    MEDIA_REQUIRE_TOOL("ffmpeg");
    const auto& shape = mediatest::Streams()[0];
    const std::string source = mediatest::StreamPath(shape);
    const std::string clip = mediatest::ScratchDir("other") + "/muxed.mp4";
    int status = 0;
    // -c copy moves the coded pictures over unchanged, so the source's hash still applies.
    mediatest::Run("ffmpeg -nostdin -v error -y -i " + source + " -c copy " + clip, &status);
    ASSERT_EQ(status, 0);
    int frames = 0;
    EXPECT_EQ(DecodeWithReader(clip, &frames), mediatest::FfmpegMd5(source));
    EXPECT_EQ(frames, shape.frames);
}
