/*
 * Checks the byte order and bounds of three ways to handle little-endian data: a writer that
 * appends to the caller's vector, a reader that walks a buffer, and single reads and writes at an
 * offset. The writer counts and patches from the place where it began, not from the start of the
 * vector. A reader that once runs past its end stays failed, and its later reads give zero or
 * empty results. Failed calls return false where they can, and leave zeros in the outputs checked
 * here.
 */
#include "device/codec/LittleEndian.h"

#include <gtest/gtest.h>

#include <vector>

using device::LittleEndian;

TEST(LittleEndian, WriterAppendsLeastSignificantByteFirst) {
  std::vector<uint8_t> out = {0xAA};  // bytes already there stay
  LittleEndian::Writer w(out);
  w.u8(1).u16(0x0302).u32(0x07060504).u64(0x0F0E0D0C0B0A0908ULL).i32(-2).i16(-1);
  // 1 + 2 + 4 + 8 + 4 + 2 bytes; the 0xAA that was there before does not count.
  EXPECT_EQ(w.size(), 21u);
  const std::vector<uint8_t> expected = {0xAA, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                         0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(out, expected);
}

TEST(LittleEndian, WriterPatchesOnlyWhatItWrote) {
  std::vector<uint8_t> out = {0xAA, 0xBB};
  LittleEndian::Writer w(out);
  w.zeros(6).padTo(8);
  EXPECT_EQ(w.size(), 8u);
  // Offset 4 counts from the writer's start, so behind the two older bytes the value lands in
  // out[6] to out[9].
  EXPECT_TRUE(w.patchU32(4, 0x11223344));
  EXPECT_TRUE(w.patchU16(0, 0x5566));
  // Four bytes from offset 5 would end at 9, past the 8 written.
  EXPECT_FALSE(w.patchU32(5, 1));
  // SIZE_MAX + 2 wraps round to 1, so a bounds check that simply adds would let this through.
  EXPECT_FALSE(w.patchU16(SIZE_MAX, 1));
  EXPECT_EQ(out, (std::vector<uint8_t>{0xAA, 0xBB, 0x66, 0x55, 0, 0, 0x44, 0x33, 0x22, 0x11}));
}

TEST(LittleEndian, ReaderReadsInOrderAndTracksOffset) {
  const std::vector<uint8_t> in = {1, 2, 3, 4, 5, 6, 7, 0xFF, 0xFF, 0xFF, 0xFF, 9, 8, 7, 6, 5, 4, 3, 2};
  LittleEndian::Reader r(in);
  EXPECT_EQ(r.u8(), 1);
  EXPECT_EQ(r.u16(), 0x0302);
  EXPECT_EQ(r.u32(), 0x07060504u);
  EXPECT_EQ(r.offset(), 7u);
  EXPECT_EQ(r.i32(), -1);
  EXPECT_EQ(r.u64(), 0x0203040506070809ULL);
  EXPECT_TRUE(r.atEnd());
  EXPECT_TRUE(r.ok());
}

TEST(LittleEndian, ReaderOverrunIsStickyAndReadsZero) {
  const uint8_t in[5] = {1, 2, 3, 4, 5};
  LittleEndian::Reader r(in, sizeof in);
  EXPECT_EQ(r.u32(), 0x04030201u);
  EXPECT_EQ(r.u16(), 0);  // one byte left
  EXPECT_TRUE(r.overrun());
  EXPECT_EQ(r.u8(), 0);  // stays failed although a byte remains
  // The refused u16 took nothing: the offset stays where the u32 ended.
  EXPECT_EQ(r.offset(), 4u);
  EXPECT_TRUE(r.bytes(1).empty());
}

TEST(LittleEndian, ReaderBytesSkipSeekAndCopyAreBounded) {
  const uint8_t in[6] = {1, 2, 3, 4, 5, 6};
  LittleEndian::Reader r(in, sizeof in);
  const auto view = r.bytes(2);
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[1], 2);
  EXPECT_TRUE(r.skip(1));
  uint8_t copy[3] = {9, 9, 9};
  EXPECT_TRUE(r.copy(copy, 3));
  EXPECT_EQ(copy[2], 6);
  // The position just behind the last byte is a valid target; 7 below is not.
  EXPECT_TRUE(r.seek(6));
  EXPECT_TRUE(r.ok());
  EXPECT_FALSE(r.copy(copy, 1));
  // The failed copy cleared the 4 that the first copy had put here.
  EXPECT_EQ(copy[0], 0);
  LittleEndian::Reader s(in, sizeof in);
  EXPECT_FALSE(s.seek(7));
  EXPECT_TRUE(s.overrun());
  LittleEndian::Reader t(in, sizeof in);
  EXPECT_FALSE(t.skip(SIZE_MAX));
  LittleEndian::Reader none(nullptr, 10);
  EXPECT_EQ(none.size(), 0u);
}

TEST(LittleEndian, SingleValuesAtOffsets) {
  std::vector<uint8_t> buf(8, 0);
  EXPECT_TRUE(LittleEndian::writeU32(buf, 4, 0xA1B2C3D4));
  EXPECT_FALSE(LittleEndian::writeU32(buf, 5, 1));
  EXPECT_FALSE(LittleEndian::writeU64(buf, 1, 1));
  EXPECT_TRUE(LittleEndian::writeI32(buf, 0, -3));
  uint32_t u = 7;
  EXPECT_TRUE(LittleEndian::readU32(buf, 4, u));
  EXPECT_EQ(u, 0xA1B2C3D4u);
  // The end of this read wraps to 2, yet it must fail and set u to zero.
  EXPECT_FALSE(LittleEndian::readU32(buf, SIZE_MAX - 1, u));
  EXPECT_EQ(u, 0u);
  int32_t i = 0;
  EXPECT_TRUE(LittleEndian::readI32(buf, 0, i));
  EXPECT_EQ(i, -3);
  uint16_t h = 0;
  EXPECT_TRUE(LittleEndian::readU16(buf, 6, h));
  EXPECT_EQ(h, 0xA1B2);
  uint64_t q = 0;
  EXPECT_TRUE(LittleEndian::readU64(buf, 0, q));
  EXPECT_EQ(q, 0xA1B2C3D4FFFFFFFDULL);
  uint8_t b = 0;
  EXPECT_FALSE(LittleEndian::readU8(buf, 8, b));
  EXPECT_TRUE(LittleEndian::writeU8(buf, 7, 0x42));
  EXPECT_TRUE(LittleEndian::writeU16(buf, 0, 0x4243));
  EXPECT_TRUE(LittleEndian::readU8(buf, 7, b));
  EXPECT_EQ(b, 0x42);
}

TEST(LittleEndian, FixedWidthTextFields) {
  std::vector<uint8_t> out;
  LittleEndian::Writer w(out);
  // The width includes a closing NUL, so width 4 keeps "abc", and width 0 writes nothing.
  w.text("admin", 8).text("abcdefgh", 4).text("x", 0).text("", 2);
  const std::vector<uint8_t> expected = {'a', 'd', 'm', 'i', 'n', 0, 0, 0, 'a', 'b', 'c', 0, 0, 0};
  EXPECT_EQ(out, expected);
  LittleEndian::Reader r(out);
  EXPECT_EQ(r.text(8), "admin");
  EXPECT_EQ(r.text(4), "abc");
  EXPECT_EQ(r.text(2), "");
  EXPECT_TRUE(r.atEnd());
  const uint8_t full[3] = {'a', 'b', 'c'};  // no NUL inside the width
  LittleEndian::Reader f(full, 3);
  EXPECT_EQ(f.text(3), "abc");
  LittleEndian::Reader s(full, 3);
  EXPECT_EQ(s.text(4), "");
  EXPECT_TRUE(s.overrun());
}
