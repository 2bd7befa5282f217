/*
 * Edits the colour of the selected tile's channel with four sliders. Opening the panel queries the
 * device, and OnChannelColor puts a reported colour into the sliders. Releasing a slider sends the
 * whole colour, while the two buttons save it or ask for the default. The tile is taken from the
 * host at each action, so requests follow the selection even while the panel stays open.
 */
#include "live/LiveColorPanel.h"

#include "devices/DeviceItem.h"
#include "live/LiveAlerts.h"
#include "live/LivePanelHost.h"
#include "live/LivePanelLook.h"
#include "live/LivePanelRules.h"
#include "pages/MainViewInterface.h"
#include "device/ChannelColor.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSSlider.h"
#include "ui/GlobalFunctions.h"

using device::ChannelColor;

LiveColorPanel::LiveColorPanel(LivePanelHost& host) : BaseSkinEdgeView({0, 0, kWidth, kHeight}), m_host(host) {
  m_pBrightSlider = AddColorRow("LiveView_Color_Bright", 15, 100);
  m_pHueSlider = AddColorRow("LiveView_Color_Hue", 380, 100);
  m_pSaturationSlider = AddColorRow("LiveView_Color_Saturation", 15, 60);
  m_pContrastSlider = AddColorRow("LiveView_Color_Contrast", 380, 60);
  m_pSaveBtn = AddButtonToView({565.0 / 3, 20, 90, 20}, GlobalFunctions::GetLocalString("LiveView_Color_Save"),
                               GlobalFunctions::GetImage("op_btn_bg"), nullptr, 0, this);
  m_pReloadBtn = AddButtonToView({1400.0 / 3, 20, 90, 20}, GlobalFunctions::GetLocalString("LiveView_Color_Reload"),
                                 GlobalFunctions::GetImage("op_btn_bg"), nullptr, 0, this);
  connect(m_pSaveBtn, &BaseNSButton::clicked, this, &LiveColorPanel::SaveChannelColor);
  connect(m_pReloadBtn, &BaseNSButton::clicked, this, &LiveColorPanel::GetDefaultColor);
}

// A row is a label of 100 and a slider of 250 beside it. The right column starts at 380 and so
// ends at 730, inside the panel's width of 745.
BaseNSSlider* LiveColorPanel::AddColorRow(const char* title, double x, double y) {
  LivePanelLook::AddPanelLabel({x, y, 100, 20}, title, this);
  BaseNSSlider* slider = AddSliderToView({x + 100, y, 250, 20}, 0, 255, 0, true, false, this);
  slider->setSliderContinues(false);
  // Without the delegate Slider_Release would not be reached and moving a slider would send
  // nothing.
  slider->setDelegate(this);
  slider->ShowValue();
  return slider;
}

void LiveColorPanel::ShowColorUI(QWidget* anchor) {
  Player_UI* tile = m_host.selectedTile();
  // A tile with channel -1 has nothing to adjust, so the panel stays closed without an alert.
  if (!tile || tile->GetPlayerChannel() == -1) return;
  if (!LivePanelRules::ColorSupported(tile->GetServerType())) {
    LiveAlerts::Show("Device_UnSupport_Color");
    return;
  }
  // The sliders get the channel's values only when OnChannelColor is called with them.
  m_host.openPopover(LivePanelHost::ColorPopover, anchor);
  if (m_host.mainView())
    m_host.mainView()->RequestColor(tile->GetPlayerUUID(), tile->GetPlayerChannel(), 0, ChannelColor::Query);
}

uint32_t LiveColorPanel::GetCurrentColor() const {
  // Clamping comes before the narrowing to a byte, since 256 would otherwise wrap to 0 instead of
  // staying at 255.
  auto part = [](const BaseNSSlider* s) { return static_cast<uint8_t>(std::clamp(s->GetSliderValue(), 0, 255)); };
  // The parts go in the order brightness, contrast, saturation, hue, which differs from the order
  // in which the sliders are created.
  return ChannelColor::fromParts(part(m_pBrightSlider), part(m_pContrastSlider), part(m_pSaturationSlider),
                                 part(m_pHueSlider))
      .word();
}

void LiveColorPanel::OnChannelColor(const QString&, int32_t, uint32_t color) {
  // Unpacks the same word that GetCurrentColor packs, so both must keep to the ChannelColor
  // layout.
  const ChannelColor c(color);
  m_pBrightSlider->SetSliderValue(c.brightness());
  m_pContrastSlider->SetSliderValue(c.contrast());
  m_pSaturationSlider->SetSliderValue(c.saturation());
  m_pHueSlider->SetSliderValue(c.hue());
  for (BaseNSSlider* slider : {m_pBrightSlider, m_pContrastSlider, m_pSaturationSlider, m_pHueSlider}) slider->ShowValue();
}

// A tile returned from here also means that the main view exists, so callers use mainView()
// without testing it again.
Player_UI* LiveColorPanel::ColorTile() const {
  Player_UI* tile = m_host.selectedTile();
  if (!tile || !m_host.mainView() || !LivePanelRules::ColorSupported(tile->GetServerType())) return nullptr;
  return tile;
}

void LiveColorPanel::Request(uint32_t color, int operation) {
  Player_UI* tile = ColorTile();
  if (tile) m_host.mainView()->RequestColor(tile->GetPlayerUUID(), tile->GetPlayerChannel(), color, operation);
}

// The released slider's own value is not used; all four sliders are read again, because one
// request carries the full colour.
void LiveColorPanel::Slider_Release(int32_t, BaseNSSlider*) { SetChannelColor(); }

void LiveColorPanel::SetChannelColor() { Request(GetCurrentColor(), ChannelColor::Set); }

void LiveColorPanel::SaveChannelColor() {
  Player_UI* tile = ColorTile();
  if (!tile) return;
  // Saying "saved" for a device that cannot hear us would be untrue.
  DeviceItem* item = m_host.mainView()->FindDeviceItem(tile->GetPlayerUUID());
  if (!item || !item->m_bConnected()) {
    // The alert is filed under the device's UUID, which lets DeviceBack withdraw it once the
    // device is logged in again.
    m_offlineAlerts.show(tile->GetPlayerUUID());
    return;
  }
  Request(GetCurrentColor(), ChannelColor::Save);
  LiveAlerts::Show("Configure_Save_Succeed");
}

// The sliders are not read or moved here; they change when OnChannelColor brings a colour.
void LiveColorPanel::GetDefaultColor() { Request(0, ChannelColor::Default); }
