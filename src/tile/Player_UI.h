#pragma once

#include "device/MediaEvents.h"
#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "tile/DecodeEngine.h"
#include "tile/PLAYERMESSAGE.h"
#include "tile/PictureView.h"
#include "tile/PictureWatch.h"
#include "tile/TilePicture.h"
#include "tile/TileRecording.h"
#include "tile/TileWakeup.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseView_UI.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

namespace audio {
class TileAudio;
}
namespace tile {
class DecodeEngine;
class EngineClock;
}
class TileCaptionLabel;

// The video tile: shows one channel of one device, plays its audio,
// captures talk audio, takes snapshots and records clips. Decoding runs in
// the tile's DecodeEngine on its own thread; everything here runs on the
// main thread.
class Player_UI : public BaseView_UI, public device::MediaEvents, private tile::TileWakeup::Client {
  Q_OBJECT
 public:
  static constexpr double kInset = 3;
  static constexpr double kButtonSide = 30;
  static constexpr double kBorderWidth = 1.4;
  // The selected tile's ring covers the whole margin around the picture, in
  // a red that keeps a contrast of at least 4 to 1 beside black and beside
  // white pictures.
  static constexpr double kSelectedBorderWidth = kInset;

  Player_UI(const platform::Rect& frame, int32_t tag, const QString& mac,
            std::shared_ptr<tile::EngineClock> clock = nullptr);
  Player_UI(const platform::Rect& frame, int32_t tag, const QString& mac, bool area);
  ~Player_UI() override;

  // Layout.
  void setNewFrame(const platform::Rect& frame);
  void InitUI();
  void UpdateInforLable();
  platform::Rect GetMoveBeforeRect() const { return touchBeforeRect; }
  void SetMoveBeforeRect();

  // Identity; SetPlayerUUID last, since the record folder is named after the channel.
  void SetPlayerChannel(int32_t channel, const QString& deviceName);
  void SetPlayerUUID(const QString& uuid);
  void SetPlayerMAC(const QString& mac) { m_iPlayerMAC = mac; }
  void SetPlayerServerType(int32_t serverType) { m_iServerType = serverType; }
  QString GetPlayerUUID() const { return m_iPlayerUUID; }
  int32_t GetPlayerChannel() const { return m_iPlayerChannel; }
  QString GetPlayerDeviceName() const { return m_iPlayerDeviceName; }
  QString GetPlayerMAC() const { return m_iPlayerMAC; }
  int32_t GetServerType() const { return m_iServerType; }

  // The holders' states, TileState 0..10 (ui/TileState.h). A live
  // tile allowed its channel (2) watches that pictures keep coming: after a
  // few seconds without one its state text says so, until one comes.
  void UpdatePlayerState(int32_t state);
  void SetSeleted(bool selected);
  bool GetSeleted() const { return m_bSelected; }

  void setSupportMouse(bool support) { supportMouse = support; }
  bool getSupportMouse() const { return supportMouse; }
  void setPlayBack(bool playBack) { m_bPlayBack = playBack; }
  void setDelegate(PLAYERMESSAGE* delegate) { m_pDelegate = delegate; }
  PLAYERMESSAGE* delegate() const { return m_pDelegate; }

  // Video.
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void ReleaseAllResouse();

  // Audio and talk. Where the sound output or the microphone cannot be
  // opened, the "Audio" mark or talk stays off and the operator is told,
  // once for each time listening or talk was asked for.
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;
  void StartAudio();
  void StopAudio();
  bool GetAudioState() const;
  void StartTalk(int32_t talkType);
  void StopTalk() {}
  bool GetTalkState() const;
  void OnGetAudioRecordData(const uint8_t* data, int32_t length);

  // Snapshots and recording. A recording tile whose link is lost (states 3
  // and 4) finishes its clip and goes on recording in a new clip at the
  // first key frame once video is back; it counts as recording meanwhile,
  // until the operator stops it.
  void CaptureBitmap();
  void StartRecord();
  void StopRecord();
  bool m_bRecording() const { return m_recording.IsRecording(); }
  // The link is away under a recording: no clip is open, the next key frame opens one.
  bool RecordingHeld() const { return m_recording.Held(); }
  // The snapshot file name for now; empty without a folder.
  QString GetCapturePath() const;
  QString CaptureFolder() const { return m_strCapturePath; }
  QString RecordFolder() const { return m_recording.Folder(); }
  // The 5-second check while recording.
  void Detect() { m_recording.Check(); }

  // Timer periods (tests drive them short) and the free-space source: free
  // MiB of the volume holding a folder, -1 unknown (nullptr: the file system's).
  static void SetTimerPeriods(int recordCheckMs, int flashMs);
  static void SetFreeSpaceSource(std::function<int64_t(const QString& folder)> source);

  // For tests and holders that look.
  tile::DecodeEngine& engine() const { return *m_engine; }
  audio::TileAudio& audioUnit() const { return *m_audio; }
  PictureView* imageView() const { return m_pImageView; }
  BaseNSLable* channelLabel() const { return m_pChannelLable; }
  BaseNSLable* stateLabel() const { return m_pStateLable; }
  BaseNSLable* centerInfoLabel() const { return m_pCenterInfoLable; }
  BaseNSButton* deleteButton() const { return m_pDeleteBtn; }
  BaseNSButton* playButton() const { return m_pPlayBtn; }
  platform::ImageView* flashImage() const { return m_FlashImage; }
  bool isRecordTimerActive() const { return m_recording.IsCheckTimerActive(); }
  bool PicturesStalled() const { return m_pictureWatch.Stalled(); }
  platform::Point clickPoint() const { return startPoint; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildSubviews();
  // A label over the picture whose text is laid out once per change.
  BaseNSLable* AddCaption();
  static TileCaptionLabel* Caption(BaseNSLable* label);
  void LayoutImageView();
  void LayoutLabels();
  void ShowStateMessage(const QString& key);
  void OnPicturesStalled();
  void ClearPicture();
  void TakeHandOff();
  void Woken() override { TakeHandOff(); }
  void ShowLiveImage(tile::TilePicture picture);
  void ShowFlashLightEffect();
  void CloseFlashLightEffect();
  void DeleteChannelResponse();
  void ChooseChannelResponse();
  bool ShowsChannel() const;
  void OnSoundFailed(bool output);
  static void TellSoundFailure(bool output);
  static void TellSnapshotFailure(const tile::DiskFailure& failure);

  std::unique_ptr<tile::DecodeEngine> m_engine;
  std::unique_ptr<audio::TileAudio> m_audio;
  tile::DecodeEngine::HandOff m_handOff;  // its report buffer is reused
  TileRecording m_recording;
  tile::PictureWatch m_pictureWatch;

  QPointer<PictureView> m_pImageView;
  QPointer<BaseNSLable> m_pChannelLable;
  QPointer<BaseNSLable> m_pStateLable;
  QPointer<BaseNSLable> m_pCenterInfoLable;
  QPointer<BaseNSButton> m_pDeleteBtn;
  QPointer<BaseNSButton> m_pPlayBtn;
  QPointer<platform::ImageView> m_FlashImage;
  QTimer m_flashTimer;

  QString m_iPlayerUUID = QStringLiteral("nil");
  int32_t m_iPlayerChannel = -1;
  QString m_iPlayerDeviceName;
  QString m_iPlayerMAC = QStringLiteral("00-00-00-00-00-00");
  int32_t m_iServerType = 0;
  QString m_strCapturePath;
  bool m_bSelected = false;
  bool supportMouse = true;
  bool m_bAreaSet = false;
  bool m_bPlayBack = false;
  platform::Point startPoint;
  platform::Rect touchBeforeRect;
  PLAYERMESSAGE* m_pDelegate = nullptr;
};
