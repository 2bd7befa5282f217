/*
 * Tests the MP4 object model from the bottom up: integers and bits in Mp4File, single properties
 * and tables, then trees of atoms that are generated, looked up, written and read. Written runs a
 * callback on a fresh file and returns the bytes it left, while FileOf, Atom, Be32 and Cat build
 * input by hand, so results can be checked against literal bytes.
 */
#include "MediaFixtures.h"
#include "media/Mp4Atom.h"
#include "media/Mp4DescriptorProperty.h"
#include "media/Mp4Error.h"
#include "media/Mp4File.h"
#include "media/Mp4Property.h"
#include "media/Mp4SizeTableProperty.h"
#include "media/Mp4TableProperty.h"

#include <gtest/gtest.h>

using namespace media;
using mediatest::Bytes;

namespace {

std::string TempPath(const char* name)
{
    return mediatest::ScratchDir("mp4model") + "/" + name;
}

// Writes with a callback and answers the bytes of the file.
template <typename F>
Bytes Written(F write)
{
    const std::string path = TempPath("out.bin");
    {
        // The inner block destroys the file object before ReadFile runs, so the file is no longer
        // held open for writing when it is read back.
        Mp4File file;
        EXPECT_EQ(file.Open(path.c_str(), "wb"), 0);
        write(file);
    }
    return mediatest::ReadFile(path);
}

std::string FileOf(const Bytes& bytes)
{
    const std::string path = TempPath("in.bin");
    mediatest::WriteFile(path, bytes);
    return path;
}

Bytes Be32(uint32_t v)
{
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

Bytes Atom(const char* type, const Bytes& content)
{
    Bytes out = Be32(uint32_t(content.size() + 8));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(Mp4FileTest, OpenTwiceMissingFileAndReadOnlyWrite)
{
    const std::string path = FileOf({1, 2, 3});
    Mp4File file;
    EXPECT_EQ(file.Open(path.c_str(), "rb"), 0);
    EXPECT_EQ(file.Open(path.c_str(), "rb"), mp4err::kAlreadyOpen);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 3u);
    const uint8_t b = 7;
    EXPECT_EQ(file.Write(&b, 1), 0u);
    Mp4File missing;
    EXPECT_EQ(missing.Open((path + ".none").c_str(), "rb"), mp4err::kCannotOpen);
    EXPECT_FALSE(missing.IsOpen());
}

TEST(Mp4FileTest, IntegersAndBits)
{
    Mp4File file;
    ASSERT_EQ(file.Open(FileOf({0x80, 0, 0, 8, 0, 0, 0, 8, 0xAB, 0xCD, 0xE1}).c_str(), "rb"), 0);
    // A 4-byte value is sign-extended to 64 bits, so 0x80000008 comes back as -2147483640 rather
    // than 2147483656.
    EXPECT_EQ(int64_t(file.ReadInteger(4)), int64_t(int32_t(0x80000008)));
    EXPECT_EQ(file.ReadInteger(4), 8u);
    EXPECT_EQ(file.ReadInteger(2), 0xABCDu);
    // 0xE1 is 111 00001 in bits, so the high three give 7 and the low five give 1.
    EXPECT_EQ(file.ReadBits(3), 7u);
    EXPECT_EQ(file.ReadBits(5), 1u);
    EXPECT_EQ(file.ReadInteger(5), 0u);
    EXPECT_EQ(Written([](Mp4File& f) {
                  // Bits gather from the high end: 7 in three and 2 in five make 0xE0 + 0x02 =
                  // 0xE2, one full byte before the next integer.
                  f.WriteBits(7, 3);
                  f.WriteBits(2, 5);
                  EXPECT_EQ(f.WriteInteger(0x123456, 3), 3u);
                  EXPECT_EQ(f.WriteInteger(1, 5), 0u);
              }),
              (Bytes{0xE2, 0x12, 0x34, 0x56}));
}

TEST(Mp4PropertyTest, FixedPointAndStrings)
{
    Mp4Property fixed(Mp4Property::kFixed, 4, "rate");
    fixed.SetFloat(1.5f);
    Mp4Property volume(Mp4Property::kFixed, 2, "volume");
    volume.SetFloat(1.0f);
    Mp4Property hor(Mp4Property::kFixed, 4, "hor");
    hor.SetValue(72);
    Mp4Property brands(Mp4Property::kString, 0, "brands");
    brands.SetString("mp42isom");
    Mp4Property name(Mp4Property::kString, 32, "compressorName");
    name.SetString("AVC Coding");
    const Bytes bytes = Written([&](Mp4File& f) {
        for (Mp4Property* p : {&fixed, &volume, &hor, &brands, &name})
            p->Write(&f);
    });
    // Fixed point splits its bytes in half: 1.5 in four bytes is 0x00018000, 1.0 in two is 0x0100,
    // and SetValue(72) sets the whole part, 0x00480000.
    Bytes expected = {0, 1, 0x80, 0, 1, 0, 0, 0x48, 0, 0};
    expected.insert(expected.end(), {'m', 'p', '4', '2', 'i', 's', 'o', 'm'});
    const char* text = "AVC Coding";
    expected.insert(expected.end(), text, text + 10);
    // A string of length 32 is filled with zeros after its 10 letters, while brands, with length
    // 0, is written as its 8 letters alone.
    expected.insert(expected.end(), 22, 0);
    EXPECT_EQ(bytes, expected);

    Mp4File in;
    ASSERT_EQ(in.Open(FileOf(bytes).c_str(), "rb"), 0);
    Mp4Property back(Mp4Property::kFixed, 4, "rate");
    ASSERT_EQ(back.Read(&in, 100), 0);
    EXPECT_FLOAT_EQ(back.GetFloat(), 1.5f);
    EXPECT_EQ(back.GetValue(), 1u);
}

TEST(Mp4PropertyTest, TableWritesZeroForShortColumns)
{
    Mp4TableProperty table("entries");
    table.AddColumn("a")->Append(1);
    table.GetColumn(0)->Append(2);
    table.AddColumn("b")->Append(9);
    const Bytes bytes = Written([&](Mp4File& f) { table.Write(&f); });
    // Values go out row by row, not by column: 1 and 9, then 2 and a zero for the missing second
    // value of b. No row count is written.
    EXPECT_EQ(bytes, Cat({Be32(1), Be32(9), Be32(2), Be32(0)}));
}

TEST(Mp4AtomTest, NewWriterTreeAndChildPlacement)
{
    auto root = std::make_shared<Mp4Atom>("root");
    root->Generate();
    ASSERT_EQ(root->ChildCount(), 3u);
    EXPECT_TRUE(root->GetChild(0)->IsType("ftyp"));
    EXPECT_TRUE(root->GetChild(1)->IsType("mdat"));
    EXPECT_TRUE(root->GetChild(2)->IsType("moov"));
    auto moov = root->FindChild("moov");
    ASSERT_EQ(moov->ChildCount(), 2u);
    EXPECT_TRUE(moov->GetChild(0)->IsType("mvhd"));
    EXPECT_TRUE(moov->GetChild(1)->IsType("iods"));

    auto trak = root->AddChildAtom("moov.trak", -1);
    ASSERT_TRUE(trak);
    EXPECT_TRUE(root->AddChildAtom("moov.trak.mdia.minf.vmhd", 0));
    EXPECT_TRUE(root->FindAtom("moov.trak.mdia.minf")->GetChild(0)->IsType("vmhd"));
    // Index 99 lies beyond the list, and the atom lands at index 3.
    root->AddChildAtom("moov.trak.mdia.minf.smhd", 99);
    EXPECT_TRUE(root->FindAtom("moov.trak.mdia.minf")->GetChild(3)->IsType("smhd"));
    EXPECT_FALSE(root->AddChildAtom("moov.nope.stss", -1));

    // Atom types are compared with all four characters, trailing space and case included, while
    // the property name further down matches in another case.
    EXPECT_TRUE(root->FindAtom("moov.trak.mdia.minf.dinf.dref.url "));
    EXPECT_FALSE(root->FindAtom("moov.trak.mdia.minf.dinf.dref.url"));
    EXPECT_FALSE(root->FindAtom("MOOV"));
    EXPECT_EQ(root->GetIntegerProperty("moov.mvhd.TIMESCALE"), 1000u);
    EXPECT_EQ(root->GetIntegerProperty(""), 0u);
    EXPECT_EQ(root->GetIntegerProperty(nullptr), 0u);
    root->Clear();
}

TEST(Mp4AtomTest, DescriptorLookups)
{
    Mp4Atom trak("trak");
    trak.Generate();
    auto esds = trak.AddChildAtom("esds", -1);
    esds->SetIntegerProperty("version", 0);
    EXPECT_EQ(esds->FindProperty("version"), esds->Properties()[0]);
    ASSERT_TRUE(esds->FindProperty("bufferSize"));
    esds->SetIntegerProperty("bufferSize", 77);
    EXPECT_EQ(trak.GetIntegerProperty("esds.bufferSize"), 77u);
    trak.Clear();
}

TEST(Mp4AtomTest, AvcConfigurationBytes)
{
    Mp4Atom avcC("avcC");
    avcC.Generate();
    const uint8_t sps[10] = {0x67, 0x42, 0xC0, 0x1E, 1, 2, 3, 4, 5, 6}, pps[4] = {0x68, 1, 2, 3};
    // FindProperty answers the base type and the cast is unchecked, so the names must be those of
    // size tables.
    static_cast<Mp4SizeTableProperty&>(*avcC.FindProperty("sequenceEntries")).AddEntry(sps, 10);
    static_cast<Mp4SizeTableProperty&>(*avcC.FindProperty("pictureEntries")).AddEntry(pps, 4);
    avcC.SetIntegerProperty("numOfSequenceParameterSets", 1);
    avcC.SetIntegerProperty("numOfPictureParameterSets", 1);
    const Bytes bytes = Written([&](Mp4File& f) { EXPECT_EQ(avcC.Write(&f), 0); });
    // 8 header bytes, 5 fixed ones, a count byte, 2 + 10 for the sequence set, a count byte, 2 + 4
    // for the picture set: 33.
    ASSERT_EQ(bytes.size(), 33u);
    EXPECT_EQ(bytes[3], 33);
    // 0xFF is six reserved bits set and 3, the size of a unit's length field less one; 0xE1 is
    // three reserved bits and a count of 1.
    EXPECT_EQ(bytes[8 + 4], 0xFF);
    EXPECT_EQ(bytes[8 + 5], 0xE1);
}

TEST(Mp4AtomTest, IodsReadsBackAsOneDescriptor)
{
    Mp4Atom iods("iods");
    iods.Generate();
    const Bytes bytes = Written([&](Mp4File& f) { iods.Write(&f); });
    ASSERT_EQ(bytes.size(), 24u);
    // After 8 header bytes and 4 of version and flags comes the descriptor: tag 0x10, then the
    // length in four bytes of seven bits each, 80 80 80 07, giving 7 for the bytes that remain.
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.end()),
              (Bytes{0x10, 0x80, 0x80, 0x80, 0x07, 0x00, 0x4F, 0xFF, 0xFF, 0x0F, 0x7F, 0xFF}));
    Mp4File file;
    ASSERT_EQ(file.Open(FileOf(Cat({Atom("moov", bytes)})).c_str(), "rb"), 0);
    auto root = std::make_shared<Mp4Atom>("root");
    // The root has no header in the file, so its extent must be set before Read can tell where the
    // list ends.
    root->SetSize(file.GetSize());
    ASSERT_EQ(root->Read(&file), 0);
    auto read = root->FindAtom("moov.iods");
    ASSERT_TRUE(read);
    auto& descriptors = static_cast<Mp4DescriptorProperty&>(*read->Properties()[2]);
    EXPECT_EQ(descriptors.GetValue(), 1u);
    EXPECT_EQ(descriptors.GetDescriptor(0)->Tag(), 16u);
    root->Clear();
}

// Reading atom lists: sizes below 8 at the top fail, deeper ones end their
// parent's list; unknown atoms stay with no fields; a last child of 8 bytes
// is not read.
TEST(Mp4AtomTest, ReadingChildLists)
{
    const Bytes mvhd(100, 0);
    struct Case
    {
        const char* name;
        Bytes file;
        int32_t result;
        std::vector<std::string> moovChildren;
    };
    // In "size 4 in moov" 10 bytes follow "mvhd", more than a bare header, so the bad size is seen
    // and ends the list without an error. In "last 8 bytes" exactly 8 follow and "free" is left
    // out. An unknown atom is passed by its size, 11 for "zzzz", so "mvhd" after it is still
    // found.
    const Case cases[] = {
        {"zero mdat", Cat({Atom("ftyp", {'m', 'p', '4', '2', 0, 0, 0, 0, 'i', 's', 'o', 'm'}), Be32(0), {'m', 'd', 'a', 't'}, Bytes(16, 1)}),
         mp4err::kBadChildSize, {}},
        {"size 4 in moov", Atom("moov", Cat({Atom("mvhd", mvhd), Be32(4), {'a', 'b', 'c', 'd', 0, 0}})), 0,
         {"mvhd"}},
        {"unknown kept", Atom("moov", Cat({Atom("zzzz", {1, 2, 3}), Atom("mvhd", mvhd)})), 0, {"zzzz", "mvhd"}},
        {"last 8 bytes", Atom("moov", Cat({Atom("mvhd", mvhd), Atom("free", {})})), 0, {"mvhd"}},
    };
    for (const Case& c : cases) {
        Mp4File file;
        ASSERT_EQ(file.Open(FileOf(c.file).c_str(), "rb"), 0);
        auto root = std::make_shared<Mp4Atom>("root");
        root->SetSize(file.GetSize());
        EXPECT_EQ(root->Read(&file), c.result) << c.name;
        std::vector<std::string> children;
        if (auto moov = root->FindChild("moov"))
            for (const auto& child : moov->Children())
                children.emplace_back(child->Type());
        EXPECT_EQ(children, c.moovChildren) << c.name;
        root->Clear();
    }
}
