// The alarm page end to end: the real hub and link against the simulated
// recorder; the saved blocks are taken at the simulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "ConfigureLinkRig.h"
#include "SimAlarmItems.h"
#include "SimClip.h"
#include "configure/AlarmTriggerDialog.h"
#include "configure/MotionAreaDialog.h"
#include "configure/MotionConfigureView.h"
#include "configure/ROV3AlarmItemView.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/GlobalFunctions.h"

using linktest::spinUntil;
using sim::SimPackets;

namespace {

using configuretest::get16;
using configuretest::get32;
// Expected texts come from the same localized lookup as the page's, so the checks hold in whatever
// language is active.
QString alarmEndToEndText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

// The ids of a block's item heads, and one item's payload.
QList<int> idsOf(const QByteArray& block) {
  // A block has its item count at byte 4 and 8-byte heads from byte 12, each starting with a
  // 16-bit id.
  QList<int> ids;
  const uint32_t n = get32(block, 4);
  for (uint32_t i = 0; i < n; ++i) ids << static_cast<int>(get16(block, 12 + 8 * static_cast<int>(i)));
  return ids;
}
// Payloads follow the last head in the order of the heads, without offsets of their own, so the
// lengths in front have to be added up. With two items the first payload starts at 12 + 16 = 28.
// An id that is not in the block gives an empty array, the same as an item of length 0.
QByteArray alarmEndToEndPayloadOf(const QByteArray& block, int id) {
  const uint32_t n = get32(block, 4);
  int at = 12 + 8 * static_cast<int>(n);
  for (uint32_t i = 0; i < n; ++i) {
    const int head = 12 + 8 * static_cast<int>(i);
    const int length = static_cast<int>(get16(block, head + 4));
    if (static_cast<int>(get16(block, head)) == id) return block.mid(at, length);
    at += length;
  }
  return {};
}

class AlarmPageEndToEnd : public configuretest::ConfigureLinkRig {
 protected:
  AlarmPageEndToEnd() : ConfigureLinkRig("alarm-page-e2e") {}

  // A recorder of n channels, s sensors and m outputs (an NVR: its channels
  // and their sensors are added ones).
  void Recorder(int n, int s, int m, bool nvr) {
    auto& c = recorder.config();
    c.videoInputs = static_cast<uint8_t>(nvr ? 0 : n);
    c.addedChannels = static_cast<uint8_t>(nvr ? n : 0);
    // An added channel brings one sensor with it, so the recorder's own inputs are the rest: 32
    // sensors with 4 added channels leave 28. An NVR case therefore needs at least as many sensors
    // as channels, or the 8-bit value would wrap.
    c.sensorInputs = static_cast<uint8_t>(nvr ? s - n : s);
    c.alarmOutputs = static_cast<uint8_t>(m);
  }
  // Opens a sub-page and waits until it is built from its reply.
  ROV3AlarmItemView* Show(int tag) {
    // The entry for the alarm page is clicked only if another page is showing; otherwise the
    // sub-page's entry alone is enough.
    if (!qobject_cast<ROV3AlarmItemView*>(frame->m_pConfigureBaseView())) Click(6);
    Click(tag);
    ROV3AlarmItemView* page = nullptr;
    EXPECT_TRUE(spinUntil([&] {
      // The view is looked up anew in each round, because the click may replace it. Both
      // conditions are needed: the right sub-page has to be built, and the overlay has to be gone.
      // After a timeout the result may be null, so callers assert it.
      page = qobject_cast<ROV3AlarmItemView*>(frame->m_pConfigureBaseView());
      return page && page->builtSubPage() == tag && !frame->overlayShowing();
    })) << tag;
    return page;
  }
  // The next saved block, once the recorder has acknowledged it.
  QByteArray Saved(ConfigureItemBaseView* page) {
    // Wraps the rig's method of the same name. Waiting for the overlay to go lets a test open the
    // next sub-page without running into a save still in progress.
    const QByteArray data = ConfigureLinkRig::Saved(page);
    EXPECT_TRUE(spinUntil([&] { return !frame->overlayShowing(); }));
    return data;
  }
};

// Channels, sensors and outputs, in the order in which Recorder takes them.
struct Counts {
  int n, s, m;
  bool nvr;
};

class AlarmSaveSizes : public AlarmPageEndToEnd, public ::testing::WithParamInterface<Counts> {};

}  // namespace

TEST_P(AlarmSaveSizes, EverySubPageSavesItsBlock) {
  const Counts k = GetParam();
  Recorder(k.n, k.s, k.m, k.nvr);
  Connect();
  auto& store = recorder.configStore();
  const auto n = static_cast<qsizetype>(k.n), s = static_cast<qsizetype>(k.s), m = static_cast<qsizetype>(k.m);

  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page);
  // 2317 is asked for but not sent back: the sizes below leave room for nine heads, and these are
  // the other nine ids.
  EXPECT_EQ(LastQuery(0x403), (QList<int>{2305, 2306, 2307, 2308, 2309, 2310, 2311, 2313, 2316, 2317}));
  QMap<int, QByteArray> before;
  for (int id : {2305, 2306, 2307, 2308, 2309, 2310, 2311, 2313, 2316}) before[id] = store.current(static_cast<uint16_t>(id));
  QByteArray save = Saved(page);
  // 84 is the 12-byte start plus nine heads of 8. A channel takes 688 bytes, 648 of them its area
  // record, and each pair of channels has an 8-byte PTZ entry. An NVR has no PTZ item, which saves
  // one head and the n * n table.
  EXPECT_EQ(save.size(), k.nvr ? 76 + 688 * n : 84 + 688 * n + 8 * n * n);
  EXPECT_EQ(idsOf(save).contains(2313), !k.nvr);
  // Saved as received: areas with the bits beyond the grid, triggers, PTZ actions.
  for (int id : before.keys()) {
    // An NVR's recorder may hold this item, but the block does not carry it, so there is nothing
    // to compare.
    if (k.nvr && id == 2313) continue;
    EXPECT_EQ(alarmEndToEndPayloadOf(save, id), before[id]) << id;
  }

  page = Show(18);
  ASSERT_TRUE(page);
  save = Saved(page);
  // The same sum with ten heads, or nine on an NVR: 80 bytes per sensor, and one PTZ entry for
  // each channel of each sensor.
  EXPECT_EQ(save.size(), k.nvr ? 84 + 80 * s : 92 + 80 * s + 8 * n * s);
  EXPECT_EQ(alarmEndToEndPayloadOf(save, 2051), store.item(2051).current);

  // The sub-page under tag 20 is opened for recorders with channels of their own, not for an NVR.
  if (!k.nvr) {
    page = Show(20);
    ASSERT_TRUE(page);
    EXPECT_EQ(Saved(page).size(), 52 + 24 * n + 8 * n * n);
  }

  page = Show(21);
  ASSERT_TRUE(page);
  EXPECT_EQ(Saved(page).size(), 184);

  page = Show(22);
  ASSERT_TRUE(page);
  save = Saved(page);
  EXPECT_EQ(save.size(), 52 + 40 * m);
  EXPECT_EQ(alarmEndToEndPayloadOf(save, 1795).size(), 36 * m);

  // The three schedules share one format: the 12-byte start, a single head and 1344 bytes per row.
  // With a count of 0 the item is still sent, empty, and the block is 20 bytes.
  for (auto [tag, count] : {std::pair{17, n}, {19, s}, {23, m}}) {
    page = Show(tag);
    ASSERT_TRUE(page);
    save = Saved(page);
    EXPECT_EQ(save.size(), 20 + 1344 * count) << tag;
  }
}

// The cases pair the limits 0, 1 and 32 with each other, so that empty tables, single rows and
// full tables all occur, for both kinds of recorder.
INSTANTIATE_TEST_SUITE_P(Counts, AlarmSaveSizes,
                         ::testing::Values(Counts{0, 4, 1, false}, Counts{1, 32, 0, false}, Counts{4, 0, 32, false},
                                           Counts{32, 1, 4, false}, Counts{1, 1, 0, true}, Counts{4, 4, 4, true},
                                           Counts{32, 32, 32, true}, Counts{4, 32, 1, true}));

TEST_F(AlarmPageEndToEnd, MotionChooseAllEnablesEveryChannelForTenSecondsOnly) {
  Recorder(4, 2, 2, false);
  Connect();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page && page->m_pMotionChooseAll());
  EXPECT_TRUE(page->m_pMotionEnableAll()->GetCheckState());
  EXPECT_EQ(page->m_pMotionHoldTimeAll()->GetIntValue(), 10);
  // Button tags carry their row: 2000 plus the channel for the trigger and 2100 plus the channel
  // for the area.
  EXPECT_EQ(page->m_pMotionTriggerBtn(2)->tag(), 2002);
  EXPECT_EQ(page->m_pMotionAreaBtn(3)->tag(), 2103);
  // Row 3 holds 30 seconds, so a 10 in the saved block can only come from the control for all
  // rows.
  EXPECT_EQ(page->m_pMotionHoldTimeCombo(3)->GetIntValue(), 30);
  QTest::mouseClick(page->m_pMotionChooseAll(), Qt::LeftButton);
  ASSERT_TRUE(page->m_pMotionChooseAll()->GetCheckState());
  EXPECT_FALSE(page->m_pMotionEnableCheck(0)->isCheckEnabled());
  EXPECT_TRUE(page->m_pMotionEnableAll()->isCheckEnabled());
  auto& store = recorder.configStore();
  QMap<int, QByteArray> before;
  // The two items left out, 2305 and 2307, are the ones "choose all" overrides; the rest must go
  // back as received.
  for (int id : {2306, 2308, 2309, 2310, 2311, 2313, 2316}) before[id] = store.current(static_cast<uint16_t>(id));
  const QByteArray save = Saved(page);
  ASSERT_EQ(save.size(), 84 + 688 * 4 + 8 * 16);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(get32(alarmEndToEndPayloadOf(save, 2305), 4 * c), 1u) << c;
    EXPECT_EQ(get32(alarmEndToEndPayloadOf(save, 2307), 4 * c), 10u) << c;
  }
  for (int id : before.keys()) EXPECT_EQ(alarmEndToEndPayloadOf(save, id), before[id]) << id;
  // The rows kept their own values.
  EXPECT_FALSE(page->m_pMotionEnableCheck(1)->GetCheckState());
}

TEST_F(AlarmPageEndToEnd, DefaultThenSaveSendsTheRecordersDefaultsOfWhatTheTableDoesNotShow) {
  Recorder(4, 3, 2, false);
  Connect();
  auto& store = recorder.configStore();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page);
  // Asks the recorder for its defaults. They arrive later, so saving right away could still send
  // the old values.
  page->DefaultResponse();
  ASSERT_TRUE(spinUntil([&] { return !recorder.packetsWith(0x405).isEmpty() && !frame->overlayShowing(); }));
  EXPECT_EQ(LastQuery(0x405), (QList<int>{2305, 2306, 2307, 2308, 2309, 2310, 2311, 2313, 2316, 2317}));
  EXPECT_TRUE(page->m_pMotionEnableCheck(1)->GetCheckState());  // factory: every channel on
  QByteArray save = Saved(page);
  // The table shows neither areas nor trigger settings, so a match in those items means the reply
  // reached the page's buffers and not just its controls.
  for (int id : {2305, 2306, 2307, 2308, 2309, 2310, 2311, 2313, 2316}) {
    EXPECT_EQ(alarmEndToEndPayloadOf(save, id), store.item(static_cast<uint16_t>(id)).factory) << id;
  }

  page = Show(18);
  ASSERT_TRUE(page);
  page->DefaultResponse();
  // The motion page has already sent one such request, so the sensor page's is the second.
  ASSERT_TRUE(spinUntil([&] { return recorder.packetsWith(0x405).size() == 2 && !frame->overlayShowing(); }));
  EXPECT_EQ(page->m_pSensorName(0)->text(), "Sensor 1");
  save = Saved(page);
  for (int id : {2049, 2050, 2051, 2052, 2053, 2054, 2055, 2056, 2057, 2061}) {
    EXPECT_EQ(alarmEndToEndPayloadOf(save, id), store.item(static_cast<uint16_t>(id)).factory) << id;
  }
}

TEST_F(AlarmPageEndToEnd, EmptyNamesShowTheirTipAndSendNothing) {
  Recorder(2, 2, 2, false);
  Connect();
  ROV3AlarmItemView* page = Show(18);
  ASSERT_TRUE(page && page->m_pSensorName(1));
  const auto saves = recorder.packetsWith(0x404).size();
  page->m_pSensorName(1)->clear();
  // The button is clicked directly because Saved() waits for a block, and here none is to be sent.
  page->m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), alarmEndToEndText("Configure_Alarm_Sensor_NameNil"));
  page->m_pSensorName(1)->setText("Back door");
  QByteArray save = Saved(page);
  // Exactly one more packet than at the start also proves that the refused click sent nothing.
  EXPECT_EQ(recorder.packetsWith(0x404).size(), saves + 1);
  // Names are in slots of 36 bytes, so the second starts at byte 36. The tenth byte compared is
  // the zero that ends the nine characters.
  EXPECT_EQ(alarmEndToEndPayloadOf(save, 2051).mid(36, 10), QByteArray("Back door\0", 10));

  page = Show(22);
  ASSERT_TRUE(page && page->m_pAlarmOutName(0));
  page->m_pAlarmOutName(0)->clear();
  page->m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), alarmEndToEndText("Configure_Alarm_Out_NameNil"));
  page->m_pAlarmOutName(0)->setText("Horn");
  save = Saved(page);
  EXPECT_EQ(recorder.packetsWith(0x404).size(), saves + 2);
  EXPECT_EQ(alarmEndToEndPayloadOf(save, 1795).left(5), QByteArray("Horn\0", 5));
}

TEST_F(AlarmPageEndToEnd, OtherAlarmsWithoutDiskWarning) {
  Recorder(4, 2, 2, false);
  // The recorder is still asked for these three items but does not include them in its reply.
  recorder.configStore().omitted = {3850, 3851, 3852};
  Connect();
  ROV3AlarmItemView* page = Show(21);
  ASSERT_TRUE(page);
  EXPECT_EQ(LastQuery(0x403),
            (QList<int>{283, 3841, 3842, 3843, 3844, 3845, 3846, 3847, 3848, 3849, 3850, 3851, 3852}));
  EXPECT_TRUE(page->otherButton(2));
  EXPECT_FALSE(page->otherButton(3));
  // 40 bytes less than the full block of 184: three heads of 8 and 16 bytes of payload.
  EXPECT_EQ(Saved(page).size(), 144);
  page->DefaultResponse();
  ASSERT_TRUE(spinUntil([&] { return !recorder.packetsWith(0x405).isEmpty() && !frame->overlayShowing(); }));
  // Defaults are requested just for the items that arrived, unlike the first query, which names
  // all thirteen.
  EXPECT_EQ(LastQuery(0x405), (QList<int>{283, 3841, 3842, 3843, 3844, 3845, 3846, 3847, 3848, 3849}));
}

TEST_F(AlarmPageEndToEnd, AShortScheduleReplyIsNotSaved) {
  Recorder(4, 2, 2, false);
  // Three rows of 1344 bytes for a recorder with four channels, so the last channel's schedule is
  // absent.
  recorder.configStore().setItem(1286, QByteArray(3 * 1344, '\x01'), 4);
  Connect();
  ROV3AlarmItemView* page = Show(17);
  ASSERT_TRUE(page && page->m_pScheduleView(0));
  const auto saves = recorder.packetsWith(0x404).size();
  page->m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), alarmEndToEndText("Configure_Save_Failed"));
  // The sensor schedule has a complete reply and saves normally. That one packet accounts for the
  // whole increase, so the refused save sent nothing.
  page = Show(19);
  ASSERT_TRUE(page);
  Saved(page);
  EXPECT_EQ(recorder.packetsWith(0x404).size(), saves + 1);
}

TEST_F(AlarmPageEndToEnd, LongRepliesAreCopiedWithinBoundsAndSaveDefinedBytes) {
  Recorder(2, 2, 1, false);
  auto& store = recorder.configStore();
  // 65535 is the most a 16-bit length can express. Two channels have 2 * 2 = 4 slots of 8 bytes,
  // so 32 bytes may be copied and the rest has to be dropped.
  store.setItem(2313, QByteArray(65535, '\x01'), 8191);  // far more PTZ actions than there are slots
  // The first name fills its slot to the last byte and has no terminating zero, so reading it must
  // stop at 36 bytes. 0xFF cannot occur in UTF-8.
  QByteArray names(36, 'x');
  names[1] = '\xFF';
  names += QByteArray(36, '\0');
  store.setItem(2051, names, 2);  // not UTF-8; the second one empty
  Connect();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page);
  QByteArray save = Saved(page);
  // 84 + 1376 + 32: the size follows from the channel count and not from the length of the reply.
  ASSERT_EQ(save.size(), 84 + 688 * 2 + 8 * 4);
  EXPECT_EQ(alarmEndToEndPayloadOf(save, 2313), QByteArray(32, '\x01'));

  page = Show(18);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->m_pSensorName(0)->text().isEmpty());
  const auto saves = recorder.packetsWith(0x404).size();
  page->m_pBaseViewSaveBtn()->click();  // the empty second name
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), alarmEndToEndText("Configure_Alarm_Sensor_NameNil"));
  page->m_pSensorName(1)->setText("Garage");
  save = Saved(page);
  EXPECT_EQ(recorder.packetsWith(0x404).size(), saves + 1);
  const QByteArray first = alarmEndToEndPayloadOf(save, 2051).left(36);
  EXPECT_EQ(first[0], 'x');
  // The slot ends in a zero although the received name did not, so at most 35 bytes of the name
  // are sent.
  EXPECT_EQ(first[35], '\0');
}

// ---- the area and trigger dialogs

namespace {

void pressAt(QWidget* view, QPoint at) {
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
}
void pageDragTo(QWidget* view, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &move);
}
// Chooses a value in a combo as the operator would and tells its owner.
void chooseOnPage(BaseNSComboBox* combo, int value) {
  // A fatal assertion leaves just this helper. The calling test goes on with the failure recorded,
  // but a null combo is not used here.
  ASSERT_TRUE(combo);
  combo->SetIntVale(value);
  if (combo->delegate()) combo->delegate()->ComboBoxNotify(combo->tag());
}
// The low 32 bits come first, as the blocks store their 64-bit masks.
uint64_t alarmEndToEndGet64(const QByteArray& b, int at) { return get32(b, at) | (uint64_t{get32(b, at + 4)} << 32); }

class AlarmDialogsEndToEnd : public AlarmPageEndToEnd {
 protected:
  // A recorder that streams the clip on a live request until it is told to stop.
  void Streaming() {
    const QString clip = sim::SimClip::generate(testenv::scratchDir("alarm-area-clip"), 25, 160, 96);
    // This too ends only the helper; the test itself continues, with a recorder that has no clip.
    ASSERT_FALSE(clip.isEmpty());
    recorder.setClip(sim::SimClip::load(clip));
    recorder.config().autoStream = true;
  }
  // Counts every stop request since the connection began, so tests note the number first and
  // compare the difference.
  int Stops() const { return static_cast<int>(recorder.packetsWith(0x203).size()); }
};

}  // namespace

TEST_F(AlarmDialogsEndToEnd, TheAreaDialogShowsLiveVideoOfItsChannelUntilCancel) {
  Recorder(4, 2, 2, false);
  Streaming();
  Connect();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page && page->m_pMotionAreaBtn(1));
  const auto saves = recorder.packetsWith(0x404).size();
  QTest::mouseClick(page->m_pMotionAreaBtn(1), Qt::LeftButton);
  MotionAreaDialog* dialog = page->m_pAreaView();
  ASSERT_TRUE(dialog && dialog->m_Player() && dialog->m_pAreaSetView());
  EXPECT_TRUE(page->m_pBaseView()->isHidden());
  // The mask has one bit per channel, so channel 1 alone is 0b10, and channel 3 further down is
  // 0b1000.
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0b10; }));
  // The live request being accepted does not mean a frame has been decoded, so the picture gets
  // its own, longer wait.
  EXPECT_TRUE(spinUntil([&] { return dialog->m_Player()->imageView()->hasPicture(); }, 10000));

  // Switching channel stops the stream and asks the new channel.
  const int stops = Stops();
  chooseOnPage(dialog->m_pAreaChannelCombo(), 3);
  // One stop and a mask with just the new bit: the old channel must not keep streaming beside the
  // new one.
  EXPECT_TRUE(spinUntil([&] { return Stops() == stops + 1 && recorder.liveMask() == 0b1000; }));
  EXPECT_EQ(dialog->m_iAreaChannel(), 3);

  // Cancel stops it and shows the table again.
  QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(page->m_pAreaView());
  EXPECT_FALSE(page->m_pBaseView()->isHidden());
  EXPECT_TRUE(spinUntil([&] { return Stops() == stops + 2 && recorder.liveMask() == 0; }));
  // Looking at an area and cancelling sends no settings to the recorder.
  EXPECT_EQ(recorder.packetsWith(0x404).size(), saves);
}

TEST_F(AlarmDialogsEndToEnd, AnAreaSavedInTheDialogIsSentByTheTablesSaveOnly) {
  Recorder(4, 2, 2, false);
  Connect();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page);
  const QByteArray received = recorder.configStore().current(2306);
  // Each record is 8 bytes of sensitivity, width and height followed by 640 bytes of cells.
  ASSERT_EQ(received.size(), 4 * 648);
  const auto saves = recorder.packetsWith(0x404).size();
  page->InitAreaUI(2);
  MotionAreaDialog* dialog = page->m_pAreaView();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(get32(received, 2 * 648), static_cast<uint32_t>(dialog->m_pAreaSenseCombo()->GetIntValue()));
  MotionConfigureView* grid = dialog->m_pAreaSetView();
  const int cw = grid->width() / 22, ch = grid->height() / 18;
  // The bottom-left cell, toggled.
  pressAt(grid, QPoint(1, grid->height() - 2));
  // A drag from the top-left cell along the top row and far outside.
  QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, QPoint(cw / 2, ch / 2));
  for (int c = 1; c < 3; ++c) pageDragTo(grid, QPoint(c * cw + cw / 2, ch / 2));
  // Both points lie outside in each direction, so neither may add a cell to the three already
  // painted.
  pageDragTo(grid, QPoint(-100000, 100000));
  pageDragTo(grid, QPoint(100000, -100000));
  QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));
  chooseOnPage(dialog->m_pAreaSenseCombo(), 7);
  QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(page->m_pAreaView());  // the dialog stays open
  // The condition never holds, so this simply runs the event loop for 200 ms. A packet sent by
  // mistake gets time to arrive before the count is checked.
  spinUntil([] { return false; }, 200);
  EXPECT_EQ(recorder.packetsWith(0x404).size(), saves);  // nothing sent until the table's Save
  // Closes without storing again. What the dialog's Save wrote into the page's buffers stays there
  // for the table's Save.
  page->CancelArea();

  QByteArray expected = received;
  const int record = 2 * 648;
  expected[record] = 7;
  const int stride = 3;
  // Device row 0 is the top of the view: its first three cells toggled by the drag.
  const uint8_t top = static_cast<uint8_t>(received[record + 8]);
  // The pressed cell decides for all three: if bit 0 was set, the drag clears bits 0 to 2,
  // otherwise it sets them. 0x40 becomes 0x47, and 0x41 becomes 0x40.
  const uint8_t topSet = static_cast<uint8_t>(top & 1 ? (top & ~0x07) : (top | 0x07));
  expected[record + 8] = static_cast<char>(topSet);
  // Row 17 starts 17 * 3 = 51 bytes into the cells. A single press toggles, so the bit is flipped
  // whatever it was.
  expected[record + 8 + 17 * stride] = static_cast<char>(received[record + 8 + 17 * stride] ^ 0x01);
  const QByteArray save = Saved(page);
  // The payload of all four channels is compared, so a change in another record or behind the
  // visible cells fails here as well.
  EXPECT_EQ(alarmEndToEndPayloadOf(save, 2306), expected);
  EXPECT_EQ(static_cast<uint8_t>(alarmEndToEndPayloadOf(save, 2306)[record + sim::SimAlarmItems::kTrailerOffset]),
            sim::SimAlarmItems::kTrailer);
}

TEST_F(AlarmDialogsEndToEnd, TriggerOkKeepsOutsideBitsAndFullScreenOnChannel32IsBit31) {
  Recorder(32, 2, 2, false);
  Connect();
  auto& store = recorder.configStore();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page && page->m_pMotionTriggerBtn(31));
  // Bits beyond the two outputs as the recorder keeps them.
  auto& t = page->buffers();
  // Written into the page's buffers before the dialog opens, since the dialog takes its values
  // from there.
  t.m_lAlarmToOutput[31] |= 0xF0;
  const uint64_t outputs = t.m_lAlarmToOutput[31];
  // Bit 40 is beyond the 32 channels and has no box, so OK must carry it over.
  const uint64_t records = t.m_lAlarmToRecord[31] | (uint64_t{1} << 40);
  t.m_lAlarmToRecord[31] = records;
  QTest::mouseClick(page->m_pMotionTriggerBtn(31), Qt::LeftButton);
  AlarmTriggerDialog* dialog = page->triggerDialog();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->m_pTiggerTypeCombo(31)->chooseButton()->isEnabled());
  chooseOnPage(dialog->m_pTiggerFullscreen(), 32);
  QTest::mouseClick(dialog->m_pTiggerAlarmOut(0), Qt::LeftButton);
  QTest::mouseClick(dialog->m_pTiggerRecord(0), Qt::LeftButton);
  QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
  EXPECT_FALSE(page->triggerDialog());
  const QByteArray save = Saved(page);
  EXPECT_EQ(alarmEndToEndGet64(alarmEndToEndPayloadOf(save, 2310), 8 * 31), uint64_t{1} << 31);
  // A click toggles the box, so bit 0 is expected flipped from whatever was received, with the
  // other bits as they were.
  EXPECT_EQ(alarmEndToEndGet64(alarmEndToEndPayloadOf(save, 2308), 8 * 31), outputs ^ 1);
  EXPECT_EQ(alarmEndToEndGet64(alarmEndToEndPayloadOf(save, 2309), 8 * 31), records ^ 1);
  // Other channels as received.
  EXPECT_EQ(alarmEndToEndPayloadOf(save, 2310).left(8 * 31), store.current(2310).left(8 * 31));
}

TEST_F(AlarmDialogsEndToEnd, TriggerAllWritesSensorZerosSettingsToEverySensor) {
  Recorder(4, 3, 2, false);
  Connect();
  ROV3AlarmItemView* page = Show(18);
  ASSERT_TRUE(page && page->m_pSensorChooseAll());
  QTest::mouseClick(page->m_pSensorChooseAll(), Qt::LeftButton);
  // The dialog opens for all sensors, shown by channel -1 below, and starts with sensor 0's
  // settings.
  QTest::mouseClick(page->m_pSensorTriggerAllBtn(), Qt::LeftButton);
  AlarmTriggerDialog* dialog = page->triggerDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(page->m_iTriggerChannel(), -1);
  QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
  const QByteArray save = Saved(page);
  // These items have 4 bytes per sensor, the masks in the next loop 8.
  for (int id : {2053, 2057}) {
    const QByteArray p = alarmEndToEndPayloadOf(save, id);
    for (int s = 1; s < 3; ++s) EXPECT_EQ(p.mid(4 * s, 4), p.left(4)) << id << " sensor " << s;
  }
  for (int id : {2054, 2055, 2056}) {
    const QByteArray p = alarmEndToEndPayloadOf(save, id);
    // The comparison stops at the low four bits, one for each channel. Higher bits have no control
    // in the dialog and keep each sensor's own value.
    for (int s = 1; s < 3; ++s) EXPECT_EQ(alarmEndToEndGet64(p, 8 * s) & 0xF, alarmEndToEndGet64(p, 0) & 0xF) << id << " sensor " << s;
  }
  const QByteArray ptz = alarmEndToEndPayloadOf(save, 2061);
  for (int s = 1; s < 3; ++s) {
    for (int c = 0; c < 4; ++c) {
      const QByteArray a = ptz.mid(8 * (s * 4 + c), 8), b = ptz.mid(8 * c, 8);
      // Bytes 2, 5 and 6 are the preset, cruise and track flags, which together form the action of
      // an entry. For sensor 2 and channel 3 the entry starts at byte 8 * (2 * 4 + 3) = 88.
      EXPECT_EQ(a[2], b[2]) << s << "," << c;
      EXPECT_EQ(a[5], b[5]) << s << "," << c;
      EXPECT_EQ(a[6], b[6]) << s << "," << c;
    }
  }
}

TEST_F(AlarmDialogsEndToEnd, PtzEntriesWithEveryFlagSetAndNoPresetsOrCruises) {
  Recorder(2, 1, 1, false);
  QByteArray entries;
  // In order: preset, back preset, their two flags, cruise, the cruise and track flags, track.
  // Four entries cover two sources with two channels each.
  for (int i = 0; i < 4; ++i) entries += QByteArray("\x05\x06\x01\x01\x07\x01\x01\x08", 8);
  recorder.configStore().setItem(2313, entries, 4);
  for (int c = 0; c < 2; ++c) recorder.configStore().setPtz(c, 0, 0);
  Connect();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page);
  page->InitTriggerUI(0);
  AlarmTriggerDialog* dialog = page->triggerDialog();
  ASSERT_TRUE(dialog);
  // Row 0 is the source's own channel: shown as a preset, the first flag,
  // on a channel without presets.
  EXPECT_EQ(dialog->m_pTiggerTypeCombo(0)->GetIntValue(), 1);
  EXPECT_EQ(dialog->m_pTiggerNoCombo(0)->items().size(), 0);
  chooseOnPage(dialog->m_pTiggerTypeCombo(1), 2);  // a channel without cruises
  EXPECT_EQ(dialog->m_pTiggerNoCombo(1)->GetStrValue(), alarmEndToEndText("Configure_Alarm_Trigger_Ptz_Cruise_None"));
  page->SaveTrigger();
  const QByteArray ptz = alarmEndToEndPayloadOf(Saved(page), 2313);
  ASSERT_EQ(ptz.size(), 32);
  // The length is given because the bytes contain zeros, which would otherwise end the string. The
  // shown action keeps its flag, the cruise and track flags are cleared, and cruise 7 stays.
  EXPECT_EQ(ptz.mid(0, 8), QByteArray("\x00\x06\x01\x01\x07\x00\x00\x08", 8));  // preset 0, back preset kept
  // Choosing the cruise clears the preset flag but keeps preset 5; cruise 7 gives way to the 0 of
  // the "none" item.
  EXPECT_EQ(ptz.mid(8, 8), QByteArray("\x05\x06\x00\x01\x00\x01\x00\x08", 8));  // the cruise-none item
  EXPECT_EQ(ptz.mid(16, 16), entries.mid(16, 16));                              // source 1 untouched
}

TEST_F(AlarmDialogsEndToEnd, ChoosingTheShownEntryAgainClosesTheDialogsAndStopsThePreview) {
  Recorder(4, 2, 2, false);
  Streaming();
  Connect();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page && page->m_pMotionAreaBtn(0));
  QTest::mouseClick(page->m_pMotionAreaBtn(0), Qt::LeftButton);
  ASSERT_TRUE(page->m_pAreaView());
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0b1; }));
  const int stops = Stops();
  // Noted before the click, since the entry is already selected and a rise in queries is the sign
  // that choosing it again reloads the sub-page.
  const auto queries = recorder.packetsWith(0x403).size();
  Click(16);
  ASSERT_TRUE(spinUntil([&] { return recorder.packetsWith(0x403).size() > queries && !frame->overlayShowing(); }));
  EXPECT_TRUE(spinUntil([&] { return !page->m_pAreaView(); }));
  // Exactly one stop: closing the dialog this way ends the stream once, just as Cancel does.
  EXPECT_TRUE(spinUntil([&] { return Stops() == stops + 1 && recorder.liveMask() == 0; }));
  EXPECT_FALSE(page->m_pBaseView()->isHidden());
  // The reload has built new rows, so the button is fetched again and not kept from before.
  ASSERT_TRUE(page->m_pMotionAreaBtn(0));
  // The same for the trigger dialog of the rebuilt table.
  page->InitTriggerUI(1);
  ASSERT_TRUE(page->triggerDialog());
  const auto again = recorder.packetsWith(0x403).size();
  Click(16);
  ASSERT_TRUE(spinUntil([&] { return recorder.packetsWith(0x403).size() > again && !frame->overlayShowing(); }));
  EXPECT_TRUE(spinUntil([&] { return !page->triggerDialog(); }));
  EXPECT_FALSE(page->m_pBaseView()->isHidden());
}

TEST_F(AlarmDialogsEndToEnd, LeavingTheSubPageClosesTheDialogsAndStopsThePreview) {
  Recorder(4, 2, 2, false);
  Streaming();
  Connect();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page);
  page->InitAreaUI(0);
  ASSERT_TRUE(page->m_pAreaView());
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0b1; }));
  const int stops = Stops();
  page = Show(18);
  ASSERT_TRUE(page);
  // Another sub-page is now showing, yet the dialog must be gone and its stream stopped, without
  // Cancel having been pressed.
  EXPECT_FALSE(page->m_pAreaView());
  EXPECT_TRUE(spinUntil([&] { return Stops() == stops + 1 && recorder.liveMask() == 0; }));
  // A trigger dialog goes when the next sub-page is built; its edit is lost.
  page->InitTriggerUI(1);
  ASSERT_TRUE(page->triggerDialog());
  const auto before = page->buffers().m_lAlarmToBuzz;
  // Set to the opposite of the stored value, so that there really is an unsaved change when the
  // page is left.
  page->triggerDialog()->m_pTiggerBuzz()->setOn(before[1] == 0);
  page = Show(20);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->triggerDialog());
  EXPECT_FALSE(page->m_pBaseView()->isHidden());
}

TEST_F(AlarmDialogsEndToEnd, WithoutTheLiveRightThePictureStaysEmptyAndTheGridStillEdits) {
  Recorder(4, 2, 2, false);
  Streaming();
  // Bit 1 is missing, which is the channel with index 1, the one opened below.
  recorder.config().liveMask = 0b1101;  // no live view of channel 2
  Connect();
  ROV3AlarmItemView* page = Show(16);
  ASSERT_TRUE(page);
  // Both kinds of live request are counted, so neither can slip through unnoticed.
  const auto lives = recorder.packetsWith(0x201).size() + recorder.packetsWith(0x202).size();
  page->InitAreaUI(1);
  MotionAreaDialog* dialog = page->m_pAreaView();
  ASSERT_TRUE(dialog);
  // Nothing is expected to happen, so the test waits a fixed 300 ms to give an unwanted request or
  // picture the chance to appear.
  spinUntil([] { return false; }, 300);
  EXPECT_EQ(recorder.packetsWith(0x201).size() + recorder.packetsWith(0x202).size(), lives);
  EXPECT_FALSE(dialog->m_Player()->imageView()->hasPicture());
  MotionConfigureView* grid = dialog->m_pAreaSetView();
  const QByteArray received = recorder.configStore().current(2306).mid(648, 648);
  pressAt(grid, QPoint(1, grid->height() - 2));
  // Stores into the page's buffers without sending a block, which is why the result is read from
  // the buffers.
  page->SaveArea();
  // The press toggles the lowest bit of row 17, so the byte must differ from the received one
  // whatever its value was.
  EXPECT_NE(static_cast<uint8_t>(page->buffers().m_lAlarmArea[1].pData[17 * 3]),
            static_cast<uint8_t>(received[8 + 17 * 3]));
}
