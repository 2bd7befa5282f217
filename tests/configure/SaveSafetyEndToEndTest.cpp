// What a Save may send, end to end against the simulated recorder: only what
// the recorder delivered whole or the operator set, only once the shown
// sub-page was built from its own reply, and every refusal told.
#include "ConfigureLinkRig.h"
#include "SimBytes.h"
#include "configure/CruiseDialogs.h"
#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/ROV3BasicItemView.h"
#include "configure/ROV3PTZItemView.h"
#include "configure/ROV3RecordItemView.h"
#include "configure/ROV3ScheduleItemView.h"
#include "configure/ROV3UserItemView.h"
#include "device/ConfigBlockReader.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSSchedule.h"
#include "ui/GlobalFunctions.h"

#include <map>
#include <set>

using configuretest::get16;
using linktest::spinFor;
using linktest::spinUntil;
using sim::SimBytes;
using sim::SimPackets;

namespace {

QString saveSafetyText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

QList<uint16_t> savedIds(const QByteArray& block) {
  QList<uint16_t> ids;
  const device::ConfigBlockReader reader(
      {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});
  for (const auto& item : reader.items()) ids.append(item.itemId);
  return ids;
}

class SaveSafetyEndToEnd : public configuretest::ConfigureLinkRig {
 protected:
  SaveSafetyEndToEnd() : ConfigureLinkRig("save-safety-e2e") {}

  // Opens an entry (a group's sub-entry, or an entry of its own) and waits
  // until the page on show was built from its reply.
  ConfigureItemBaseView* Open(int group, int tag) { return OpenBuilt(group, tag); }
  // Waits until the first reply item hid the overlay.
  void Answered() { EXPECT_TRUE(spinUntil([&] { return !frame->overlayShowing(); })); }
};

// ---- items the recorder does not answer

struct UnansweredItems {
  const char* name;
  int group;
  int tag;
  QList<uint16_t> omitted;
  QList<uint16_t> saved;
  int bytes;
};

class RecorderWithoutItems : public SaveSafetyEndToEnd, public ::testing::WithParamInterface<UnansweredItems> {};

// A recorder that never answers an item the page asks but does not save:
// Save sends the page's block, each item as the recorder delivered it.
TEST_P(RecorderWithoutItems, SavesWhatThePageSaves) {
  const UnansweredItems recorderKind = GetParam();
  recorder.configStore().fillPlausible(4, 4, 2);
  recorder.configStore().omitted = QSet<uint16_t>(recorderKind.omitted.begin(), recorderKind.omitted.end());
  Connect();
  ConfigureItemBaseView* page = Open(recorderKind.group, recorderKind.tag);
  ASSERT_TRUE(page);
  // What the recorder holds before Save, which takes the save in.
  std::map<uint16_t, QByteArray> held;
  for (uint16_t id : recorderKind.saved) held[id] = recorder.configStore().current(id);
  const QByteArray block = Saved(page);
  EXPECT_EQ(block.size(), recorderKind.bytes);
  EXPECT_EQ(savedIds(block), recorderKind.saved);
  const device::ConfigBlockReader reader(
      {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});
  for (const auto& item : reader.items()) {
    const QByteArray payload(reinterpret_cast<const char*>(item.payload.data()), static_cast<qsizetype>(item.payload.size()));
    ASSERT_TRUE(held.contains(item.itemId)) << item.itemId;
    EXPECT_EQ(payload.toHex(), held[item.itemId].toHex()) << item.itemId;
  }
  ASSERT_TRUE(spinUntil([&] { return !frame->overlayShowing(); }));
  EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Succeed"));
}

INSTANTIATE_TEST_SUITE_P(
    Recorders, RecorderWithoutItems,
    ::testing::Values(UnansweredItems{"MainStreamWithout1033", 4, 10, {1033}, {1025}, 24 + 12 * 4},
                      UnansweredItems{"BasicWithout271", 2, 2, {271}, {258, 259, 261, 266, 267, 269, 270, 272, 274, 280}, 168},
                      UnansweredItems{"OtherAlarmsWithoutDiskWarning", 6, 21, {3850, 3851, 3852},
                                      {283, 3841, 3842, 3843, 3844, 3845, 3846, 3847, 3848, 3849}, 144}),
    [](const ::testing::TestParamInfo<UnansweredItems>& info) { return std::string(info.param.name); });

// An item the save carries that the recorder never answered is not sent as
// zeros: Save says that not all settings were read.
TEST_F(SaveSafetyEndToEnd, ASavedItemTheRecorderNeverAnsweredIsToldNotSent) {
  recorder.configStore().fillPlausible(4, 4, 2);
  recorder.configStore().omitted = {270};
  Connect();
  ConfigureItemBaseView* page = Open(2, 2);
  ASSERT_TRUE(page);
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Not_All_Read"));
}

// ---- the users page

struct UserReply {
  const char* name;
  QByteArray payload;
  uint16_t count;
  uint16_t elementLength;
  // The accounts of the table, saved from slot 0 on; none: refused.
  int accounts;
};

class UserTableReplies : public SaveSafetyEndToEnd, public ::testing::WithParamInterface<int> {};

// A user table of this many slots: the administrator in slot 0, the normal
// user "guest" in slot 3, the others empty.
QByteArray userSlots(int count) {
  QByteArray table;
  for (int s = 0; s < count; ++s) {
    const bool admin = s == 0;
    const bool guest = s == 3;
    QByteArray slot = QByteArray::fromHex(admin ? "00000000ff3f000001000000"
                                          : guest ? "000000004324000004000000"
                                                  : "000000000000000000000000");
    slot.append(QByteArray(48, admin || guest ? '\xff' : '\0'));
    slot.append(QByteArray(admin ? "admin" : guest ? "guest" : "").leftJustified(36, '\0'));
    slot.append(QByteArray(36 + 8, '\0'));
    table.append(slot);
  }
  return table;
}

QList<UserReply> userReplies() {
  return {{"shorter than one slot", QByteArray(139, '\x01'), 1, 0, 0},
          {"64 empty slots", QByteArray(64 * 140, '\0'), 64, 0, 0},
          {"64 slots claimed, none sent", QByteArray(), 64, 0, 0},
          {"64 slots claimed, ten sent", userSlots(10), 64, 140, 0},
          {"sixteen slots claimed, ten sent", userSlots(10), 16, 140, 0},
          {"a table of ten slots", userSlots(10), 10, 140, 2},
          {"a table of sixteen slots", userSlots(16), 16, 140, 2},
          {"a table of one slot", userSlots(1), 1, 140, 1},
          {"a table of sixteen slots counted in bytes", userSlots(16), 16 * 140, 1, 2}};
}

// A reply whose own count its whole slots hold is the recorder's whole
// table: Save writes the 64 slots, those the recorder did not have empty.
// Any other reply, or one that lists no account, is never saved.
TEST_P(UserTableReplies, OnlyAWholeTableWithAnAccountIsSaved) {
  const UserReply reply = userReplies()[GetParam()];
  SCOPED_TRACE(reply.name);
  recorder.configStore().fillPlausible(4, 4, 2);
  recorder.configStore().setItem(278, reply.payload, reply.count, reply.elementLength);
  Connect();
  auto* page = qobject_cast<ROV3UserItemView*>(Open(9, 9));
  ASSERT_TRUE(page);
  if (reply.accounts == 0) {
    EXPECT_EQ(SavesSent(page), 0);
    EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Failed"));
    return;
  }
  const QByteArray block = Saved(page);
  ASSERT_EQ(block.size(), 8980);
  EXPECT_EQ(block.left(20).toHex(), QByteArray("0c0000000100000003000000" "1601400000238c00"));
  EXPECT_EQ(block.mid(20, 140), userSlots(1));
  if (reply.accounts > 1) {
    EXPECT_EQ(block.mid(160, 140), userSlots(4).mid(3 * 140));
  }
  EXPECT_EQ(block.mid(20 + 140 * reply.accounts), QByteArray((64 - reply.accounts) * 140, '\0'));
}

INSTANTIATE_TEST_SUITE_P(Replies, UserTableReplies, ::testing::Range(0, 9));

TEST_F(SaveSafetyEndToEnd, AUserPageWhoseOwnReplyNeverCameSavesNothing) {
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  Open(3, 3);
  // The live page's reply comes in two blocks, the second late; the user
  // page's own reply never comes.
  recorder.configStore().splitReplies = true;
  recorder.configStore().holdSecondBlocks = true;
  Click(3);
  Answered();
  recorder.configStore().omitted = {278};
  Click(9);
  ReleaseHeldBlocks();
  ROV3UserItemView* page = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    page = qobject_cast<ROV3UserItemView*>(frame->m_pConfigureBaseView());
    return page && !frame->overlayShowing();
  }));
  // The live page's late block builds nothing on the users page.
  EXPECT_FALSE(page->m_pUserTable());
  EXPECT_TRUE(page->accounts().empty());
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Failed"));
  // Even past the guard the empty list is never written: the page gives no block.
  EXPECT_FALSE(page->SaveBlock().block);
  page->SaveResponse();
  spinFor(150);
  EXPECT_TRUE(recorder.packetsWith(0x404).isEmpty());
}

// ---- short and lying items, for every item a page saves

struct SavingEntry {
  int group;
  int tag;
};

class ShortAndLyingItems : public SaveSafetyEndToEnd, public ::testing::WithParamInterface<SavingEntry> {};

// Each item of the entry's save, replied short (one byte less than the
// records the page saves) and lying (twice the elements its bytes hold),
// each head with the element length of the whole reply:
// the page is built from what came; short, Save sends nothing and says so.
// Lying, the bytes the pages read still cover the save, which goes; only
// the items whose count is read (the cruises' heads, the users table's
// slots) are held back. The e-mail receivers are a list the page saves as
// it read it: short, its whole slots go back. The whole item saves again.
TEST_P(ShortAndLyingItems, NeitherIsSaved) {
  const SavingEntry entry = GetParam();
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  ConfigureItemBaseView* page = Open(entry.group, entry.tag);
  ASSERT_TRUE(page);
  ASSERT_EQ(SavesSent(page), 1);
  const QList<uint16_t> ids = savedIds(SimPackets::data(recorder.packetsWith(0x404).last()));
  ASSERT_FALSE(ids.isEmpty());
  auto& store = recorder.configStore();
  for (uint16_t id : std::set<uint16_t>(ids.begin(), ids.end())) {
    const sim::SimConfigStore::Item whole = store.item(id);
    ASSERT_TRUE(store.hasItem(id)) << id;
    struct Variant {
      const char* kind;
      QByteArray payload;
      uint16_t count;
      uint16_t elementLength = 0;
      int saves = 0;
    };
    // Both heads give the element length of the whole reply.
    const int length = static_cast<int>(whole.current.size());
    const auto elementLength = static_cast<uint16_t>(
        whole.elementLength ? whole.elementLength : whole.elementCount ? length / whole.elementCount : length);
    QList<Variant> variants;
    if (!whole.current.isEmpty()) {
      variants.append({"short", whole.current.chopped(1), whole.elementCount, elementLength, id == 1547 ? 1 : 0});
    }
    const bool countRead = (id >= 0xF840 && id < 0xF880) || id == 278;
    variants.append({"lying", whole.current, static_cast<uint16_t>(std::max(1, 2 * whole.elementCount)), elementLength,
                     countRead ? 0 : 1});
    for (const Variant& v : variants) {
      SCOPED_TRACE(::testing::Message() << "item " << id << " " << v.kind);
      store.setItem(id, v.payload, v.count, v.elementLength);
      page = Open(entry.group, entry.tag);
      ASSERT_TRUE(page);
      // The tip of the case before is gone.
      clock.advance(ConfigureItemBaseView::kTipMilliseconds);
      const int saves = SavesSent(page);
      EXPECT_EQ(saves, v.saves);
      if (saves) {
        // The recorder's answer is awaited, so it never lands on what follows.
        EXPECT_TRUE(spinUntil([&] { return !frame->overlayShowing(); }));
        store.setItem(id, whole.current, whole.elementCount, whole.elementLength);
        store.setFactory(id, whole.factory);
        continue;
      }
      // A name cut to nothing is the page's own input error, told first; a
      // preset or cruise list not read whole is told as not all read.
      const QStringList told = {saveSafetyText("Configure_Save_Failed"), saveSafetyText("Configure_Save_Not_All_Read"),
                                saveSafetyText("Configure_Basic_Alert_DeviceNameNil"),
                                saveSafetyText("Configure_Live_ChannelNameBlank")};
      EXPECT_TRUE(told.contains(Tip(page))) << Tip(page).toStdString();
      store.setItem(id, whole.current, whole.elementCount, whole.elementLength);
      store.setFactory(id, whole.factory);
    }
  }
  page = Open(entry.group, entry.tag);
  ASSERT_TRUE(page);
  // As in each case: the tip of the save before is gone, so the count waits
  // for this save and not for that tip.
  clock.advance(ConfigureItemBaseView::kTipMilliseconds);
  EXPECT_EQ(SavesSent(page), 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, ShortAndLyingItems,
                         ::testing::Values(SavingEntry{2, 2}, SavingEntry{3, 3}, SavingEntry{9, 9},
                                           SavingEntry{4, 10}, SavingEntry{4, 11}, SavingEntry{4, 12},
                                           SavingEntry{5, 13}, SavingEntry{5, 14}, SavingEntry{5, 15},
                                           SavingEntry{6, 16}, SavingEntry{6, 17}, SavingEntry{6, 18},
                                           SavingEntry{6, 19}, SavingEntry{6, 20}, SavingEntry{6, 21},
                                           SavingEntry{6, 22}, SavingEntry{6, 23}, SavingEntry{7, 24},
                                           SavingEntry{7, 25}, SavingEntry{8, 26}, SavingEntry{8, 27}),
                         [](const ::testing::TestParamInfo<SavingEntry>& info) {
                           return "Entry" + std::to_string(info.param.tag);
                         });

// ---- the PTZ advanced page: presets and cruises, read by the frame itself

QByteArray ptzCruiseHead(uint32_t number, uint32_t points, uint32_t pointsAt) {
  QByteArray out;
  SimBytes::u32(out, number);
  SimBytes::u32(out, points);
  SimBytes::text(out, "Cruise", 36);
  SimBytes::u32(out, pointsAt);
  return out;
}

QByteArray ptzCruisePoints(int count) {
  QByteArray out;
  for (int p = 0; p < count; ++p) {
    SimBytes::u8(out, static_cast<uint32_t>(1 + p));
    SimBytes::u8(out, 4);
    SimBytes::u16(out, 5);
  }
  return out;
}

struct PtzListReply {
  const char* name;
  uint16_t item;
  QByteArray payload;
  uint16_t count;
};

// Replies a recorder gave of one channel's presets or cruises, none of them
// whole; the store holds the whole items of a plausible recorder.
QList<PtzListReply> ptzListsNotWhole(const sim::SimConfigStore& store) {
  return {
      {"a preset item one byte short", 0xF801, store.current(0xF801).chopped(1), store.item(0xF801).elementCount},
      {"a cruise item four bytes short", 0xF842, store.current(0xF842).chopped(4), store.item(0xF842).elementCount},
      {"9 presets (360 bytes) claimed, 2 bytes delivered", 0xF800, QByteArray(2, '\x01'), 9},
      {"5 cruises (240 bytes) claimed, one head of 48 delivered", 0xF840, ptzCruiseHead(1, 0, 48), 5},
      {"a point run past the payload", 0xF841,
       ptzCruiseHead(1, 3, 96) + ptzCruiseHead(2, 3, 108) + ptzCruisePoints(5), 2},
      {"a point run inside the heads", 0xF843,
       ptzCruiseHead(1, 2, 40) + ptzCruiseHead(2, 2, 96) + ptzCruisePoints(2), 2},
      {"two point runs over each other", 0xF843,
       ptzCruiseHead(1, 3, 96) + ptzCruiseHead(2, 3, 100) + ptzCruisePoints(4), 2},
  };
}

// The advanced save carries every channel's presets and cruises in one
// block: a channel whose reply was short, lying or cut holds the whole save
// back, told; the whole replies save again.
TEST_F(SaveSafetyEndToEnd, PtzListsNotReadWholeAreNeverSavedBack) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  Connect();
  for (const PtzListReply& reply : ptzListsNotWhole(store)) {
    SCOPED_TRACE(reply.name);
    const sim::SimConfigStore::Item whole = store.item(reply.item);
    store.setItem(reply.item, reply.payload, reply.count);
    auto* page = qobject_cast<ROV3PTZItemView*>(Open(8, 27));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->setButton(0, 3));
    clock.advance(ConfigureItemBaseView::kTipMilliseconds);
    platform::LocalSettings::SetNeedRequestPtz(0);
    EXPECT_EQ(SavesSent(page), 0);
    EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Not_All_Read"));
    EXPECT_EQ(platform::LocalSettings::GetNeedRequestPtz(), 0) << "nothing changed on the recorder";
    store.setItem(reply.item, whole.current, whole.elementCount);
  }
  EXPECT_TRUE(recorder.packetsWith(0x404).isEmpty());
  const QByteArray presets = store.current(0xF801);
  ConfigureItemBaseView* page = Open(8, 27);
  ASSERT_TRUE(page);
  EXPECT_EQ(SavesSent(page), 1);
  EXPECT_EQ(store.current(0xF801), presets);
}

// Lists read whole go back as the operator left them, also when a cruise
// item grows past the length of its reply or loses cruises.
TEST_F(SaveSafetyEndToEnd, PtzListsReadWholeAreSavedAsTheOperatorGrowsOrTrimsThem) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  Connect();
  auto* page = qobject_cast<ROV3PTZItemView*>(Open(8, 27));
  ASSERT_TRUE(page);
  ASSERT_EQ(store.item(0xF840).elementCount, 2);
  ASSERT_EQ(store.item(0xF841).elementCount, 3);
  const qsizetype readLength = store.current(0xF840).size();
  CruiseDialogs& dialogs = page->cruiseDialogs();
  auto press = [](BaseNSButton* button) {
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  };

  press(page->setButton(1, 0));
  ASSERT_TRUE(dialogs.m_pAdvaceBaseView());
  press(dialogs.m_pAdvaceBaseView()->addButton());
  ASSERT_TRUE(dialogs.m_pCrusieSetView());
  press(dialogs.m_pCrusieSetView()->saveButton());
  press(dialogs.m_pAdvaceBaseView()->saveButton());
  ASSERT_EQ(SavesSent(page), 1);
  EXPECT_EQ(store.item(0xF840).elementCount, 3);
  EXPECT_GT(store.current(0xF840).size(), readLength);
  EXPECT_TRUE(spinUntil([&] { return Tip(page) == saveSafetyText("Configure_Save_Succeed"); }));
  clock.advance(ConfigureItemBaseView::kTipMilliseconds);

  press(page->setButton(1, 1));
  ASSERT_TRUE(dialogs.m_pAdvaceBaseView());
  for (int k = 0; k < 2; ++k) {
    dialogs.m_pAdvaceBaseView()->selectRow(0);
    press(dialogs.m_pAdvaceBaseView()->deleteButton());
  }
  press(dialogs.m_pAdvaceBaseView()->saveButton());
  ASSERT_EQ(SavesSent(page), 1);
  EXPECT_EQ(store.item(0xF841).elementCount, 1);
  EXPECT_EQ(store.item(0xF840).elementCount, 3);
  EXPECT_TRUE(spinUntil([&] { return Tip(page) == saveSafetyText("Configure_Save_Succeed"); }));
}

TEST_F(SaveSafetyEndToEnd, TheMasterStreamFromShortRepliesShowsNoNegativeRemainder) {
  recorder.configStore().fillPlausible(4, 4, 2);
  // The budget's capability cut after its resolutions, one record of four.
  recorder.configStore().setItem(0xFC1B, recorder.configStore().current(0xFC1B).left(4), 1);
  recorder.configStore().setItem(1025, recorder.configStore().current(1025).left(12), 4);
  Connect();
  ConfigureItemBaseView* page = Open(4, 10);
  ASSERT_TRUE(page);
  const QString line = qobject_cast<ROV3RecordItemView*>(page)->m_pResourceLable()->stringValue();
  EXPECT_FALSE(line.contains('-')) << line.toStdString();
  EXPECT_EQ(SavesSent(page), 0);
  // The budget's capability is not known whole.
  EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Capabilities_Unknown"));
}

// ---- Save before the shown sub-page's own reply

struct SubPageMove {
  int group;
  int from;
  int to;
  // What Save says before the rest came: the items it carries were not
  // read, or (the PTZ lists) a channel's list was not read whole.
  const char* refusal = "Configure_Save_Not_All_Read";
};

class SaveBeforeTheReply : public SaveSafetyEndToEnd, public ::testing::WithParamInterface<SubPageMove> {};

// The chosen sub-page's reply comes in two blocks, the second late: Save
// after the first sends nothing and says so; once the rest came it saves
// the chosen sub-page's items.
TEST_P(SaveBeforeTheReply, SendsNothingUntilTheItemsItSavesCame) {
  const SubPageMove move = GetParam();
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  ConfigureItemBaseView* page = Open(move.group, move.from);
  ASSERT_TRUE(page);
  recorder.configStore().splitReplies = true;
  recorder.configStore().holdSecondBlocks = true;
  const QList<int> before = LastQuery(0x403);
  Click(move.to);
  ASSERT_TRUE(spinUntil([&] { return LastQuery(0x403) != before; }));
  const QList<int> asked = LastQuery(0x403);
  ASSERT_GE(asked.size(), 2) << "the reply must come in two blocks";
  Answered();
  page = frame->m_pConfigureBaseView();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->m_iSelectSubItem, move.to);
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_EQ(Tip(page), saveSafetyText(move.refusal));

  ReleaseHeldBlocks();
  spinFor(150);
  ASSERT_TRUE(frame->saveJudge().builtFromReply(page->m_iSelectSubItem));
  ASSERT_EQ(SavesSent(page), 1);
  const QList<uint16_t> saved = savedIds(SimPackets::data(recorder.packetsWith(0x404).last()));
  ASSERT_FALSE(saved.isEmpty());
  for (uint16_t id : saved) EXPECT_TRUE(asked.contains(id)) << id;
}

INSTANTIATE_TEST_SUITE_P(Moves, SaveBeforeTheReply,
                         ::testing::Values(SubPageMove{4, 10, 11}, SubPageMove{4, 11, 12}, SubPageMove{4, 12, 10},
                                           SubPageMove{6, 16, 18}, SubPageMove{6, 18, 21}, SubPageMove{6, 21, 16},
                                           SubPageMove{7, 24, 25}, SubPageMove{7, 25, 24},
                                           SubPageMove{8, 26, 27, "Configure_Save_Failed"}),
                         [](const ::testing::TestParamInfo<SubPageMove>& info) {
                           return "From" + std::to_string(info.param.from) + "To" + std::to_string(info.param.to);
                         });

// The schedule entries ask one item each: the recorder holds the whole
// reply back.
TEST_F(SaveSafetyEndToEnd, AScheduleEntrySavesNothingBeforeItsOwnReply) {
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  auto* page = qobject_cast<ROV3ScheduleItemView*>(Open(5, 13));
  ASSERT_TRUE(page);
  recorder.config().holdAnswers = true;
  Click(14);
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Failed"));
  recorder.config().holdAnswers = false;
  recorder.releaseAnswers();
  ASSERT_TRUE(spinUntil([&] { return frame->saveJudge().builtFromReply(page->m_iSelectSubItem); }));
  ASSERT_EQ(SavesSent(page), 1);
  EXPECT_EQ(savedIds(SimPackets::data(recorder.packetsWith(0x404).last())), (QList<uint16_t>{1282}));
}

// ---- the basic page's question about the video standard

// Default is pressed and the recorder's reply comes in two blocks, the second
// late; after the first the operator picks another video standard and
// presses Save. The rest of the reply refills the page under the question:
// the question goes, the tip says nothing was saved, and nothing is sent.
TEST_F(SaveSafetyEndToEnd, AStandardQuestionUnderARefillGoesAndTheTipSaysNothingWasSaved) {
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  auto* page = qobject_cast<ROV3BasicItemView*>(Open(2, 2));
  ASSERT_TRUE(page && page->m_pBaseViewDefaultBtn());
  recorder.configStore().splitReplies = true;
  recorder.configStore().holdSecondBlocks = true;
  page->m_pBaseViewDefaultBtn()->click();
  ASSERT_TRUE(frame->overlayShowing());
  Answered();
  BaseNSComboBox* standard = page->combo(ROV3BasicItemView::VideoFormat);
  ASSERT_TRUE(standard);
  standard->SetLongValue(page->m_lOldVideoFormat() == 0 ? 1 : 0);
  page->ComboBoxNotify(ROV3BasicItemView::VideoFormat);
  PressSaveKey(page);
  ASSERT_TRUE(alerts->isShowing());
  EXPECT_EQ(alerts->current().message, saveSafetyText("Configure_Basic_Alert"));

  ReleaseHeldBlocks();
  EXPECT_TRUE(spinUntil([&] { return !alerts->isShowing(); })) << "the question stays over the refilled page";
  EXPECT_FALSE(platform::AlertService::isOpen());
  EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Failed"));
  spinFor(150);
  EXPECT_TRUE(recorder.packetsWith(0x404).isEmpty());
}

// ---- the schedule page's held copy

TEST_F(SaveSafetyEndToEnd, AnotherEntrysSchedulesNeverShowOrGoBackUnderThisEntry) {
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  auto* page = qobject_cast<ROV3ScheduleItemView*>(Open(5, 13));
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->m_pScheduleView(0)->GetSchedule(9 * 3600));
  // 15 is asked, then 14, whose own reply never comes: 15's reply ends
  // the wait.
  recorder.configStore().omitted = {1282};
  Click(15);
  Click(14);
  Answered();
  spinFor(150);
  EXPECT_EQ(page->m_iSelectSubItem, 14);
  EXPECT_EQ(page->m_pTitleLable()->stringValue(), saveSafetyText("Configure_Schedule_UI_Motion"));
  for (int day = 0; day < 7; ++day) EXPECT_FALSE(page->m_pScheduleView(day)->GetSchedule(9 * 3600)) << day;
  // Not even past the guard does the record schedule go back as 1282: the
  // page gives no block of it.
  const PageSaveBlock pageBlock = page->SaveBlock();
  EXPECT_TRUE(!pageBlock.block ||
              !savedIds(QByteArray(reinterpret_cast<const char*>(pageBlock.block->data()),
                                   static_cast<qsizetype>(pageBlock.block->size())))
                   .contains(1282));
  page->SaveResponse();
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_TRUE(recorder.packetsWith(0x404).isEmpty());
}

// ---- a save the recorder refuses

TEST_F(SaveSafetyEndToEnd, ARefusedSaveIsToldAndTheEditsStay) {
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  auto* page = qobject_cast<ROV3BasicItemView*>(Open(2, 2));
  ASSERT_TRUE(page);
  page->m_pDeviceName()->setText("Gate house");
  recorder.configStore().saveRefused = true;
  ASSERT_EQ(SavesSent(page), 1);
  ASSERT_TRUE(spinUntil([&] { return !frame->overlayShowing(); }));
  EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Failed"));
  EXPECT_EQ(page->m_pDeviceName()->text(), "Gate house");
  clock.advance(1000);

  recorder.configStore().saveRefused = false;
  ASSERT_EQ(SavesSent(page), 1);
  ASSERT_TRUE(spinUntil([&] { return !frame->overlayShowing(); }));
  EXPECT_EQ(Tip(page), saveSafetyText("Configure_Save_Succeed"));
  EXPECT_TRUE(recorder.configStore().current(259).startsWith("Gate house"));
}

}  // namespace
