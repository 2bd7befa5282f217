// The schedule page against a recording frame (draw, store, switch, copy,
// save, short replies) and the local settings page against the settings
// store and Configure.plist.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cmath>

#include "RecordingConfigureFrame.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "configure/DVRLocalItemView.h"
#include "configure/ROV3ScheduleItemView.h"
#include "device/ConfigBlockReader.h"
#include "device/LinkTimings.h"
#include "devices/HubTimings.h"
#include "configure/records/_week_schedule.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseNSSwitch.h"
#include "ui/GlobalFunctions.h"

using configure::_week_schedule;

namespace {
// One channel's week is 7 days of 24 hours with a 64-bit word each: 7 * 24 * 8 = 1344 bytes. The
// fill goes into each byte, so 0x01 sets bits 0, 8, 16 and so on of a word, not just its lowest
// bit.
QByteArray weeks(int channels, uint8_t fill) { return QByteArray(channels * 1344, static_cast<char>(fill)); }
// Replaces the word of one hour, low byte first. A day takes 24 * 8 = 192 bytes, so channel 0, day
// 1, hour 10 starts at 192 + 80 = 272.
QByteArray withWord(QByteArray records, int channel, int day, int hour, uint64_t word) {
  for (int i = 0; i < 8; ++i) records[channel * 1344 + day * 192 + hour * 8 + i] = static_cast<char>(word >> (8 * i));
  return records;
}
uint64_t wordAt(const QByteArray& bytes, int at) {
  uint64_t v = 0;
  // The cast to uint8_t has to come before the widening: where char is signed, a byte of 0xFF
  // would otherwise spread ones over the upper part of the result.
  for (int i = 0; i < 8; ++i) v |= uint64_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return v;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class SchedulePage : public ::testing::Test {
 protected:
  // Item 5 is the group, not one of its entries 13 to 15; the page picks entry 13 by itself.
  void SetUp() override {
    page = std::make_unique<ROV3ScheduleItemView>(platform::Rect{0, 0, 900, 700});
    frame.open(*page);
    page->setSelectedItem(5);
    page->InitUI();
  }
  void TearDown() override {
    page.reset();
  }
  // The record count is a whole-number division, so 1343 bytes are announced as 0 records and 3 *
  // 1344 bytes as 3.
  void Reply(const QByteArray& payload, int item = 1281) {
    frame.deliver(*page, item, reinterpret_cast<const uint8_t*>(payload.constData()), static_cast<int>(payload.size()),
                  static_cast<int>(payload.size() / 1344));
    frame.endBlock(*page);
  }
  void PickChannel(int channel) {
    page->m_pChannelCombo()->SetIntVale(channel);
    page->ComboBoxNotify(ROV3ScheduleItemView::kChannelComboTag);
  }
  // Copies the payload out of the one block saved. The checks are EXPECT with an early return,
  // because a gtest ASSERT cannot be used in a function that returns a value; on failure the array
  // may be empty, so callers check its size before they index into it.
  QByteArray SavedPayload() {
    EXPECT_EQ(frame.saves.size(), 1);
    if (frame.saves.isEmpty()) return {};
    const QByteArray& block = frame.saves.last();
    const device::ConfigBlockReader reader(
        {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});
    EXPECT_EQ(reader.items().size(), 1u);
    if (reader.items().empty()) return {};
    const auto& item = reader.items()[0];
    EXPECT_EQ(item.elementCount, frame.videoChannels);
    EXPECT_EQ(item.elementLength, 1344);
    return QByteArray(reinterpret_cast<const char*>(item.payload.data()), static_cast<qsizetype>(item.payload.size()));
  }

  // Members are built in this order and destroyed in reverse: the guard has to exist before clock
  // can refer to it, and it outlives the frame and the page.
  ProcessStateGuard state{{.recordAlerts = false}};
  platform::ManualScheduler& clock = state.clock();
  RecordingConfigureFrame frame;
  std::unique_ptr<ROV3ScheduleItemView> page;
};
}  // namespace

TEST_F(SchedulePage, EntriesAskTheirItemAndTheGroupAsksNothing) {
  EXPECT_EQ(page->m_iSelectSubItem, 13);
  EXPECT_TRUE(frame.queries.isEmpty());
  EXPECT_EQ(page->m_pTitleLable()->stringValue(), GlobalFunctions::GetLocalString("Configure_Schedule_Title"));
  page->ShowSubItem(14);
  page->ShowSubItem(15);
  page->DefaultResponse();
  ASSERT_EQ(frame.queries.size(), 3);
  EXPECT_EQ(frame.queries[0].items, QList<int>{1282});
  EXPECT_EQ(frame.queries[1].items, QList<int>{1283});
  EXPECT_EQ(frame.queries[2].items, QList<int>{1283});
  EXPECT_TRUE(frame.queries[2].defaults);
  EXPECT_EQ(page->m_pTitleLable()->stringValue(), GlobalFunctions::GetLocalString("Configure_Schedule_UI_Sensor"));
  EXPECT_EQ(page->m_pChannelCombo()->items().size(), 4);
  // One entry more than there are channels: value 0 copies to all of them and value n to channel
  // n, counted from 1.
  EXPECT_EQ(page->m_pCopyCombo()->items().size(), 5);
}

TEST_F(SchedulePage, TopBitsAreNotDrawnAndStoredAsZeroWhileOtherChannelsGoBackAsTheyCame) {
  QByteArray reply = weeks(4, 0xFF);
  // Bits 0 and 1 are the minutes 10:00 and 10:01. An hour has 60 minutes, so bits 60 to 63 match
  // none. GetSchedule takes a second of the day: 36000 and 36060 are on, 36120 is 10:02 and off.
  reply = withWord(reply, 0, 1, 10, (uint64_t{0xF} << 60) | 0x3);
  Reply(reply);
  EXPECT_TRUE(page->m_pScheduleView(1)->GetSchedule(10 * 3600));
  EXPECT_TRUE(page->m_pScheduleView(1)->GetSchedule(10 * 3600 + 60));
  EXPECT_FALSE(page->m_pScheduleView(1)->GetSchedule(10 * 3600 + 120));
  page->SaveResponse();
  const QByteArray saved = SavedPayload();
  ASSERT_EQ(saved.size(), 4 * 1344);
  EXPECT_EQ(wordAt(saved, 192 + 80), 0x3u);
  EXPECT_EQ(wordAt(saved, 0), _week_schedule::kMinuteBits) << "stored channel: bits 60-63 cleared";
  // From byte 1344 on come the other three channels, still 0xFF throughout, bits 60 to 63
  // included. The masking happens on the way from the bars back into a record, which these
  // channels did not take.
  EXPECT_EQ(saved.mid(1344), reply.mid(1344)) << "channels never shown go back byte for byte";
}

TEST_F(SchedulePage, AnotherEntrysCopyIsDroppedWhenTheEntryChanges) {
  Reply(weeks(4, 0xFF));
  ASSERT_TRUE(page->m_pScheduleView(0)->GetSchedule(600));
  page->ShowSubItem(14);
  EXPECT_FALSE(page->heldCopy().hasReply());
  // A block without 1282 ends the wait.
  Reply(weeks(4, 0xFF), 1283);
  // The page now shows entry 14, which wants 1282, so the full week sent as 1283 must not reach
  // the bars, and Save has no copy to send.
  for (int day = 0; day < 7; ++day) EXPECT_FALSE(page->m_pScheduleView(day)->GetSchedule(600)) << day;
  page->SaveResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  // The same entry asked again keeps its copy until the reply replaces it.
  Reply(weeks(4, 0x01), 1282);
  page->ShowSubItem(14);
  EXPECT_TRUE(page->heldCopy().hasReply());
  // The page's block still carries its copy; the judge holds the Save back
  // until the reply of the query just sent has come.
  const PageSaveBlock kept = page->SaveBlock();
  ASSERT_TRUE(kept.block);
  const QByteArray block(reinterpret_cast<const char*>(kept.block->data()), static_cast<qsizetype>(kept.block->size()));
  // The item number stands low byte first at offset 12, behind the block header: 1282 is 0x0502,
  // so byte 12 holds 0x02 and byte 13 holds 0x05.
  EXPECT_EQ(static_cast<uint8_t>(block[12]) | (static_cast<uint8_t>(block[13]) << 8), 1282);
  page->SaveResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), GlobalFunctions::GetLocalString("Configure_Save_Failed"));
  EXPECT_TRUE(page->tipShowing());
}

TEST_F(SchedulePage, SwitchKeepsEditsAndCopiesReachOneOrAllChannels) {
  Reply(weeks(4, 0));
  page->m_pScheduleView(0)->SetSchedule(0, 3600, true);
  PickChannel(2);
  EXPECT_FALSE(page->m_pScheduleView(0)->GetSchedule(0)) << "channel 3 is empty";
  PickChannel(0);
  EXPECT_TRUE(page->m_pScheduleView(0)->GetSchedule(0)) << "the edit was stored on the switch";
  page->m_pCopyCombo()->SetIntVale(3);
  page->CopyResponse();
  EXPECT_EQ(page->heldCopy().record(2), page->heldCopy().record(0));
  EXPECT_TRUE(page->heldCopy().record(1)[0].none());
  // A notification naming the channel shown drops the bar edits.
  page->m_pScheduleView(6)->SetSchedule(0, 60, true);
  PickChannel(0);
  EXPECT_FALSE(page->m_pScheduleView(6)->GetSchedule(0));
  page->m_pScheduleView(6)->SetSchedule(0, 60, true);
  page->m_pCopyCombo()->SetIntVale(0);
  page->CopyResponse();
  // The minute set just before was still in the bars alone. Record 0 holds it too, so CopyResponse
  // stores the shown channel first and then copies it to the others.
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(page->heldCopy().record(c)[6].test(0)) << c;
  EXPECT_TRUE(frame.saves.isEmpty()) << "copies are sent with the next Save";
}

TEST_F(SchedulePage, AFullWeekRepaintsEachBarOnce) {
  page->show();
  QCoreApplication::processEvents();
  PaintCounter counters[7];
  for (int d = 0; d < 7; ++d) page->m_pScheduleView(d)->schedule()->installEventFilter(&counters[d]);
  Reply(weeks(4, 0xFF));
  QCoreApplication::processEvents();
  // Qt merges waiting update requests into one paint, so a bar that repainted at once for each
  // hour it is given would count more than 1. Second 86399 falls in 23:59, the last minute of the
  // day.
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(counters[d].paints, 1) << d;
    EXPECT_TRUE(page->m_pScheduleView(d)->GetSchedule(86399)) << d;
  }
}

TEST_F(SchedulePage, ShortAndEmptyRepliesSendNothing) {
  // A reply needs a full record for each of the frame's four channels. The refused cases come
  // first, while no full reply has been held, so none of them can be carried by a copy from an
  // earlier case.
  const struct {
    const char* name;
    int bytes;
    bool saves;
  } cases[] = {{"one byte", 1, false},          {"1,343 bytes", 1343, false},   {"three of four", 3 * 1344, false},
               {"exactly four", 4 * 1344, true}, {"five records", 5 * 1344, true}};
  for (const auto& c : cases) {
    frame.saves.clear();
    frame.saveFailures = 0;
    Reply(QByteArray(c.bytes, '\x01'));
    page->SaveResponse();
    EXPECT_EQ(frame.saves.size(), c.saves ? 1 : 0) << c.name;
    EXPECT_EQ(frame.saveFailures, c.saves ? 0 : 1) << c.name;
    if (c.saves) {
      // Block header (12) and item header (8) come before the payload. Five records give the same
      // size as four: the one beyond the frame's channels is not sent back.
      EXPECT_EQ(frame.saves[0].size(), 20 + 4 * 1344) << c.name;
    }
  }
  ROV3ScheduleItemView fresh({0, 0, 900, 700});
  frame.open(fresh);
  fresh.InitUI();
  frame.saves.clear();
  frame.saveFailures = 0;
  // SaveResponse accounts for the one failure; CopyResponse without a reply does nothing and adds
  // no second one.
  fresh.SaveResponse();
  fresh.CopyResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  EXPECT_EQ(frame.saveFailures, 1) << "with no reply held nothing is sent, and the save is told failed";
}

TEST_F(SchedulePage, MoreThanFortyEightChannelsCannotBeSaved) {
  // Set before the page is opened and built. 49 records take 49 * 1344 = 65856 bytes, more than a
  // 16-bit length can state (65535), while 48 take 64512.
  frame.videoChannels = 49;
  ROV3ScheduleItemView big({0, 0, 900, 700});
  frame.open(big);
  big.InitUI();
  const QByteArray reply = weeks(49, 0);
  frame.deliver(big, 1281, reinterpret_cast<const uint8_t*>(reply.constData()), static_cast<int>(reply.size()), 49);
  frame.endBlock(big);
  big.SaveResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  EXPECT_EQ(frame.saveFailures, 1);
}

namespace {
class LocalPage : public ::testing::Test {
 protected:
  // The page takes its values from the settings store while it is set up, so a test fills the
  // store before it calls this.
  std::unique_ptr<DVRLocalItemView> Built() {
    auto page = std::make_unique<DVRLocalItemView>(platform::Rect{0, 0, 900, 700});
    page->SetupUI();
    return page;
  }
  ProcessStateGuard state{{.root = "configure-local", .recordAlerts = false}};
  const QString root = state.root();
  platform::ManualScheduler& clock = state.clock();
};
}  // namespace

TEST_F(LocalPage, ShowsTheStoreAndDefaultThenSaveWritesThePlist) {
  GlobalFunctions::SetRecordClipSize(8);
  GlobalFunctions::SetReserverSize(500);
  GlobalFunctions::SetDefaultDisplayMode(15);
  GlobalFunctions::SetAudioAlarm(1);
  GlobalFunctions::SetRememberDisplayMode(1);
  GlobalFunctions::SetAutoConnectTime(50);
  auto page = Built();
  EXPECT_EQ(page->m_pRecordClipSize()->GetIntValue(), 8);
  EXPECT_EQ(page->m_pReserveDiskSize()->getText(), "500");
  EXPECT_EQ(page->m_pDefaultDisplayMode()->GetIntValue(), 15);
  EXPECT_TRUE(page->m_pAudioAlarm()->isOn());
  EXPECT_TRUE(page->m_pRememberDisplayMode()->isHidden());
  EXPECT_TRUE(page->m_pAutoConnect()->isHidden());
  EXPECT_EQ(page->m_pAutoConnectTime()->GetIntValue(), 50);
  page->DefaultResponse();
  // The Save button: the local page waits for no reply.
  page->m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), GlobalFunctions::GetLocalString("Configure_Save_Succeed"));
  // Read back by the store's own reader.
  platform::LocalSettings::ResetToStartingValues();
  // 99 differs from the expected 30, so the 30 found below must have been read from the plist and
  // cannot be left over in memory.
  GlobalFunctions::SetAutoConnectTime(99);
  GlobalFunctions::ReadLocalConfigure();
  EXPECT_EQ(GlobalFunctions::GetRecordClipSize(), 2);
  EXPECT_EQ(GlobalFunctions::GetReserverSize(), 1);
  EXPECT_EQ(GlobalFunctions::GetDefaultDisplayMode(), 5);
  EXPECT_EQ(GlobalFunctions::GetRememberDisplayMode(), 0);
  EXPECT_EQ(GlobalFunctions::GetAudioAlarm(), 0);
  EXPECT_EQ(GlobalFunctions::GetAutoConnect(), 0);
  EXPECT_EQ(GlobalFunctions::GetAutoConnectTime(), 30);
}

TEST_F(LocalPage, UnknownStoredValuesLeaveTheFirstEntryAndTheKeyKeepsItsZeroWidthSpaces) {
  GlobalFunctions::SetRecordClipSize(3);
  GlobalFunctions::SetDefaultDisplayMode(7);
  auto page = Built();
  // 3 and 7 are not in the lists, so neither selects an entry and the boxes stay on their first
  // ones, 2 and 5.
  EXPECT_EQ(page->m_pRecordClipSize()->GetIntValue(), 2);
  EXPECT_EQ(page->m_pDefaultDisplayMode()->GetIntValue(), 5);
  page->m_pReserveDiskSize()->setText(QStringLiteral(""));
  page->SaveResponse();
  EXPECT_EQ(GlobalFunctions::GetReserverSize(), 0);
  // Two U+200B characters stand inside the key. They are invisible in an editor, hence the
  // escapes; the same word typed without them is a different key.
  const QString key = QString::fromUtf8("Configure_Local_Dis\u200b\u200bplayTitle");
  EXPECT_NE(GlobalFunctions::GetLocalString(key), key) << "the strings table holds the key with its two spaces";
  bool shown = false;
  for (auto* label : page->findChildren<BaseNSLable*>()) shown |= label->stringValue() == GlobalFunctions::GetLocalString(key);
  EXPECT_TRUE(shown);
}

TEST_F(LocalPage, AFailedWriteSaysSoAndKeepsTheValuesInMemory) {
  auto page = Built();
  page->m_pRecordClipSize()->SetIntVale(12);
  // A plain file takes the folder's name, so nothing can be created below that path and the write
  // fails. Its parent must exist and the old folder must be gone before the file can be made.
  const QString folder = platform::Paths::preferencesDir();
  QDir().mkpath(QFileInfo(folder).absolutePath());
  QDir(folder).removeRecursively();
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the folder should be";
  blocker.close();
  page->SaveResponse();
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), GlobalFunctions::GetLocalString("Configure_Save_Failed"));
  EXPECT_EQ(GlobalFunctions::GetRecordClipSize(), 12);
  QFile::remove(folder);
}

// The period beside "Configure_Local_AutoConnect_Time" is how long a link may
// stay silent before it counts as lost; the label says so, and the reconnect
// attempts keep their own period.
TEST_F(LocalPage, TheSilencePeriodIsLabelledAsSuchAndSetsTheWatchdogNotTheRetry) {
  auto page = Built();
  BaseNSComboBox* period = page->m_pAutoConnectTime();
  ASSERT_NE(period, nullptr);
  BaseNSLable* label = nullptr;
  // The page is not shown, so isVisible() would be false for its labels; isVisibleTo() tells
  // whether one would appear with the page. The label wanted starts left of the box and less than
  // one box height above or below it.
  for (auto* l : page->findChildren<BaseNSLable*>())
    if (l->isVisibleTo(page.get()) && std::abs(l->y() - period->y()) < period->height() && l->x() < period->x()) label = l;
  ASSERT_NE(label, nullptr);
  const QString text = label->stringValue();
  EXPECT_EQ(text, GlobalFunctions::GetLocalString("Configure_Local_AutoConnect_Time"));
  EXPECT_FALSE(text.contains("retry", Qt::CaseInsensitive)) << text.toStdString();
  EXPECT_TRUE(text.contains("no data", Qt::CaseInsensitive) && text.contains("lost", Qt::CaseInsensitive))
      << text.toStdString();
  period->SetIntVale(40);
  page->m_pBaseViewSaveBtn()->click();
  // The box counts in seconds, the watchdog in milliseconds. The retry period still has its
  // default, so the box does not reach it.
  EXPECT_EQ(device::LinkTimings::watchdogMs(), 40000);
  EXPECT_EQ(HubTimings::retryMs(), HubTimings::kDefaultRetryMs);
}
