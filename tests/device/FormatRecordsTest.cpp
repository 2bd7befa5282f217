/*
 * Pins the byte layout of the bitmap and wave format records by encoding known values, comparing
 * them with bytes written out by hand and decoding them back. Each record is also cut short to
 * show that decoding then yields nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/tWAVEFORMATEX.h"
#include "device/tagBITMAPINFOHEADER.h"

using device::tagBITMAPINFOHEADER;
using device::tWAVEFORMATEX;

TEST(tagBITMAPINFOHEADER, FieldsStandAtTheirOffsets) {
  tagBITMAPINFOHEADER h;
  h.biSize = 40;
  h.biWidth = 704;
  // A negative height checks the sign: -576 is 0xFFFFFDC0, stored low byte first as C0 FD FF FF.
  h.biHeight = -576;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = 0x34363248;
  h.biSizeImage = 0x01020304;
  h.biXPelsPerMeter = 5;
  h.biYPelsPerMeter = 6;
  h.biClrUsed = 7;
  // The top bit is set to show that the field survives the round trip unsigned.
  h.biClrImportant = 0x80000000u;
  const std::vector<uint8_t> bytes = h.encode();
  ASSERT_EQ(bytes.size(), tagBITMAPINFOHEADER::kWireSize);
  const std::vector<uint8_t> expected = {
      40, 0, 0, 0,  0xC0, 2, 0, 0,  0xC0, 0xFD, 0xFF, 0xFF,  1, 0,  24, 0,
      'H', '2', '6', '4',  4, 3, 2, 1,  5, 0, 0, 0,  6, 0, 0, 0,  7, 0, 0, 0,  0, 0, 0, 0x80};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(tagBITMAPINFOHEADER::decode(bytes), h);
}

TEST(tagBITMAPINFOHEADER, TruncatedInputGivesNothing) {
  const std::vector<uint8_t> bytes = tagBITMAPINFOHEADER{}.encode();
  // 39 is one byte short of the full 40.
  for (size_t n : {0u, 1u, 20u, 39u}) {
    EXPECT_FALSE(tagBITMAPINFOHEADER::decode(std::span(bytes.data(), n))) << n;
  }
}

TEST(tWAVEFORMATEX, FieldsStandAtTheirOffsets) {
  tWAVEFORMATEX f;
  f.wFormatTag = tWAVEFORMATEX::kTagALaw;
  f.nChannels = 1;
  f.nSamplesPerSec = 8000;
  f.nAvgBytesPerSec = 16000;
  f.nBlockAlign = 2;
  f.wBitsPerSample = 16;
  f.cbSize = 0x1234;
  const std::vector<uint8_t> expected = {6, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0,
                                         2, 0, 16, 0, 0x34, 0x12};
  EXPECT_EQ(f.encode(), expected);
  std::vector<uint8_t> stored = expected;
  // The stored form adds two zero bytes, 18 + 2 = 20, and decode must accept both lengths.
  stored.insert(stored.end(), {0, 0});
  EXPECT_EQ(f.encode(tWAVEFORMATEX::kStoredSize), stored);
  EXPECT_EQ(tWAVEFORMATEX::decode(expected), f);
  EXPECT_EQ(tWAVEFORMATEX::decode(stored), f);
}

TEST(tWAVEFORMATEX, TruncatedInputGivesNothing) {
  const std::vector<uint8_t> bytes = tWAVEFORMATEX{}.encode();
  // 17 is one byte short of the 18-byte record.
  for (size_t n : {0u, 2u, 17u}) EXPECT_FALSE(tWAVEFORMATEX::decode(std::span(bytes.data(), n))) << n;
}
