#pragma once

#include "ui/BaseActionButton.h"
#include "ui/BaseNSSlider.h"
#include "ui/BUTTONACTION.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/SLIDER_NOTIFY.h"

#include <QPointer>

#include <cstdint>
#include <map>

class LivePanelHost;

// The PTZ pad of the live page: direction, focus, zoom and iris keys,
// presets, cruises and the PTZ speed, for the selected tile. It opens when
// the device answers the PTZ configuration query for that tile's channel.
class LivePtzPanel : public BaseSkinEdgeView, public BUTTONACTION, public SLIDER_NOTIFY {
  Q_OBJECT
 public:
  static constexpr double kWidth = 1004;
  static constexpr double kHeight = 224;

  explicit LivePtzPanel(LivePanelHost& host);

  // The toolbar's PTZ key: tests support and rights, then asks the device.
  void ShowPTZUI(QWidget* anchor);
  void QueryPtzConfigure();
  // The device's answer: opens the panel when the channel is still selected.
  void showPtzView(int32_t channel, int32_t cruiseCount);
  void PTZOperation(int32_t tag);
  void PTZOperationRelease(int32_t tag);

  // BUTTONACTION / SLIDER_NOTIFY
  void button_MouseDown(BaseActionButton* button) override;
  void button_MouseUp(BaseActionButton* button) override;
  void Slider_Release(int32_t value, BaseNSSlider* view) override;

  BaseActionButton* key(int32_t tag) const;
  BaseNSSlider* presetSlider() const { return m_pPresetSlider; }
  BaseNSSlider* groupSlider() const { return m_pGroupSlider; }
  BaseNSSlider* speedSlider() const { return m_pSpeedSlider; }

 private:
  void BuildPad();
  void BuildRows();
  BaseActionButton* AddKey(int32_t tag, const platform::Rect& frame);
  BaseNSSlider* AddSliderRow(const char* title, double y, float min, float max);
  void Send(int32_t command, int32_t index, int32_t sliderValue);

  LivePanelHost& m_host;
  std::map<int32_t, QPointer<BaseActionButton>> m_keys;
  QPointer<BaseNSSlider> m_pSpeedSlider;
  QPointer<BaseNSSlider> m_pPresetSlider;
  QPointer<BaseNSSlider> m_pGroupSlider;
  QPointer<QWidget> m_anchor;
};
