/*
 * Round-trips short H.264 clips: Mp4Writer produces a file and Mp4Reader reads it back, so a
 * failure here can come from either class. MakeClip builds the clip, ReaderReadAll drains it into
 * units with their times, and the tests compare these with slices rebuilt by the same helpers.
 * Times go in starting at 1000 and come back counted from 0. A reader has to be closed before it
 * opens another file, so the tests that reuse one call Close in between. The last test uses a
 * hand-made file and a missing one instead.
 */
#include "MediaFixtures.h"
#include "media/Mp4Reader.h"
#include "media/Mp4Writer.h"

#include <gtest/gtest.h>

using namespace media;
using mediatest::Bytes;

namespace {

const Bytes kReaderSps = {0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x05, 0x82, 0x51, 0x10};
const Bytes kReaderPps = {0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80};

// The size must be at least 5, because the start code and the NAL header overwrite the first five
// bytes. The tag fills the rest, which makes slices of equal size distinguishable.
Bytes ReaderSlice(bool idr, uint8_t tag, size_t size = 8)
{
    Bytes unit(size, tag);
    unit[0] = 0, unit[1] = 0, unit[2] = 0, unit[3] = 1, unit[4] = idr ? 0x65 : 0x41;
    return unit;
}

Bytes WithoutStartCode(const Bytes& unit)
{
    return Bytes(unit.begin() + 4, unit.end());
}

struct Unit
{
    Bytes bytes;  // without start code
    uint64_t time;
};

// Writes key, P, P, key, P with distinct slices, 40 ms apart, at 640 x 360.
std::string MakeClip(const std::string& name, size_t bigSlice = 8)
{
    const std::string path = mediatest::ScratchDir("reader") + "/" + name + ".mp4";
    Mp4Writer writer;
    EXPECT_EQ(writer.Open(path.c_str()), 0);
    writer.AddVideoTrack(1000, 40, 640, 360);
    writer.WriteHeader();
    const bool key[] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i) {
        const uint64_t t = 1000 + 40 * i;
        if (key[i]) {
            // The parameter sets carry no end flag, so they stay in the same access unit as the
            // slice that follows at the same time; that slice brings the sync and end flags.
            writer.WriteVideo(kReaderSps.data(), uint32_t(kReaderSps.size()), t, 1, false, 1000);
            writer.WriteVideo(kReaderPps.data(), uint32_t(kReaderPps.size()), t, 1, false, 1000);
        }
        // The big slice is the third sample, a P slice with a key frame after it, so a reader that
        // skips it has a sync sample to resume at.
        const Bytes slice = ReaderSlice(key[i], uint8_t(i + 1), i == 2 ? bigSlice : 8);
        writer.WriteVideo(slice.data(), uint32_t(slice.size()), t, key[i], true, 1000);
    }
    EXPECT_EQ(writer.Finish(), 0);
    writer.Close();
    return path;
}

// Stops at the first false answer. The length the reader gives includes the four-byte start code,
// hence the copy from offset 4 up to length.
std::vector<Unit> ReaderReadAll(Mp4Reader& reader, uint32_t capacity = Mp4Reader::kNaluBufferSize)
{
    std::vector<Unit> units;
    std::vector<uint8_t> buffer(capacity);
    uint32_t length = 0;
    uint64_t time = 0;
    while (reader.ReadVideoNalu(buffer.data(), capacity, &length, &time)) {
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), (Bytes{0, 0, 0, 1}));
        units.push_back({Bytes(buffer.begin() + 4, buffer.begin() + length), time});
    }
    return units;
}

}  // namespace

TEST(Mp4ReaderTest, ParameterSetsBeforeEverySyncSample)
{
    Mp4Reader reader;
    ASSERT_EQ(reader.Open(MakeClip("order").c_str()), 0);
    EXPECT_EQ(reader.GetVideoWidth(), 640u);  // as given to the writer, not the SPS's 352
    EXPECT_EQ(reader.GetVideoHeight(), 360u);
    EXPECT_EQ(reader.GetSampleCount(true), 5u);
    EXPECT_EQ(reader.GetSampleCount(false), 0u);
    EXPECT_EQ(reader.GetDuration(), 200u);  // five samples of 40 ms, the last one too
    const auto units = ReaderReadAll(reader);
    const std::vector<Bytes> expected = {
        WithoutStartCode(kReaderSps), WithoutStartCode(kReaderPps), WithoutStartCode(ReaderSlice(true, 1)),
        WithoutStartCode(ReaderSlice(false, 2)), WithoutStartCode(ReaderSlice(false, 3)), WithoutStartCode(kReaderSps),
        WithoutStartCode(kReaderPps), WithoutStartCode(ReaderSlice(true, 4)), WithoutStartCode(ReaderSlice(false, 5)),
    };
    // Nine units come from five samples: parameter sets bear the time of the sync sample they
    // precede, so 0 and 120 appear three times.
    const uint64_t times[] = {0, 0, 0, 40, 80, 120, 120, 120, 160};
    ASSERT_EQ(units.size(), expected.size());
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i].bytes, expected[i]) << i;
        EXPECT_EQ(units[i].time, times[i]) << i;
    }
    std::vector<uint8_t> buffer(Mp4Reader::kNaluBufferSize);
    uint32_t length = 0;
    // Reading past the end must keep answering false, not start over or fail differently on the
    // second call.
    EXPECT_FALSE(reader.ReadVideoNalu(buffer.data(), &length, nullptr));
    EXPECT_FALSE(reader.ReadVideoNalu(buffer.data(), &length, nullptr));
    reader.Close();
    EXPECT_EQ(reader.Open(MakeClip("again").c_str()), 0);
    EXPECT_EQ(reader.Open(MakeClip("twice").c_str()), -1);
}

// A unit too large for the caller skips to the next sync sample; a sample
// larger than the first buffer is still read whole.
TEST(Mp4ReaderTest, LargeUnitsAndSamples)
{
    Mp4Reader reader;
    ASSERT_EQ(reader.Open(MakeClip("large", 400000).c_str()), 0);
    auto units = ReaderReadAll(reader, 1000);
    // Of the nine units just the 400000-byte slice is dropped. Indexes 0 to 3 are SPS, PPS, key
    // slice and first P slice; index 4 is already the SPS ahead of the second key frame.
    ASSERT_EQ(units.size(), 8u);
    EXPECT_EQ(units[3].bytes, WithoutStartCode(ReaderSlice(false, 2)));
    EXPECT_EQ(units[4].bytes, WithoutStartCode(kReaderSps));
    reader.Close();
    ASSERT_EQ(reader.Open(MakeClip("large", 400000).c_str()), 0);
    units = ReaderReadAll(reader, 400004);
    ASSERT_EQ(units.size(), 9u);
    EXPECT_EQ(units[4].bytes.size(), 400000u - 4);
}

TEST(Mp4ReaderTest, MissingFileAndFileWithoutMovie)
{
    Mp4Reader reader;
    EXPECT_EQ(reader.Open("/nonexistent.mp4"), -1);
    const std::string path = mediatest::ScratchDir("reader") + "/ftyp-only.mp4";
    // Two boxes of 16 bytes, the size counting its own eight-byte header. With no moov box the
    // file still opens, but as an empty clip.
    mediatest::WriteFile(path, {0, 0, 0, 16, 'f', 't', 'y', 'p', 'm', 'p', '4', '2', 0, 0, 0, 0,
                                0, 0, 0, 16, 'f', 'r', 'e', 'e', 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(reader.Open(path.c_str()), 0);
    EXPECT_EQ(reader.GetVideoWidth(), 0u);
    EXPECT_EQ(reader.GetDuration(), 0u);
    std::vector<uint8_t> buffer(Mp4Reader::kNaluBufferSize);
    EXPECT_FALSE(reader.ReadVideoNalu(buffer.data(), nullptr, nullptr));
}
