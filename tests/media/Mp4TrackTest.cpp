/*
 * Exercises Mp4Track directly on a bare trak atom and a scratch file, without a writer or reader
 * around it. Bind prepares the atoms, the track and the file; Write appends samples; FinishWrite
 * settles the last duration, after which Table and Value inspect the atom tree. To read samples
 * back, the tests close the file and reopen it for reading. Sample numbers count from 1, while the
 * loops that make the samples count from 0.
 */
#include "MediaFixtures.h"
#include "media/Mp4Atom.h"
#include "media/Mp4File.h"
#include "media/Mp4Track.h"

#include <gtest/gtest.h>

using namespace media;

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

class TrackTest : public ::testing::Test
{
protected:
    void SetUp() override { Bind(true); }
    void TearDown() override
    {
        track.Close();
        moov->Clear();
    }
    // Can be called again within a test, to drop what SetUp prepared and start with an empty
    // track. The stss atom is added before the track receives its trak, since its presence decides
    // whether sync flags are recorded or each sample counts as sync.
    void Bind(bool withSync)
    {
        if (moov)
            moov->Clear();
        track.Close();
        moov = std::make_shared<Mp4Atom>("moov");
        trak = moov->AddChildAtom("trak", -1);
        if (withSync)
            trak->AddChildAtom("mdia.minf.stbl.stss", -1);
        track.SetTrakAtom(trak);
        track.SetTimeScale(1000);
        file = std::make_unique<Mp4File>();
        path = mediatest::ScratchDir("track") + "/t.bin";
        ASSERT_EQ(file->Open(path.c_str(), "wb"), 0);
        const uint8_t header[32] = {};
        // These 32 bytes stand in front of the sample data, so the first chunk offset must be 32,
        // not 0.
        file->Write(header, 32);
    }
    // Samples of 10 + i bytes, each byte equal to i.
    void Write(const std::vector<uint64_t>& durations)
    {
        for (size_t i = 0; i < durations.size(); ++i) {
            std::vector<uint8_t> bytes(10 + i, uint8_t(i));
            ASSERT_EQ(track.WriteSample(file.get(), bytes.data(), uint32_t(bytes.size()), durations[i], i % 10 == 0), 0);
        }
    }
    // Turns two columns of one table into rows. Both columns must exist, and the first one sets
    // the number of rows.
    Pairs Table(const char* table, const char* a, const char* b)
    {
        const std::string p = std::string("mdia.minf.stbl.") + table + ".entries";
        auto ca = trak->FindTableColumn(p.c_str(), a), cb = trak->FindTableColumn(p.c_str(), b);
        Pairs out;
        for (uint32_t i = 0; i < ca->Size(); ++i)
            out.emplace_back(ca->Get(i), cb->Get(i));
        return out;
    }
    uint64_t Value(const char* p) { return trak->GetIntegerProperty(p); }

    std::shared_ptr<Mp4Atom> moov, trak;
    Mp4Track track;
    std::unique_ptr<Mp4File> file;
    std::string path;
};

// The first entry is 0 because a duration belongs to the preceding sample and the first has none.
// Needs n of at least 1.
std::vector<uint64_t> Durations(size_t n, uint64_t d)
{
    std::vector<uint64_t> out(n, d);
    out[0] = 0;
    return out;
}

}  // namespace

TEST_F(TrackTest, SixtySamplesInThreeChunks)
{
    Write(Durations(60, 40));
    ASSERT_EQ(track.FinishWrite(file.get(), 33), 0);
    EXPECT_EQ(Table("stts", "sampleCount", "sampleDelta"), (Pairs{{60, 40}})) << "the last lasts as the one before";
    // The chunks hold 25, 25 and 10 samples. A row is stored just where the count changes, so
    // chunk 2 is covered by the row of chunk 1 and chunk 3 opens a new one.
    EXPECT_EQ(Table("stsc", "firstChunk", "samplesPerChunk"), (Pairs{{1, 25}, {3, 10}}));
    EXPECT_EQ(Value("mdia.minf.stbl.stco.entryCount"), 3u);
    EXPECT_EQ(trak->FindTableColumn("mdia.minf.stbl.stco.entries", "chunkOffset")->Get(0), 32u);
    EXPECT_EQ(Value("mdia.mdhd.duration"), 2400u);
    EXPECT_EQ(Value("tkhd.duration"), 2400u);
    EXPECT_EQ(Value("mdia.minf.stbl.stsz.entryCount"), 60u);
    EXPECT_EQ(Value("mdia.minf.stbl.stss.entryCount"), 6u);

    // Read back: offsets, times, sync flags, short buffers.
    file->Close();
    ASSERT_EQ(file->Open(path.c_str(), "rb"), 0);
    track.BindTables();
    std::vector<uint8_t> buffer(100);
    // Picks the chunk borders: 1 opens the first chunk, 26 and 27 are the first two of the second,
    // 60 ends the third. A wrong chunk lookup would show in the byte value, which is n - 1.
    for (uint32_t n : {1u, 26u, 27u, 60u}) {
        uint32_t size = uint32_t(buffer.size());
        uint64_t start = 0, duration = 0;
        bool sync = false;
        ASSERT_EQ(track.ReadSample(file.get(), n, buffer.data(), &size, &start, &duration, &sync), int32_t(9 + n));
        EXPECT_EQ(size, 9 + n);
        EXPECT_EQ(buffer[0], uint8_t(n - 1));
        EXPECT_EQ(start, 40u * (n - 1));
        EXPECT_EQ(duration, 40u);
        EXPECT_EQ(sync, (n - 1) % 10 == 0);
    }
    uint32_t small = 4;
    // A short buffer gets as many bytes as fit, while the size comes back as the full 35 (10 +
    // 25), so the caller can tell that the sample was cut.
    EXPECT_EQ(track.ReadSample(file.get(), 26, buffer.data(), &small, nullptr, nullptr, nullptr), 4);
    EXPECT_EQ(small, 35u);
    EXPECT_EQ(track.ReadSample(file.get(), 0, buffer.data(), &small, nullptr, nullptr, nullptr), -1);
    // The search starts after the given sample: from 1 it finds 11, not 1 itself. Sample 51 is the
    // last sync sample, and 0 means there is none.
    EXPECT_EQ(track.NextSyncSample(1), 11u);
    EXPECT_EQ(track.NextSyncSample(51), 0u);
}

TEST_F(TrackTest, ChunkRunsAndDurationTables)
{
    // The duration given with a sample is that of the sample before it.
    struct Case
    {
        std::vector<uint64_t> durations;
        Pairs stts, stsc;
        uint64_t media;
    };
    // In the third case the given 0, 40, 40, 80, 40 shift by one sample to 40, 40, 80, 40, and the
    // last repeats its predecessor's 40, which sums to 240. In the fourth the predecessor lasts 0,
    // so the last takes the 33 given to FinishWrite: 40 + 0 + 33 = 73.
    const Case cases[] = {
        {Durations(25, 40), {{25, 40}}, {{1, 25}}, 1000},
        {{0}, {{1, 33}}, {{1, 1}}, 33},  // a lone sample lasts the time given to the finish
        {{0, 40, 40, 80, 40}, {{2, 40}, {1, 80}, {2, 40}}, {{1, 5}}, 240},
        {{0, 40, 0}, {{1, 40}, {1, 0}, {1, 33}}, {{1, 3}}, 73},  // never a last sample of no duration
    };
    for (const Case& c : cases) {
        Bind(true);
        Write(c.durations);
        ASSERT_EQ(track.FinishWrite(file.get(), 33), 0);
        EXPECT_EQ(Table("stts", "sampleCount", "sampleDelta"), c.stts);
        EXPECT_EQ(Table("stsc", "firstChunk", "samplesPerChunk"), c.stsc);
        EXPECT_EQ(Value("mdia.mdhd.duration"), c.media);
    }
}

TEST_F(TrackTest, WithoutSyncTableEverySampleIsSync)
{
    // Replaces the track from SetUp, which has an stss atom. Write marks just the first sample as
    // sync, so the true answers for samples 2 and 3 come from the missing table.
    Bind(false);
    Write(Durations(3, 40));
    track.FinishWrite(file.get(), 40);
    file->Close();
    ASSERT_EQ(file->Open(path.c_str(), "rb"), 0);
    std::vector<uint8_t> buffer(100);
    for (uint32_t n = 1; n <= 3; ++n) {
        uint32_t size = 100;
        bool sync = false;
        track.ReadSample(file.get(), n, buffer.data(), &size, nullptr, nullptr, &sync);
        EXPECT_TRUE(sync) << n;
    }
}
