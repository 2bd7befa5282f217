// Damaged and hostile recordings: the reader must fail cleanly or read what
// is sound, never crash, hang or read past what it holds.
#include "MediaFixtures.h"
#include "media/MediaLog.h"
#include "media/Mp4Reader.h"
#include "media/Mp4Writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using mediatest::Bytes;

namespace {

// Builds one small good clip, applies one kind of damage per test and lets the reader open and
// read what is left. GoodClip writes the clip and returns its bytes, Damages lists named edits
// that find an atom by its type and change it, and the parameterised test runs each edit on a
// fresh copy. Opening may fail; if it succeeds, the units read must keep to length and count
// limits. A last test reads the clip undamaged, so the edits start from a file the reader takes
// whole.
const Bytes kDamagedSps = {0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x05, 0x82, 0x51, 0x10};
const Bytes kDamagedPps = {0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80};

// 30 samples, a key frame every 10, so the clip has two chunks.
Bytes GoodClip()
{
    const std::string path = mediatest::ScratchDir("damaged") + "/good.mp4";
    media::Mp4Writer writer;
    writer.Open(path.c_str());
    writer.AddVideoTrack(1000, 40, 352, 288);
    writer.WriteHeader();
    for (int i = 0; i < 30; ++i) {
        const bool key = i % 10 == 0;
        const uint64_t t = 1000 + 40 * uint64_t(i);
        if (key) {
            writer.WriteVideo(kDamagedSps.data(), uint32_t(kDamagedSps.size()), t, 1, false, 1000);
            writer.WriteVideo(kDamagedPps.data(), uint32_t(kDamagedPps.size()), t, 1, false, 1000);
        }
        Bytes slice(20 + size_t(i), uint8_t(i));
        slice[0] = 0, slice[1] = 0, slice[2] = 0, slice[3] = 1, slice[4] = key ? 0x65 : 0x41;
        writer.WriteVideo(slice.data(), uint32_t(slice.size()), t, key, true, 1000);
    }
    writer.Finish();
    writer.Close();
    return mediatest::ReadFile(path);
}

// Scans raw bytes for the first match of the type and steps back over the size field, so offsets
// added to the result count from the atom's start. The slices are filled with values 0 to 29,
// which cannot spell a type. A miss adds a failure but still returns 0.
size_t Find(const Bytes& f, const char* type)
{
    for (size_t i = 4; i + 4 <= f.size(); ++i)
        if (std::equal(type, type + 4, f.begin() + long(i)))
            return i - 4;  // start of the atom
    ADD_FAILURE() << type << " not found";
    return 0;
}

// Big-endian, as MP4 stores integers. The four bytes must already lie inside f, since nothing is
// grown.
void Put32(Bytes& f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

struct Damage
{
    const char* name;
    std::function<void(Bytes&)> apply;
};

std::vector<Damage> Damages()
{
    // Offsets include the 8-byte atom header. In "stsz" the count is at 16 and the first size at
    // 20, so cutting there leaves a count of 30 with no entries. In "stts", "stsc" and "stco" the
    // count is at 12 and entries start at 16. Offset 24 is the "mdat" size and 32 the length of
    // the first unit. A file of 200 bytes ends inside the eighth sample, which spans 193 to 220.
    return {
        {"truncated_moov", [](Bytes& f) { f.resize(Find(f, "stsz") + 20); }},
        {"truncated_in_mdat", [](Bytes& f) { f.resize(200); }},
        {"huge_stsz_count", [](Bytes& f) { Put32(f, Find(f, "stsz") + 16, 0xFFFFFFF0); }},
        {"huge_stts_count", [](Bytes& f) { Put32(f, Find(f, "stts") + 12, 0x7FFFFFFF); }},
        {"huge_stsc_count", [](Bytes& f) { Put32(f, Find(f, "stsc") + 12, 0x40000000); }},
        {"huge_stco_count", [](Bytes& f) { Put32(f, Find(f, "stco") + 12, 0x20000000); }},
        {"huge_sps_count", [](Bytes& f) { f[Find(f, "avcC") + 13] = 0xFF; }},
        {"zero_size_atom_in_stbl", [](Bytes& f) { Put32(f, Find(f, "stsc"), 0); }},
        {"atom_larger_than_file", [](Bytes& f) { Put32(f, Find(f, "moov"), 0x7FFFFFF0); }},
        {"child_larger_than_parent", [](Bytes& f) { Put32(f, Find(f, "stbl"), 0x00100000); }},
        {"zero_mdat", [](Bytes& f) { Put32(f, 24, 0); }},
        {"chunk_offset_outside", [](Bytes& f) { Put32(f, Find(f, "stco") + 16, 0xFFFFFF00); }},
        {"huge_sample_size", [](Bytes& f) { Put32(f, Find(f, "stsz") + 20, 0x7FFFFFFF); }},
        {"unit_length_past_sample", [](Bytes& f) { Put32(f, 32, 0x00FFFFFF); }},
        {"first_chunk_garbage", [](Bytes& f) { Put32(f, Find(f, "stsc") + 16, 0xFFFFFFFF); }},
        {"samples_per_chunk_zero", [](Bytes& f) { Put32(f, Find(f, "stsc") + 20, 0); }},
        {"nested_containers",
         [](Bytes& f) {
             Bytes nest;
             for (int depth = 0; depth < 200; ++depth) {
                 // Depth 0 gets 8 * 200 + 8 = 1608 bytes and depth 199 gets 16, its own header
                 // plus the 8-byte "free" atom.
                 const uint32_t size = uint32_t(8 * (200 - depth) + 8);
                 nest.insert(nest.end(), {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8),
                                          uint8_t(size), 't', 'r', 'a', 'k'});
             }
             nest.insert(nest.end(), {0, 0, 0, 8, 'f', 'r', 'e', 'e'});
             const size_t moov = Find(f, "moov");
             f.insert(f.begin() + long(moov) + 8, nest.begin(), nest.end());
             // "moov" is the last atom, so its new size runs to the end of the grown file.
             const uint32_t size = uint32_t(f.size() - moov);
             Put32(f, moov, size);
         }},
    };
}

class DamagedFilesTest : public ::testing::TestWithParam<Damage>
{
};

std::string DamageName(const ::testing::TestParamInfo<Damage>& info)
{
    return info.param.name;
}

}  // namespace

TEST_P(DamagedFilesTest, ReaderFailsCleanlyOrReadsWhatIsSound)
{
    Bytes file = GoodClip();
    GetParam().apply(file);
    const std::string path = mediatest::ScratchDir("damaged") + "/" + GetParam().name + ".mp4";
    mediatest::WriteFile(path, file);
    if (const char* dump = std::getenv("MEDIA_DUMP_CORPUS"))
        mediatest::WriteFile(std::string(dump) + "/" + GetParam().name + ".mp4", file);
    int lines = 0;
    media::SetLogHook([&](const std::string&) { ++lines; });
    media::Mp4Reader reader;
    if (reader.Open(path.c_str()) == 0) {
        std::vector<uint8_t> buffer(media::Mp4Reader::kNaluBufferSize);
        uint32_t length = 0;
        int units = 0;
        while (reader.ReadVideoNalu(buffer.data(), &length, nullptr)) {
            ASSERT_GE(length, 4u);
            ASSERT_LE(length, buffer.size());
            // The whole clip gives 36 units, so reaching 1000 means the reader is repeating
            // itself.
            ASSERT_LT(++units, 1000) << "does not end";
        }
        reader.Close();
    }
    media::SetLogHook(nullptr);
    EXPECT_LT(lines, 100);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedFilesTest, ::testing::ValuesIn(Damages()), DamageName);

TEST(DamagedFiles, GoodClipReadsWhole)
{
    const Bytes file = GoodClip();
    const std::string path = mediatest::ScratchDir("damaged") + "/good.mp4";
    mediatest::WriteFile(path, file);
    media::Mp4Reader reader;
    ASSERT_EQ(reader.Open(path.c_str()), 0);
    std::vector<uint8_t> buffer(media::Mp4Reader::kNaluBufferSize);
    int units = 0;
    while (reader.ReadVideoNalu(buffer.data(), nullptr, nullptr))
        ++units;
    // 30 slices, plus one sequence and one picture parameter set for each key frame at 0, 10 and
    // 20: 36 units.
    EXPECT_EQ(units, 30 + 3 * 2);
}
