/*
 * Checks the helpers of GlobalFunctions: the alarm line list, the main view reference, the message
 * alert, the settings and text forwards, the date conversions and the shipped strings table. The
 * alarm list and the view reference outlive a single call, and their first tests expect to find
 * them null, so those tests must run before other code in the process adds a line or sets a view.
 * Tests that touch alerts or settings hold a ProcessStateGuard for their whole body, and the test
 * itself answers the recorded alert in place of an operator.
 */
#include "ui/GlobalFunctions.h"

#include <QFile>
#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "platform/LocalSettings.h"
#include "platform/Paths.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/StringsTable.h"
#include "TestEnvironment.h"
#include "ui/BaseView_UI.h"

TEST(GlobalFunctions, AlarmListIsCreatedByTheFirstLine) {
  EXPECT_EQ(GlobalFunctions::GetAlarmInfoArray(), nullptr);
  // Clearing before the first line must not create the list: null means never filled, an empty
  // list means filled and then cleared.
  GlobalFunctions::ClearAlarmInfo();
  EXPECT_EQ(GlobalFunctions::GetAlarmInfoArray(), nullptr);
  GlobalFunctions::AddAlarmInfo("one");
  GlobalFunctions::AddAlarmInfo("two");
  ASSERT_NE(GlobalFunctions::GetAlarmInfoArray(), nullptr);
  EXPECT_EQ(*GlobalFunctions::GetAlarmInfoArray(), (QStringList{"one", "two"}));
  GlobalFunctions::ClearAlarmInfo();
  ASSERT_NE(GlobalFunctions::GetAlarmInfoArray(), nullptr);
  EXPECT_TRUE(GlobalFunctions::GetAlarmInfoArray()->isEmpty());
}

TEST(GlobalFunctions, AlarmListKeepsTheNewestLinesUnderAFlood) {
  GlobalFunctions::ClearAlarmInfo();
  // Fifty times the limit makes the trimming happen over and over; with a limit of n, the numbers
  // 49n to 50n - 1 must remain.
  constexpr qsizetype kFlood = 50 * GlobalFunctions::kAlarmInfoLines;
  for (qsizetype i = 0; i < kFlood; ++i) GlobalFunctions::AddAlarmInfo(QString::number(i));
  const QStringList* lines = GlobalFunctions::GetAlarmInfoArray();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), GlobalFunctions::kAlarmInfoLines);
  EXPECT_EQ(lines->first(), QString::number(kFlood - GlobalFunctions::kAlarmInfoLines)) << "the oldest lines went";
  EXPECT_EQ(lines->last(), QString::number(kFlood - 1)) << "the newest line is kept";
  EXPECT_LT(lines->capacity(), 4 * GlobalFunctions::kAlarmInfoLines) << "the list's room stays bounded";
  GlobalFunctions::ClearAlarmInfo();
}

TEST(GlobalFunctions, MainViewReferenceFollowsTheView) {
  EXPECT_EQ(GlobalFunctions::GetParentPoint(), nullptr);
  auto view = std::make_unique<BaseView_UI>();
  GlobalFunctions::SetParentPoint(view.get());
  EXPECT_EQ(GlobalFunctions::GetParentPoint(), view.get());
  // Destroying the view must clear the reference by itself, as nobody calls
  // SetParentPoint(nullptr) here.
  view.reset();
  EXPECT_EQ(GlobalFunctions::GetParentPoint(), nullptr);
}

TEST(GlobalFunctions, MessageAlertReturnsAtOnceWithOneOkButton) {
  ProcessStateGuard state{{.manualClock = false}};
  platform::RecordingAlertPresenter* shown = state.alerts();
  bool closed = false;
  QObject owner;
  // The reply runs at answer(1), not inside this call, so closed has to stay alive until then.
  GlobalFunctions::ShowMessageAlert("Disk full", platform::AlertReply(&owner, [&closed](int) { closed = true; }));
  ASSERT_TRUE(shown->isShowing());
  EXPECT_FALSE(closed);
  EXPECT_EQ(shown->current().message, "Disk full");
  EXPECT_TRUE(shown->current().detail.isEmpty());
  EXPECT_EQ(shown->current().defaultButton, "OK");
  EXPECT_TRUE(shown->current().alternateButton.isEmpty());
  EXPECT_TRUE(shown->current().otherButton.isEmpty());
  shown->answer(1);
  EXPECT_TRUE(closed);
}

TEST(GlobalFunctions, SettingsAndTextsForwardToThePlatform) {
  ProcessStateGuard state{{.manualClock = false, .recordAlerts = false}};
  GlobalFunctions::SetRecordClipSize(7);
  GlobalFunctions::SetAudioAlarm(2);
  EXPECT_EQ(platform::LocalSettings::GetRecordClipSize(), 7);
  EXPECT_EQ(GlobalFunctions::GetAudioAlarm(), 2);
  EXPECT_EQ(GlobalFunctions::GetAutoConnectTime(), 20);
  EXPECT_EQ(GlobalFunctions::GetPtzSpeed(), 4);
  EXPECT_TRUE(GlobalFunctions::GetCaptureAblumPath().isEmpty());
  EXPECT_FALSE(GlobalFunctions::GetDeviceToken());
  // The lowest byte is the first part of the address: 0xC0 is 192, 0xA8 is 168, then 0 and 1.
  EXPECT_EQ(GlobalFunctions::LongToIPString(0x0100A8C0u), "192.168.0.1");
  // A key that the table lacks comes back as its own text.
  EXPECT_EQ(GlobalFunctions::GetLocalString("No_Such_Key_Here"), "No_Such_Key_Here");
  EXPECT_EQ(GlobalFunctions::GetResizeImage("line.png", {0, 0, 5, 5}), GlobalFunctions::GetImage("line.png"));
  EXPECT_TRUE(GlobalFunctions::GetImage("line.png"));
}

TEST(GlobalFunctions, DateComponentsIncludeTheWeekday) {
  // Weekdays count from 1 for Sunday, while QDate::dayOfWeek gives 7 for it, so passing Qt's
  // number through would fail here.
  const QDateTime sunday(QDate(2013, 4, 7), QTime(9, 5, 0));
  const platform::DateComponents c = GlobalFunctions::NSDateToNSDateComponents(sunday);
  EXPECT_EQ(c.weekday, 1) << "Sunday";
  EXPECT_EQ(c.day, 7);
  // The QDateTime is in local time, so formatting its seconds as local time gives the same text in
  // whatever zone the test runs.
  EXPECT_EQ(GlobalFunctions::LongTimeToString(sunday.toSecsSinceEpoch()), "2013-04-07 09:05:00");
}

TEST(GlobalFunctions, ShippedStringsTableReadsWhole) {
  QFile file(platform::Paths::resourceDir() + "/Localizable.strings");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto table = platform::StringsTable::parse(file.readAll());
  EXPECT_EQ(table.errorLine, 0);
  EXPECT_GT(table.entries.size(), 400);
  EXPECT_EQ(GlobalFunctions::GetLocalString("Button_title_Close"), "OK");
  // Each of these texts needs a place for a number; without "%d" the formatted line would lose it.
  for (const char* format : {"Application_Alarm_VideoLoss_Format", "ServerList_Channel_Format", "Configure_Schedule_ChannelFormat"})
    EXPECT_TRUE(table.entries.value(format).contains("%d")) << format;
}
