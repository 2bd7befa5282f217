#pragma once

#include "pages/OfflineAlerts.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSSlider.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/SLIDER_NOTIFY.h"

#include <QPointer>

#include <cstdint>

class LivePanelHost;
class Player_UI;

// The colour panel of the live page: brightness, contrast, saturation and
// hue of the selected tile's channel, for ROV3 devices.
class LiveColorPanel : public BaseSkinEdgeView, public SLIDER_NOTIFY {
  Q_OBJECT
 public:
  static constexpr double kWidth = 745;
  static constexpr double kHeight = 170;

  explicit LiveColorPanel(LivePanelHost& host);

  void ShowColorUI(QWidget* anchor);
  uint32_t GetCurrentColor() const;
  void SetChannelColor();
  void SaveChannelColor();
  void GetDefaultColor();
  void OnChannelColor(const QString& uuid, int32_t channel, uint32_t color);
  void Slider_Release(int32_t value, BaseNSSlider* view) override;
  // The device is logged in again: the panel's alerts that said it was
  // offline go.
  void DeviceBack(const QString& uuid) { m_offlineAlerts.withdraw(uuid); }

  BaseNSSlider* brightSlider() const { return m_pBrightSlider; }
  BaseNSSlider* contrastSlider() const { return m_pContrastSlider; }
  BaseNSSlider* saturationSlider() const { return m_pSaturationSlider; }
  BaseNSSlider* hueSlider() const { return m_pHueSlider; }
  BaseNSButton* saveKey() const { return m_pSaveBtn; }
  BaseNSButton* reloadKey() const { return m_pReloadBtn; }

 private:
  BaseNSSlider* AddColorRow(const char* title, double x, double y);
  // The selected tile, when it is a ROV3 tile and the main view is there.
  Player_UI* ColorTile() const;
  void Request(uint32_t color, int operation);

  LivePanelHost& m_host;
  QPointer<BaseNSSlider> m_pBrightSlider;
  QPointer<BaseNSSlider> m_pHueSlider;
  QPointer<BaseNSSlider> m_pSaturationSlider;
  QPointer<BaseNSSlider> m_pContrastSlider;
  QPointer<BaseNSButton> m_pSaveBtn;
  QPointer<BaseNSButton> m_pReloadBtn;
  OfflineAlerts m_offlineAlerts;
};
