/*
 * Feeds Annex B units to Mp4Writer and checks the resulting atom tree, mostly in memory through
 * Root and partly in the file's bytes or through Mp4Reader. Units gather in a pending sample until
 * an end flag or the size limit closes it; the tables grow at that moment. The order is Open,
 * AddVideoTrack, WriteHeader, any number of WriteVideo calls, Finish, Close. WriterTest does the
 * first three in SetUp, while the remaining tests make their own writer to try failures and track
 * settings.
 */
#include "MediaFixtures.h"
#include "media/Mp4Error.h"
#include "media/Mp4Reader.h"
#include "media/Mp4SizeTableProperty.h"
#include "media/Mp4Writer.h"

#include <gtest/gtest.h>

using namespace media;
using mediatest::Bytes;

namespace {

// Ends in a dot so that table and property names can be appended directly.
const char* kStbl = "moov.trak.mdia.minf.stbl.";

// A baseline SPS of 352 x 288 (22 x 18 macroblocks), a PPS and slices.
const Bytes kWriterSps = {0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x05, 0x82, 0x51, 0x10};
const Bytes kWriterPps = {0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80};
// Eleven bytes, and also eleven in the sample table: the four-byte start code gives way to a
// length field of four bytes.
const Bytes kIdr = {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00, 0x33, 0x11, 0x22};
const Bytes kP = {0, 0, 0, 1, 0x41, 0x9A, 0x02, 0x04, 0x08};

// A column that is not found gives an empty vector, the same answer as a table without rows.
std::vector<uint32_t> Column(const Mp4Writer& w, const char* table, const char* column)
{
    auto c = w.Root()->FindTableColumn((std::string(kStbl) + table + ".entries").c_str(), column);
    return c ? c->Values() : std::vector<uint32_t>{};
}

uint64_t Value(const Mp4Writer& w, const std::string& path)
{
    return w.Root()->GetIntegerProperty(path.c_str());
}

// The cast is unchecked, so the name must be that of a size table property inside avcC that exists
// in the tree.
uint32_t SetCount(const Mp4Writer& w, const char* entries)
{
    std::string path(kStbl);
    path.append("stsd.avc1.avcC.").append(entries);
    auto p = w.Root()->FindProperty(path.c_str());
    return static_cast<Mp4SizeTableProperty&>(*p).EntryCount();
}

class WriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = mediatest::ScratchDir("writer") + "/clip.mp4";
        ASSERT_EQ(writer.Open(path.c_str()), 0);
        // The size differs on purpose from the 352 x 288 in the SPS, so a test can tell whether
        // avc1 holds the caller's values or the stream's.
        ASSERT_EQ(writer.AddVideoTrack(1000, 40, 704, 576), 1u);
        ASSERT_EQ(writer.WriteHeader(), 0);
    }
    int32_t Put(const Bytes& unit, uint64_t t, bool sync, bool end, uint32_t scale = 1000)
    {
        return writer.WriteVideo(unit.data(), uint32_t(unit.size()), t, sync, end, scale);
    }
    // Three units share one timestamp and the end flag comes with the last, which makes them a
    // single access unit.
    void KeyFrame(uint64_t t)
    {
        Put(kWriterSps, t, true, false);
        Put(kWriterPps, t, true, false);
        Put(kIdr, t, true, true);
    }
    std::string path;
    Mp4Writer writer;
};

}  // namespace

TEST_F(WriterTest, HeaderIsThirtyTwoBytes)
{
    // The video track took id 1, so the next free one is 2.
    EXPECT_EQ(Value(writer, "moov.mvhd.nextTrackId"), 2u);
    EXPECT_EQ(writer.Open(path.c_str()), mp4err::kAlreadyOpen);
    writer.Close();
    const Bytes file = mediatest::ReadFile(path);
    ASSERT_EQ(file.size(), 32u);
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 8), (Bytes{'f', 't', 'y', 'p'}));
    // A 24-byte ftyp box comes first, then the mdat header. Its size field is still zero here,
    // since nothing but Finish fills it in.
    EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 32), (Bytes{0, 0, 0, 0, 'm', 'd', 'a', 't'}));
}

TEST_F(WriterTest, ParameterSetsGoToTheConfigurationOnly)
{
    EXPECT_EQ(Put(kWriterSps, 1000, true, false), int32_t(kWriterSps.size() - 4));
    EXPECT_EQ(Put(kWriterPps, 1000, true, false), int32_t(kWriterPps.size() - 4));
    EXPECT_EQ(Put(kIdr, 1000, true, true), int32_t(kIdr.size() - 4));
    EXPECT_EQ(SetCount(writer, "sequenceEntries"), 1u);
    EXPECT_EQ(SetCount(writer, "pictureEntries"), 1u);
    // The sample counts the IDR slice alone. Had the parameter sets gone into the sample data too,
    // the size would be larger than 11.
    EXPECT_EQ(Column(writer, "stsz", "sampleSize"), (std::vector<uint32_t>{uint32_t(kIdr.size())}));
    EXPECT_EQ(Column(writer, "stss", "sampleNumber"), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Value(writer, std::string(kStbl) + "stsd.avc1.avcC.AVCProfileIndication"), 0x42u);
    // The SPS replaces the 704 x 576 given to AddVideoTrack.
    EXPECT_EQ(Value(writer, std::string(kStbl) + "stsd.avc1.width"), 352u);
    EXPECT_EQ(Value(writer, std::string(kStbl) + "stsd.avc1.height"), 288u);
    // Later parameter sets are dropped with their full length answered.
    EXPECT_EQ(Put(kWriterSps, 1040, true, false), int32_t(kWriterSps.size()));
    EXPECT_EQ(Put(kWriterPps, 1040, true, false), int32_t(kWriterPps.size()));
    Put(kIdr, 1040, true, true);
    EXPECT_EQ(SetCount(writer, "sequenceEntries"), 1u);
    EXPECT_EQ(Column(writer, "stsz", "sampleSize"), (std::vector<uint32_t>{11, 11}));
    writer.Finish();
    EXPECT_EQ(Column(writer, "stts", "sampleCount"), (std::vector<uint32_t>{2}));
    EXPECT_EQ(Column(writer, "stts", "sampleDelta"), (std::vector<uint32_t>{40}));
}

TEST_F(WriterTest, StartCodeLengthsAndShortUnits)
{
    const Bytes three = {0, 0, 1, 0x41, 1, 2, 3};
    // The start code may have three bytes as well as four; the answer is the payload alone, here 7
    // - 3 = 4.
    EXPECT_EQ(Put(three, 1000, false, false), 4);
    EXPECT_EQ(Put(kP, 1000, false, false), int32_t(kP.size() - 4));
    // Units with nothing after the start code, or too short to hold one, answer 0 and add nothing
    // to the pending sample.
    for (const Bytes& tiny : {Bytes{0, 0, 1}, Bytes{0, 0, 0, 1}, Bytes{0}})
        EXPECT_EQ(Put(tiny, 1000, false, false), 0);
    EXPECT_EQ(writer.WriteVideo(nullptr, 0, 1000, 0, true, 1000), 0);
    // One sample holds both real units, each with a four-byte length: 4 + 4 for the first and 4 +
    // 5 for the P slice, 17 in all.
    EXPECT_EQ(Column(writer, "stsz", "sampleSize"), (std::vector<uint32_t>{4 + 4 + 4 + uint32_t(kP.size()) - 4}));
}

TEST_F(WriterTest, FirstSampleWithoutKeyStillGetsParameterSets)
{
    Put(kP, 1000, false, true);
    Put(kWriterSps, 1040, true, false);
    Put(kWriterPps, 1040, true, false);
    Put(kIdr, 1040, true, true);
    EXPECT_EQ(SetCount(writer, "sequenceEntries"), 1u);
    EXPECT_EQ(SetCount(writer, "pictureEntries"), 1u);
    // Sample 1 is listed although it was sent without the sync flag: the first sample of a
    // recording counts as sync in any case.
    EXPECT_EQ(Column(writer, "stss", "sampleNumber"), (std::vector<uint32_t>{1, 2}));
}

TEST_F(WriterTest, DurationsFromTimestamps)
{
    for (uint64_t t : {1000, 1040, 1080})
        Put(kP, t, false, true);
    Put(kP, 1090, false, true, 500);  // 10 ticks of 2 ms
    Put(kP, 1050, false, true);       // a timestamp that went back: as long as the step before
    Put(kP, 1090, false, true);
    writer.Finish();
    // The last sample lasts as long as the one before it.
    EXPECT_EQ(Column(writer, "stts", "sampleCount"), (std::vector<uint32_t>{2, 2, 2}));
    // Step by step: 1000 to 1040 and 1040 to 1080 give 40 each; the 10 ticks at scale 500 give 20;
    // the step back to 1050 repeats that 20; 1050 to 1090 gives 40, and the last sample repeats
    // it. The sum is 200.
    EXPECT_EQ(Column(writer, "stts", "sampleDelta"), (std::vector<uint32_t>{40, 20, 40}));
    EXPECT_EQ(Value(writer, "moov.trak.mdia.mdhd.duration"), 200u);
    EXPECT_EQ(Value(writer, "moov.trak.tkhd.duration"), 200u);
    EXPECT_EQ(Value(writer, "moov.mvhd.duration"), 200u);
}

TEST_F(WriterTest, EndFlagWithoutDataClosesThePendingSample)
{
    Put(kP, 1000, false, false);
    Put(kP, 1000, false, false);
    // Nothing enters the tables before the sample is closed, even though two units have been
    // accepted.
    EXPECT_TRUE(Column(writer, "stsz", "sampleSize").empty());
    writer.WriteVideo(nullptr, 0, 1000, 0, true, 1000);
    // With no data pending, an end flag does nothing; otherwise a sample of size 0 would appear in
    // the table.
    writer.WriteVideo(nullptr, 0, 1040, 0, true, 1000);
    EXPECT_EQ(Column(writer, "stsz", "sampleSize").size(), 1u);
}

TEST_F(WriterTest, StreamWithoutEndFlagsIsCutAtOneMebibyte)
{
    Bytes big(100000, 0x11);
    big[0] = 0, big[1] = 0, big[2] = 0, big[3] = 1, big[4] = 0x41;
    // Each unit takes 99996 bytes of payload plus four of length. Ten make 1000000, still below
    // 0x100000 (1048576); the eleventh crosses the limit and is part of the sample that is then
    // closed.
    for (int i = 0; i < 11; ++i)
        Put(big, 1000, false, false);
    const auto sizes = Column(writer, "stsz", "sampleSize");
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_GE(sizes[0], 0x100000u);
}

TEST_F(WriterTest, ShortSequenceParameterSetKeepsProfile)
{
    // Just three bytes follow the start code, so the level byte is missing. The set is stored all
    // the same, but neither profile nor picture size is taken from it.
    const Bytes shortSps = {0, 0, 0, 1, 0x67, 0x64, 0x00};
    EXPECT_EQ(Put(shortSps, 1000, true, false), 3);
    EXPECT_EQ(SetCount(writer, "sequenceEntries"), 1u);
    const std::string avc1 = std::string(kStbl).append("stsd.avc1.");
    EXPECT_EQ(Value(writer, avc1 + "avcC.AVCProfileIndication"), 0u);
    EXPECT_EQ(Value(writer, avc1 + "width"), 704u);
}

TEST_F(WriterTest, EmptyRecording)
{
    ASSERT_EQ(writer.Finish(), 0);
    writer.Close();
    const Bytes file = mediatest::ReadFile(path);
    // Finish writes the real mdat size, 8, which is the header alone.
    EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 32), (Bytes{0, 0, 0, 8, 'm', 'd', 'a', 't'}));
    const uint8_t avcC[] = {'a', 'v', 'c', 'C'};
    auto at = std::search(file.begin(), file.end(), std::begin(avcC), std::end(avcC));
    ASSERT_NE(at, file.end());
    // Skipping the four type bytes leads to the avcC content. Byte 5 holds three reserved one bits
    // and the SPS count in the low five, so 0xE0 means none; byte 6 is the PPS count.
    EXPECT_EQ(*(at + 4 + 5), 0xE0);
    EXPECT_EQ(*(at + 4 + 6), 0);
    Mp4Reader reader;
    ASSERT_EQ(reader.Open(path.c_str()), 0);
    EXPECT_EQ(reader.GetSampleCount(true), 0u);
    EXPECT_EQ(reader.GetDuration(), 0u);
    std::vector<uint8_t> buffer(Mp4Reader::kNaluBufferSize);
    uint32_t length = 0;
    EXPECT_FALSE(reader.ReadVideoNalu(buffer.data(), &length, nullptr));
}

TEST_F(WriterTest, UnfinishedRecordingCannotBeOpened)
{
    KeyFrame(1000);
    for (int i = 1; i < 30; ++i)
        Put(kP, 1000 + 40 * i, false, true);
    // Close does not finish the recording by itself. Without the call to Finish the reader refuses
    // the file, however many samples were written.
    writer.Close();
    Mp4Reader reader;
    EXPECT_EQ(reader.Open(path.c_str()), -1);
    EXPECT_EQ(reader.GetSampleCount(true), 0u);
}

TEST(WriterFailures, WriteErrorsAreReported)
{
    Mp4Writer writer;
    // On Linux this device opens normally and fails on writing with "no space left", so errors
    // show up after Open has succeeded.
    ASSERT_EQ(writer.Open("/dev/full"), 0);
    writer.AddVideoTrack(1000, 40, 352, 288);
    writer.WriteHeader();
    Bytes slice(2000, 0x22);
    slice[0] = 0, slice[1] = 0, slice[2] = 0, slice[3] = 1, slice[4] = 0x65;
    int32_t worst = 0;
    for (int i = 0; i < 30; ++i)
        worst = std::min(worst, writer.WriteVideo(slice.data(), uint32_t(slice.size()), 1000 + 40 * i, 1, true, 1000));
    EXPECT_EQ(worst, mp4err::kShortWrite);
    EXPECT_LT(writer.Finish(), 0);
    // The tables hold no sample that did not reach the file.
    auto sizes = writer.Root()->FindTableColumn("moov.trak.mdia.minf.stbl.stsz.entries", "sampleSize");
    auto offsets = writer.Root()->FindTableColumn("moov.trak.mdia.minf.stbl.stco.entries", "chunkOffset");
    EXPECT_EQ(sizes->Size(), 0u);
    EXPECT_EQ(offsets->Size(), 0u);
    writer.Close();
}

// Runs the calls on a writer that was never opened. Track ids start at 1, so 0 signals failure,
// and WriteVideo answers 0 rather than an error code.
TEST(WriterFailures, NothingWithoutTrackOrFile)
{
    Mp4Writer writer;
    EXPECT_EQ(writer.WriteHeader(), mp4err::kNotOpen);
    EXPECT_EQ(writer.Finish(), mp4err::kFailed);
    EXPECT_EQ(writer.AddVideoTrack(1000, 40, 1, 1), 0u);
    EXPECT_EQ(writer.WriteVideo(kP.data(), uint32_t(kP.size()), 0, 0, true, 1000), 0);
    EXPECT_EQ(writer.Open("/nonexistent/folder/clip.mp4"), mp4err::kCannotOpen);
}

// A recording of one sample lasts its stream's frame interval, as given to
// the track, or 40 ms when none is known, so that players show its picture.
TEST(WriterLoneSample, LastsTheStreamsFrameIntervalOrFortyMilliseconds)
{
    struct Case
    {
        // Interval and delta are in ticks of the track's scale, the movie length in milliseconds.
        // At scale 90000 the default of 40 ms becomes 90000 * 40 / 1000 = 3600 ticks, while the
        // movie still lasts 40.
        int32_t scale;
        uint64_t interval;
        uint32_t delta;
        uint64_t movieMs;
    };
    for (const Case& c : {Case{1000, 0, 40, 40}, Case{1000, 33, 33, 33}, Case{90000, 0, 3600, 40}}) {
        SCOPED_TRACE(c.scale + c.interval);
        Mp4Writer writer;
        const std::string path = mediatest::ScratchDir("writer-lone") + "/clip.mp4";
        ASSERT_EQ(writer.Open(path.c_str()), 0);
        writer.AddVideoTrack(c.scale, c.interval, 352, 288);
        ASSERT_EQ(writer.WriteHeader(), 0);
        // Iterates over pointers so that comparing addresses can set the end flag on the IDR slice
        // alone, which leaves one sample in the recording.
        for (const Bytes* unit : {&kWriterSps, &kWriterPps, &kIdr})
            writer.WriteVideo(unit->data(), uint32_t(unit->size()), 1000, 1, unit == &kIdr, 1000);
        ASSERT_EQ(writer.Finish(), 0);
        EXPECT_EQ(Column(writer, "stts", "sampleDelta"), (std::vector<uint32_t>{c.delta}));
        EXPECT_EQ(Value(writer, "moov.trak.mdia.mdhd.duration"), c.delta);
        EXPECT_EQ(Value(writer, "moov.mvhd.duration"), c.movieMs);
    }
}
