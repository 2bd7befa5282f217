// The alarm page's sub-page tables against a stand-in page: the rows they
// build from the buffers, the choose-all row, what their buttons ask of the
// page and the blocks their saves give.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "RecordingConfigureFrame.h"
#include "configure/AlarmSubPageHost.h"
#include "configure/MotionAlarmTable.h"
#include "configure/OtherAlarmTable.h"
#include "configure/records/ConfigPageTag.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"

namespace {

// The page as a table sees it: the counts, the buffers and the buttons'
// operations, which it only records.
class TablePage : public AlarmSubPageHost {
 public:
  RecordingConfigureFrame frame;
  configure::AlarmPageBuffers pageBuffers;
  configure::AlarmCounts shown;
  QWidget content;
  QStringList asked;

  TablePage() {
    shown.n = 3;
    shown.m = 1;
    content.resize(900, 600);
  }

  configure::AlarmCounts counts() const override { return shown; }
  configure::AlarmPageBuffers& buffers() override { return pageBuffers; }
  ConfigureFrameInterface* SubPageFrame() const override { return const_cast<RecordingConfigureFrame*>(&frame); }
  int LastTableIndex() const override { return configure::ConfigPageTag::AlarmMotion; }
  void TriggerResponse(BaseNSButton* b) override { asked << QString("trigger %1").arg(b->tag()); }
  void AreaResponse(BaseNSButton* b) override { asked << QString("area %1").arg(b->tag()); }
  void InitOtherAlarmTrigger(BaseNSButton* b) override { asked << QString("other %1").arg(b->tag()); }
};

}  // namespace

TEST(MotionAlarmTable, RowsShowTheBuffersAndChooseAllSavesEveryChannelAlike) {
  TablePage page;
  page.pageBuffers.m_lMotionEnable[1] = 1;
  page.pageBuffers.m_lMotionHoldTime[2] = 60;
  MotionAlarmTable table(page);
  ASSERT_NE(table.Setup(&page.content), nullptr);
  ASSERT_NE(table.m_pMotionEnableCheck(2), nullptr);
  EXPECT_EQ(table.m_pMotionEnableCheck(3), nullptr);
  EXPECT_FALSE(table.m_pMotionEnableCheck(0)->GetCheckState());
  EXPECT_TRUE(table.m_pMotionEnableCheck(1)->GetCheckState());
  EXPECT_EQ(table.m_pMotionHoldTimeCombo(2)->GetIntValue(), 60);
  EXPECT_EQ(table.m_pMotionTriggerBtn(1)->tag(), MotionAlarmTable::kTriggerButtonBase + 1);

  QTest::mouseClick(table.m_pMotionTriggerBtn(1), Qt::LeftButton);
  QTest::mouseClick(table.m_pMotionAreaBtn(2), Qt::LeftButton);
  EXPECT_EQ(page.asked, (QStringList{"trigger 2001", "area 2102"}));

  // Choosing all disables the rows and enables the choose-all row.
  EXPECT_TRUE(table.m_pMotionEnableCheck(0)->isCheckEnabled());
  table.m_pMotionChooseAll()->SetCheckState(true);
  table.CheckBoxNotify(MotionAlarmTable::kChooseAllTag);
  EXPECT_FALSE(table.m_pMotionEnableCheck(0)->isCheckEnabled());
  EXPECT_FALSE(table.m_pMotionTriggerBtn(0)->isEnabled());
  EXPECT_TRUE(table.m_pMotionEnableAll()->isCheckEnabled());
  const auto chosen = table.Save();
  ASSERT_TRUE(chosen.block);
  EXPECT_EQ(chosen.block->size(), 84u + 688 * 3 + 8 * 9);
  table.m_pMotionChooseAll()->SetCheckState(false);
  table.CheckBoxNotify(MotionAlarmTable::kChooseAllTag);
  EXPECT_TRUE(table.m_pMotionEnableCheck(0)->isCheckEnabled());
  const auto rows = table.Save();
  ASSERT_TRUE(rows.block);
  EXPECT_NE(*chosen.block, *rows.block);  // channel 0 is off in its row, on for all

  // Detached, the choose-all box is gone; cleared, no row is held.
  table.Detach();
  EXPECT_EQ(table.m_pMotionChooseAll(), nullptr);
  table.Clear();
  EXPECT_EQ(table.m_pMotionEnableCheck(0), nullptr);
}

TEST(OtherAlarmTable, OneButtonPerTypeTheRecorderKnows) {
  TablePage page;
  OtherAlarmTable table(page);
  page.pageBuffers.m_bSupportDiskWarning = false;
  table.Setup(&page.content);
  EXPECT_NE(table.otherButton(2), nullptr);
  EXPECT_EQ(table.otherButton(3), nullptr);
  QTest::mouseClick(table.otherButton(2), Qt::LeftButton);
  EXPECT_EQ(page.asked, QStringList{"other 2"});
}
