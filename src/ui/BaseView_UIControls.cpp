// The factories of BaseView_UI that build the skinned controls.
#include <QLoggingCategory>

#include "platform/Fonts.h"
#include "platform/ScrollView.h"
#include "platform/ViewFrame.h"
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

// A category apart from the one in BaseView_UI.cpp, so logging rules can switch the two
// separately.
Q_LOGGING_CATEGORY(lcControls, "cms.ui.controls", QtWarningMsg)

using platform::Rect;
using platform::ViewFrame;

namespace {

// A control can only be made into a parent; without one the factory logs
// its line (if it has one) and gives nothing.
bool parentGiven(QWidget* view, const char* failure) {
  if (view) return true;
  // A null failure text means no log line: the schedule, combo box and switch factories pass one,
  // so their callers learn of a missing parent only from the null result.
  if (failure) qCWarning(lcControls) << failure;
  return false;
}

// The last step of each factory here. Controls are constructed without a parent and get their
// owner only in this call, so a return between the two would leak the control.
template <typename Control>
Control* added(Control* control, QWidget* view) {
  ViewFrame::addSubview(view, control);
  return control;
}

// These three texts are each shared by several factories, so a logged line tells the kind of
// control but not which factory was called.
const char* const kTextFailed = "alloc BaseNSText failed";
const char* const kCheckFailed = "alloc checkbox failed";
const char* const kScrollFailed = "alloc scroll view failed";

}  // namespace

BaseNSLimitText* BaseView_UI::AddSpecialEditToView(const Rect& frame, const QString& text, const QString& holdText,
                                                   int32_t /*tag: not used*/, QWidget* view) {
  if (!parentGiven(view, kTextFailed)) return nullptr;
  auto* edit = new BaseNSLimitText(frame);
  edit->setText(text);
  // The hold text is handed to the field separately from its text, so setting one does not go
  // through the other.
  edit->setHoldText(holdText);
  return added(edit, view);
}

BaseNSPasswordEdit* BaseView_UI::AddLimitPasswordEditToView(const Rect& frame, const QString& text,
                                                            const QString& /*holdText*/, int32_t tag, QWidget* view) {
  if (!parentGiven(view, kTextFailed)) return nullptr;
  auto* edit = new BaseNSPasswordEdit(frame);
  // The same font request as in AddEditToView, so both kinds of field are given the same system
  // font.
  edit->setFont(platform::Fonts::systemFont(1.2));
  edit->setText(text);
  edit->setTag(tag);
  edit->setRoundedBezel();
  return added(edit, view);
}

BaseNSCheckBox* BaseView_UI::AddCheckBoxToView(const Rect& frame, const QString& text, bool state, int32_t tag,
                                               QWidget* view) {
  if (!parentGiven(view, kCheckFailed)) return nullptr;
  // Everything goes in through the constructor. The tag is what CheckBoxNotify passes to the
  // owner, so boxes that share an owner need different tags to be told apart.
  return added(new BaseNSCheckBox(frame, text, state, tag), view);
}

// The additional int32_t before the view selects this overload; apart from handing pic to the
// constructor it does the same as the one above.
BaseNSCheckBox* BaseView_UI::AddCheckBoxToView(const Rect& frame, const QString& text, bool state, int32_t tag,
                                               int32_t pic, QWidget* view) {
  if (!parentGiven(view, kCheckFailed)) return nullptr;
  return added(new BaseNSCheckBox(frame, text, state, tag, pic), view);
}

BaseActionButton* BaseView_UI::AddActionButtonToView(const Rect& frame, const QString& /*text*/,
                                                     std::shared_ptr<platform::NamedImage> normalImage,
                                                     std::shared_ptr<platform::NamedImage> /*highImage*/, int32_t tag,
                                                     QWidget* view) {
  if (!parentGiven(view, "alloc button failed")) return nullptr;
  // The constructor takes only the frame, so the image and the tag follow through setters before
  // the button is added.
  auto* button = new BaseActionButton(frame);
  button->setImage(std::move(normalImage));
  button->setTag(tag);
  return added(button, view);
}

platform::ScrollView* BaseView_UI::AddScrollViewToView(const Rect& frame, int32_t /*tag*/, QWidget* view) {
  if (!parentGiven(view, kScrollFailed)) return nullptr;
  auto* scroll = new platform::ScrollView(frame);
  // Lets whatever the parent draws show through behind the scrolled content.
  scroll->setBackgroundColor(Qt::transparent);
  return added(scroll, view);
}

BaseNSScrollView* BaseView_UI::AddBaseScrollViewToView(const Rect& frame, int32_t /*tag*/, QWidget* view) {
  if (!parentGiven(view, kScrollFailed)) return nullptr;
  auto* scroll = new BaseNSScrollView(frame);
  scroll->setBackgroundColor(Qt::transparent);
  return added(scroll, view);
}

BaseNSScrollView* BaseView_UI::AddBaseScrollViewToView(const Rect& frame, int32_t /*tag*/, bool /*border*/,
                                                       QWidget* view) {
  if (!parentGiven(view, kScrollFailed)) return nullptr;
  // Passes the second constructor argument explicitly, where the overload without a bool leaves it
  // at its default.
  auto* scroll = new BaseNSScrollView(frame, false);
  scroll->setBackgroundColor(Qt::transparent);
  return added(scroll, view);
}

BaseNSSlider* BaseView_UI::AddSliderToView(const Rect& frame, float min, float max, int32_t /*tag*/, bool showLable,
                                           bool textPosChange, QWidget* view) {
  if (!parentGiven(view, "alloc slider failed")) return nullptr;
  // The range and both display flags are fixed at construction. No starting value is passed, so a
  // caller that needs a certain position sets it on the returned slider.
  return added(new BaseNSSlider(frame, min, max, showLable, textPosChange), view);
}

BaseNSTabBar* BaseView_UI::AddBaseNSTabBarToView(const Rect& frame, int32_t /*tag*/, QWidget* view) {
  if (!parentGiven(view, "alloc base tabbar failed")) return nullptr;
  return added(new BaseNSTabBar(frame), view);
}

BaseNSSchedule* BaseView_UI::AddScheduleToView(const Rect& frame, int32_t tag, QWidget* view) {
  // Nothing is logged here, so a caller that may lack a view has to check the result.
  if (!parentGiven(view, nullptr)) return nullptr;
  auto* schedule = new BaseNSSchedule(frame);
  schedule->setTag(tag);
  return added(schedule, view);
}

BaseNSComboBox* BaseView_UI::AddComboToView(const Rect& frame, const ComboItemArray& items, int32_t select, int32_t tag,
                                            QWidget* view) {
  if (!parentGiven(view, nullptr)) return nullptr;
  // The list holds shared pointers, so even a copied list refers to the caller's own ComboItem
  // objects, and a change to one of them is seen through both.
  auto* combo = new BaseNSComboBox(frame, items, select);
  // The tag is what ComboBoxNotify reports, so it is set before the box is placed and can be used.
  combo->setTag(tag);
  return added(combo, view);
}

BaseNSSwitch* BaseView_UI::AddBaseUISwitchToView(const Rect& frame, bool state, int32_t /*tag*/, QWidget* view) {
  if (!parentGiven(view, nullptr)) return nullptr;
  auto* control = new BaseNSSwitch(frame);
  // The state is applied before the caller receives the switch, so nothing the caller attaches
  // later is present for this first setting.
  control->setOn(state);
  return added(control, view);
}
