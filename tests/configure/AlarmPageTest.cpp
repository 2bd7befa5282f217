// The alarm page against a recording frame, fed the simulated recorder's
// alarm items: the sub-page life cycle, the choose-all rows, the other-alarm
// dialog, the outputs and the schedules, and what each save then sends.
#include <gtest/gtest.h>

#include <QTest>

#include "../live/FakeMainView.h"
#include "RecordingConfigureFrame.h"
#include "SimConfigStore.h"
#include "ProcessStateGuard.h"
#include "configure/ROV3AlarmItemView.h"
#include "device/ConfigBlockReader.h"
#include "platform/ManualScheduler.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSchedule.h"
#include "ui/GlobalFunctions.h"

namespace {

// Little-endian read: the low byte comes first, so the bytes 34 12 give 0x1234. The casts to
// uint8_t keep a byte of 0x80 or more from being sign-extended into the upper bits. There is no
// range check here, so at + 1 must lie inside the array.
uint32_t alarmGet16(const QByteArray& b, int at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}
uint32_t alarmGet32(const QByteArray& b, int at) { return alarmGet16(b, at) | (alarmGet16(b, at + 2) << 16); }
// The upper half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t alarmGet64(const QByteArray& b, int at) { return alarmGet32(b, at) | (uint64_t{alarmGet32(b, at + 4)} << 32); }
QString alarmText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }
// Parses a saved block and returns a copy of the first payload with this id, so the result
// outlives the reader. A missing item and an item without payload both give an empty array, from
// which the alarmGet helpers must not read.
QByteArray alarmPayloadOf(const QByteArray& block, int id) {
  const device::ConfigBlockReader reader(
      {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});
  for (const auto& item : reader.items()) {
    if (item.itemId == id) return QByteArray(reinterpret_cast<const char*>(item.payload.data()), qsizetype(item.payload.size()));
  }
  return {};
}

// Gives the same count whatever device is asked for, so a test steers the number of sensor rows by
// setting sensors before Make.
class SensorMainView : public FakeMainView {
 public:
  int sensors = 4;
  int GetSensorOutCount(const QString&) override { return sensors; }
};

class AlarmPage : public ::testing::Test {
 protected:
  // The three counts differ, so a table sized by the wrong one has the wrong number of rows. A
  // test that needs other counts changes them before Make, which fills the store from them.
  void SetUp() override {
    frame.mainView = &main;
    frame.videoChannels = 4;
    frame.alarmCount = 2;
    main.sensors = 3;
  }
  // The page is closed and destroyed while the frame, the store and the clock still exist. The
  // check covers a test that has already released its page.
  void TearDown() override {
    if (page) page->DoCloseWork();
    page.reset();
  }
  // A page as the frame makes it, with the recorder's items filled for the
  // counts the frame and main view tell.
  void Make() {
    // Tests with special item values set them after this call and before Show, which reads the
    // store at that moment.
    store.fillPlausible(static_cast<int>(frame.videoChannels), main.sensors, static_cast<int>(frame.alarmCount));
    page = std::make_unique<ROV3AlarmItemView>(platform::Rect{0, 0, 800, 700});
    frame.open(*page);
    page->setSelectedItem(6);
    page->InitUI();
    page->show();
  }
  // The sub-page asked, answered from the store in one block and built (or
  // refilled) as the frame does it.
  void Show(int tag, bool defaults = false) {
    // DefaultResponse is not given the tag, so with defaults the caller passes the sub-page that
    // is already shown.
    if (defaults) page->DefaultResponse();
    else page->ShowSubItem(tag);
    // A failed ASSERT leaves Show but not the calling test, which goes on with its next line.
    ASSERT_FALSE(frame.queries.isEmpty());
    // The ids come from the latest query, so the page receives what it asked for, in the order it
    // asked.
    for (int id : frame.queries.last().items) {
      const auto item = store.item(static_cast<uint16_t>(id));
      const QByteArray& bytes = defaults ? item.factory : item.current;
      const int size = static_cast<int>(bytes.size());
      frame.deliver(*page, id, reinterpret_cast<const uint8_t*>(bytes.constData()), size, item.elementCount,
                    item.elementLength);
    }
    frame.endBlock(*page, defaults);
  }
  // The Save button.
  QByteArray Save() {
    // The frame keeps earlier saves, so the count is compared before and after. An empty result
    // means that this press sent nothing, rather than handing back an older block.
    const auto before = frame.saves.size();
    page->SaveResponse();
    return frame.saves.size() > before ? frame.saves.last() : QByteArray();
  }

  // Members are destroyed in reverse order: the page goes first, main outlives the frame that
  // points to it, and the guard behind clock goes last.
  ProcessStateGuard state{{.recordAlerts = false}};
  platform::ManualScheduler& clock = state.clock();
  SensorMainView main;
  RecordingConfigureFrame frame;
  sim::SimConfigStore store;
  std::unique_ptr<ROV3AlarmItemView> page;
};

}  // namespace

TEST_F(AlarmPage, SubPagesAreBuiltFromTheirRepliesAndRebuiltWhenShownAgain) {
  Make();
  EXPECT_EQ(page->m_iSelectSubItem, 16);
  EXPECT_EQ(page->m_iLastTableIndex, 16);
  EXPECT_FALSE(page->m_pBaseView());
  // Nothing to save before the reply built the table.
  page->SaveResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  Show(16);
  EXPECT_EQ(frame.queries.last().items.size(), 10);
  // Four channels give rows 0 to 3; asking for a row past the end yields null, which is how these
  // tests check a row count.
  ASSERT_TRUE(page->m_pMotionEnableCheck(3));
  EXPECT_FALSE(page->m_pMotionEnableCheck(4));
  QTest::mouseClick(page->m_pMotionEnableCheck(1), Qt::LeftButton);
  EXPECT_TRUE(page->m_pMotionEnableCheck(1)->GetCheckState());

  // Another sub-page asked: the table stays until the reply.
  page->ShowSubItem(18);
  EXPECT_EQ(page->m_iSelectSubItem, 18);
  EXPECT_TRUE(page->m_pMotionEnableCheck(1));
  // The selection is already 18 while the widgets still belong to 16. A save in this gap must send
  // nothing, or motion values could go out under the wrong sub-page.
  page->SaveResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  Show(18);
  EXPECT_FALSE(page->m_pMotionEnableCheck(1));
  ASSERT_TRUE(page->m_pSensorName(2));
  EXPECT_FALSE(page->m_pSensorName(3));

  // Back to motion: the unsaved edit is gone.
  Show(16);
  // The click on row 1 was never saved, so the refill from the store shows the tick off again.
  EXPECT_FALSE(page->m_pMotionEnableCheck(1)->GetCheckState());
  EXPECT_FALSE(page->m_pMotionChooseAll()->GetCheckState());
}

TEST_F(AlarmPage, SensorChooseAllRowStartsOffAndSwitchesWhichControlsAreRead) {
  Make();
  Show(18);
  ASSERT_TRUE(page->m_pSensorChooseAll());
  EXPECT_EQ(page->m_pSensorChooseAll()->tag(), 2400);
  EXPECT_FALSE(page->m_pSensorEnableAll()->GetCheckState());
  EXPECT_FALSE(page->m_pSensorEnableAll()->isCheckEnabled());
  EXPECT_EQ(page->m_pSensorTypeAllCombo()->GetIntValue(), 0);
  EXPECT_EQ(page->m_pSensorHoldAllCombo()->GetIntValue(), 10);
  EXPECT_EQ(page->m_pSensorTriggerAllBtn()->tag(), 1999);
  EXPECT_FALSE(page->m_pSensorTriggerAllBtn()->isEnabled());
  EXPECT_TRUE(page->m_pSensorNameAll()->text().isEmpty());
  EXPECT_FALSE(page->m_pSensorNameAll()->isEnabled());
  // The row tags run from 2000, so row 2 has 2002, and the choose-all button's 1999 sits just
  // below row 0.
  EXPECT_EQ(page->m_pSensorTrigger(2)->tag(), 2002);
  // 6 % 3 is 0, so this reads the hold time of the first sensor.
  EXPECT_EQ(page->m_pSensorHold(6 % 3)->GetIntValue(), 5);

  QTest::mouseClick(page->m_pSensorChooseAll(), Qt::LeftButton);
  EXPECT_FALSE(page->m_pSensorName(0)->isEnabled());
  EXPECT_FALSE(page->m_pSensorTrigger(0)->isEnabled());
  EXPECT_TRUE(page->m_pSensorTriggerAllBtn()->isEnabled());
  EXPECT_TRUE(page->m_pSensorHoldAllCombo()->isEnabled());
  EXPECT_FALSE(page->m_pSensorNameAll()->isEnabled());
  // Only the type is changed; enable stays off and hold stays at 10, so the save below must show
  // 0, 1 and 10 for all three sensors.
  page->m_pSensorTypeAllCombo()->SetIntVale(1);
  QByteArray save = Save();
  // 428 bytes: 92 fixed, 80 for each of the three sensors, and 8 for each pairing of four channels
  // with three sensors.
  ASSERT_EQ(save.size(), 92 + 80 * 3 + 8 * 4 * 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(alarmGet32(alarmPayloadOf(save, 2049), 4 * k), 0u) << k;
    EXPECT_EQ(alarmGet32(alarmPayloadOf(save, 2050), 4 * k), 1u) << k;
    EXPECT_EQ(alarmGet32(alarmPayloadOf(save, 2052), 4 * k), 10u) << k;
  }
  EXPECT_EQ(alarmPayloadOf(save, 2051), store.current(2051));  // names from the rows

  // Unticking makes the rows the source again. They kept their own values while disabled, so the
  // save matches the store and not the choose-all row.
  QTest::mouseClick(page->m_pSensorChooseAll(), Qt::LeftButton);
  EXPECT_TRUE(page->m_pSensorName(0)->isEnabled());
  save = Save();
  EXPECT_EQ(alarmPayloadOf(save, 2049), store.current(2049));
  EXPECT_EQ(alarmPayloadOf(save, 2052), store.current(2052));
}

TEST_F(AlarmPage, AHoldValueOutsideTheListShowsAndSavesTheFirstEntry) {
  frame.videoChannels = 2;
  Make();
  QByteArray holds;
  // Each value is appended low byte first, so 45 becomes 2D 00 00 00. 45 is not in the list, while
  // 0xFFFFFFFF has an entry of its own, shown as text.
  for (uint32_t v : {45u, 0xFFFFFFFFu}) {
    for (int i = 0; i < 4; ++i) holds.append(static_cast<char>(v >> (8 * i)));
  }
  store.setItem(2307, holds, 2);
  Show(16);
  EXPECT_EQ(page->m_pMotionHoldTimeCombo(0)->GetIntValue(), 5);
  EXPECT_EQ(page->m_pMotionHoldTimeCombo(1)->GetStrValue(), alarmText("Configure_Alarm_Motion_HoldTime_Alway"));
  const QByteArray save = Save();
  // Saving without an edit still changes the unlisted 45 to the 5 that was shown; the all-ones
  // value goes back as it came.
  EXPECT_EQ(alarmGet32(alarmPayloadOf(save, 2307), 0), 5u);
  EXPECT_EQ(alarmGet32(alarmPayloadOf(save, 2307), 4), 0xFFFFFFFFu);
}

TEST_F(AlarmPage, DefaultsRefillTheShownValues) {
  Make();
  Show(18);
  page->m_pSensorName(0)->setText("edited");
  // Delivers the factory bytes to the table that is already built, which must overwrite the
  // unsaved "edited".
  Show(18, true);
  EXPECT_TRUE(frame.queries.last().defaults);
  EXPECT_EQ(page->m_pSensorName(0)->text(), "Sensor 1");
  EXPECT_EQ(page->m_pSensorHold(2)->GetIntValue(), 10);
  Show(22);
  page->m_pAlarmOutName(1)->setText("edited");
  Show(22, true);
  EXPECT_EQ(page->m_pAlarmOutName(1)->text(), "Alarm out 2");
  EXPECT_FALSE(page->m_pBuzzerEnable()->isOn());
  EXPECT_EQ(page->m_pBuzzerHoldTimeCombo()->GetIntValue(), 10);
}

TEST_F(AlarmPage, OtherAlarmDialogKeepsWhatItDoesNotShow) {
  Make();
  // Type 1 (IP conflict): e-mail 5 and an output bit above the two outputs.
  store.setItem(3845, QByteArray::fromHex("0100000000000001"), 1);
  store.setItem(3846, QByteArray::fromHex("05000000"), 1);
  store.setItem(283, QByteArray::fromHex("e8030000"), 1);  // 1000 MB: not in the list
  Show(21);
  ASSERT_TRUE(page->otherButton(3));
  EXPECT_EQ(page->otherButton(1)->tag(), 1);
  QTest::mouseClick(page->otherButton(1), Qt::LeftButton);
  ASSERT_TRUE(page->m_pTriggerView());
  EXPECT_FALSE(page->m_pBaseView()->isHidden());  // the table stays visible
  EXPECT_TRUE(page->m_pTiggerEmail()->isHidden());
  EXPECT_FALSE(page->m_pTiggerDiskCombo());
  ASSERT_TRUE(page->m_pTiggerAlarmOut(1));
  EXPECT_FALSE(page->m_pTiggerAlarmOut(2));
  EXPECT_TRUE(page->m_pTiggerAlarmOut(0)->GetCheckState());
  // Ticking output 1 sets bit 1 and unticking output 0 clears bit 0, so the low byte goes from 01
  // to 02. Bit 56 must survive, although the dialog cannot show it.
  QTest::mouseClick(page->m_pTiggerAlarmOut(1), Qt::LeftButton);
  QTest::mouseClick(page->m_pTiggerAlarmOut(0), Qt::LeftButton);
  // Closes the dialog and puts the choices into the page's buffers; nothing reaches the recorder
  // until Save at the end of the test.
  page->SaveOtherAlarmTrigger();
  EXPECT_FALSE(page->m_pTriggerView());
  EXPECT_EQ(page->buffers().m_lAlarmToOutput[1], 0x0100000000000002ull);
  // The stored 5 comes back as 1: a nonzero value is kept as on, not as its number, though its
  // tick box is hidden.
  EXPECT_EQ(page->buffers().m_lAlarmToEmail[1], 1);

  QTest::mouseClick(page->otherButton(0), Qt::LeftButton);
  ASSERT_TRUE(page->m_pTiggerDiskCombo());
  // 1000 has no entry, so the combo reads 0. Opening the dialog must not alter the buffer, which
  // the cancel below checks by still finding 1000.
  EXPECT_EQ(page->m_pTiggerDiskCombo()->GetIntValue(), 0);
  EXPECT_EQ(page->m_pTiggerDiskCombo()->items().size(), 8);
  EXPECT_EQ(page->m_pTiggerDiskCombo()->items().last()->m_iItemINTValue, -1);
  page->m_pTiggerDiskCombo()->SetIntVale(-1);
  page->CancelOtherAlarmTrigger();
  EXPECT_EQ(page->buffers().m_lTriggerDiskSize, 1000);
  QTest::mouseClick(page->otherButton(0), Qt::LeftButton);
  page->m_pTiggerDiskCombo()->SetIntVale(-1);
  page->SaveOtherAlarmTrigger();
  EXPECT_EQ(page->buffers().m_lTriggerDiskSize, -1);

  // A rebuild removes an open dialog.
  QTest::mouseClick(page->otherButton(2), Qt::LeftButton);
  ASSERT_TRUE(page->m_pTriggerView());
  page->SetupUI();
  EXPECT_FALSE(page->m_pTriggerView());

  const QByteArray save = Save();
  ASSERT_EQ(save.size(), 184);
  // The -1 chosen for the disk goes out as a 32-bit value with all bits set.
  EXPECT_EQ(alarmGet32(alarmPayloadOf(save, 283), 0), 0xFFFFFFFFu);
  EXPECT_EQ(alarmGet64(alarmPayloadOf(save, 3845), 0), 0x0100000000000002ull);
  EXPECT_EQ(alarmGet32(alarmPayloadOf(save, 3846), 0), 1u);
}

TEST_F(AlarmPage, ARecorderWithoutOutputsSavesOnlyTheBuzzer) {
  frame.alarmCount = 0;
  Make();
  Show(22);
  EXPECT_FALSE(page->m_pAlarmOutName(0));
  ASSERT_TRUE(page->m_pBuzzerEnable());
  const QByteArray save = Save();
  // The outputs page saves 52 bytes plus 40 for each output, so with no outputs just the 52
  // remain.
  ASSERT_EQ(save.size(), 52);
  EXPECT_EQ(alarmGet16(save, 12 + 16 + 2), 0u);  // 1795 with no element
  Show(21);
  QTest::mouseClick(page->otherButton(0), Qt::LeftButton);
  EXPECT_FALSE(page->m_pTiggerAlarmOut(0));
}

TEST_F(AlarmPage, CountsAbove32AreTakenAs32) {
  // 33 is the first count above the limit and 255 lies far beyond it. The sizes below come out the
  // same for both, since rows and saved records stop at 32.
  for (int count : {33, 255}) {
    frame.videoChannels = count;
    frame.alarmCount = count;
    main.sensors = count;
    store = sim::SimConfigStore();
    Make();
    Show(16);
    EXPECT_TRUE(page->m_pMotionEnableCheck(31));
    EXPECT_EQ(Save().size(), 84 + 688 * 32 + 8 * 32 * 32);
    Show(18);
    EXPECT_TRUE(page->m_pSensorName(31));
    EXPECT_EQ(Save().size(), 92 + 80 * 32 + 8 * 32 * 32);
    Show(22);
    EXPECT_EQ(Save().size(), 52 + 40 * 32);
    // Each round closes its own page before the next Make replaces it, as TearDown sees only the
    // last one.
    page->DoCloseWork();
    page.reset();
  }
}

// A schedule sub-page built from a reply that held no schedule of its own
// sends nothing, and says the save failed.
TEST_F(AlarmPage, ASaveWithoutItsScheduleIsTold) {
  Make();
  // Sub-page 17 draws its weeks from item 1286, but the reply delivers 1284, the sensor schedules
  // of sub-page 19. The table is built all the same, and the save has to notice the gap.
  page->ShowSubItem(17);
  const QByteArray sensors = store.item(1284).current;
  frame.deliver(*page, 1284, reinterpret_cast<const uint8_t*>(sensors.constData()), static_cast<int>(sensors.size()),
                store.item(1284).elementCount);
  frame.endBlock(*page);
  // Cleared so that the count below covers this one save.
  frame.saveFailures = 0;
  EXPECT_TRUE(Save().isEmpty());
  EXPECT_EQ(frame.saveFailures, 1);
}

TEST_F(AlarmPage, SchedulesKeepEachSourcesEditUntilSave) {
  Make();
  Show(19);
  ASSERT_TRUE(page->m_pScheduleView(6));
  // The channel combo numbers the three sources from 0. The copy combo has one entry more, because
  // its 0 means all and the sources follow from 1.
  EXPECT_EQ(page->m_pScheduleChannelCombo()->items().size(), 3);
  EXPECT_EQ(page->m_pScheduleChannelCombo()->tag(), 2302);
  EXPECT_EQ(page->m_pScheduleCopyCombo()->items().size(), 4);
  EXPECT_TRUE(page->m_pScheduleView(0)->GetSchedule(9 * 3600));   // sensors by day
  EXPECT_FALSE(page->m_pScheduleView(0)->GetSchedule(20 * 3600));
  // Sunday of sensor 0 cleared, then sensor 1 shown: the edit is kept.
  page->m_pScheduleView(0)->SetSchedule(0, 86400, false);
  page->m_pScheduleChannelCombo()->SetIntVale(1);
  // The notification carries the combo's tag. It keeps the week drawn so far under the source
  // shown before, then draws the chosen one; without it the edit to sensor 0 would not be filed.
  page->ComboBoxNotify(2302);
  EXPECT_EQ(page->m_LastChooseChannel(), 1);
  EXPECT_TRUE(page->m_pScheduleView(0)->GetSchedule(9 * 3600));
  // Monday 20:00 to 21:00 copied to sensor 3.
  page->m_pScheduleView(1)->SetSchedule(20 * 3600, 21 * 3600, true);
  page->m_pScheduleCopyCombo()->SetIntVale(3);
  page->CopyResponse();
  QByteArray save = Save();
  ASSERT_EQ(save.size(), 20 + 1344 * 3);
  const QByteArray records = alarmPayloadOf(save, 1284);
  // A record is 7 days of 24 words of 8 bytes, 1344 in all, with one bit for each minute of the
  // hour. Source 2, Monday, 20:00 is at 2 * 1344 + 192 + 160 = 3040, bit 0.
  auto minuteSet = [&](int source, int day, int hour, int minute) {
    return (alarmGet64(records, source * 1344 + day * 192 + hour * 8) >> minute) & 1;
  };
  EXPECT_FALSE(minuteSet(0, 0, 9, 0));
  EXPECT_TRUE(minuteSet(0, 1, 9, 0));
  EXPECT_TRUE(minuteSet(1, 1, 20, 30));  // the shown source is sampled at save
  EXPECT_TRUE(minuteSet(2, 1, 20, 0));
  // The end of a range is exclusive: 20:00 to 21:00 leaves the 21:00 minute clear.
  EXPECT_FALSE(minuteSet(2, 1, 21, 0));

  // Copy to all: every source, the shown one included.
  page->m_pScheduleView(6)->SetSchedule(0, 86400, true);
  page->m_pScheduleCopyCombo()->SetIntVale(0);
  page->CopyResponse();
  save = Save();
  // The word for Saturday 23:00 has its 60 minute bits set, and the top four bits, which stand for
  // no minute, stay clear.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(alarmGet64(alarmPayloadOf(save, 1284), k * 1344 + 6 * 192 + 23 * 8), 0x0FFFFFFFFFFFFFFFull) << k;

  // Defaults: the selected source drawn again, the copy combo at all.
  page->m_pScheduleCopyCombo()->SetIntVale(2);
  Show(19, true);
  EXPECT_EQ(page->m_pScheduleCopyCombo()->GetIntValue(), 0);
  EXPECT_TRUE(page->m_pScheduleView(0)->GetSchedule(3 * 3600));  // the factory week is whole
}

TEST_F(AlarmPage, AShortScheduleReplyDrawsEmptySourcesAndIsNotSaved) {
  Make();
  store.setItem(1286, QByteArray(1344, '\xFF'), 1);  // one record of four
  Show(17);
  // 600 seconds is 00:10. Source 0 has the one record delivered, so it is set there; source 3 has
  // none and is drawn empty.
  EXPECT_TRUE(page->m_pScheduleView(2)->GetSchedule(600));
  page->m_pScheduleChannelCombo()->SetIntVale(3);
  page->ComboBoxNotify(2302);
  EXPECT_FALSE(page->m_pScheduleView(2)->GetSchedule(600));
  // The save is refused as a whole, since sending it would put empty weeks over the three sources
  // the reply left out.
  page->SaveResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  EXPECT_EQ(frame.saveFailures, 1);
}
