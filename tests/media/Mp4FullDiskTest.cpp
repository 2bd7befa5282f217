// The room a recording keeps for its index, and a recording that fills its disk.
#include "MediaFixtures.h"
#include "SmallDisk.h"
#include "TestEnvironment.h"
#include "media/BigEndian.h"
#include "media/Mp4Error.h"
#include "media/Mp4Reader.h"
#include "media/Mp4Writer.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace media;
using mediatest::Bytes;

namespace {

// Checks the bound a writer gives for its index against the index it then writes, and checks that
// a recording which runs out of disk can still be finished and read. PutPicture feeds both tests
// and marks each slice with its number; MovieBytes measures the finished index and FullDiskReadAll
// counts what the reader gets back. The writer must be finished and closed before its file is
// measured.
const Bytes kFullDiskSps = {0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x05, 0x82, 0x51, 0x10};
const Bytes kFullDiskPps = {0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80};

// size must be at least 5: four bytes of start code and the unit header, 0x65 for type 5 or 0x41
// for type 1. The last byte keeps fill when size is larger.
Bytes FullDiskSlice(bool idr, size_t size, uint8_t fill)
{
    Bytes slice(size, fill);
    slice[0] = 0, slice[1] = 0, slice[2] = 0, slice[3] = 1, slice[4] = idr ? 0x65 : 0x41;
    return slice;
}

// One picture: parameter sets before a key frame, the slice ending the sample.
int32_t PutPicture(Mp4Writer& writer, uint32_t index, uint64_t t, bool key, size_t size)
{
    if (key) {
        writer.WriteVideo(kFullDiskSps.data(), uint32_t(kFullDiskSps.size()), t, 1, false, 1000);
        writer.WriteVideo(kFullDiskPps.data(), uint32_t(kFullDiskPps.size()), t, 1, false, 1000);
    }
    // The index is cut to 8 bits, so slice 300 is filled with 44; FullDiskReadAll expects the same
    // number in the last byte.
    const Bytes slice = FullDiskSlice(key, size, uint8_t(index));
    return writer.WriteVideo(slice.data(), uint32_t(slice.size()), t, key ? 1 : 0, true, 1000);
}

uint64_t FileSize(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 ? uint64_t(info.st_size) : 0;
}

// "moov" follows "mdat", whose size is in the file at offset 24.
uint64_t MovieBytes(const std::string& path)
{
    const Bytes file = mediatest::ReadFile(path);
    if (file.size() < 32)
        return 0;
    // With one sample of 64 bytes "mdat" is 8 + 64 = 72, so the index starts at 96 and the rest of
    // the file is counted.
    return file.size() - 24 - be::Load32(file.data() + 24);
}

// Every sample the reader finds, with the bytes of its slice.
struct ReadBack
{
    uint32_t samples = 0;
    uint32_t slices = 0;
    bool slicesWhole = true;
};

ReadBack FullDiskReadAll(const std::string& path, size_t sliceSize)
{
    ReadBack back;
    Mp4Reader reader;
    // A file that does not open leaves zero counts but slicesWhole true, so the counts must be
    // compared as well.
    if (reader.Open(path.c_str()) != 0)
        return back;
    back.samples = reader.GetSampleCount(true);
    std::vector<uint8_t> buffer(Mp4Reader::kNaluBufferSize);
    uint32_t length = 0;
    while (reader.ReadVideoNalu(buffer.data(), &length, nullptr)) {
        // The parameter sets, types 7 and 8, are passed over so that slices counts one unit per
        // picture.
        const uint8_t type = buffer[4] & 0x1F;
        if (type != 1 && type != 5)
            continue;
        back.slicesWhole = back.slicesWhole && length == sliceSize && buffer[length - 1] == uint8_t(back.slices);
        ++back.slices;
    }
    return back;
}

}  // namespace

TEST(IndexRoom, CoversTheIndexOfEveryRecording)
{
    struct Case
    {
        const char* name;
        uint32_t samples;
        uint32_t keyEvery;
        uint32_t durationSpread;  // durations 40 + (i % spread): one "stts" entry each when above 1
    };
    for (const Case c : {Case{"no sample", 0, 25, 1}, Case{"one sample", 1, 25, 1}, Case{"one chunk", 25, 25, 1},
                         Case{"chunks and a rest", 60, 25, 1}, Case{"every sample a key frame", 300, 1, 1},
                         Case{"every duration its own entry", 300, 50, 7}, Case{"long", 3000, 50, 3}}) {
        const std::string path = mediatest::ScratchDir("indexroom") + "/clip.mp4";
        Mp4Writer writer;
        ASSERT_EQ(writer.Open(path.c_str()), 0);
        writer.AddVideoTrack(1000, 40, 352, 288);
        ASSERT_EQ(writer.WriteHeader(), 0);
        uint64_t t = 1000;
        for (uint32_t i = 0; i < c.samples; ++i) {
            // With a spread of 3 the steps run 40, 41, 42 and again 40, so no two neighbours are
            // equal and the durations cannot share an entry.
            t += 40 + i % c.durationSpread;
            ASSERT_GT(PutPicture(writer, i, t, i % c.keyEvery == 0, 64), 0);
        }
        const uint64_t bound = writer.IndexBytesBound(0);
        ASSERT_EQ(writer.Finish(), 0) << c.name;
        writer.Close();
        const uint64_t movie = MovieBytes(path);
        EXPECT_GT(movie, 0u) << c.name;
        EXPECT_LE(movie, bound) << c.name;
        // For 3000 samples the bound may exceed the index by 2048 + 120000 bytes, for no sample by
        // 2048.
        EXPECT_LE(bound, movie + 2048 + 40ull * c.samples) << c.name << ": the room kept stays near the index";
        EXPECT_EQ(FullDiskReadAll(path, 64).samples, c.samples) << c.name;
    }
}

TEST(FullDisk, RecordingEndsPlayableWithEverySampleItTook)
{
    testenv::SmallDisk disk(384 * 1024);
    if (!disk.ok()) {
        if (testenv::servicesRequired())
            FAIL() << "a small file system is needed: " << disk.error().toStdString();
        GTEST_SKIP() << disk.error().toStdString();
    }
    const std::string path = QFile::encodeName(disk.path()).toStdString() + "/clip.mp4";
    // 384 KiB is 393216 bytes, room for at most 131 slices of 3000, so the 1000 pictures tried
    // below cannot fit.
    constexpr size_t kSlice = 3000;
    Mp4Writer writer;
    ASSERT_EQ(writer.Open(path.c_str()), 0);
    writer.AddVideoTrack(1000, 40, 352, 288);
    ASSERT_EQ(writer.WriteHeader(), 0);
    uint32_t taken = 0;
    int32_t refused = 0;
    for (uint32_t i = 0; i < 1000 && refused == 0; ++i) {
        const int32_t result = PutPicture(writer, i, 1000 + 40 * i, i % 25 == 0, kSlice);
        if (result > 0)
            ++taken;
        else
            refused = result;
    }
    EXPECT_EQ(refused, mp4err::kShortWrite) << "the disk filled";
    EXPECT_TRUE(writer.IsFull());
    EXPECT_GT(taken, 50u);
    EXPECT_LT(writer.WriteVideo(FullDiskSlice(false, kSlice, 0).data(), kSlice, 90000, 0, true, 1000), 0)
        << "a full recording takes nothing more";
    EXPECT_EQ(writer.Finish(), 0) << "the index fits in the room kept for it";
    writer.Close();

    const ReadBack back = FullDiskReadAll(path, kSlice);
    EXPECT_EQ(back.samples, taken);
    EXPECT_EQ(back.slices, taken);
    EXPECT_TRUE(back.slicesWhole);
    // 32 is the 24-byte "ftyp" and the "mdat" header; a 4-byte length replaces each start code, so
    // a sample stays 3000 bytes. MovieBytes goes by the "mdat" size field, so the sum holds only
    // if that field covers just the samples taken.
    EXPECT_EQ(FileSize(path), 32 + uint64_t(taken) * (kSlice - 4 + 4) + MovieBytes(path)) << "the file ends with the index";

    // With the disk full, a new recording cannot keep room to be finished.
    Mp4Writer next;
    const std::string nextPath = QFile::encodeName(disk.path()).toStdString() + "/next.mp4";
    if (next.Open(nextPath.c_str()) == 0) {
        next.AddVideoTrack(1000, 40, 352, 288);
        EXPECT_EQ(next.WriteHeader(), mp4err::kShortWrite);
        next.Close();
    }
}
