// The title band of the configuration dialogs: where its buttons stand for
// each layout, their order and their texts, so that every dialog's band
// keeps the places its operators know.
#include <gtest/gtest.h>

#include <vector>

#include "configure/CruiseDialogStyle.h"
#include "configure/DialogBand.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

namespace {

// The expected places below are distances from these sizes, so a change here moves both sides of
// the comparison alike.
constexpr double kPanelWidth = 800;
constexpr double kPanelHeight = 600;

// What one button must be. The key gives both the wanted title, through the local text, and the
// label of a failure.
struct Expected {
  const char* key;
  platform::Rect frame;
};

// Compares by position, so the order of the buttons counts too. The sizes are asserted first
// because the loop indexes both lists by the expected count.
void expectButtons(const std::vector<BaseNSButton*>& buttons, const std::vector<Expected>& expected) {
  ASSERT_EQ(buttons.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].key);
    ASSERT_TRUE(buttons[k]);
    const platform::Rect frame = platform::ViewFrame::frame(buttons[k]);
    EXPECT_DOUBLE_EQ(frame.x, expected[k].frame.x);
    EXPECT_DOUBLE_EQ(frame.y, expected[k].frame.y);
    EXPECT_DOUBLE_EQ(frame.width, expected[k].frame.width);
    EXPECT_DOUBLE_EQ(frame.height, expected[k].frame.height);
    EXPECT_EQ(buttons[k]->title(), GlobalFunctions::GetLocalString(QLatin1String(expected[k].key)));
  }
}

TEST(DialogBand, ConfirmAndCancelStandAtTheRightOfTheBand) {
  BaseView_UI panel({0, 0, kPanelWidth, kPanelHeight});
  const auto buttons = DialogBand::Add(&panel, "Configure_Alarm_Trigger_OK", "Configure_Alarm_Trigger_Cancel");
  // On the 800 wide panel confirm covers 595 to 685 and cancel 695 to 785, which leaves 10 between
  // them and 15 to the right edge.
  expectButtons({buttons.confirm, buttons.cancel},
                {{"Configure_Alarm_Trigger_OK", {kPanelWidth - 205, kPanelHeight - 45, 90, 31}},
                 {"Configure_Alarm_Trigger_Cancel", {kPanelWidth - 105, kPanelHeight - 45, 90, 31}}});
}

TEST(DialogBand, TheCruiseBandPlacesOneToThreeButtonsFromTheRight) {
  const double y = kPanelHeight - 44 + 7;
  const struct {
    std::vector<const char*> keys;
    // The first key stands at the right and each next one 100 further left: 690, 590, 490. With a
    // width of 90 that leaves 10 between neighbours.
    std::vector<Expected> expected;
  } cases[] = {
      {{"Configure_PTZ_Advanced_Cruise_Preview_Return"},
       {{"Configure_PTZ_Advanced_Cruise_Preview_Return", {kPanelWidth - 110, y, 90, 30}}}},
      {{"Configure_PTZ_Advanced_Cruise_Table_Cancel", "Configure_PTZ_Advanced_Cruise_Table_Save"},
       {{"Configure_PTZ_Advanced_Cruise_Table_Cancel", {kPanelWidth - 110, y, 90, 30}},
        {"Configure_PTZ_Advanced_Cruise_Table_Save", {kPanelWidth - 210, y, 90, 30}}}},
      {{"Configure_PTZ_Advanced_Cruise_Cancel", "Configure_PTZ_Advanced_Cruise_Save",
        "Configure_PTZ_Advanced_Cruise_Preview"},
       {{"Configure_PTZ_Advanced_Cruise_Cancel", {kPanelWidth - 110, y, 90, 30}},
        {"Configure_PTZ_Advanced_Cruise_Save", {kPanelWidth - 210, y, 90, 30}},
        {"Configure_PTZ_Advanced_Cruise_Preview", {kPanelWidth - 310, y, 90, 30}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.size());
    BaseView_UI panel({0, 0, kPanelWidth, kPanelHeight});
    std::vector<BaseNSButton*> buttons;
    // A braced list has its length fixed in the source, so each count has its own call. A case
    // with another count would leave the buttons empty and fail at the size check.
    if (c.keys.size() == 1) buttons = DialogBand::Add(&panel, {c.keys[0]}, CruiseDialogStyle::kBand);
    if (c.keys.size() == 2) buttons = DialogBand::Add(&panel, {c.keys[0], c.keys[1]}, CruiseDialogStyle::kBand);
    if (c.keys.size() == 3)
      buttons = DialogBand::Add(&panel, {c.keys[0], c.keys[1], c.keys[2]}, CruiseDialogStyle::kBand);
    expectButtons(buttons, c.expected);
  }
}

}  // namespace
