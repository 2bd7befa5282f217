/*
 * Checks the factory functions of BaseView_UI from two sides: what they do without a parent, and
 * what they set up when they have one. The first test runs a table of calls and catches Qt's log
 * output around each one. The second builds controls into one shown window and reads back tags,
 * images, parents and the frames of their inner parts.
 */
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseNSSlider.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using platform::Rect;

namespace {

// A Qt message handler is a plain function pointer and can carry no state, so the caught lines go
// to a global. It has to be cleared before each case.
QStringList g_logged;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) { g_logged << message; }

}  // namespace

TEST(ControlFactories, WithoutAParentTheyGiveNothingAndLogTheirLine) {
  const Rect f{0, 0, 100, 30};
  const struct {
    const char* log;  // empty: nothing logged
    // The lambdas return different control types, which convert to QWidget* only where the full
    // class is known; each control in the table therefore needs its header included above.
    std::function<QWidget*()> make;
  } cases[] = {
      {"alloc BaseNSText failed", [&] { return BaseView_UI::AddSpecialEditToView(f, "", "", 0, nullptr); }},
      {"alloc BaseNSText failed", [&] { return BaseView_UI::AddLimitPasswordEditToView(f, "", "", 0, nullptr); }},
      {"alloc checkbox failed", [&] { return BaseView_UI::AddCheckBoxToView(f, "", false, 0, nullptr); }},
      {"alloc checkbox failed", [&] { return BaseView_UI::AddCheckBoxToView(f, "", false, 0, 0, nullptr); }},
      {"alloc button failed", [&] { return BaseView_UI::AddActionButtonToView(f, "", nullptr, nullptr, 0, nullptr); }},
      {"alloc scroll view failed", [&] { return BaseView_UI::AddScrollViewToView(f, 0, nullptr); }},
      {"alloc scroll view failed", [&] { return BaseView_UI::AddBaseScrollViewToView(f, 0, nullptr); }},
      {"alloc scroll view failed", [&] { return BaseView_UI::AddBaseScrollViewToView(f, 0, true, nullptr); }},
      {"alloc slider failed", [&] { return BaseView_UI::AddSliderToView(f, 0, 1, 0, true, false, nullptr); }},
      {"alloc base tabbar failed", [&] { return BaseView_UI::AddBaseNSTabBarToView(f, 0, nullptr); }},
      {"", [&] { return BaseView_UI::AddScheduleToView(f, 0, nullptr); }},
      {"", [&] { return BaseView_UI::AddComboToView(f, {}, 0, 0, nullptr); }},
      {"", [&] { return BaseView_UI::AddBaseUISwitchToView(f, true, 0, nullptr); }},
  };
  for (const auto& c : cases) {
    g_logged.clear();
    // The handler is swapped for the one call only, and the former one is back before the checks
    // run, so messages from elsewhere are neither swallowed nor counted.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    QWidget* made = c.make();
    qInstallMessageHandler(previous);
    EXPECT_EQ(made, nullptr) << c.log;
    // Joining catches surplus lines too: two messages would read "a|b" and fail, and a case with
    // an empty log passes only if nothing was written.
    EXPECT_EQ(g_logged.join("|"), QString(c.log));
  }
}

TEST(ControlFactories, WhatEachSetsAndAddsToTheParent) {
  ControlsWindow env;
  QWidget* w = &env.window;
  BaseActionButton* action = BaseView_UI::AddActionButtonToView({0, 0, 20, 20}, "t", GlobalFunctions::GetImage("choose"),
                                                                nullptr, 8, w);
  EXPECT_EQ(action->tag(), 8);
  EXPECT_EQ(action->image(), GlobalFunctions::GetImage("choose"));
  EXPECT_EQ(action->parentWidget(), w);
  // The argument before the parent chooses the picture set: 0 gives the mini images, while 7 below
  // gives the normal ones.
  BaseNSCheckBox* small = BaseView_UI::AddCheckBoxToView({0, 0, 100, 20}, "s", true, 3, 0, w);
  EXPECT_EQ(small->imageName(), "checkon_mini");
  EXPECT_EQ(small->tag(), 3);
  BaseNSCheckBox* normal = BaseView_UI::AddCheckBoxToView({0, 0, 100, 20}, "n", false, 4, 7, w);
  EXPECT_EQ(normal->imageName(), "checkoff");
  EXPECT_EQ(normal->pTextLable()->stringValue(), "n");
  BaseNSSchedule* schedule = BaseView_UI::AddScheduleToView({0, 0, 720, 24}, 12, w);
  EXPECT_EQ(schedule->tag(), 12);
  EXPECT_FALSE(schedule->schedule()->touchEnabled());
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({0, 0, 100, 24}, {ComboItem::make("a")}, 0, 21, w);
  EXPECT_EQ(combo->tag(), 21);
  // The button is a square as high as the box at its right end: 100 - 24 = 76.
  EXPECT_EQ(platform::ViewFrame::frame(combo->chooseButton()), (Rect{76, 0, 24, 24}));
  BaseNSSlider* hidden = BaseView_UI::AddSliderToView({0, 0, 200, 20}, 0, 10, 0, false, true, w);
  // Without the label the slider keeps the whole width of 200; with it, the label takes the last
  // 50 and so starts at 150.
  EXPECT_EQ(platform::ViewFrame::frame(hidden->slider()).width, 200);
  BaseNSSlider* shown = BaseView_UI::AddSliderToView({0, 0, 200, 20}, 0, 10, 0, true, true, w);
  EXPECT_EQ(platform::ViewFrame::frame(shown->sliderLable()), (Rect{150, -10, 50, 20}));
  // A new slider already reads 1 before any value is set, and its label stays without text.
  EXPECT_EQ(shown->GetSliderValue(), 1);
  EXPECT_TRUE(shown->sliderLable()->text().isEmpty());
}
