// Recorders that leave out, repeat or delay an answer, end to end against
// the simulated recorder: the frame never stays busy, each block and each
// acknowledgement goes to the request it answers, and every Save is pressed
// on the page's key and compared with what the recorder held before.
#include "ConfigureLinkRig.h"
#include "configure/ROV3BasicItemView.h"
#include "configure/ROV3LiveItemView.h"
#include "configure/ROV3RecordItemView.h"
#include "device/ConfigBlockReader.h"
#include "ui/GlobalFunctions.h"

using linktest::spinFor;
using linktest::spinUntil;

namespace {

const QList<uint16_t> kSensorItems = {2049, 2050, 2051, 2052, 2053, 2054, 2055, 2056, 2057, 2061, 2062};

class LeftOutRepliesEndToEnd : public configuretest::ConfigureLinkRig {
 protected:
  LeftOutRepliesEndToEnd() : ConfigureLinkRig("left-out-replies-e2e") {}

  // The recorder answers the items now, as one block.
  void AnswerNow(const QList<uint16_t>& ids) {
    QMap<uint16_t, sim::SimConfigStore::Item> items;
    for (uint16_t id : ids) items[id] = recorder.configStore().item(id);
    recorder.answer(SimPackets::packet(0x40002, sim::SimConfigStore::block(ids, items, false)));
  }
  // Clicks the sensor alarms, which this recorder leaves unanswered.
  ConfigureItemBaseView* AskSensorsUnanswered() {
    ConfigureItemBaseView* page = OpenBuilt(6, 16);
    auto& store = recorder.configStore();
    store.omitted = QSet<uint16_t>(kSensorItems.begin(), kSensorItems.end());
    const auto asked = store.queries().size();
    Click(18);
    EXPECT_TRUE(spinUntil([&] { return store.queries().size() > asked; }));
    spinFor(100);
    store.omitted.clear();
    return page;
  }
};

// ---- a query never answered

// The sensor alarms asked and never answered: after the wait the overlay
// goes and the operator is told; the page stays unbuilt, its Save is
// refused and told, the reply that comes later is dropped, and the tree
// opens another entry.
TEST_F(LeftOutRepliesEndToEnd, AQueryNeverAnsweredFreesTheFrameAndIsTold) {
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  ConfigureItemBaseView* page = AskSensorsUnanswered();
  ASSERT_TRUE(page);
  EXPECT_TRUE(frame->overlayShowing());
  clock.advance(configure::ConfigReplyWait::kMilliseconds - 1);
  EXPECT_TRUE(frame->overlayShowing()) << "a slow recorder is still waited for";
  EXPECT_TRUE(alerts->shown().isEmpty());
  clock.advance(1);
  EXPECT_FALSE(frame->overlayShowing());
  EXPECT_EQ(AlertTexts(), QStringList{Text("Configure_Query_No_Answer")});
  alerts->answer(1);
  ASSERT_EQ(frame->m_pConfigureBaseView(), page);
  EXPECT_FALSE(frame->saveJudge().builtFromReply(page->m_iSelectSubItem));
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_EQ(Tip(page), Text("Configure_Save_Failed"));

  // The reply comes after all: a replaced query's, it builds nothing.
  AnswerNow(kSensorItems);
  spinFor(200);
  EXPECT_FALSE(frame->saveJudge().builtFromReply(page->m_iSelectSubItem));
  EXPECT_EQ(SavesSent(page), 0);

  // The tree works: another entry opens and is built from its reply.
  ConfigureItemBaseView* live = OpenBuilt(3, 3);
  ASSERT_TRUE(qobject_cast<ROV3LiveItemView*>(live));
  EXPECT_FALSE(Saved(live).isEmpty());
}

// A reply 3 s late is ordinary: it is taken and the page is built.
TEST_F(LeftOutRepliesEndToEnd, AReplyThreeSecondsLateIsTaken) {
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  ConfigureItemBaseView* page = AskSensorsUnanswered();
  ASSERT_TRUE(page);
  clock.advance(3000);
  AnswerNow(kSensorItems);
  ASSERT_TRUE(spinUntil([&] { return frame->saveJudge().builtFromReply(page->m_iSelectSubItem) && !frame->overlayShowing(); }));
  clock.advance(configure::ConfigReplyWait::kMilliseconds);
  EXPECT_TRUE(alerts->shown().isEmpty()) << "an answered query is not told as unanswered";
  const QByteArray block = Saved(page);
  EXPECT_EQ(ItemOf(block, 2049).toHex(), recorder.configStore().current(2049).toHex());
}

// ---- a repeated item at the split of a reply

// Basic comes in two blocks, the second beginning with 269 again: the rest
// is Basic's, and Save sends every item as the recorder held it.
TEST_F(LeftOutRepliesEndToEnd, BasicWithAnItemRepeatedAtTheSplitSaves) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  store.repeatedAtSplit = {269};
  Connect();
  ConfigureItemBaseView* page = OpenBuilt(2, 2);
  ASSERT_TRUE(qobject_cast<ROV3BasicItemView*>(page));
  ASSERT_TRUE(spinUntil([&] { return store.queries().size() >= 2; }));
  spinFor(150);
  QMap<int, QByteArray> before;
  for (int id : {270, 271, 272, 273, 274, 276, 280}) before[id] = store.current(static_cast<uint16_t>(id));
  const QByteArray block = Saved(page);
  ASSERT_FALSE(block.isEmpty());
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    if (ItemOf(block, it.key()).isEmpty()) continue;
    EXPECT_EQ(ItemOf(block, it.key()).toHex(), it.value().toHex()) << it.key();
  }
  EXPECT_TRUE(spinUntil([&] { return Tip(page) == Text("Configure_Save_Succeed"); }));
}

// Main stream: Default, then the entry clicked again before the rest of
// the factory reply, which repeats 1025 at the split. That rest is the
// replaced factory query's: the page is built from the current values and
// Save sends the recorder's own 1025.
TEST_F(LeftOutRepliesEndToEnd, AReplacedFactoryReplysRestIsNeverTheNewQuerys) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  QByteArray factory = store.current(1025);
  ASSERT_EQ(factory.size(), 4 * 12);
  for (int c = 0; c < 4; ++c) factory[12 * c] = 0x02;
  ASSERT_NE(factory, store.current(1025));
  store.setFactory(1025, factory);
  Connect();
  auto* page = qobject_cast<ROV3RecordItemView*>(OpenBuilt(4, 10));
  ASSERT_TRUE(page);
  const QByteArray current = store.current(1025);
  store.repeatedAtSplit = {1025};
  store.holdSecondBlocks = true;
  const auto asked = store.queries().size();
  ASSERT_TRUE(page->m_pBaseViewDefaultBtn());
  page->m_pBaseViewDefaultBtn()->click();
  ASSERT_TRUE(spinUntil([&] { return store.queries().size() > asked && !frame->overlayShowing(); }));
  Click(10);
  ASSERT_TRUE(spinUntil([&] { return store.queries().size() > asked + 1; }));
  store.holdSecondBlocks = false;
  ReleaseHeldBlocks();
  ASSERT_TRUE(spinUntil([&] { return frame->saveJudge().builtFromReply(page->m_iSelectSubItem) && !frame->overlayShowing(); }));
  spinFor(150);
  ASSERT_EQ(frame->m_pConfigureBaseView(), page);
  const QByteArray block = Saved(page);
  EXPECT_EQ(ItemOf(block, 1025).toHex(), current.toHex());
}

// ---- the users table with a loose element length

// 64 slots counted in one element length of 8,960 bytes, all there: the
// page reads them in 140-byte slots, and Save sends the table the recorder
// holds (as it took it from the page's save before).
TEST_F(LeftOutRepliesEndToEnd, TheUsersTableInALooseElementLengthSaves) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  Connect();
  ASSERT_FALSE(Saved(OpenBuilt(9, 9)).isEmpty());
  const QByteArray users = store.current(278);
  ASSERT_EQ(users.size(), 8960);
  store.setItem(278, users, 64, 8960);
  ConfigureItemBaseView* page = OpenBuilt(9, 9);
  ASSERT_TRUE(page);
  clock.advance(ConfigureItemBaseView::kTipMilliseconds);
  const QByteArray block = Saved(page);
  EXPECT_EQ(ItemOf(block, 278).toHex(), users.toHex());
  EXPECT_TRUE(spinUntil([&] { return Tip(page) == Text("Configure_Save_Succeed"); }));
}

// ---- acknowledgements in order, across a leave

// Save on Live, the recorder slow to answer; the operator leaves the
// settings, comes back and clicks an entry. The recorder refuses the save,
// then accepts the entry: the refusal is told, and the entry's page opens.
TEST_F(LeftOutRepliesEndToEnd, ALateSaveAnswerIsTheSavesNotTheEntrys) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  Connect();
  ConfigureItemBaseView* page = OpenBuilt(3, 3);
  ASSERT_TRUE(page);
  store.saveRefused = true;
  store.holdSaveAnswers = true;
  const auto saves = recorder.packetsWith(0x404).size();
  PressSaveKey(page);
  ASSERT_TRUE(spinUntil([&] { return recorder.packetsWith(0x404).size() > saves; }));
  LeaveSettings();
  ASSERT_TRUE(spinUntil([&] { return !store.inConfigureMode(); }));
  OpenFrame();
  const int enters = store.enterCount();
  Click(3);
  ASSERT_TRUE(spinUntil([&] { return store.enterCount() > enters; }));
  spinFor(100);
  store.holdSaveAnswers = false;
  store.saveRefused = false;
  ReleaseHeldBlocks();
  ConfigureItemBaseView* live = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    live = qobject_cast<ROV3LiveItemView*>(frame->m_pConfigureBaseView());
    return live && frame->saveJudge().builtFromReply(live->m_iSelectSubItem) && !frame->overlayShowing();
  }));
  EXPECT_TRUE(frame->m_bEnterConfigure());
  EXPECT_TRUE(AlertTexts().contains(Text("Configure_Save_Failed"))) << AlertTexts().join("; ").toStdString();
  EXPECT_FALSE(AlertTexts().contains(Text("Configure_Enter_Failed")));
}

// Live's reply comes in two blocks seconds apart: built from the names, the
// show-name boxes show that they were not read; the rest of the reply
// shows the recorder's flags in them, and Save sends them as it holds them.
TEST_F(LeftOutRepliesEndToEnd, LiveShowsTheRestOfASplitReply) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  store.splitReplies = true;
  Connect();
  ASSERT_TRUE(OpenBuilt(2, 2));
  store.holdSecondBlocks = true;
  auto* live = qobject_cast<ROV3LiveItemView*>(OpenBuilt(3, 3));
  ASSERT_TRUE(live);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(ShowsNotRead(live->m_pShowNameCheck(c))) << c;
  store.holdSecondBlocks = false;
  ReleaseHeldBlocks();
  ASSERT_TRUE(spinUntil([&] { return live->m_pShowNameCheck(0)->isEnabled(); }));
  const QByteArray flags = store.current(514);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(live->m_pShowNameCheck(c)->GetCheckState(), configuretest::get32(flags, 4 * c) == 1) << c;
    EXPECT_TRUE(live->m_pShowNameCheck(c)->isCheckEnabled()) << c;
  }
  ExpectCarriedAsHeld(Saved(live), Held({513, 514}));
  EXPECT_EQ(Tip(live), Text("Configure_Save_Succeed"));
}

// ---- an item left out of a page's reply

struct LeftOutCase {
  const char* name;
  int group;
  int entry;
  uint16_t leftOut;
  // An item the reply delivers (0: none with controls of its own).
  uint16_t read;
};

class LeftOutItem : public LeftOutRepliesEndToEnd, public ::testing::WithParamInterface<LeftOutCase> {};

// The recorder leaves one item of the page out of its reply: the controls
// of that item show that it was not read (empty, taking no input), not a
// value of the client's own, and those of an item it delivered take input;
// once the recorder answers it, choosing the entry again shows it.
TEST_P(LeftOutItem, ItsControlsShowThatItWasNotRead) {
  const LeftOutCase c = GetParam();
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  store.omitted = {c.leftOut};
  Connect();
  ConfigureItemBaseView* page = OpenBuilt(c.group, c.entry);
  ASSERT_TRUE(page);
  const std::vector<QWidget*> unread = page->controlsOf(c.leftOut);
  ASSERT_FALSE(unread.empty());
  for (QWidget* control : unread) EXPECT_TRUE(ShowsNotRead(control)) << control->metaObject()->className();
  if (c.read) {
    const std::vector<QWidget*> read = page->controlsOf(c.read);
    ASSERT_FALSE(read.empty());
    for (QWidget* control : read) {
      if (std::find(unread.begin(), unread.end(), control) != unread.end()) continue;
      EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
    }
  }
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_EQ(Tip(page), Text("Configure_Save_Not_All_Read"));

  store.omitted.clear();
  page = OpenBuilt(c.group, c.entry);
  ASSERT_TRUE(page);
  const std::vector<QWidget*> again = page->controlsOf(c.leftOut);
  ASSERT_FALSE(again.empty());
  for (QWidget* control : again) EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
  EXPECT_FALSE(Saved(page).isEmpty());
  EXPECT_EQ(Tip(page), Text("Configure_Save_Succeed"));
}

INSTANTIATE_TEST_SUITE_P(Pages, LeftOutItem,
                         ::testing::Values(LeftOutCase{"BasicSystemTime", 2, 2, 272, 259},
                                           LeftOutCase{"LiveShowNames", 3, 3, 514, 513},
                                           LeftOutCase{"MasterStream", 4, 10, 1025, 0},
                                           LeftOutCase{"RecordRecycle", 4, 11, 275, 769},
                                           LeftOutCase{"OverlayCameraName", 4, 12, 530, 529},
                                           LeftOutCase{"SubStream", 7, 24, 1026, 0},
                                           LeftOutCase{"EmailAttach", 7, 25, 1548, 1546},
                                           LeftOutCase{"MotionArea", 6, 16, 2306, 2305},
                                           LeftOutCase{"SensorName", 6, 18, 2051, 2049},
                                           LeftOutCase{"VideoLossEmail", 6, 20, 2564, 0},
                                           LeftOutCase{"DiskShortageSize", 6, 21, 283, 3844},
                                           LeftOutCase{"AlarmOutBuzzer", 6, 22, 1793, 1795},
                                           LeftOutCase{"PtzCruisesOfChannel2", 8, 27, 0xF841, 0xF800}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
