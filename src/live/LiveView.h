#pragma once

#include "ui/BaseNSButton.h"
#include "ui/BaseNSPageControl.h"
#include "ui/NewScrollView.h"
#include "platform/ImageView.h"
#include "platform/Popover.h"
#include "live/DwellTour.h"
#include "pages/LiveViewPage.h"
#include "live/LivePanelHost.h"
#include "live/LivePanels.h"
#include "live/PlayOrderFile.h"
#include "live/LiveToolbar.h"
#include "live/TileRecord.h"
#include "live/VideoViewManagerDelegate.h"
#include "tile/PLAYERMESSAGE.h"
#include "ui/BaseView_UI.h"
#include "ui/PAGE_CONTROL_DELEGATE.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class AlarmSound;
class LiveAlarmPanel;
class LiveLayoutStore;
class LiveChannelChooser;
class LiveColorPanel;
class LivePtzPanel;
class LiveTalkPanel;
class MainViewInterface;
class VideoViewManager;

// The live monitoring page: four grids of tiles side by side behind page
// dots, of which only the one shown streams; the toolbar with the alarm line
// (`LiveToolbar`; what its keys do is here), the dwell tour, the pop-over
// panels (colour, PTZ, talk, alarm list, channel chooser; `LivePanels`) and
// the hidden talk tile; and the layout (each page's mode and channels),
// kept between its openings and runs by a LiveLayoutStore. It reaches the
// devices only through the main view. Main thread only.
class LiveView : public LiveViewPage,
                 public VideoViewManagerDelegate,
                 public PLAYERMESSAGE,
                 public PAGE_CONTROL_DELEGATE,
                 public LivePanelHost {
  Q_OBJECT
 public:
  static constexpr int32_t kPages = 4;
  static constexpr double kToolbarHeight = LiveToolbar::kHeight;
  static constexpr double kDevicePanelRoom = 294;
  static constexpr double kMargin = 20;
  // The toolbar keys' tags beside the grid modes (1, 4, 6, 8, 9, 13, 16),
  // which BtnAction takes.
  using ToolbarTag = LiveToolbar::Tag;
  using enum LiveToolbar::Tag;

  explicit LiveView(const platform::Rect& frame);
  ~LiveView() override;

  void setM_pParent(MainViewInterface* parent);
  // What the device panel key (kDevicePanelKey) does: the shell shows or hides its panel.
  void setDevicePanelToggle(std::function<void()> toggle) { m_devicePanelToggle = std::move(toggle); }
  // Where the layout goes between the openings of the live page in a run;
  // without one the page keeps a store of its own.
  void setLayoutStore(std::shared_ptr<LiveLayoutStore> store);
  MainViewInterface* m_pParent() const { return m_parent; }

  // The layout, through the layout store: the play order file, or the
  // layout held for the run.
  void ReadModeAndChannelFromFile() override;
  void SaveModeAndChannelToFile() override;

  // HubLivePage
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;
  void OnChannelColor(const QString& uuid, int channel, uint32_t color) override;
  void UpdateAlarmInfo(const QString& text) override;
  void showPtzView(int channel, int count) override;
  void OnChannelState(const QString& uuid, int channel, int state) override;
  void UpdatePlayerChannel(const QString& uuid, int channel, int state) override;
  void PlayPageChannel(const QString& uuid) override;
  void UpdateDeviceName(const QString& uuid, const QString& name, int state) override;
  void PlayChannel(const QString& uuid, int channel, const QString& mac, int serverType,
                   const QString& deviceName) override;
  bool PlayDragChannel(const QString& uuid, int channel, const QString& mac, int serverType,
                       const platform::Point& position, const QString& deviceName) override;
  bool IsDevicePlaying(const QString& uuid, int channel) override;
  bool GetDwellState() override;

  // The device refused talk: capture stops, the mark goes, the operator is told.
  void OnTalkRequestFailed() override;

  // Page frame, device panel key, dwell, tear-down.
  void ResizeUI(bool devicePanelShown) override;
  void UpdateHideBtnState(bool hidden) override;
  void StartDwellTimer();
  void StopDwellTimer() override;
  void StartDwellAnimate();
  void StopDwellAnimate();
  void ReleaseAllResource() override;

  // Toolbar and pages.
  void BtnAction(int32_t tag);
  void DWell();
  void ShowAlarmInfoUI(QWidget* anchor);
  void PageValueChange(int32_t page);
  void pageValueChange_Delegate(BaseNSPageControl* control) override;
  void PageChangeResponse();
  void RealPlay(const QString& uuid, int32_t channel, const QString& mac, int32_t serverType, Player_UI* tile,
                const QString& deviceName);

  // VideoViewManagerDelegate
  void VideoViewManagerDelegate_RequestAudio(const QString& uuid, int32_t channel) override;
  void VideoViewManagerDelegate_DeleteChannel(const QString& uuid, int32_t channel) override;
  void VideoViewManagerDelegate_DB_Channel(const QString& uuid, int32_t channel, bool start) override;
  void VideoViewManagerDelegate_ChooseChannel(const QString& uuid, int32_t channel, BaseNSButton* sender) override;

  // PLAYERMESSAGE of the talk tile.
  void OnGetAudioRecordData(const uint8_t* data, int32_t length) override;

  // LivePanelHost
  MainViewInterface* mainView() const override { return m_parent; }
  Player_UI* selectedTile() const override;
  Player_UI* talkTile() const override { return m_pTalkPlayer.get(); }
  void closeListening() override;
  void openPopover(PopoverKind kind, QWidget* anchor) override;

  // What the page shows, for the shell and tests.
  VideoViewManager* videoManager(int32_t page) const;
  VideoViewManager* visibleGrid() const;
  int32_t currentPage() const;
  int32_t streamingPage() const { return m_iLastPageIndex; }
  BaseNSButton* toolbarKey(int32_t tag) const;
  BaseNSPageControl* pageControl() const { return m_pVideoPageControl; }
  BaseNSLable* alarmLine() const { return m_toolbar ? m_toolbar->alarmLine() : nullptr; }
  platform::Popover* popover() const { return m_panels->popover(); }
  QWidget* popoverContent(PopoverKind kind) const;
  LivePtzPanel* ptzPanel() const { return m_panels->ptz(); }
  LiveColorPanel* colorPanel() const { return m_panels->color(); }
  LiveTalkPanel* talkPanel() const { return m_panels->talk(); }
  LiveAlarmPanel* alarmPanel() const { return m_panels->alarm(); }
  LiveChannelChooser* channelChooser() const { return m_panels->chooser(); }
  platform::ImageView* dwellIcon() const { return m_toolbar ? m_toolbar->dwellIcon() : nullptr; }
  NewScrollView* pagedArea() const { return m_pVideoScrollView; }
  // Alarm sounds played in this run.
  static int alarmSoundCount();

 private:
  void SetupUI();
  void InitVideoArea();
  void LayoutVideoArea(double areaWidth);
  void awakeAudioLib();
  void ShowPage(int32_t page);
  void CloseAllChannel();
  void DwellStep();
  void PlayAlarmSound();
  void FillPageFromFile(int32_t page, int32_t mode, const std::vector<TileRecord>& records);
  PlayOrderFile::Content ShownLayout() const;
  VideoViewManager* GridOf(int32_t page) const;

  MainViewInterface* m_parent = nullptr;
  std::function<void()> m_devicePanelToggle;
  std::shared_ptr<LiveLayoutStore> m_layouts;
  QPointer<NewScrollView> m_pVideoScrollView;
  QPointer<BaseNSPageControl> m_pVideoPageControl;
  std::unique_ptr<LiveToolbar> m_toolbar;
  QPointer<BaseView_UI> m_pVideoContentView;
  std::array<QPointer<VideoViewManager>, kPages> m_pVideoManager;
  int32_t m_iLastPageIndex = 0;
  QPointer<platform::ImageView> m_pLiveTopImageView;
  QPointer<platform::ImageView> m_pLiveBottomImageView;
  std::unique_ptr<Player_UI> m_pTalkPlayer;
  std::unique_ptr<LivePanels> m_panels;
  DwellTour m_dwell;
  std::unique_ptr<AlarmSound> alarmSound;
};
