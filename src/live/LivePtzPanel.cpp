/*
 * Lays out the PTZ keys and sliders and turns key presses into requests for the selected tile.
 * ShowPTZUI tests the rules and sends a query; the panel opens only in showPtzView, when the
 * answer arrives. A press then runs through PTZOperation to Send, which looks the tile up afresh,
 * and letting go runs through PTZOperationRelease. The preset and cruise sliders are read at the
 * moment of a press, while the speed is stored when its slider is released.
 */
#include "live/LivePtzPanel.h"

#include "live/LiveAlerts.h"
#include "live/LivePanelHost.h"
#include "live/LivePanelLook.h"
#include "live/LivePanelRules.h"
#include "pages/MainViewInterface.h"
#include "live/PtzKeys.h"
#include "platform/LocalSettings.h"
#include "tile/Player_UI.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSSlider.h"
#include "ui/GlobalFunctions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPtz, "cms.live.ptz", QtWarningMsg)

using platform::Rect;

namespace {

constexpr double kPad = 190;     // the direction pad's side
constexpr double kKey = 36;      // a key's side
constexpr double kReach = 62;    // from the pad's centre to a direction key
constexpr double kRowsX = 250;   // the focus, zoom and iris rows
constexpr double kSliderX = 520; // the cruise, preset and speed rows
constexpr double kRowY[3] = {160, 100, 40};

}  // namespace

LivePtzPanel::LivePtzPanel(LivePanelHost& host) : BaseSkinEdgeView({0, 0, kWidth, kHeight}), m_host(host) {
  BuildPad();
  BuildRows();
}

// The tag must be one that PtzKeys::Find knows, because the entry's image is read at once. The
// button is also filed in m_keys, where key() looks it up for enabling and hiding.
BaseActionButton* LivePtzPanel::AddKey(int32_t tag, const Rect& frame) {
  const PtzKeys::Key* entry = PtzKeys::Find(tag);
  BaseActionButton* button =
      AddActionButtonToView(frame, {}, GlobalFunctions::GetImage(QString::fromLatin1(entry->image)), nullptr, tag, this);
  button->setDelegate(this);
  m_keys[tag] = button;
  return button;
}

void LivePtzPanel::BuildPad() {
  AddImageViewToView({15, 15, kPad, kPad}, GlobalFunctions::GetImage("ptz_pane.png"), 0, this);
  AddImageViewToView({15 + kPad / 4, 15 + kPad / 4, kPad / 2, kPad / 2}, GlobalFunctions::GetImage("ptz_pane1.png"), 0,
                     this);
  // The corner at which a key sits centred on the pad: 15 + 190 / 2 - 36 / 2 = 92 on both axes.
  const double cx = 15 + kPad / 2 - kKey / 2, cy = 15 + kPad / 2 - kKey / 2;
  // 0.72 is a little over 1/√2, so the diagonal keys lie on nearly the same circle as the straight
  // ones: 62 * 0.72 = 44.64 on each axis is about 63 from the centre.
  const double diagonal = kReach * 0.72;
  AddKey(1600, {cx, cy + kReach, kKey, kKey});
  AddKey(1601, {cx - diagonal, cy + diagonal, kKey, kKey});
  AddKey(1602, {cx + diagonal, cy + diagonal, kKey, kKey});
  AddKey(1603, {cx - kReach, cy, kKey, kKey});
  AddKey(1604, {cx, cy, kKey, kKey});
  AddKey(1605, {cx + kReach, cy, kKey, kKey});
  AddKey(1606, {cx - diagonal, cy - diagonal, kKey, kKey});
  AddKey(1607, {cx + diagonal, cy - diagonal, kKey, kKey});
  AddKey(1608, {cx, cy - kReach, kKey, kKey});
}

void LivePtzPanel::BuildRows() {
  const char* titles[3] = {"LiveView_Ptz_Focus", "LiveView_Ptz_Zoom", "LiveView_Ptz_Iris"};
  for (int row = 0; row < 3; ++row) {
    const double y = kRowY[row];
    // Each row takes two tags in sequence: 1609 and 1610 for row 0, 1611 and 1612 for row 1, 1613
    // and 1614 for row 2. Changing the order of the titles would put them beside the wrong keys.
    AddKey(1609 + 2 * row, {kRowsX, y - 8, kKey, kKey});
    LivePanelLook::AddPanelLabel({kRowsX + 45, y, 120, 20}, titles[row], this)->setAlignment(2);
    AddKey(1610 + 2 * row, {kRowsX + 175, y - 8, kKey, kKey});
  }
  // The maximum of 64 holds only until a device answers; showPtzView then sets the device's own
  // cruise count.
  m_pGroupSlider = AddSliderRow("LiveView_Ptz_Cruise", kRowY[0], 1, 64);
  AddKey(1616, {kSliderX + 360, kRowY[0] - 8, kKey, kKey});
  AddKey(1617, {kSliderX + 405, kRowY[0] - 8, kKey, kKey});
  m_pPresetSlider = AddSliderRow("LiveView_Ptz_Preset", kRowY[1], 1, 128);
  AddKey(1615, {kSliderX + 360, kRowY[1] - 8, kKey, kKey});
  m_pSpeedSlider = AddSliderRow("LiveView_Ptz_PtzSpeed", kRowY[2], 1, 8);
  m_pSpeedSlider->SetSliderValue(platform::LocalSettings::GetPtzSpeed());
  m_pSpeedSlider->ShowValue();
  m_pSpeedSlider->setSliderContinues(false);
  // The speed has to be stored when it changes, so its slider reports to the panel. The preset and
  // cruise values need no report, as PTZOperation reads them when a key goes down.
  m_pSpeedSlider->setDelegate(this);
}

BaseNSSlider* LivePtzPanel::AddSliderRow(const char* title, double y, float min, float max) {
  LivePanelLook::AddPanelLabel({kSliderX, y, 100, 20}, title, this);
  BaseNSSlider* slider = AddSliderToView({kSliderX + 100, y, 250, 20}, min, max, 0, true, false, this);
  slider->ShowValue();
  return slider;
}

// Null for a tag that was never added and for a button that has since been destroyed.
BaseActionButton* LivePtzPanel::key(int32_t tag) const {
  auto it = m_keys.find(tag);
  return it == m_keys.end() ? nullptr : it->second.data();
}

// ---- opening

void LivePtzPanel::ShowPTZUI(QWidget* anchor) {
  Player_UI* tile = m_host.selectedTile();
  MainViewInterface* mainView = m_host.mainView();
  // Channel -1 marks a tile without a channel. There is nothing to steer then, so the key does
  // nothing and shows no message.
  if (!tile || tile->GetPlayerChannel() == -1 || !mainView) return;
  const QString uuid = tile->GetPlayerUUID();
  const int32_t channel = tile->GetPlayerChannel();
  // The device's family as its link found it; a tile kept from an earlier
  // run may carry another.
  const int32_t family = mainView->GetServerType(uuid);
  // A family of 0 counts as not known, and the tile's own stored type is tested instead.
  switch (LivePanelRules::PtzOpen(family ? family : tile->GetServerType(), mainView->GetPtzEnable(uuid),
                                  mainView->GetUserAuthority(uuid),
                                  mainView->GetPtzAuthority(uuid), channel)) {
    case LivePanelRules::PtzVerdict::Unsupported: LiveAlerts::Show("Device_UnSupport_PTZ"); return;
    case LivePanelRules::PtzVerdict::NoAuthority: LiveAlerts::Show("Configure_No_Authority"); return;
    case LivePanelRules::PtzVerdict::Query: break;
  }
  // Kept for showPtzView, which opens the panel later, and set before the query so that an answer
  // finds it however soon it comes.
  m_anchor = anchor;
  QueryPtzConfigure();
  const bool diagonals = LivePanelRules::DiagonalKeysShown(tile->GetServerType());
  // Each rov3Only entry of the table needs a key built by BuildPad or BuildRows, since the button
  // found is used directly.
  for (const PtzKeys::Key& k : PtzKeys::All())
    if (k.rov3Only) key(k.tag)->setVisible(diagonals);
}

void LivePtzPanel::QueryPtzConfigure() {
  Player_UI* tile = m_host.selectedTile();
  if (tile && m_host.mainView()) m_host.mainView()->QueryPtzConfigure(tile->GetPlayerUUID(), tile->GetPlayerChannel());
}

// The selection may have moved between query and answer. An answer for a channel other than the
// selected tile's is dropped, and the panel stays closed.
void LivePtzPanel::showPtzView(int32_t channel, int32_t cruiseCount) {
  Player_UI* tile = m_host.selectedTile();
  if (!tile || tile->GetPlayerChannel() != channel) {
    qCDebug(lcPtz) << "PTZ answer for channel" << channel << "ignored: not the selected tile's";
    return;
  }
  // A count of 8 lets the slider reach cruise 8 and enables keys 1616 and 1617; a count of 0
  // leaves nothing to choose, so both keys are disabled.
  m_pGroupSlider->setMaxValue(cruiseCount);
  key(1616)->setEnabled(cruiseCount != 0);
  key(1617)->setEnabled(cruiseCount != 0);
  m_host.openPopover(LivePanelHost::PtzPopover, m_anchor);
}

// ---- keys

void LivePtzPanel::button_MouseDown(BaseActionButton* button) { PTZOperation(button->tag()); }

void LivePtzPanel::button_MouseUp(BaseActionButton* button) { PTZOperationRelease(button->tag()); }

void LivePtzPanel::PTZOperation(int32_t tag) {
  const PtzKeys::Key* k = PtzKeys::Find(tag);
  if (!k) return;
  // Both values are read for whichever key was pressed; PtzKeys::Index and PtzKeys::SliderValue
  // take what the key needs from them.
  const int32_t preset = m_pPresetSlider->GetSliderValue(), cruise = m_pGroupSlider->GetSliderValue();
  Send(k->command, PtzKeys::Index(*k, preset, cruise), PtzKeys::SliderValue(*k, preset, cruise));
}

void LivePtzPanel::PTZOperationRelease(int32_t tag) {
  const PtzKeys::Key* k = PtzKeys::Find(tag);
  // Press-and-hold keys send command 0 when let go. The other keys did their whole work on the
  // press, so their release sends nothing.
  if (k && k->pressAndHold) Send(0, 0, 0);
}

// sliderValue serves the log line only; the request itself carries the command and the index.
void LivePtzPanel::Send(int32_t command, int32_t index, int32_t sliderValue) {
  Player_UI* tile = m_host.selectedTile();
  MainViewInterface* mainView = m_host.mainView();
  if (!tile || !mainView) return;
  qCDebug(lcPtz, "PTZ:Go to preset->%d,speed->%d", sliderValue, platform::LocalSettings::GetPtzSpeed());
  mainView->RequestPTZ(tile->GetPlayerUUID(), tile->GetPlayerChannel(), command, index);
}

void LivePtzPanel::Slider_Release(int32_t value, BaseNSSlider* view) {
  if (view == m_pSpeedSlider) platform::LocalSettings::SetPtzSpeed(value);
}
