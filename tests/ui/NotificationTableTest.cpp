/*
 * Checks which notifications the controls send to their delegates, and how many. A Controls object
 * builds a window with one control of each tested kind and attaches the same Listener to all of
 * them, so the count and the names record calls in the order they came. Delegates are attached
 * after the starting values are set, which keeps the setup out of the count. The table test runs
 * each case on a fresh Controls and compares the count; the other tests drive one control step by
 * step. Changes from code are expected to be silent, except on the switch.
 */
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSPageControl.h"
#include "ui/BaseNSSlider.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

namespace {

// Counts every notification any control sends.
struct Listener : CHECKBOXNOTIFY, BUTTONACTION, BaseUISwitchDelegate, COMBOBOXNOTIFY, SLIDER_NOTIFY,
                  PAGE_CONTROL_DELEGATE, BaseUITabBarDelegate {
  int count = 0;
  QStringList names;
  // Each override ends here, so count and names stay in step and a failed case can print its calls
  // in order.
  void note(const char* name) {
    ++count;
    names << name;
  }
  void CheckBoxNotify(int32_t) override { note("check"); }
  void button_MouseDown(BaseActionButton*) override { note("down"); }
  void button_MouseUp(BaseActionButton*) override { note("up"); }
  void BaseUISwitchDelegate_StateChange() override { note("switch"); }
  void ComboBoxNotify(int32_t) override { note("combo"); }
  void Slider_TouchBegin() override { note("touch"); }
  void Slider_Change(int32_t) override { note("change"); }
  void Slider_Release(int32_t, BaseNSSlider*) override { note("release"); }
  void pageValueChange_Delegate(BaseNSPageControl*) override { note("page"); }
  void tabBar(BaseNSTabBar*, BaseUITabBarItem*) override { note("tab"); }
};

// The window is declared before the listener and so is destroyed after it; the destructor body
// runs while both are still alive.
struct Controls {
  ControlsWindow env;
  Listener listener;
  BaseNSCheckBox* check = nullptr;
  BaseActionButton* action = nullptr;
  BaseNSSwitch* toggle = nullptr;
  BaseNSComboBox* combo = nullptr;
  BaseNSSlider* slider = nullptr;
  BaseNSPageControl* pages = nullptr;
  BaseNSTabBar* tabs = nullptr;

  Controls() {
    QWidget* w = &env.window;
    check = BaseView_UI::AddCheckBoxToView({10, 560, 150, 30}, "Box", false, 7, w);
    action = BaseView_UI::AddActionButtonToView({200, 560, 30, 30}, "", GlobalFunctions::GetImage("choose"), nullptr, 3, w);
    toggle = BaseView_UI::AddBaseUISwitchToView({300, 560, 94, 30}, false, 0, w);
    combo = BaseView_UI::AddComboToView({10, 300, 150, 26},
                                        {ComboItem::make("a", 1), ComboItem::make("b", 2), ComboItem::make("c", 3)}, 0, 9,
                                        w);
    slider = BaseView_UI::AddSliderToView({10, 500, 300, 24}, 0, 100, 0, true, false, w);
    pages = env.add(new BaseNSPageControl({400, 500, 200, 16}));
    pages->SetPages(4);
    tabs = BaseView_UI::AddBaseNSTabBarToView({10, 400, 600, 80}, 0, w);
    tabs->setItems({new BaseUITabBarItem("One", nullptr, 1), new BaseUITabBarItem("Two", nullptr, 2)});
    check->setDelegate(&listener);
    action->setDelegate(&listener);
    toggle->setDeleagte(&listener);
    combo->setDelegate(&listener);
    slider->setDelegate(&listener);
    pages->setDelegate(&listener);
    tabs->setDelegate(&listener);
  }
  // A case may leave the combo's list open, so it is closed here before the window and the
  // listener go.
  ~Controls() { combo->closePopOver(); }
};

// The expected number covers everything act does, preparation included, so a case may prepare only
// with silent calls. The tab case, for example, selects its tab from code before it clicks.
struct Case {
  const char* name;
  std::function<void(Controls&)> act;
  int notifications;
};

// A default QPoint is (0, 0), for which isNull() is true, so leaving out p means the centre. For
// the same reason this helper cannot click the exact top left corner.
void click(QWidget* w, QPoint p = {}) { QTest::mouseClick(w, Qt::LeftButton, {}, p.isNull() ? w->rect().center() : p); }

const Case kCases[] = {
    // From code: silent.
    {"check box SetCheckState", [](Controls& c) { c.check->SetCheckState(true); }, 0},
    {"check box SetCheckEnable", [](Controls& c) { c.check->SetCheckEnable(false); c.check->SetCheckEnable(true); }, 0},
    {"combo SetIntVale", [](Controls& c) { c.combo->SetIntVale(3); }, 0},
    {"combo SetLongValue and SetLongLongValue", [](Controls& c) { c.combo->SetLongValue(0); c.combo->SetLongLongValue(0); }, 0},
    {"combo SetItemArray", [](Controls& c) { c.combo->SetItemArray({ComboItem::make("x", 5)}); }, 0},
    {"combo opening the list", [](Controls& c) { c.combo->SetIntVale(2); click(c.combo->chooseButton()); }, 0},
    {"slider SetSliderValue and setMaxValue", [](Controls& c) { c.slider->SetSliderValue(40); c.slider->setMaxValue(25); }, 0},
    {"page control setdisplayedPage", [](Controls& c) { c.pages->setdisplayedPage(2); }, 0},
    {"tab bar setSelectedItem", [](Controls& c) { c.tabs->setSelectedItem(c.tabs->getItem(2)); }, 0},
    // The switch tells on every setOn, from code too.
    {"switch setOn twice the same", [](Controls& c) { c.toggle->setOn(true); c.toggle->setOn(true); }, 2},
    // Operator actions: one each.
    {"check box click", [](Controls& c) { click(c.check); }, 1},
    {"switch click", [](Controls& c) { click(c.toggle); }, 1},
    {"page dot click, also on the page shown", [](Controls& c) { click(c.pages->dots()[0]); }, 1},
    {"tab click, also on the selected tab",
     [](Controls& c) { c.tabs->setSelectedItem(c.tabs->getItem(1)); click(c.tabs->getItem(1)); }, 1},
    {"combo choosing a row",
     [](Controls& c) {
       // The first click only opens the list, which is silent as the case above shows, so the one
       // notification comes from the row. visualRect gives viewport coordinates, so the second
       // click goes to the viewport and not to the table.
       click(c.combo->chooseButton());
       NewTableView* table = c.combo->itemTable();
       click(table->viewport(), table->visualRect(table->model()->index(2, 0)).center());
     },
     1},
};

}  // namespace

TEST(Notifications, CodeIsSilentAndEachOperatorActionTellsOnce) {
  for (const Case& c : kCases) {
    // A new set for each case keeps the state and the count of one from reaching the next.
    Controls controls;
    c.act(controls);
    EXPECT_EQ(controls.listener.count, c.notifications) << c.name << ": " << controls.listener.names.join(",").toStdString();
  }
}

TEST(Notifications, DisabledCheckBoxIgnoresClicksAndKeepsItsState) {
  Controls c;
  c.check->SetCheckState(true);
  // Disabling changes the picture but not the state: "checkunable" hides the fact that the box is
  // on, and enabling it again brings back "checkon".
  c.check->SetCheckEnable(false);
  EXPECT_EQ(c.check->imageName(), "checkunable");
  click(c.check);
  EXPECT_TRUE(c.check->GetCheckState());
  EXPECT_EQ(c.listener.count, 0);
  c.check->SetCheckEnable(true);
  EXPECT_EQ(c.check->imageName(), "checkon");
  click(c.check);
  EXPECT_FALSE(c.check->GetCheckState());
  EXPECT_EQ(c.check->imageName(), "checkoff");
  EXPECT_EQ(c.listener.count, 1);
}

TEST(Notifications, ActionButtonReportsReleaseOutside) {
  Controls c;
  // The button is 30 by 30, so (200, 200) lies well outside it. The delegate must still hear "up",
  // or whatever it began on "down" would have no end.
  QTest::mousePress(c.action, Qt::LeftButton, {}, c.action->rect().center());
  QTest::mouseMove(c.action, QPoint(200, 200));
  QTest::mouseRelease(c.action, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(c.listener.names, QStringList({"down", "up"}));
}

TEST(Notifications, SwitchFactoryTellsNobodyAndClickToggles) {
  Controls c;
  // The starting state is given before a delegate can be attached, so the single "switch" recorded
  // below belongs to the click.
  BaseNSSwitch* on = BaseView_UI::AddBaseUISwitchToView({10, 10, 200, 40}, true, 0, &c.env.window);
  EXPECT_TRUE(on->isOn());
  on->setDeleagte(&c.listener);
  click(on);
  EXPECT_FALSE(on->isOn());
  EXPECT_EQ(c.listener.names, QStringList({"switch"}));
}

TEST(Notifications, SliderDragReportsEachStepAndCodeIsIgnoredWhileHeld) {
  Controls c;
  QSlider* s = c.slider->slider();
  const int y = s->height() / 2;
  // A quarter of the width is away from the knob, which starts at the low end, so the press has to
  // move it.
  QTest::mousePress(s, Qt::LeftButton, {}, QPoint(s->width() / 4, y));
  const int afterPress = c.listener.count;
  EXPECT_GE(afterPress, 2);  // the knob jumps to the press: change and release
  // A value from code must not pull the knob away from the mouse that holds it.
  c.slider->SetSliderValue(90);
  EXPECT_NE(c.slider->GetSliderValue(), 90);
  QTest::mouseMove(s, QPoint(s->width() / 2, y));
  EXPECT_GT(c.listener.count, afterPress);
  // In continuous mode a step ends with "release" even though the button is still down, so a
  // delegate cannot take that call as the end of the drag.
  EXPECT_EQ(c.listener.names.last(), "release");
  QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(s->width() / 2, y));
  EXPECT_EQ(c.slider->sliderLable()->text(), QString::number(c.slider->GetSliderValue()));
  // Counted after the mouse release, which may report as well, so that only the call from code is
  // measured.
  const int reports = c.listener.count;
  c.slider->SetSliderValue(90);
  EXPECT_EQ(c.slider->GetSliderValue(), 90);
  EXPECT_EQ(c.listener.count, reports);
}

TEST(Notifications, NonContinuousSliderReportsOnceAtRelease) {
  Controls c;
  c.slider->setSliderContinues(false);
  QSlider* s = c.slider->slider();
  const int y = s->height() / 2;
  QTest::mousePress(s, Qt::LeftButton, {}, QPoint(s->width() / 4, y));
  QTest::mouseMove(s, QPoint(s->width() / 2, y));
  // Even the knob's jump to the press stays unreported until the button goes up; then one change
  // and one release carry the final value.
  EXPECT_EQ(c.listener.count, 0);
  QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(s->width() / 2, y));
  EXPECT_EQ(c.listener.names, QStringList({"change", "release"}));
}

TEST(Notifications, PressOnTheSliderLabelReportsTouchBeginAndRelease) {
  Controls c;
  // geometry() is in the coordinates of the label's parent, so the press goes to the outer control
  // and not to the inner QSlider used in the tests above.
  const QPoint onLabel = c.slider->sliderLable()->geometry().center();
  QTest::mousePress(c.slider, Qt::LeftButton, {}, onLabel);
  EXPECT_EQ(c.listener.names, QStringList({"change", "touch"}));
  QTest::mouseRelease(c.slider, Qt::LeftButton, {}, onLabel);
  // The names pile up from the start, so the release itself added only the second "change" and the
  // "release".
  EXPECT_EQ(c.listener.names, QStringList({"change", "touch", "change", "release"}));
  EXPECT_TRUE(c.slider->sliderLable()->isHidden());
}

TEST(Notifications, SliderMaxValueSetsRangeAndLabel) {
  Controls c;
  // Zero is a case of its own, since a range from 1 to 0 would be upside down. It also brings the
  // value to 0, so the next call has something to lift.
  c.slider->setMaxValue(0);
  EXPECT_EQ(c.slider->slider()->maximum(), 0);
  EXPECT_EQ(c.slider->sliderLable()->text(), "0");
  c.slider->setMaxValue(25);
  // With a positive maximum the range starts at 1, so the value 0 is raised to 1 and the label
  // follows, without telling the delegate.
  EXPECT_EQ(c.slider->slider()->minimum(), 1);
  EXPECT_EQ(c.slider->slider()->maximum(), 25);
  EXPECT_EQ(c.slider->GetSliderValue(), 1);
  EXPECT_EQ(c.slider->sliderLable()->text(), "1");
  EXPECT_EQ(c.listener.count, 0);
}
