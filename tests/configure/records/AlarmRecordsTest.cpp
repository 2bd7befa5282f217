/*
 * Checks three alarm records against hand-built bytes: a 648-byte motion grid, an eight-byte PTZ
 * entry and a flat table of such entries. The grid tests go from raw layout to limits, single
 * cells and the reversal that turns device rows into display rows, and they lean on one another:
 * the reversal test reads through cell(), which the bit test has pinned to exact bytes. The PTZ
 * tests follow a reply from storing, through lookup by source and channel, to encoding it again
 * for a save. Tables of cases hold the boundary values, and each case builds its own record or
 * shares one that is not written.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "configure/records/AlarmTriggerArrays.h"
#include "configure/records/_motion_detect_info.h"
#include "configure/records/_to_ptz.h"

using namespace configure;

namespace {
// Every cell byte different, so a moved or lost byte shows.
_motion_detect_info patterned(uint16_t width, uint16_t height, uint32_t sensitivity = 5) {
  // The fields are set directly, without decoding, so sizes that cannot be edited can be built as
  // well.
  _motion_detect_info info;
  info.sensitivity = sensitivity;
  info.gridWidth = width;
  info.gridHeight = height;
  // 37 is odd, so values repeat only after 256 bytes: byte 0 is 11, byte 1 is 48, byte 256 is 11
  // again.
  for (size_t i = 0; i < info.pData.size(); ++i) info.pData[i] = static_cast<uint8_t>(i * 37 + 11);
  return info;
}
std::vector<uint8_t> encoded(const _motion_detect_info& info) {
  std::vector<uint8_t> out;
  // The writer fills the vector it was given, so out holds the record once encode has run.
  device::LittleEndian::Writer w(out);
  info.encode(w);
  return out;
}
}  // namespace

TEST(MotionDetectInfo, DecodesAndEncodesTheRecordByteForByte) {
  TestBytes bytes;
  bytes.u32(6).u16(22).u16(18);
  for (int i = 0; i < 640; ++i) bytes.u8(static_cast<uint8_t>(i ^ 0x5A));
  // 4 bytes of sensitivity, 2 of width, 2 of height and 640 cell bytes make 648. A wrong count
  // here would make the later comparisons meaningless, so the test stops.
  ASSERT_EQ(bytes.size(), 648u);
  const auto info = _motion_detect_info::decode(bytes.b);
  EXPECT_EQ(info.sensitivity, 6u);
  EXPECT_EQ(info.gridWidth, 22);
  EXPECT_EQ(info.gridHeight, 18);
  EXPECT_EQ(info.pData[0], 0x5A);
  EXPECT_EQ(info.pData[639], static_cast<uint8_t>(639 ^ 0x5A));
  EXPECT_EQ(encoded(info), bytes.b);

  // A short record reads its missing bytes as 0.
  const auto shortOne = _motion_detect_info::decode(std::span(bytes.b).first(6));
  EXPECT_EQ(shortOne.sensitivity, 6u);
  EXPECT_EQ(shortOne.gridWidth, 22);
  EXPECT_EQ(shortOne.gridHeight, 0);
  EXPECT_EQ(shortOne.pData[0], 0);
}

// A row takes whole bytes, so the stride is the width divided by 8, rounded up, and stride times
// height may be at most 640. Width 57 needs 8 bytes just as 64 does, and 8 x 80 = 640 still fits.
// A zero width or height is never editable.
TEST(MotionDetectInfo, OnlyGridsThatFitTheCellBytesAreEditable) {
  struct Case {
    uint16_t width, height;
    bool editable;
  } cases[] = {
      {0, 18, false},  {22, 0, false},   {0, 0, false},    {80, 80, false},  // 10 x 80 = 800 bytes
      {8, 641, false}, {5128, 1, false},                                       // stride x height = 641
      {64, 80, true},  {57, 80, true},   {5120, 1, true},  {8, 640, true},
      {22, 18, true},  {1, 1, true},     {65535, 65535, false},
  };
  for (const auto& c : cases) {
    _motion_detect_info info;
    info.gridWidth = c.width;
    info.gridHeight = c.height;
    EXPECT_EQ(info.hasEditableGrid(), c.editable) << c.width << " x " << c.height;
  }
}

// A cell lives in byte row * stride + column / 8, at bit column % 8 counted from the lowest. With
// 22 columns the stride is 3, so cell (21, 17) is byte 17 * 3 + 2 = 53, bit 5, which is 0x20.
TEST(MotionDetectInfo, CellsAreBitsOfTheirRowInDeviceOrder) {
  struct Case {
    int column, row;
    size_t byte;
    uint8_t bit;
  } cases[] = {
      {0, 0, 0, 0x01}, {7, 0, 0, 0x80}, {8, 0, 1, 0x01}, {21, 0, 2, 0x20},
      {0, 1, 3, 0x01}, {21, 17, 17 * 3 + 2, 0x20},
  };
  for (const auto& c : cases) {
    _motion_detect_info info;
    info.gridWidth = 22;
    info.gridHeight = 18;
    ASSERT_TRUE(info.setCell(c.column, c.row, true));
    EXPECT_EQ(info.pData[c.byte], c.bit) << c.column << "," << c.row;
    EXPECT_TRUE(info.cell(c.column, c.row));
    // Clearing takes back only that bit.
    info.pData[c.byte] = 0xFF;
    ASSERT_TRUE(info.setCell(c.column, c.row, false));
    EXPECT_EQ(info.pData[c.byte], static_cast<uint8_t>(0xFF & ~c.bit));
    EXPECT_FALSE(info.cell(c.column, c.row));
  }
}

// Column 22 of a 22-wide grid still has a bit in storage, so the limit must come from the grid and
// not from the array. It would be bit 6 of byte 2, where the pattern holds 2 * 37 + 11 = 85 = 0x55
// with that bit set, so an unchecked read would return true.
TEST(MotionDetectInfo, PositionsOutsideTheGridNeitherReadNorWrite) {
  struct Case {
    uint16_t width, height;
    int column, row;
  } cases[] = {
      {22, 18, -1, 0}, {22, 18, 0, -1},   {22, 18, 22, 0},     {22, 18, 0, 18},
      {22, 18, 100000, 100000}, {22, 18, -100000, 5}, {0, 18, 0, 0}, {80, 80, 0, 0}, {8, 641, 0, 0},
  };
  for (const auto& c : cases) {
    auto info = patterned(c.width, c.height);
    const auto before = info;
    EXPECT_FALSE(info.setCell(c.column, c.row, true));
    // Both values are tried because writing a bit that already has that value would change nothing
    // and go unnoticed.
    EXPECT_FALSE(info.setCell(c.column, c.row, false));
    EXPECT_FALSE(info.cell(c.column, c.row));
    EXPECT_EQ(info, before) << c.width << " x " << c.height << " at " << c.column << "," << c.row;
  }
}

// Row r of the view must show row height - 1 - r of the device. The sizes cover odd and even
// heights, widths with and without spare bits, and grids that fill all 640 bytes.
TEST(MotionDetectInfo, RowReversalSwapsCellsAndKeepsEverythingElse) {
  struct Case {
    uint16_t width, height;
  } cases[] = {{22, 18}, {22, 15}, {1, 1}, {5, 1}, {13, 2}, {64, 80}, {8, 640}, {5120, 1}, {3, 7}};
  for (const auto& c : cases) {
    const auto device = patterned(c.width, c.height);
    const auto view = device.rowsReversed();
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(view.sensitivity, device.sensitivity);
    EXPECT_EQ(view.gridWidth, device.gridWidth);
    EXPECT_EQ(view.gridHeight, device.gridHeight);
    for (int r = 0; r < c.height; ++r) {
      for (int col = 0; col < c.width; ++col) {
        ASSERT_EQ(view.cell(col, r), device.cell(col, c.height - 1 - r)) << col << "," << r;
      }
    }
    // The bits beyond gridWidth keep their byte, and the bytes behind the
    // last row are left alone.
    const size_t stride = device.stride();
    // Masks the unused high bits of a row's last byte. Width 22 leaves 22 % 8 = 6 used bits, so
    // 0xFF << 6, cut to a byte, gives 0xC0. A width divisible by 8 has no spare bits and the mask
    // is 0.
    const auto spare = static_cast<uint8_t>(c.width % 8 ? 0xFF << (c.width % 8) : 0);
    for (int r = 0; r < c.height; ++r) {
      const size_t last = r * stride + stride - 1;
      EXPECT_EQ(view.pData[last] & spare, device.pData[last] & spare) << "row " << r;
    }
    // A 22 x 18 grid uses 54 bytes, so bytes 54 to 639 are compared. For 64 x 80 nothing is left
    // and the loop does not run.
    for (size_t i = stride * c.height; i < 640; ++i) ASSERT_EQ(view.pData[i], device.pData[i]) << i;
    // Reversing twice must give back the whole record, so edits made in the view can be turned
    // back into device order.
    EXPECT_EQ(view.rowsReversed(), device);
  }
}

TEST(MotionDetectInfo, HeightOneAndTheMiddleRowStayInPlace) {
  const auto one = patterned(22, 1);
  EXPECT_EQ(one.rowsReversed(), one);
  const auto odd = patterned(16, 5);
  const auto view = odd.rowsReversed();
  EXPECT_EQ(view.pData[4], odd.pData[4]);  // row 2 of 5, 2 bytes a row
  EXPECT_EQ(view.pData[5], odd.pData[5]);
  // Row 0 of the view is device row 4, which starts at byte 4 * 2 = 8.
  EXPECT_EQ(view.pData[0], odd.pData[8]);
  EXPECT_EQ(view.pData[9], odd.pData[1]);
}

// Follows one edit from the view to the device bytes: view row 0 becomes device row 17, whose
// first byte is 17 * 3 = 51. The fresh record starts with zero cells, so any other nonzero byte is
// a stray write.
TEST(MotionDetectInfo, TheDeviceLastRowIsTheFirstDisplayRow) {
  _motion_detect_info device;
  device.gridWidth = 22;
  device.gridHeight = 18;
  auto view = device.rowsReversed();
  ASSERT_TRUE(view.setCell(0, 0, true));  // bottom-left of the view
  const auto back = view.rowsReversed();
  EXPECT_EQ(back.pData[17 * 3], 0x01);
  for (size_t i = 0; i < 640; ++i) {
    if (i != 17 * 3) {
      ASSERT_EQ(back.pData[i], 0) << i;
    }
  }
}

TEST(MotionDetectInfo, GridsThatCannotBeEditedComeBackUnchanged) {
  for (auto [w, h] : {std::pair<uint16_t, uint16_t>{0, 18}, {22, 0}, {80, 80}, {8, 641}, {5128, 1}}) {
    const auto info = patterned(w, h);
    EXPECT_EQ(info.rowsReversed(), info) << w << " x " << h;
    // Decoding and encoding do not depend on the grid being editable: the same bytes come out even
    // for sizes the cell functions refuse.
    EXPECT_EQ(encoded(_motion_detect_info::decode(encoded(info))), encoded(info));
  }
}

// Each field is one byte. The enable flags are signed, so 0xFF reads as -1 and must be written
// back as 0xFF. The values are mostly distinct, which shows up swapped fields.
TEST(ToPtz, DecodesAndEncodesTheEightBytes) {
  TestBytes bytes;
  bytes.u8(12).u8(3).u8(1).u8(0xFF).u8(7).u8(0).u8(1).u8(2);
  const auto entry = _to_ptz::decode(bytes.b);
  EXPECT_EQ(entry.ucToPreset, 12);
  EXPECT_EQ(entry.ucBackPreset, 3);
  EXPECT_EQ(entry.cIsEnablePreset, 1);
  EXPECT_EQ(entry.cIsEnableBack, -1);
  EXPECT_EQ(entry.ucToCruise, 7);
  EXPECT_EQ(entry.cIsEnableCruise, 0);
  EXPECT_EQ(entry.cIsEnableTrack, 1);
  EXPECT_EQ(entry.ucToTrack, 2);
  std::vector<uint8_t> out;
  device::LittleEndian::Writer w(out);
  entry.encode(w);
  EXPECT_EQ(out, bytes.b);
  // cIsEnableBack is the fourth byte, the first one missing from a three-byte record.
  EXPECT_EQ(_to_ptz::decode(std::span(bytes.b).first(3)).cIsEnableBack, 0);
}

// Preset wins over cruise and cruise over track. Any nonzero flag counts as enabled, so -1 and 5
// work like 1.
TEST(ToPtz, TheShownActionIsTheFirstEnabledOne) {
  struct Case {
    int8_t preset, cruise, track;
    _to_ptz::Action action;
  } cases[] = {
      {0, 0, 0, _to_ptz::kNone},   {1, 0, 0, _to_ptz::kPreset}, {0, 1, 0, _to_ptz::kCruise},
      {0, 0, 1, _to_ptz::kTrack},  {1, 1, 1, _to_ptz::kPreset}, {0, 1, 1, _to_ptz::kCruise},
      {-1, 0, 0, _to_ptz::kPreset}, {0, 0, 5, _to_ptz::kTrack},
  };
  for (const auto& c : cases) {
    _to_ptz entry;
    entry.cIsEnablePreset = c.preset;
    entry.cIsEnableCruise = c.cruise;
    entry.cIsEnableTrack = c.track;
    EXPECT_EQ(entry.action(), c.action) << int(c.preset) << int(c.cruise) << int(c.track);
  }
}

// The index is source * n + channel, with n capped at 32: (1, 5, 255) gives 1 * 32 + 5 = 37. The
// source must be below 32 and the channel below the capped n. Source 255 with n 4 is refused
// although 255 * 4 = 1020 would lie inside the 1024 entries.
TEST(AlarmTriggerArrays, PtzEntriesAreIndexedBySourceTimesChannelCount) {
  AlarmTriggerArrays arrays;
  struct Case {
    size_t source, channel, n;
    long index;  // -1: no entry
  } cases[] = {
      {0, 0, 4, 0},   {1, 0, 4, 4},     {3, 3, 4, 15},   {31, 31, 32, 1023}, {32, 0, 32, -1},
      {0, 4, 4, -1},  {0, 0, 0, -1},    {255, 0, 4, -1}, {31, 0, 1, 31},    {32, 0, 1, -1},
      {1, 5, 255, 37}, {0, 32, 255, -1}, {31, 31, 33, 1023},
  };
  for (const auto& c : cases) {
    const _to_ptz* entry = arrays.ptz(c.source, c.channel, c.n);
    if (c.index < 0) {
      EXPECT_EQ(entry, nullptr) << c.source << "," << c.channel << "," << c.n;
    } else {
      // Compares addresses, since untouched entries all hold equal values.
      EXPECT_EQ(entry, &arrays.m_lAlarmToPTZ[static_cast<size_t>(c.index)]) << c.source << "," << c.channel;
    }
  }
}

// The result counts whole entries, length / 8, capped at 1024. Of 12 bytes, one entry is copied
// and the 4 left over are ignored.
TEST(AlarmTriggerArrays, PtzRepliesAreCopiedWithinPayloadAndBuffer) {
  struct Case {
    size_t length, copied;
  } cases[] = {{0, 0}, {7, 0}, {8, 1}, {12, 1}, {128, 16}, {8192, 1024}, {8200, 1024}, {65535, 1024}};
  for (const auto& c : cases) {
    AlarmTriggerArrays arrays;
    // A marker in entry 1 that must survive when no more than one entry is copied.
    arrays.m_lAlarmToPTZ[1].ucToTrack = 99;
    std::vector<uint8_t> payload(c.length);
    // Fills entry k with the value k + 1, so the last copied entry holds the number copied, modulo
    // 256.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i / 8 + 1);
    EXPECT_EQ(arrays.storePtz(payload), c.copied) << c.length;
    if (c.copied > 0) {
      EXPECT_EQ(arrays.m_lAlarmToPTZ[0].ucToPreset, 1);
    }
    if (c.copied > 1) {
      EXPECT_EQ(arrays.m_lAlarmToPTZ[c.copied - 1].ucToTrack, static_cast<uint8_t>(c.copied));
    } else {
      EXPECT_EQ(arrays.m_lAlarmToPTZ[1].ucToTrack, 99) << c.length;
    }
  }
}

TEST(AlarmTriggerArrays, ASaveCarriesTheFirstEntriesAsReceived) {
  AlarmTriggerArrays arrays;
  std::vector<uint8_t> payload(16 * 8);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 3);
  arrays.storePtz(payload);
  for (size_t count : {size_t{0}, size_t{1}, size_t{16}}) {
    std::vector<uint8_t> out;
    device::LittleEndian::Writer w(out);
    arrays.encodePtz(w, count);
    EXPECT_EQ(out, std::vector<uint8_t>(payload.begin(), payload.begin() + static_cast<long>(count * 8)));
  }
  std::vector<uint8_t> all;
  device::LittleEndian::Writer w(all);
  // A count beyond the table is cut to its 1024 entries, 1024 * 8 = 8192 bytes.
  arrays.encodePtz(w, 5000);
  EXPECT_EQ(all.size(), 8192u);
}
