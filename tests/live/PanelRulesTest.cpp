// The panels' tests before a request: PTZ support and rights, talk types,
// colour, and what each PTZ key sends.
#include "live/LivePanelRules.h"
#include "live/PtzKeys.h"

#include <gtest/gtest.h>

namespace {

using Verdict = LivePanelRules::PtzVerdict;

// The rows fix the order of the checks as well as their results: a server type that cannot do PTZ
// gives Unsupported even when the right is missing too, as the row with type 5 and no 0x20 shows.
TEST(PanelRulesTest, PtzNeedsAFamilyThatAnswersSupportTheRightAndTheChannelBit) {
  struct Case {
    int32_t serverType;
    bool enable;
    uint32_t authority;
    uint64_t mask;
    int32_t channel;
    Verdict verdict;
  };
  // With every channel bit set, the mask cannot be the reason for a refusal, so those rows test
  // the other arguments alone.
  const uint64_t all = ~uint64_t{0};
  // Bit 0x20 of authority is the PTZ right, and bit n of mask stands for channel n: 0b10 refuses
  // channel 0 and admits channel 1. The channel 40 rows fail if the mask is ever cut to 32 bits.
  // Channels -1 and 64 are refused even with a full mask, since no bit exists for them.
  const std::vector<Case> cases = {
      {6, false, 0xFFFF, all, 0, Verdict::Unsupported},
      {6, true, 0xFFFF & ~0x20u, all, 0, Verdict::NoAuthority},
      {6, true, 0x20, all, 0, Verdict::Query},
      {7, true, 0x20, all, 0, Verdict::Query},
      // DVR2 and PC-DVR sessions never answer the PTZ query the pad opens on.
      {5, true, 0xFFFF, all, 0, Verdict::Unsupported},
      {4, true, 0xFFFF, all, 0, Verdict::Unsupported},
      {5, true, 0xFFFF & ~0x20u, all, 0, Verdict::Unsupported},
      {0, true, 0xFFFF, all, 0, Verdict::Unsupported},
      {6, true, 0x20, 0b10, 0, Verdict::NoAuthority},
      {6, true, 0x20, 0b10, 1, Verdict::Query},
      {6, true, 0x20, uint64_t{1} << 40, 40, Verdict::Query},
      {6, true, 0x20, ~(uint64_t{1} << 40), 40, Verdict::NoAuthority},
      {6, true, 0x20, all, -1, Verdict::NoAuthority},
      {6, true, 0x20, all, 64, Verdict::NoAuthority},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LivePanelRules::PtzOpen(c.serverType, c.enable, c.authority, c.mask, c.channel), c.verdict)
        << c.serverType << " " << c.enable << " " << c.authority << " " << c.channel;
}

TEST(PanelRulesTest, OnlyRov3AndIpCamerasTalk) {
  struct Case {
    int32_t serverType;
    bool nvr, bare;
    std::optional<int32_t> type;
  };
  // Type 6 talks as 6 unless nvr or bare is set, and either flag turns it into 7. The flags do not
  // help a type that cannot talk: type 4 with both set still gives no value.
  const std::vector<Case> cases = {{6, false, false, 6}, {6, true, false, 7}, {6, false, true, 7},
                                   {7, false, false, 7}, {5, false, false, {}}, {4, true, true, {}},
                                   {0, false, false, {}}};
  for (const Case& c : cases)
    EXPECT_EQ(LivePanelRules::TalkType(c.serverType, c.nvr, c.bare), c.type) << c.serverType;
  // The talk right is bit 0x400 alone; holding all the other low 16 bits does not replace it.
  EXPECT_TRUE(LivePanelRules::TalkAllowed(0x400));
  EXPECT_FALSE(LivePanelRules::TalkAllowed(0xFFFF & ~0x400u));
  EXPECT_TRUE(LivePanelRules::ColorSupported(6));
  EXPECT_FALSE(LivePanelRules::ColorSupported(7));
  EXPECT_TRUE(LivePanelRules::DiagonalKeysShown(6));
  EXPECT_FALSE(LivePanelRules::DiagonalKeysShown(7));
}

TEST(PanelRulesTest, EveryKeySendsItsCommandAndIndex) {
  struct Case {
    int32_t tag;
    int32_t command;
    // Keys that take a number send the slider value less one, so preset 5 becomes 4 and cruise 3
    // becomes 2. The rest send -1.
    int32_t index;  // with the preset slider at 5 and the cruise slider at 3
    bool hold;
    bool rov3Only;
  };
  const std::vector<Case> cases = {
      {1600, 3, -1, true, false},  {1601, 5, -1, true, true},   {1602, 7, -1, true, true},
      {1603, 1, -1, true, false},  {1604, 0, -1, false, false}, {1605, 2, -1, true, false},
      {1606, 6, -1, true, true},   {1607, 8, -1, true, true},   {1608, 4, -1, true, false},
      {1609, 9, -1, true, false},  {1610, 10, -1, true, false}, {1611, 11, -1, true, false},
      {1612, 12, -1, true, false}, {1613, 13, -1, true, false}, {1614, 14, -1, true, false},
      {1615, 16, 4, false, false}, {1616, 22, 2, false, false}, {1617, 23, 2, false, false},
  };
  // Equal sizes make the table complete: a key added to PtzKeys without a row here fails the test.
  ASSERT_EQ(PtzKeys::All().size(), cases.size());
  for (const Case& c : cases) {
    const PtzKeys::Key* key = PtzKeys::Find(c.tag);
    ASSERT_NE(key, nullptr) << c.tag;
    EXPECT_EQ(key->command, c.command) << c.tag;
    EXPECT_EQ(PtzKeys::Index(*key, 5, 3), c.index) << c.tag;
    EXPECT_EQ(key->pressAndHold, c.hold) << c.tag;
    EXPECT_EQ(key->rov3Only, c.rov3Only) << c.tag;
  }
  EXPECT_EQ(PtzKeys::Find(1599), nullptr);
  // SliderValue gives the slider's own value, 5 for the preset key where Index gives 4, and 0 for
  // a key that uses no slider.
  EXPECT_EQ(PtzKeys::SliderValue(*PtzKeys::Find(1600), 5, 3), 0);
  EXPECT_EQ(PtzKeys::SliderValue(*PtzKeys::Find(1615), 5, 3), 5);
}

}  // namespace
