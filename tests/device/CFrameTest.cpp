/*
 * Checks that frames and camera movement records own their data. CFrame::init copies the bytes it
 * is given and gives nothing for impossible input, so callers test the result before use. A cruise
 * holds its preset points by value and in order, and copying the cruise copies them.
 */
#include "device/CFrame.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "device/CruiseAtom.h"
#include "device/PresetAtom.h"
#include "device/TalkChannel.h"

using device::CFrame;

TEST(CFrame, HoldsItsOwnCopy) {
  std::vector<uint8_t> source(5000);
  std::iota(source.begin(), source.end(), 0);
  auto frame = CFrame::init(source.data(), 5000, 3, 1, 123456789012345LL, 1, 77);
  ASSERT_TRUE(frame);
  const std::vector<uint8_t> before = source;
  // Overwriting the source after init would show in the frame if it had kept only the pointer.
  std::fill(source.begin(), source.end(), 0xEE);
  ASSERT_EQ(frame->m_iFrameLength(), 5000);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), frame->m_pFrameBuffer()));
  EXPECT_EQ(frame->m_iFrameChannel(), 3);
  // The time does not fit in 32 bits, so a narrower field would cut it.
  EXPECT_EQ(frame->m_lFrameTimeStamp(), 123456789012345LL);
  EXPECT_EQ(frame->m_lFrameIndex(), 77);
}

TEST(CFrame, NonZeroFlagsAreStoredAsTrue) {
  const uint8_t byte = 1;
  // 2 and -5 stand in for flags: a test against 1 or for a positive value would read them as
  // false.
  auto frame = CFrame::init(&byte, 1, 0, 2, 0, -5, 0);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->m_bIFrame());
  EXPECT_TRUE(frame->m_bVideoFrame());
  auto audio = CFrame::init(&byte, 1, 0, 0, 0, 0, 0);
  ASSERT_TRUE(audio);
  EXPECT_FALSE(audio->m_bIFrame());
  EXPECT_FALSE(audio->m_bVideoFrame());
}

TEST(CFrame, RefusesImpossibleInput) {
  const uint8_t byte = 0;
  EXPECT_FALSE(CFrame::init(&byte, -1, 0, 0, 0, 0, 0));
  EXPECT_FALSE(CFrame::init(nullptr, 10, 0, 0, 0, 0, 0));
  // A null pointer is refused only together with a length above zero. With length 0 it makes a
  // valid empty frame.
  auto empty = CFrame::init(nullptr, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->m_iFrameLength(), 0);
}

TEST(PtzRecords, NewRecordsAreEmpty) {
  const device::CruiseAtom cruise;
  EXPECT_TRUE(cruise.m_PresetArray().empty());
  EXPECT_EQ(cruise.m_strCrusieName(), "");
  EXPECT_EQ(cruise.m_iPrsetsNumInCrusie(), 0);
  const device::PresetAtom preset;
  EXPECT_EQ(preset.m_strPresetName(), "");
  EXPECT_EQ(preset.m_iPresetIndex(), 0);
  EXPECT_FALSE(preset.m_bPresetEnable());
}

TEST(PtzRecords, CruiseOwnsItsPointsInOrder) {
  device::CruiseAtom cruise;
  for (int i = 0; i < 3; ++i) {
    device::PresetAtom point;
    point.setM_iPresetIndex(10 + i);
    point.setM_iWellTime(i);
    cruise.m_PresetArray().push_back(point);
  }
  // The copy is taken before point 0 changes to 99, so it must still show 10.
  const device::CruiseAtom copy = cruise;
  cruise.m_PresetArray()[0].setM_iPresetIndex(99);
  ASSERT_EQ(copy.m_PresetArray().size(), 3u);
  EXPECT_EQ(copy.m_PresetArray()[0].m_iPresetIndex(), 10);
  EXPECT_EQ(copy.m_PresetArray()[2].m_iPresetIndex(), 12);
  EXPECT_EQ(device::TalkChannel, 1234567);
}
