/*
 * Runs SaveJudge through a table of situations in which a page wants to save, and checks both the
 * verdict and its reason. The judge is told of the page opening, its query, the items delivered
 * and the end of a reply block, and it looks at PtzLists for the preset and cruise items. A
 * finished block is then judged together with the frame's present state. The Save key is asked as
 * well, before there is a block, and can give only the reasons that do not depend on one.
 */
#include <gtest/gtest.h>

#include "PtzTestRecords.h"
#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/PtzLists.h"
#include "configure/records/SaveJudge.h"

#include <functional>
#include <vector>

using configure::ConfigBlockWriter;
using configure::PtzLists;
using configure::SaveJudge;
using Reason = SaveJudge::Reason;

namespace {

constexpr int kSubPage = 11;
constexpr int kAudio = 773;
constexpr int kRecord = 769;
// A state with nothing against a save, so that a case using it gets its verdict from what was fed
// and from the block.
constexpr SaveJudge::Now kInside{.inside = true, .linkLost = false, .shownSubPage = kSubPage, .ptzChannels = 4};

std::vector<uint8_t> recordsBlock(int item, size_t count, size_t size) {
  ConfigBlockWriter writer;
  writer.addRecords(item, count, size, std::vector<uint8_t>(count * size, 0x5A));
  return *writer.build();
}

// A save of four 4-byte records of 769 and A 4-byte records of 773.
std::vector<uint8_t> recordBasics(size_t audioInputs) {
  ConfigBlockWriter writer;
  writer.addRecords(kRecord, 4, 4, std::vector<uint8_t>(16, 1));
  // With no audio inputs the item stays in the block with zero records, which is different from
  // leaving it out.
  writer.addRecords(kAudio, audioInputs, 4, std::vector<uint8_t>(audioInputs * 4, 1));
  return *writer.build();
}

// The advanced save's items of channel 0: its presets and cruises.
std::vector<uint8_t> ptzBlock() {
  // Neither item has records, so a refusal of this block comes from how channel 0's lists were
  // read and not from a count.
  ConfigBlockWriter writer;
  writer.addRecords(0xF800, 0, 40, {});
  writer.addRecords(0xF840, 0, 48, {});
  return *writer.build();
}

// The span only views the bytes, so the TestBytes must outlive the call; the cases keep theirs in
// local variables.
std::span<const uint8_t> testBytes(const TestBytes& b) { return b.b; }

// A verdict of {} stands for a save that may go out; the others give a reason and, where one is to
// blame, the item.
struct JudgeCase {
  const char* name;
  // What the frame fed the judge, after the page was opened inside
  // configure mode and its query for kSubPage went out.
  std::function<void(SaveJudge&, PtzLists&)> fed;
  std::vector<uint8_t> block;
  SaveJudge::Verdict verdict;
  // The frame's state when the Save is judged.
  SaveJudge::Now now = kInside;
};

void asked(SaveJudge& judge, std::vector<int> items) { judge.pageQuerySent(items); }

std::vector<JudgeCase> judgeCases() {
  return {
      {"whole", [](SaveJudge& j, PtzLists&) {
         // 16 bytes are four records of 4, exactly what the block writes for either item.
         j.itemDelivered(kRecord, 16, 4, 4);
         j.itemDelivered(kAudio, 16, 4, 4);
         j.blockEnded(kSubPage);
       }, recordBasics(4), {}},
      {"short by a byte", [](SaveJudge& j, PtzLists&) {
         // 15 / 4 leaves three whole records for the four to be saved.
         j.itemDelivered(kRecord, 15, 4, 4);
         j.itemDelivered(kAudio, 16, 4, 4);
         j.blockEnded(kSubPage);
       }, recordBasics(4), {Reason::BeyondItsReply, kRecord}},
      {"a count of records in a loose element length, the bytes whole", [](SaveJudge& j, PtzLists&) {
         // The claims come to 4 * 16 = 64 and 8 * 4 = 32 bytes, but the 16 bytes that came cover
         // the four saved records.
         j.itemDelivered(kRecord, 16, 4, 16);
         j.itemDelivered(kAudio, 16, 8, 4);
         j.blockEnded(kSubPage);
       }, recordBasics(4), {}},
      {"never answered, and carried", [](SaveJudge& j, PtzLists&) {
         // The query sent before each case asked for 773 too, so its missing reply holds the save
         // back.
         j.itemDelivered(kRecord, 16, 4, 4);
         j.blockEnded(kSubPage);
       }, recordBasics(4), {Reason::NotDelivered, kAudio}},
      {"never answered, not carried", [](SaveJudge& j, PtzLists&) {
         j.itemDelivered(kRecord, 16, 4, 4);
         j.blockEnded(kSubPage);
       }, recordsBlock(kRecord, 4, 4), {}},
      {"never answered, carried with zero records (a device without audio inputs)", [](SaveJudge& j, PtzLists&) {
         // Zero records overwrite nothing, so the open query for 773 does not matter.
         j.itemDelivered(kRecord, 16, 4, 4);
         j.blockEnded(kSubPage);
       }, recordBasics(0), {}},
      {"superseded: a new query before its reply", [](SaveJudge& j, PtzLists&) {
         j.itemDelivered(kRecord, 16, 4, 4);
         j.itemDelivered(kAudio, 16, 4, 4);
         j.blockEnded(kSubPage);
         // The new query voids the block end seen before it. That reason comes ahead of the
         // undelivered items.
         asked(j, {kRecord, kAudio});
       }, recordBasics(4), {Reason::NotBuiltFromItsReply}},
      {"late: the first block of a split reply came, the rest not yet", [](SaveJudge& j, PtzLists&) {
         // A block end does not prove that all items came: what is still open is judged item by
         // item, so late and never answered look alike.
         j.itemDelivered(kRecord, 16, 4, 4);
         j.blockEnded(kSubPage);
       }, recordBasics(4), {Reason::NotDelivered, kAudio}},
      {"built for another sub-page", [](SaveJudge& j, PtzLists&) {
         j.itemDelivered(kRecord, 16, 4, 4);
         j.itemDelivered(kAudio, 16, 4, 4);
         // The reply ended for sub-page 12 while 11 is shown, so complete items do not help.
         j.blockEnded(kSubPage + 1);
       }, recordBasics(4), {Reason::NotBuiltFromItsReply}},
      {"relinked: the link lost", [](SaveJudge& j, PtzLists&) {
         // The items are whole, and the state is also outside configure mode; the lost link is the
         // reason given.
         j.itemDelivered(kRecord, 16, 4, 4);
         j.itemDelivered(kAudio, 16, 4, 4);
         j.blockEnded(kSubPage);
       }, recordBasics(4), {Reason::LinkLost}, {.inside = false, .linkLost = true, .shownSubPage = kSubPage, .ptzChannels = 4}},
      {"a capability the sub-page's choices need is unknown", [](SaveJudge& j, PtzLists&) {
         // The verdict passes on the capability id found in the frame's state.
         j.itemDelivered(kRecord, 16, 4, 4);
         j.itemDelivered(kAudio, 16, 4, 4);
         j.blockEnded(kSubPage);
       }, recordBasics(4), {Reason::CapabilityUnknown, 0xFC1A},
       {.inside = true, .linkLost = false, .shownSubPage = kSubPage, .ptzChannels = 4, .unknownCapability = 0xFC1A}},
      {"outside configure mode", [](SaveJudge& j, PtzLists&) {
         // Neither item was delivered, but being outside configure mode is reported before the
         // block's items are looked at.
         j.blockEnded(kSubPage);
       }, recordBasics(0), {Reason::OutsideConfigureMode}, {.inside = false, .linkLost = false, .shownSubPage = kSubPage, .ptzChannels = 4}},
      {"no page", [](SaveJudge& j, PtzLists&) {
         j.blockEnded(kSubPage);
         // Closing the page outweighs the block end that came before, even with the frame still
         // inside configure mode.
         j.pageClosed();
       }, recordBasics(0), {Reason::NoPage}},
      {"a users table claimed beyond its whole slots", [](SaveJudge& j, PtzLists&) {
         j.noteTable(278);
         // 1400 bytes are ten slots of 140, against 64 claimed.
         j.itemDelivered(278, 1400, 64, 140);
         j.blockEnded(kSubPage);
       }, recordsBlock(278, 64, 140), {Reason::BeyondItsReply, 278}},
      {"a users table of 64 slots in a loose element length, all its bytes there", [](SaveJudge& j, PtzLists&) {
         j.noteTable(278);
         j.itemDelivered(278, 8960, 64, 8960);
         j.blockEnded(kSubPage);
       }, recordsBlock(278, 64, 140), {}},
      {"a users table of ten slots counted in a loose element length", [](SaveJudge& j, PtzLists&) {
         j.noteTable(278);
         j.itemDelivered(278, 1400, 10, 1400);
         j.blockEnded(kSubPage);
       }, recordsBlock(278, 64, 140), {}},
      {"a users table of every slot, counted in smaller elements", [](SaveJudge& j, PtzLists&) {
         j.noteTable(278);
         // 128 elements of 70 bytes are 8960 bytes, the same as 64 slots of 140, so the higher
         // count claims nothing extra.
         j.itemDelivered(278, 8960, 128, 70);
         j.blockEnded(kSubPage);
       }, recordsBlock(278, 64, 140), {}},
      {"a users table in a loose element length, counted beyond its bytes", [](SaveJudge& j, PtzLists&) {
         j.noteTable(278);
         j.itemDelivered(278, 1400, 64, 8960);
         j.blockEnded(kSubPage);
       }, recordsBlock(278, 64, 140), {Reason::BeyondItsReply, 278}},
      {"a users table of ten whole slots", [](SaveJudge& j, PtzLists&) {
         j.noteTable(278);
         j.itemDelivered(278, 1400, 10, 140);
         j.blockEnded(kSubPage);
       }, recordsBlock(278, 64, 140), {}},
      {"cruise runs inside their payload", [](SaveJudge& j, PtzLists& ptz) {
         TestBytes presets;
         preset(presets, 1, 1, "Gate");
         // The count 7 over a single preset does not matter, because presets are counted from
         // their bytes.
         ptz.readPresets(0, testBytes(presets), 7);
         TestBytes cruises;
         // The head ends at byte 48 and the one point fills bytes 48 to 51, the end of the
         // payload.
         cruiseHead(cruises, 1, 1, "Tour", 48).u8(1).u8(4).u16(5);
         ptz.readCruises(0, testBytes(cruises), 1);
         j.blockEnded(kSubPage);
       }, ptzBlock(), {}},
      {"a cruise run past its payload", [](SaveJudge& j, PtzLists& ptz) {
         TestBytes presets;
         preset(presets, 1, 1, "Gate");
         ptz.readPresets(0, testBytes(presets), 1);
         TestBytes cruises;
         // Two points are claimed at offset 48, but only 4 bytes follow the head, enough for one.
         cruiseHead(cruises, 1, 2, "Tour", 48).u8(1).u8(4).u16(5);
         ptz.readCruises(0, testBytes(cruises), 1);
         j.blockEnded(kSubPage);
       }, ptzBlock(), {Reason::PtzListNotWhole, 0xF840}},
      {"more cruise heads counted than sent", [](SaveJudge& j, PtzLists& ptz) {
         // An empty reading makes the presets whole, so only the cruises can cause the refusal.
         ptz.readPresets(0, {}, 0);
         TestBytes cruises;
         cruiseHead(cruises, 1, 0, "Tour", 48);
         // Two heads are counted, and the payload holds the 48 bytes of one.
         ptz.readCruises(0, testBytes(cruises), 2);
         j.blockEnded(kSubPage);
       }, ptzBlock(), {Reason::PtzListNotWhole, 0xF840}},
      {"presets never delivered are not saved back empty", [](SaveJudge& j, PtzLists& ptz) {
         // Reading the cruises as empty leaves the unread presets as the only fault, and 0xF800 is
         // named.
         ptz.readCruises(0, {}, 0);
         j.blockEnded(kSubPage);
       }, ptzBlock(), {Reason::PtzListNotWhole, 0xF800}},
  };
}

}  // namespace

TEST(SaveJudge, DecidesEverySaveAndSaysWhy) {
  for (const JudgeCase& c : judgeCases()) {
    // The lists are declared first because the judge keeps using them: the cases fill them after
    // the judge is made, and the verdict has to follow.
    PtzLists ptz;
    SaveJudge judge(ptz);
    // Each case starts from an opened page with an unanswered query for both items; fed then adds
    // to that.
    judge.pageOpened();
    asked(judge, {kRecord, kAudio});
    c.fed(judge, ptz);
    EXPECT_EQ(judge.judge(c.block, c.now), c.verdict) << c.name << ": " << judge.judge(c.block, c.now).why();
    // The Save key is asked the same before the block exists.
    const SaveJudge::Verdict key = judge.judgeKey(c.now);
    // These five reasons depend on the page, the link, the mode, the reply's end and the
    // capability, which are known without a block. For the rest the key reports nothing against a
    // save, so a pressed key can still end in a refusal once the block is judged.
    const bool keyReason = c.verdict.reason == Reason::NoPage || c.verdict.reason == Reason::LinkLost ||
                           c.verdict.reason == Reason::OutsideConfigureMode ||
                           c.verdict.reason == Reason::NotBuiltFromItsReply ||
                           c.verdict.reason == Reason::CapabilityUnknown;
    EXPECT_EQ(key, keyReason ? c.verdict : SaveJudge::Verdict{}) << c.name;
  }
}
