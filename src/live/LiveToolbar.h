#pragma once

#include "platform/Geometry.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class BaseNSButton;
class BaseNSLable;
class BaseView_UI;
class QWidget;

namespace platform {
class ImageView;
class NamedImage;
}  // namespace platform

// The live page's toolbar band over the page's whole width: the grid mode
// keys (tagged 1, 4, 6, 8, 9, 13, 16), the audio, talk, PTZ, colour, record
// and capture keys, the dwell key over its turning icon, the device panel
// key (hidden until the shell shows its panel key) and the alarm line,
// whose whole width is the alarm list key. A pressed key hands its tag to
// the page; what the key does is the page's.
class LiveToolbar {
 public:
  static constexpr double kHeight = 51;
  // The keys' tags beside the grid modes.
  enum Tag : int32_t {
    kCaptureKey = 100,
    kRecordKey = 101,
    kAudioKey = 102,
    kTalkKey = 103,
    kColorKey = 104,
    kPtzKey = 105,
    kFullScreenKey = 106,  // has no key; does nothing
    kAlarmListKey = 107,
    kDevicePanelKey = 108,
    kDwellKey = 109,
  };

  // Builds the band into the top of page; pressed gets a key's tag.
  LiveToolbar(QWidget* page, std::function<void(int32_t)> pressed);

  BaseNSButton* key(int32_t tag) const;
  BaseNSButton* dwellKey() const { return m_pDwellBtn; }
  platform::ImageView* dwellIcon() const { return m_pDwellImageView; }
  BaseNSLable* alarmLine() const { return m_pAlarmInfoLable; }
  // The device panel key's image: "hide" while the panel is hidden.
  void UpdateHideBtnState(bool hidden);

  // An image's size, or a 40-point square for a missing image.
  static platform::Size ImageSize(const std::shared_ptr<platform::NamedImage>& image);

 private:
  void AddKeys(QWidget* page, const std::function<void(int32_t)>& pressed);

  QPointer<BaseView_UI> m_pOperationView;
  std::map<int32_t, QPointer<BaseNSButton>> m_keys;
  QPointer<BaseNSButton> m_pDwellBtn;
  QPointer<BaseNSButton> m_pHideBtn;
  QPointer<platform::ImageView> m_pDwellImageView;
  QPointer<BaseNSLable> m_pAlarmInfoLable;
};
