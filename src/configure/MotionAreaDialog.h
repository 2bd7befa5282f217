#pragma once

#include <QPointer>

#include <array>

#include "configure/MotionConfigureView.h"
#include "configure/records/_motion_detect_info.h"
#include "device/MediaEvents.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseSkinBgView.h"

class AlarmDialogHost;

// The motion area dialog: a channel's live picture with its motion grid on
// top, a channel chooser (tag 2300) and a sensitivity chooser (tag 2301),
// both reporting to the page. Save writes the edited record into the page's
// area buffer and leaves the dialog open; nothing is sent to the device.
// Live video runs from opening to Stop.
class MotionAreaDialog : public BaseSkinBgView, public device::MediaEvents {
  Q_OBJECT
 public:
  static constexpr int kChannelComboTag = 2300;
  static constexpr int kSensitivityComboTag = 2301;
  static constexpr int kSlots = 32;
  using Areas = std::array<configure::_motion_detect_info, kSlots>;

  MotionAreaDialog(const platform::Rect& frame, AlarmDialogHost& host, Areas& areas, int channel);
  ~MotionAreaDialog() override;

  // Save: the grid's record (648 zero bytes without a grid) with the chosen
  // sensitivity goes into the buffer slot of the channel shown.
  void Save();
  // The channel chooser changed: the stream of the old channel stops, the
  // new one is asked and the grid shows the new channel's buffer.
  void SwitchChannel();
  // Closing: the stream stops, the tile is released and removed, the
  // choosers stop reporting. Safe to call twice.
  void Stop();

  // The device's link: 3 lost (the tile lets its stream go and shows the
  // lost link), 2 back (the tile's channel is asked again).
  void UpdatePlayerState(int state);

  // The device's media, for the tile.
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;

  int m_iAreaChannel() const { return m_channel; }
  Player_UI* m_Player() const { return m_player; }
  MotionConfigureView* m_pAreaSetView() const { return m_grid; }
  BaseNSComboBox* m_pAreaChannelCombo() const { return m_channelCombo; }
  BaseNSComboBox* m_pAreaSenseCombo() const { return m_senseCombo; }
  BaseNSButton* saveButton() const { return m_saveButton; }
  BaseNSButton* cancelButton() const { return m_cancelButton; }

 private:
  void buildBand();
  void buildChoosers(double top);
  void buildPreview(double roomHeight);
  void loadChannel();
  void requestLive();
  int slot() const;

  AlarmDialogHost& m_host;
  Areas& m_areas;
  int m_channel = 0;
  bool m_stopped = false;
  QPointer<BaseNSButton> m_saveButton;
  QPointer<BaseNSButton> m_cancelButton;
  QPointer<BaseNSComboBox> m_channelCombo;
  QPointer<BaseNSComboBox> m_senseCombo;
  QPointer<QWidget> m_backing;
  QPointer<Player_UI> m_player;
  QPointer<MotionConfigureView> m_grid;
};
