/*
 * Checks, without a connection, how PTZ commands and channel colours turn into wire bytes. Tables
 * drive the plain mappings from a command to its type, value and code, and the encoders then write
 * through a LittleEndian::Writer into vectors that are compared whole. Colours also go back
 * through a Reader, in both of the byte orders tested.
 */
#include "device/PtzCommand.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/ChannelColor.h"

using device::LittleEndian;
using device::PtzCommand;

namespace {

// Lowest byte first: the word 15 becomes 0f 00 00 00.
std::vector<uint8_t> bytesOf(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out;
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }
  return out;
}

}  // namespace

TEST(PtzCommand, TypeAndValueByCommand) {
  struct Case {
    int32_t command, index;
    uint32_t type, value;
  };
  // SetPreset 3 yields type 0 and value 15, without its index, while GotoPreset 3 yields type 2
  // and the index as value. Type 0 then selects 0x602, the other types 0x603.
  const Case cases[] = {
      {PtzCommand::Stop, 0, 0, 0},        {PtzCommand::Left, 0, 0, 1},
      {PtzCommand::IrisSub, 0, 0, 14},    {PtzCommand::SetPreset, 3, 0, 15},
      {PtzCommand::GotoPreset, 3, 2, 3},  {PtzCommand::RunCruise, 2, 4, 2},
      {PtzCommand::StopCruise, 7, 5, 7},  {PtzCommand::StartTrack, 1, 0, 27},
      {PtzCommand::StopTrack, 1, 0, 28},
  };
  for (const Case& c : cases) {
    const auto tv = PtzCommand::typeValue(c.command, c.index);
    EXPECT_EQ(tv.type, c.type) << c.command;
    EXPECT_EQ(tv.value, c.value) << c.command;
    EXPECT_EQ(PtzCommand::ipCameraCommand(c.command), c.type == 0 ? 0x602u : 0x603u) << c.command;
  }
}

TEST(PtzCommand, SetPresetReachesEachFamilyAsItExpects) {
  std::vector<uint8_t> rov3, dvr2, ipc;
  LittleEndian::Writer w1(rov3), w2(dvr2), w3(ipc);
  PtzCommand::encodeRov3(w1, 1, 4, PtzCommand::SetPreset, 3);
  PtzCommand::encodeDvr2(w2, 1, 4, PtzCommand::SetPreset, 3);
  PtzCommand::encodeIpCamera(w3, 4, PtzCommand::SetPreset, 3);
  // Of the three layouts only this one carries the preset number 3; the other two end in type 0
  // and value 15.
  EXPECT_EQ(rov3, bytesOf({1, 4, 15, 3}));
  EXPECT_EQ(dvr2, bytesOf({1, 4, 0, 15}));
  EXPECT_EQ(ipc, bytesOf({4, 0, 15}));
}

TEST(PtzCommand, PcdvrCodes) {
  // From 9 on, most codes are the command less 4, as 21 gives 17. Commands 11 and 12 swap theirs,
  // and 16, 22 and 23 have codes of their own.
  const std::pair<int32_t, uint16_t> cases[] = {
      {0, 0},   {1, 1},   {4, 4},   {5, 1},  {8, 4},    {9, 5},   {10, 6}, {11, 8},
      {12, 7},  {13, 9},  {14, 10}, {15, 11}, {16, 128}, {17, 13}, {21, 17}, {22, 512},
      {23, 0},  {24, 20}, {27, 23}, {28, 24}, {29, 25},
  };
  for (const auto& [command, code] : cases) EXPECT_EQ(PtzCommand::pcdvrCode(command), code) << command;
  std::vector<uint8_t> out;
  LittleEndian::Writer w(out);
  PtzCommand::encodePcdvr(w, 2, PtzCommand::GotoPreset, 3);
  EXPECT_EQ(out, (std::vector<uint8_t>{2, 2, 0, 128, 0, 3, 0}));
}

TEST(ChannelColor, WordLayoutAndWireOrder) {
  const auto color = device::ChannelColor::fromParts(0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(color.word(), 0x11223344u);
  std::vector<uint8_t> out;
  LittleEndian::Writer w(out);
  color.encode(w);
  EXPECT_EQ(out, (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));  // hue first

  LittleEndian::Reader r(out);
  EXPECT_EQ(device::ChannelColor::decode(r), color);
  const uint8_t login[4] = {0x11, 0x22, 0x33, 0x44};  // brightness first
  LittleEndian::Reader lr(login, 4);
  const auto factory = device::ChannelColor::decodeBrightnessFirst(lr);
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->brightness(), 0x11);
  EXPECT_EQ(factory->hue(), 0x44);

  // Three bytes cannot fill a colour, so decode gives an empty result and not a partial one.
  LittleEndian::Reader shortReader(login, 3);
  EXPECT_FALSE(device::ChannelColor::decode(shortReader));
}
