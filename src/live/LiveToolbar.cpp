/*
 * Lays the live page's keys out in one row and sends each click, as a tag, to a single callback.
 * AddKeys moves a running x from key to key, first through the table, then over the dwell and
 * device panel keys, and gives the width left over to the alarm line. The widgets belong to the
 * view tree; the toolbar keeps guarded pointers, so a lookup gives null once a widget is gone.
 */
#include "live/LiveToolbar.h"

#include "platform/Fonts.h"
#include "platform/ImageView.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>

using platform::Rect;
using platform::ViewFrame;

namespace {

// The keys from the left: tag, image and the key of the tip that says what
// the key does.
struct ToolbarKey {
  int32_t tag;
  const char* image;
  const char* tip;
};
// The order here is the order on screen. The first seven tags are also the display modes:
// LiveView::BtnAction passes them on unchanged, so they cannot be renumbered freely.
constexpr ToolbarKey kToolbarKeys[] = {
    {1, "dis_one.png", "LiveView_Tip_Mode1"},
    {4, "dis_four.png", "LiveView_Tip_Mode4"},
    {6, "dis_six.png", "LiveView_Tip_Mode6"},
    {8, "dis_eight.png", "LiveView_Tip_Mode8"},
    {9, "dis_nine.png", "LiveView_Tip_Mode9"},
    {13, "dis_thirdteen.png", "LiveView_Tip_Mode13"},
    {16, "dis_sixteen.png", "LiveView_Tip_Mode16"},
    {LiveToolbar::kAudioKey, "audio.png", "LiveView_Tip_Audio"},
    {LiveToolbar::kTalkKey, "talk.png", "LiveView_Tip_Talk"},
    {LiveToolbar::kPtzKey, "ptz.png", "LiveView_Tip_PTZ"},
    {LiveToolbar::kColorKey, "color.png", "LiveView_Tip_Color"},
    {LiveToolbar::kRecordKey, "record.png", "LiveView_Tip_Record"},
    {LiveToolbar::kCaptureKey, "capture.png", "LiveView_Tip_Capture"},
};
constexpr const char* kDwellTip = "LiveView_Tip_Dwell";
constexpr double kKeyGap = 4;
constexpr double kMissingImageSide = 40;

}  // namespace

platform::Size LiveToolbar::ImageSize(const std::shared_ptr<platform::NamedImage>& image) {
  // An image that has loaded but has no width or height counts as missing too, so its key still
  // has an area to click.
  if (!image || image->size().isEmpty()) return {kMissingImageSide, kMissingImageSide};
  return {image->size().width(), image->size().height()};
}

LiveToolbar::LiveToolbar(QWidget* page, std::function<void(int32_t)> pressed) {
  m_pOperationView = new BaseView_UI({0, 0, ViewFrame::bounds(page).width, kHeight});
  m_pOperationView->AddBackgroundImage(GlobalFunctions::GetImage("live_op_bg"));
  ViewFrame::addSubview(page, m_pOperationView);
  AddKeys(page, pressed);
}

void LiveToolbar::AddKeys(QWidget* page, const std::function<void(int32_t)>& pressed) {
  double x = kKeyGap;
  // A key's press reaches the page while the page lives.
  auto wire = [&](BaseNSButton* key, int32_t tag) {
    // Both captures are copies: the pressed that AddKeys receives is a reference that ends with
    // the constructor, while clicks come later.
    QObject::connect(key, &BaseNSButton::clicked, page, [pressed, tag] { pressed(tag); });
    m_keys[tag] = key;
  };
  auto addKey = [&](int32_t tag, const std::shared_ptr<platform::NamedImage>& image, const platform::Size& size) {
    // Centred in the band, then shifted by 5: a key 40 high gets y = (51 - 40) / 2 - 5 = 0.5.
    // Starting at x = 4, a key 40 wide puts the next one at 48.
    const Rect frame{x, (kHeight - size.height) / 2 - 5, size.width, size.height};
    BaseNSButton* key = BaseView_UI::AddButtonToView(frame, {}, image, nullptr, tag, m_pOperationView);
    wire(key, tag);
    x += size.width + kKeyGap;
    return key;
  };
  for (const ToolbarKey& k : kToolbarKeys) {
    auto image = GlobalFunctions::GetImage(k.image);
    addKey(k.tag, image, ImageSize(image))->setToolTip(GlobalFunctions::GetLocalString(k.tip));
  }
  auto dwellImage = GlobalFunctions::GetImage("dwell.png");
  const platform::Size dwellSize = ImageSize(dwellImage);
  // x does not move on here, so the dwell key added next gets the same frame. It comes after the
  // icon to lie over it and take the clicks.
  m_pDwellImageView = BaseView_UI::AddImageViewToView(
      {x, (kHeight - dwellSize.height) / 2 - 5, dwellSize.width, dwellSize.height}, dwellImage, 0, m_pOperationView);
  m_pDwellBtn = addKey(kDwellKey, nullptr, dwellSize);
  m_pDwellBtn->setToolTip(GlobalFunctions::GetLocalString(kDwellTip));
  auto hideImage = GlobalFunctions::GetImage("hide.png");
  m_pHideBtn = addKey(kDevicePanelKey, hideImage, ImageSize(hideImage));
  // A hidden key keeps its place: x has already moved past it, so the alarm line starts at the
  // same point whether it shows or not.
  m_pHideBtn->hide();
  const double lineX = x;
  // On a page narrower than the keys the alarm line gets width 0, not a negative one.
  const double width = std::max(0.0, ViewFrame::bounds(page).width - lineX);
  m_pAlarmInfoLable = BaseView_UI::AddLableToView({lineX, 5, width, kHeight / 2}, {}, 0, m_pOperationView);
  m_pAlarmInfoLable->setAlignment(2);
  m_pAlarmInfoLable->setFont(platform::Fonts::boldSystemFont());
  // Light text: the band under it is dark.
  m_pAlarmInfoLable->setTextColor(BaseView_UI::paleColor());
  const QStringList* alarms = GlobalFunctions::GetAlarmInfoArray();
  const bool anyAlarm = alarms && !alarms->isEmpty();
  // The last entry is taken as the text to show; with no alarms, or no list at all, a fixed text
  // stands in.
  m_pAlarmInfoLable->setStringValue(anyAlarm ? alarms->last() : GlobalFunctions::GetLocalString("LiveView_Alarm_Info"));
  // Added after the label so that it lies over the text and a click on the line reaches it. It has
  // neither image nor place in the row, hence wire without addKey.
  wire(BaseView_UI::AddButtonToView({lineX, 0, width, kHeight}, {}, nullptr, nullptr, kAlarmListKey, m_pOperationView),
       kAlarmListKey);
}

// Null for a tag without a key, such as kFullScreenKey.
BaseNSButton* LiveToolbar::key(int32_t tag) const {
  auto it = m_keys.find(tag);
  return it == m_keys.end() ? nullptr : it->second.data();
}

void LiveToolbar::UpdateHideBtnState(bool hidden) {
  if (m_pHideBtn) m_pHideBtn->setImage(GlobalFunctions::GetImage(hidden ? "hide" : "show"));
}
