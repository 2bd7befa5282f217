// The page base: its header band, the tip that hides a second after each
// message, the sub-page selection, and hooks that answer without doing.
#include <gtest/gtest.h>

#include "RecordingConfigureFrame.h"
#include "configure/records/ConfigBlockWriter.h"
#include "ProcessStateGuard.h"
#include "configure/ConfigureItemBaseView.h"
#include "platform/ImageView.h"
#include "platform/ManualScheduler.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"

namespace {
class PageBase : public ::testing::Test {
 protected:
  // Members are built in declaration order and clock is a reference taken from state, so state has
  // to stay above it.
  ProcessStateGuard state{{.recordAlerts = false}};
  platform::ManualScheduler& clock = state.clock();
  RecordingConfigureFrame frame;
};
}  // namespace

TEST_F(PageBase, HeaderBandFrames) {
  ConfigureItemBaseView page({0, 0, 800, 600});
  // In this 800 by 600 page the two keys are 90 wide with 10 between them (565 + 90 = 655, then
  // 665), and the right one ends at 755, 45 short of the edge. The tip line runs from 80 to 557,
  // which leaves 8 before the Default key.
  EXPECT_EQ(page.m_fTopPosition, 55);
  EXPECT_EQ(platform::ViewFrame::frame(page.m_pTipImage()), (platform::Rect{50, 560, 25, 25}));
  // The tip line stops short of the Default key.
  EXPECT_EQ(platform::ViewFrame::frame(page.m_pTipInformation()), (platform::Rect{80, 550, 477, 30}));
  EXPECT_EQ(platform::ViewFrame::frame(page.m_pBaseViewDefaultBtn()), (platform::Rect{565, 550, 90, 31}));
  EXPECT_EQ(platform::ViewFrame::frame(page.m_pBaseViewSaveBtn()), (platform::Rect{665, 550, 90, 31}));
  EXPECT_TRUE(page.m_pTipImage()->isHidden());
  EXPECT_EQ(page.m_iSelectSubItem, 0);
  EXPECT_EQ(page.m_iLastTableIndex, 0);
}

TEST_F(PageBase, ATipLongerThanItsLineTakesTwoBesideTheKeys) {
  ConfigureItemBaseView page({0, 0, 800, 600});
  page.UpdateInformation("short");
  EXPECT_FALSE(page.m_pTipInformation()->wordWrap());
  EXPECT_EQ(platform::ViewFrame::frame(page.m_pTipInformation()), (platform::Rect{80, 550, 477, 30}));
  page.UpdateInformation("The frame rate was lowered to fit the recording resources of the device.");
  BaseNSLable* tip = page.m_pTipInformation();
  EXPECT_TRUE(tip->wordWrap());
  // The line grows from 30 to 46 high and its origin moves from 550 to 546, while x and width stay
  // as they were, so the longer text gains height and never runs under the keys.
  EXPECT_EQ(platform::ViewFrame::frame(tip), (platform::Rect{80, 546, 477, 46}));
  // The wrapped text has to fit the 46 it was given, or its second line would be cut off.
  EXPECT_LE(tip->heightForWidth(tip->width()), tip->height());
  EXPECT_LT(tip->geometry().right(), page.m_pBaseViewDefaultBtn()->geometry().left());
}

TEST_F(PageBase, EveryTipTimerHidesTheTip) {
  ConfigureItemBaseView page({0, 0, 800, 600});
  // The first message starts its timer at 0, due at 1000. The second comes at 600 and does not
  // cancel it, so its text is still there at 999 and gone at 1000, after 400 instead of a full
  // second.
  page.UpdateInformation("first");
  clock.advance(600);
  page.UpdateInformation("second");
  EXPECT_EQ(page.m_pTipInformation()->stringValue(), "second");
  EXPECT_TRUE(page.tipShowing());
  clock.advance(399);
  EXPECT_TRUE(page.tipShowing());
  clock.advance(1);
  EXPECT_FALSE(page.tipShowing()) << "the first call's timer hides the second text";
  EXPECT_TRUE(page.m_pTipImage()->isHidden());
  page.UpdateInformation("third");
  EXPECT_TRUE(page.tipShowing());
  // The third text starts at 1000, so its own timer is due by 2000 even if the one left from the
  // second message, due at 1600, has hidden it before.
  clock.advance(1000);
  EXPECT_FALSE(page.tipShowing());
}

TEST_F(PageBase, SelectedItemOfGroupsAndEntries) {
  // A group tag picks an entry of that group: 4 gives 11 with the NVR flag and 10 without, 7 gives
  // 25 or 24, while 8 gives 26 both ways. An entry tag such as 12 is taken as it is. In the last
  // row 5 is already held and stays 5, where a fresh page turns it into 13.
  const struct {
    bool nvr;
    int held, tag, expected;
  } cases[] = {{true, 0, 4, 11}, {false, 0, 4, 10}, {true, 0, 7, 25}, {false, 0, 7, 24}, {false, 0, 8, 26},
               {true, 0, 8, 26},  {false, 0, 12, 12}, {false, 0, 5, 13}, {false, 0, 6, 16}, {false, 5, 5, 5}};
  for (const auto& c : cases) {
    frame.nvr = c.nvr;
    ConfigureItemBaseView page({0, 0, 400, 300});
    page.setM_Parent(&frame);
    page.m_iSelectSubItem = c.held;
    page.setSelectedItem(c.tag);
    EXPECT_EQ(page.m_iSelectSubItem, c.expected) << c.tag << c.nvr;
  }
  ConfigureItemBaseView orphan({0, 0, 400, 300});
  orphan.setSelectedItem(4);
  EXPECT_EQ(orphan.m_iSelectSubItem, 10) << "without a frame the NVR flag reads NO";
}

TEST_F(PageBase, HooksAnswerWithoutDoing) {
  ConfigureItemBaseView page({0, 0, 400, 300});
  page.setM_Parent(&frame);
  const uint8_t byte = 1;
  page.SetupUI();
  page.UpdateUI();
  page.DoCloseWork();
  page.QueryConfigureItem(false);
  // The byte gives the hook a real one-byte record to point at.
  page.OnConfigureCommand(258, &byte, 1, 1);
  page.InitUI();
  page.ShowSubItem(13);
  page.OnCheckEmailResult(true);
  page.OnRequesetPreviewResult(false);
  page.m_pBaseViewSaveBtn()->click();
  page.m_pBaseViewDefaultBtn()->click();
  // Both keys were clicked too, so these lists show that a page with nothing built neither asks
  // nor saves.
  EXPECT_TRUE(frame.queries.isEmpty());
  EXPECT_TRUE(frame.saves.isEmpty());
}

namespace {
// A page that counts what the base calls on it.
class CountingPage : public ConfigureItemBaseView {
 public:
  using ConfigureItemBaseView::ConfigureItemBaseView;
  void SetupUI() override { calls << "setup"; }
  void UpdateUI() override { calls << "update"; }
  PageSaveBlock SaveBlock() override {
    calls << "save";
    configure::ConfigBlockWriter writer;
    // One zeroed record of four bytes under item 515, the same shape as the reply the test
    // delivers.
    writer.addRecords(515, 1, 4, std::vector<uint8_t>(4));
    return PageSaveBlock::of(writer.build());
  }
  void OnConfigureCommand(int item, const uint8_t*, int length, int) override {
    // Item and length alone are noted, so the checks on calls say nothing about the bytes or the
    // record count.
    calls << QString("item %1 %2").arg(item).arg(length);
  }
  QStringList calls;
};
}  // namespace

TEST_F(PageBase, SaveWaitsForTheShownSubPagesOwnReply) {
  CountingPage page({0, 0, 400, 300});
  frame.open(page);
  page.m_iSelectSubItem = 26;
  const QString failed = GlobalFunctions::GetLocalString(QStringLiteral("Configure_Save_Failed"));
  page.m_pBaseViewSaveBtn()->click();
  EXPECT_TRUE(page.calls.isEmpty()) << "nothing built yet";
  EXPECT_EQ(page.builtSubPage(), ConfigureItemBaseView::kNoSubPage);
  EXPECT_TRUE(page.tipShowing());
  EXPECT_EQ(page.m_pTipInformation()->stringValue(), failed);
  // Taken down by hand, so that a later check of tipShowing() cannot be met by this old message.
  page.HideMessageTip();

  frame.QuertyConfigureItem({515}, false);
  EXPECT_FALSE(frame.judge.builtFromReply(26));
  const uint8_t bytes[4] = {};
  frame.deliver(page, 515, bytes, 4, 1);
  frame.endBlock(page);
  // The item reaches the page as it arrives, and the controls are built at the end of the block,
  // when the values are already known.
  EXPECT_EQ(page.calls, (QStringList{"item 515 4", "setup"}));
  EXPECT_EQ(page.builtSubPage(), 26);
  EXPECT_TRUE(frame.judge.builtFromReply(26));
  page.m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(page.calls.last(), "save");
  EXPECT_EQ(frame.saves.size(), 1) << "the judge let the page's block go";

  // Another sub-page chosen: its query is out, the old controls stay.
  page.calls.clear();
  // Now 27 is selected while the controls on show were built for 26. Saving here would send one
  // sub-page's controls under another's selection, so SaveBlock() is not even called.
  page.m_iSelectSubItem = 27;
  page.HideMessageTip();
  frame.QuertyConfigureItem({515}, false);
  page.m_pBaseViewSaveBtn()->click();
  EXPECT_TRUE(page.calls.isEmpty());
  EXPECT_TRUE(page.tipShowing()) << "held back, and told";
  // Its defaults reply builds it, for it was never built.
  frame.endBlock(page, true);
  EXPECT_EQ(page.calls, (QStringList{"setup"}));
  // Once built, a defaults reply refills it.
  frame.QuertyConfigureItem({515}, true);
  frame.endBlock(page, true);
  EXPECT_EQ(page.calls.last(), "update");
  page.m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(page.calls.last(), "save");
}
