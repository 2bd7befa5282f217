/*
 * Checks how a reply item is routed and how the answers to entering, saving and leaving configure
 * mode are told apart. The router needs the channel count for its PTZ ranges and the latest query
 * for its marker, the last id asked, before a route says what should follow. The mode is a small
 * state machine: an answer counts only if something is waiting for it, and a save's answer is kept
 * apart from an entry's.
 */
#include <gtest/gtest.h>

#include "configure/records/ConfigReplyRouter.h"
#include "configure/records/ConfigureMode.h"

using namespace configure;
using Kind = ConfigReplyRoute::Kind;
using FollowUp = ConfigReplyRoute::FollowUp;

// The id picks the kind, and the kind decides what triggers the follow-up. Page items go by the
// block's end flag, capability and cruise items by being the marker, and presets trigger nothing
// even when they are both. The middle value of a route is the channel, -1 where there is none:
// with 4 channels, 0xF843 is cruise channel 3 and 0xF844 is a page item.
TEST(ConfigReplyRouter, RoutesItemsByIdAndMarker) {
  struct Case {
    const char* name;
    QList<int> query;
    bool defaults;
    int item;
    bool end;
    ConfigReplyRoute route;
  };
  const Case cases[] = {
      {"page item, not the end", {258, 259}, false, 258, false, {Kind::Page, -1, FollowUp::None}},
      {"page item at the end", {258, 259}, false, 259, true, {Kind::Page, -1, FollowUp::SetupUI}},
      {"defaults end in UpdateUI", {258, 259}, true, 259, true, {Kind::Page, -1, FollowUp::UpdateUI}},
      {"end flag belongs to the block", {258, 259}, false, 258, true, {Kind::Page, -1, FollowUp::SetupUI}},
      {"capability marker shows the page", {0xFC01, 0xFC32}, false, 0xFC32, true,
       {Kind::Capability, -1, FollowUp::ShowDetail}},
      {"capability asked by a page stays with the frame", {0xFC01}, false, 0xFC01, true,
       {Kind::Capability, -1, FollowUp::ShowDetail}},
      {"capability, not the marker", {0xFC01, 0xFC32}, false, 0xFC01, true, {Kind::Capability, -1, FollowUp::None}},
      {"last capability id", {1}, false, 0xFC3A, true, {Kind::Capability, -1, FollowUp::None}},
      {"above the capabilities", {1}, false, 0xFC3B, true, {Kind::Page, -1, FollowUp::SetupUI}},
      {"below the capabilities", {1}, false, 0xFC00, true, {Kind::Page, -1, FollowUp::SetupUI}},
      {"preset ends nothing", {0xF802}, false, 0xF802, true, {Kind::Preset, 2, FollowUp::None}},
      {"preset of a channel the device lacks", {1}, false, 0xF804, true, {Kind::Page, -1, FollowUp::SetupUI}},
      {"cruise marker refills the page", {0xF800, 0xF843}, false, 0xF843, false, {Kind::Cruise, 3, FollowUp::SetupUI}},
      {"cruise marker with defaults", {0xF843}, true, 0xF843, false, {Kind::Cruise, 3, FollowUp::UpdateUI}},
      {"cruise, not the marker", {0xF843}, false, 0xF841, true, {Kind::Cruise, 1, FollowUp::None}},
      {"cruise beyond the channels", {1}, false, 0xF844, false, {Kind::Page, -1, FollowUp::None}},
  };
  for (const auto& c : cases) {
    ConfigReplyRouter router;
    router.setChannelCount(4);
    ASSERT_TRUE(router.noteQuery(c.query, c.defaults));
    EXPECT_EQ(router.route(c.item, c.end), c.route) << c.name;
  }
}

TEST(ConfigReplyRouter, EmptyQueryKeepsTheMarker) {
  ConfigReplyRouter router;
  ASSERT_TRUE(router.noteQuery({258, 259}, true));
  // An empty query has no last id to become the marker, so it is refused and both the marker and
  // the defaults flag stay.
  EXPECT_FALSE(router.noteQuery({}, false));
  EXPECT_EQ(router.m_iLastCommand(), 259);
  EXPECT_TRUE(router.m_bLastCommandDefault());
}

// Presets start at 0xF800 and cruises at 0xF840, 64 ids apart, so a 65th channel would run into
// the next range. Counts are therefore held between 0 and 64. With 49 channels the first id past
// the presets is 0xF800 + 49 = 0xF831.
TEST(ConfigReplyRouter, PtzRangesCoverAtMostSixtyFourChannels) {
  const struct {
    long count;
    int channels;
    int lastPageBelowCruises;
  } cases[] = {{0, 0, 0xF800}, {4, 4, 0xF804}, {49, 49, 0xF831}, {64, 64, 0}, {65, 64, 0}, {-3, 0, 0xF800}};
  for (const auto& c : cases) {
    ConfigReplyRouter router;
    router.setChannelCount(c.count);
    EXPECT_EQ(router.ptzChannels(), c.channels) << c.count;
    // With 64 channels the presets reach right up to the cruises, so there is no page id between
    // them to test; 0 marks that.
    if (c.lastPageBelowCruises) {
      EXPECT_EQ(router.route(c.lastPageBelowCruises, false).kind, Kind::Page) << c.count;
    }
    // 0xF87F is the last possible cruise id and needs all 64 channels.
    EXPECT_EQ(router.route(0xF840 + 63, false).kind, c.channels == 64 ? Kind::Cruise : Kind::Page) << c.count;
    EXPECT_EQ(router.route(0xF880, false).kind, Kind::Page) << c.count;
  }
}

// One object runs through the whole story, so each step depends on the state the last one left.
// Moving or removing a step changes what the later ones expect.
TEST(ConfigureMode, TransitionsAndAcknowledgements) {
  using S = ConfigureMode::State;
  using A = ConfigureMode::Answer;
  ConfigureMode mode;
  EXPECT_EQ(mode.state(), S::Outside);
  EXPECT_EQ(mode.onEnterResult(true), A::Unexpected) << "nothing asked";
  EXPECT_EQ(mode.state(), S::Outside);
  EXPECT_TRUE(mode.requestEnter());
  EXPECT_EQ(mode.state(), S::Entering);
  EXPECT_EQ(mode.onEnterResult(false), A::EnterRefused);
  EXPECT_EQ(mode.state(), S::Outside);
  EXPECT_TRUE(mode.requestEnter());
  EXPECT_EQ(mode.onEnterResult(true), A::Entered);
  EXPECT_TRUE(mode.inside());
  EXPECT_FALSE(mode.requestEnter()) << "already inside";
  EXPECT_EQ(mode.onEnterResult(true), A::Unexpected) << "no entry pending";
  mode.noteSave();
  EXPECT_EQ(mode.onEnterResult(true), A::Unexpected) << "a save's answer comes as a save's";
  EXPECT_EQ(mode.onSaveResult(true), A::SaveSucceeded);
  mode.noteSave();
  EXPECT_EQ(mode.onSaveResult(false), A::SaveRefused);
  EXPECT_EQ(mode.onSaveResult(true), A::EarlierSaveSucceeded) << "not one of this entry's";
  mode.noteSave();
  // Leaving also gives up the wait for the save noted just before.
  EXPECT_TRUE(mode.leave());
  EXPECT_FALSE(mode.saveAwaited());
  EXPECT_FALSE(mode.leave()) << "leaving twice sends once";
  EXPECT_EQ(mode.onEnterResult(true), A::Unexpected);
  // Leaving while the entry is unanswered: the device may be inside.
  EXPECT_TRUE(mode.requestEnter());
  EXPECT_TRUE(mode.leave());
  EXPECT_EQ(mode.onEnterResult(true), A::Unexpected) << "an answer after the frame left is not taken";
  EXPECT_FALSE(mode.inside());
  // An entry never answered: the device may be inside, a leave says so.
  EXPECT_FALSE(mode.onEnterUnanswered()) << "nothing asked";
  EXPECT_TRUE(mode.requestEnter());
  EXPECT_TRUE(mode.onEnterUnanswered());
  // Unsure is neither inside nor outside. A late answer no longer changes it, but leave() still
  // returns true, so the device gets told.
  EXPECT_EQ(mode.state(), S::Unsure);
  EXPECT_EQ(mode.onEnterResult(true), A::Unexpected);
  EXPECT_TRUE(mode.leave());
  // A save never answered is this entry's once, and a later answer is an earlier save's.
  EXPECT_TRUE(mode.requestEnter());
  EXPECT_EQ(mode.onEnterResult(true), A::Entered);
  mode.noteSave();
  EXPECT_TRUE(mode.onSaveUnanswered());
  EXPECT_FALSE(mode.onSaveUnanswered());
  EXPECT_EQ(mode.onSaveResult(true), A::EarlierSaveSucceeded);
  EXPECT_TRUE(mode.leave());
  // A save sent before the frame left is answered after it entered again.
  EXPECT_TRUE(mode.requestEnter());
  // No save has been noted since this entry was requested, so the answer must belong to an earlier
  // one, and the entry goes on waiting.
  EXPECT_EQ(mode.onSaveResult(false), A::EarlierSaveRefused);
  EXPECT_EQ(mode.state(), S::Entering) << "a save's answer never answers the entry";
  EXPECT_EQ(mode.onEnterResult(true), A::Entered);
}

TEST(ConfigReplyRouter, OnlyPageItemsOfAQueryAreThePages) {
  ConfigReplyRouter router;
  router.setChannelCount(4);
  // With 4 channels, 0xF800 is a preset and 0xF843 the last cruise, so both are dropped with the
  // capability. 0xF844 lies past the range and stays, and the order is kept.
  EXPECT_EQ(router.pageItems({0xFC01, 513, 0xF800, 0xF843, 0xF844, 514}), (QList<int>{513, 0xF844, 514}));
}
