/*
 * Keeps the results of each kind of search, shows them in a pane per kind and plays the recording
 * the user picks. Replies from the recorder come in through the Search...Result overrides and fill
 * the lists or the day bars; a table selection or a play button then hides the pane and opens a
 * panel over the page. The remote panel calls back through RemotePlaybackHost and the page passes
 * those requests to the main view, while video and audio go the other way through the On...
 * overrides. The view id, the search range and the two panel pointers tie these paths together.
 */
#pragma once

#include <QList>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QTimeEdit>
#include <QPointer>

#include <cstdint>
#include <memory>

#include "pages/DetailPage.h"
#include "pages/HubPlaybackPage.h"
#include "pages/OfflineAlerts.h"
#include "platform/DelayedCall.h"
#include "playback/FILE_OPRATION.h"
#include "playback/FolderReader.h"
#include "playback/LocalPlayback_UI.h"
#include "playback/PlaybackResultTable.h"
#include "playback/RemotePlayback_UI.h"
#include "playback/RemotePlaybackHost.h"
#include "playback/records/RECFileItem.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseUITabBarDelegate.h"

class MainViewInterface;

namespace tile {
class EngineClock;
}

// The playback page: finds the recordings of one device on this computer
// (the record folder) or on the recorder (by time, event or file) and plays
// them in the remote or the local playback panel. The record folder is read
// off the main thread: while it is, the local pane says so; a clip still
// being finished on the disk is marked so until it is whole.
class PlaybackView : public DetailPage,
                     public HubPlaybackPage,
                     public BaseUITabBarDelegate,
                     public FILE_OPRATION,
                     public RemotePlaybackHost {
  Q_OBJECT
 public:
  enum Tag : int32_t {
    kTabLocalFile = 1000,
    kTabTime = 1001,
    kTabEvent = 1002,
    kTabRemoteFile = 1003,
    kChannelBoxTag = 2000,
    // The day bar of zero-based channel c is tagged kDayBarTag + c, so the bar labelled CH:3 has
    // tag 2102.
    kDayBarTag = 2100,
  };

  PlaybackView(const platform::Rect& frame, MainViewInterface& mainView);
  ~PlaybackView() override;

  // The main view.
  void SetupDeviceUI(const QString& uuid, int channelCount, int serverType) override;
  void releaseAllResource() override;
  QString PageDeviceUUID() const override { return deviceUUID(); }
  // This and the three media overrides below go to the open remote panel; with no remote panel
  // open the data is dropped.
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;
  // Each reply is painted on the channel's day bar at once, without waiting for endFlag. A channel
  // at or above the channel count is ignored.
  void SearchTimeResult(int channel, int64_t start, int64_t end, bool endFlag) override;
  // Replies gather in the list, and the table is reloaded only on the one with endFlag set.
  // SearchFileResult works the same way on its own list.
  void SearchEventResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) override;
  void SearchFileResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) override;
  void SearchNoDataResult() override;
  void OnQuertyLastError(int32_t errorCode) override;
  // Takes a TileState value. It reaches the open remote panel first, then decides whether the
  // offline alert is shown or withdrawn.
  void UpdatePlayerChannel(int state) override;

  // The tab bar and the search button.
  void tabBar(BaseNSTabBar* bar, BaseUITabBarItem* item) override;
  void SearchResponse();

  // The panels.
  void RequestPlaybackData(int channel, int64_t begin, int64_t end) override;
  void PlayBackIndexFeedback(int32_t frameIndex) override;
  void StopDevicePlayback() override;
  void StopRemoteFile() override;
  // The local panel's way back: the page forgets the panel, shows the hidden pane again and clears
  // the table selection.
  void showView() override;
  // Deletes the file of the row selected in the local table, so the selection has to survive for
  // as long as the local panel is open.
  void Delete_File() override;

  // Opening a recording.
  void PlayLocalFile(const QString& path, int channel);
  void PlayRemoteFile(const playback::RECFileItem& item);
  // Plays the whole search range of a zero-based channel, not just the spans painted on its bar.
  void PlayRemoteTime(int channel);

  // Tests: the panels' tiles pace by this clock; the pickers and state.
  void setEngineClock(std::shared_ptr<tile::EngineClock> clock) { m_clock = std::move(clock); }
  void setPickedDate(int year, int month, int day);
  void setPickedTime(int hour, int minute, int second);
  int64_t m_lSearchBeginTime() const { return m_begin; }
  int64_t m_lSearchStopTime() const { return m_end; }
  int m_iVideoChannelCount() const { return m_channelCount; }
  int m_viewID() const { return m_viewId; }
  const QList<int>& m_pCheckChannelArray() const { return m_checked; }
  const QList<playback::RECFileItem>& m_pLFileArray() const { return m_localFiles; }
  const QList<playback::RECFileItem>& m_pEventArray() const { return m_events; }
  const QList<playback::RECFileItem>& m_pRFileArray() const { return m_remoteFiles; }
  BaseSkinEdgeView* m_pDeviceUIBGView() const { return m_frameView; }
  BaseNSTabBar* m_pBottomTabBar() const { return m_tabBar; }
  RemotePlayback_UI* m_pRemotePlayer() const { return m_remote; }
  LocalPlayback_UI* localPlayer() const { return m_local; }
  // The record folder is being read: the local pane says so.
  bool readingLocalFiles() const { return m_localReader.Reading(); }
  BaseNSLable* localReadingLabel() const { return m_localReading; }
  BaseNSCheckBox* channelBox(int channel) const;
  BaseNSSchedule* dayBar(int channel) const;
  BaseNSButton* timePlayButton(int channel) const;
  BaseNSButton* searchButton() const { return m_searchButton; }
  PlaybackResultTable* localTable() const { return m_localTable; }
  PlaybackResultTable* eventTable() const { return m_eventTable; }
  PlaybackResultTable* remoteFileTable() const { return m_fileTable; }
  QWidget* pane(int viewId) const;
  QWidget* conditionView() const { return m_conditionView; }
  bool graphicalDatePicker() const { return m_calendar != nullptr; }
  double m_fConditionViewWidth() const { return m_conditionWidth; }

 private:
  // A one-button alert with the localised text of key.
  static void ShowAlert(const char* key);
  void buildFrame();
  void buildTabBar(int serverType);
  void InitLFileSearchView(const platform::Rect& frame);
  void InitTimeSearchView(const platform::Rect& frame);
  void InitEventSearchView(const platform::Rect& frame);
  void InitRFileSearchView(const platform::Rect& frame);
  // Each column pairs a text key with its share of the pane's width. The table is given the
  // address of list, so the list has to live as long as the table.
  PlaybackResultTable* buildTablePane(QWidget* pane, int table, const QList<playback::RECFileItem>* list,
                                      const QList<std::pair<const char*, double>>& columns);
  void InitConditionView(const platform::Rect& frame);
  void UpdateSearchConditon();
  void GetSearchCondition();
  void SearchLFile();
  void localFilesRead(QList<playback::RECFileItem> found);
  bool markFinishingClips();
  void showLocalReading();
  void SearchServerData(int searchType);
  void showPane(int viewId);
  void ClearLFileUI();
  void ClearTimeUI();
  void ClearEventUI();
  void ClearRFileUI();
  // Hides the pane named by m_viewId; showScrollView shows it again. Set m_viewId before hiding
  // and leave it alone until the pane is back.
  void hideScrollView();
  void showScrollView();
  void onTableSelection(int viewId, int row);
  void openRemotePanel(int channel, int64_t begin, int64_t end);
  // With stopDevice false the panel is taken down without telling the device to stop.
  void closeRemotePanel(bool stopDevice);
  void closeLocalPanel();
  void detachTables();
  int selectedTab() const;
  platform::Rect panelFrame() const;

  // Held by reference, so the main view has to outlive the page.
  MainViewInterface& m_mainView;
  // Handed on to each panel opened afterwards; a panel that is already open keeps the clock it was
  // given.
  std::shared_ptr<tile::EngineClock> m_clock;
  int m_channelCount = 0;
  // 1 is the local files, 2 the time search, 3 the events and 4 the recorder's files.
  int m_viewId = 0;
  // Start of the search range in seconds since 1970, with m_end as its end. Time replies are
  // clipped against this pair, so changing it between a search and its replies shifts what the
  // bars show.
  int64_t m_begin = 0;
  int64_t m_end = 0;
  double m_conditionWidth = 0;
  QString m_playbackUUID;  // the device the open remote panel plays from
  QList<int> m_checked;
  // The local table works on this very list, so every change here needs a reloadData to bring the
  // rows back in step.
  QList<playback::RECFileItem> m_localFiles;
  QList<playback::RECFileItem> m_events;
  QList<playback::RECFileItem> m_remoteFiles;
  // The QPointers turn null when Qt destroys their widget, which is why users of these members
  // test them first.
  QPointer<BaseSkinEdgeView> m_frameView;
  QPointer<QWidget> m_content;
  QPointer<BaseNSTabBar> m_tabBar;
  QPointer<QWidget> m_localPane;
  QPointer<QWidget> m_timePane;
  QPointer<QWidget> m_eventPane;
  QPointer<QWidget> m_filePane;
  QPointer<QWidget> m_timeView;
  QPointer<PlaybackResultTable> m_localTable;
  QPointer<PlaybackResultTable> m_eventTable;
  QPointer<PlaybackResultTable> m_fileTable;
  QPointer<QWidget> m_conditionView;
  QPointer<QWidget> m_channelView;
  QPointer<QCalendarWidget> m_calendar;
  QPointer<QDateEdit> m_dateEdit;
  QPointer<QTimeEdit> m_timeEdit;
  QPointer<BaseNSButton> m_searchButton;
  QList<QPointer<BaseNSCheckBox>> m_boxes;
  OfflineAlerts m_offlineAlerts;
  // Indexed by zero-based channel, like m_playButtons.
  QList<QPointer<BaseNSSchedule>> m_bars;
  QList<QPointer<BaseNSButton>> m_playButtons;
  // The table handler and PlayRemoteTime refuse to open anything while this or m_local is set,
  // which keeps them to one panel at a time.
  QPointer<RemotePlayback_UI> m_remote;
  QPointer<LocalPlayback_UI> m_local;
  QPointer<BaseNSLable> m_localReading;
  playback::FolderReader m_localReader;
  platform::DelayedCall m_finishingWatch;
};
