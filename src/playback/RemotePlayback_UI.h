#pragma once

#include <QPointer>

#include <cstdint>
#include <memory>

#include "playback/records/PlaybackSliderFilter.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSlider.h"
#include "tile/PLAYERMESSAGE.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/SLIDER_NOTIFY.h"

class RemotePlaybackHost;

namespace tile {
class EngineClock;
}

// Plays one channel of a recorder's recordings over a time range: the
// device's media go to the tile, the slider follows the picture on screen
// and seeks by stopping and asking again from the new position.
class RemotePlayback_UI : public BaseSkinEdgeView,
                          public device::MediaEvents,
                          public PLAYERMESSAGE,
                          public SLIDER_NOTIFY {
  Q_OBJECT
 public:
  RemotePlayback_UI(const platform::Rect& frame, int64_t begin, int64_t end, int channel,
                    std::shared_ptr<tile::EngineClock> clock = nullptr);
  ~RemotePlayback_UI() override;

  void setM_pParent(RemotePlaybackHost* parent) { m_pParent = parent; }

  // Media from the device.
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;

  // The tile.
  void PlayBackIndexFeedback(int32_t frameIndex) override;
  bool RespondsToPlayBackTimeStampFeedback() const override { return true; }
  void PlayBackTimeStampFeedback(int64_t timeStamp) override;

  // The slider.
  void Slider_TouchBegin() override;
  void Slider_Change(int32_t value) override;
  void Slider_Release(int32_t value, BaseNSSlider* view) override;

  // The device's link: a lost-link state (3, 4) lets the tile's stream go
  // and shows the state on it; 2, the device is back, asks to play again
  // from the picture last shown to the range end.
  void UpdatePlayerState(int state);

  void CloseResponse_PlayBack();
  // Lets the tile go (the page's release).
  void ReleaseAllResource();

  int m_iPlayerChannel() const { return m_channel; }
  int64_t m_lStartTime() const { return m_start; }
  int64_t m_lEndTime() const { return m_end; }
  bool m_bWaitFrameHeader() const { return m_waitHeader; }
  const playback::PlaybackSliderFilter& sliderFilter() const { return m_filter; }
  Player_UI* player() const { return m_pPlayer; }
  BaseNSSlider* slider() const { return m_pSlider; }
  BaseNSLable* startLabel() const { return m_pStartLable; }
  BaseNSLable* stopLabel() const { return m_pStopLable; }
  BaseNSButton* closeButton() const { return m_pCloseButton; }

 private:
  void SetupUI(std::shared_ptr<tile::EngineClock> clock);

  int m_channel;
  int64_t m_start;
  int64_t m_end;
  playback::PlaybackSliderFilter m_filter;
  bool m_waitHeader = true;
  bool m_linkLost = false;
  RemotePlaybackHost* m_pParent = nullptr;
  QPointer<Player_UI> m_pPlayer;
  QPointer<BaseNSLable> m_pStartLable;
  QPointer<BaseNSLable> m_pStopLable;
  QPointer<BaseNSSlider> m_pSlider;
  QPointer<BaseNSButton> m_pCloseButton;
};
