// The playback page's result panes, the device's replies and the playback
// panels it opens.
#include <QFile>

#include "pages/MainViewInterface.h"
#include "platform/ScrollView.h"
#include "platform/ViewFrame.h"
#include "playback/LocalPlayback_UI.h"
#include "playback/PlaybackResultTable.h"
#include "playback/PlaybackView.h"
#include "playback/RemotePlayback_UI.h"
#include "playback/records/PlaybackChannelRights.h"
#include "playback/records/TimeSpanCells.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"
#include "ui/TableHeaderItem.h"
#include "ui/TileState.h"

using platform::Rect;
using playback::PlaybackChannelRights;
using playback::RECFileItem;
using Table = playback::ResultCellText::Table;

namespace {
constexpr double kHeaderHeight = 40;
constexpr double kRowHeight = 40;
// Leaves room for the play button, from 5 to 35, and the channel label, from 38 to 128.
constexpr double kBarLeft = 130;
constexpr double kRulerHeight = 30;
constexpr double kBarRightInset = 5;
// The ruler puts a 2-point line before each mark's label and 3 points
// between a label's end and the next one.
constexpr double kRulerLineWidth = 2;
constexpr double kRulerGap = 3;
constexpr int32_t kLastErrorReported = 1002;

QWidget* newPane(const Rect& frame, QWidget* parent) {
  auto* pane = new NSColorView(frame);
  platform::ViewFrame::addSubview(parent, pane);
  return pane;
}
}  // namespace

// ---- panes ----

PlaybackResultTable* PlaybackView::buildTablePane(QWidget* pane, int table, const QList<RECFileItem>* list,
                                                  const QList<std::pair<const char*, double>>& columns) {
  // Frames here count y upwards from the bottom edge, so the header sits at height - 40 and the
  // table fills the space from 0 up to it.
  const Rect frame = platform::ViewFrame::bounds(pane);
  QList<TableHeaderItem> headers;
  QList<float> widths;
  for (const auto& [key, share] : columns) {
    // The same widths go to the header and to the rows, which keeps them aligned. In a pane 800
    // wide, shares of 0.3 and 0.7 give columns of 240 and 560. The shares of a table should add up
    // to 1 to fill the pane.
    const auto width = static_cast<float>(frame.width * share);
    headers.append(TableHeaderItem(GlobalFunctions::GetLocalString(key), width));
    widths.append(width);
  }
  AddTableHeaderToView({0, frame.height - kHeaderHeight, frame.width, kHeaderHeight}, headers, pane);
  // The kind of table travels as a plain int and is cast back here, so callers must pass a value
  // of Table.
  auto* view = new PlaybackResultTable({0, 0, frame.width, frame.height - kHeaderHeight}, static_cast<Table>(table),
                                       list, widths);
  platform::ViewFrame::addSubview(pane, view);
  return view;
}

void PlaybackView::InitLFileSearchView(const Rect& frame) {
  m_localPane = newPane(frame, m_content);
  m_localTable = buildTablePane(m_localPane, int(Table::LocalFile), &m_localFiles,
                                {{"Playback_LF_Channel", 0.3}, {"Playback_LF_BeginTime", 0.7}});
  // The number is the view id, not the Table value; onTableSelection uses it to pick the list and
  // the pane to hide.
  m_localTable->setSelectionHandler([this](int row) { onTableSelection(1, row); });
  // Over the table while the record folder is being read.
  const double tableHeight = frame.height - kHeaderHeight;
  // Centres a 30-point label in the table area: with a table 400 high it runs from 185 to 215.
  m_localReading = AddLableToView({0, tableHeight / 2 - 15, frame.width, 30},
                                  GlobalFunctions::GetLocalString("Playback_LF_Reading"), 0, m_localPane);
  if (m_localReading) {
    m_localReading->setAlignment(2);  // centred
    m_localReading->setTextColor(Qt::black);
    m_localReading->hide();
  }
}

void PlaybackView::InitEventSearchView(const Rect& frame) {
  m_eventPane = newPane(frame, m_content);
  m_eventTable = buildTablePane(m_eventPane, int(Table::Event), &m_events,
                                {{"Playback_Event_Channel", 0.1},
                                 {"Playback_Event_StartTime", 0.35},
                                 {"Playback_Event_EndTime", 0.35},
                                 {"Playback_Event_Type", 0.2}});
  m_eventTable->setSelectionHandler([this](int row) { onTableSelection(3, row); });
}

void PlaybackView::InitRFileSearchView(const Rect& frame) {
  m_filePane = newPane(frame, m_content);
  m_fileTable = buildTablePane(m_filePane, int(Table::RemoteFile), &m_remoteFiles,
                               {{"Playback_RF_Channel", 0.1},
                                {"Playback_RF_StartTime", 0.35},
                                {"Playback_RF_EndTime", 0.35},
                                {"Playback_RF_Type", 0.2}});
  m_fileTable->setSelectionHandler([this](int row) { onTableSelection(4, row); });
}

void PlaybackView::InitTimeSearchView(const Rect& frame) {
  m_timePane = newPane(frame, m_content);
  // The ruler's hours lie over the day bars: its six marks four hours apart
  // span the bar's width, each line on its hour. The ruler is as wide as that
  // asks; the plain header bar behind it fills the rest of the pane.
  const double barWidth = frame.width - kBarLeft - kBarRightInset;
  AddTableHeaderToView({0, frame.height - kRulerHeight, frame.width, kRulerHeight}, {}, m_timePane);
  // The label starts 2 points right of the bar's left edge, so the line before it falls on the
  // edge itself, at hour 0.
  const double rulerLeft = kBarLeft + kRulerLineWidth;
  // In a pane 735 wide the bar is 600 and the ruler 132 + 600 - 18 = 714. Past its left offset
  // that leaves 582 points, or 97 for each of six labels; with the 3-point gap the marks step by
  // 100, a sixth of the bar.
  AddTimeLableToView({0, frame.height - kRulerHeight, rulerLeft + barWidth - 6 * kRulerGap, kRulerHeight},
                     static_cast<float>(rulerLeft), m_timePane);
  const double visible = frame.height - kRulerHeight;
  platform::ScrollView* scroll = AddScrollViewToView({0, 0, frame.width, visible}, 1, m_timePane);
  // Without a scroll view no rows are built, so the bar and button lists stay empty.
  if (!scroll) return;
  scroll->setBackgroundColor(Qt::white);
  scroll->setDrawsBackground(true);
  // The document is at least as tall as the visible part, so a few channels still start at the
  // top. With 400 visible, 4 channels need only 160 and the height stays 400; 16 channels need
  // 640, and the view scrolls to 240 to show the top.
  const double docHeight = std::max(visible, m_channelCount * kRowHeight);
  const double docWidth = frame.width;
  auto* doc = new QWidget;
  platform::ViewFrame::setFrame(doc, {0, 0, docWidth, docHeight});
  m_timeView = doc;
  for (int c = 0; c < m_channelCount; ++c) {
    // Rows are laid from the top down although y grows upwards: in a document 640 high, channel
    // index 0 is at 600 and index 1 at 560.
    const double y = docHeight - (c + 1) * kRowHeight;
    BaseNSButton* play = AddButtonToView({5, y + 5, 30, 30}, QString(), GlobalFunctions::GetImage("playback_play"),
                                         nullptr, c, doc);
    if (play) connect(play, &BaseNSButton::clicked, this, [this, c] { PlayRemoteTime(c); });
    // Appended even when null, so that the position in the list stays equal to the channel index.
    m_playButtons.append(play);
    BaseNSLable* label = AddLableToView({38, y + 8, 90, 24}, QStringLiteral("CH:%1").arg(c + 1), c, doc);
    if (label) label->setTextColor(Qt::black);
    m_bars.append(AddScheduleToView({kBarLeft, y + 5, docWidth - kBarLeft - kBarRightInset, 30}, kDayBarTag + c, doc));
  }
  scroll->setDocumentView(doc);
  scroll->scrollPoint({0, docHeight - visible});  // channel 1 first
}

// ---- replies ----

void PlaybackView::SearchTimeResult(int channel, int64_t start, int64_t end, bool /*endFlag*/) {
  // The first reply of any kind ends the wait display, even if more are to come.
  if (m_frameView) m_frameView->HideProgressControl();
  BaseNSSchedule* bar = channel < m_channelCount ? dayBar(channel) : nullptr;
  if (!bar) return;
  // A recording may begin before the search range or run past its end; Clip turns it into seconds
  // for the bar. When it yields no cells the bar is left as it was.
  const auto cells = playback::TimeSpanCells::Clip(m_begin, m_end, start, end);
  if (!cells) return;
  bar->SetSchedule(cells->startSecond, cells->endSecond, true);
  bar->UpdateSchedule();
}

// Only adds to the list: entries of an earlier search stay in front unless the list was cleared
// before the new one began.
void PlaybackView::SearchEventResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) {
  if (m_frameView) m_frameView->HideProgressControl();
  m_events.append(RECFileItem(channel, start, end, static_cast<uint32_t>(eventType)));
  // Reloading once, on the last reply, spares a rebuild per event. Until then the table has not
  // been told of the new entries.
  if (endFlag && m_eventTable) m_eventTable->reloadData();
}

void PlaybackView::SearchFileResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) {
  if (m_frameView) m_frameView->HideProgressControl();
  m_remoteFiles.append(RECFileItem(channel, start, end, static_cast<uint32_t>(eventType)));
  if (endFlag && m_fileTable) m_fileTable->reloadData();
}

void PlaybackView::SearchNoDataResult() {
  if (m_frameView) m_frameView->HideProgressControl();
  ShowAlert("Playback_Search_NoData");
}

void PlaybackView::OnQuertyLastError(int32_t errorCode) {
  // Any other code is ignored and leaves the wait display running.
  if (errorCode != kLastErrorReported) return;
  // The answer to a search too: it ends the wait.
  if (m_frameView) m_frameView->HideProgressControl();
  ShowAlert("Playback_Device_Ability");
}

// A search under way ends with the link, and is told; the open remote panel
// shows the lost link and plays on once the device is back.
void PlaybackView::UpdatePlayerChannel(int state) {
  // Comes before the early returns below, so the panel hears of every state whether or not a
  // search is running.
  if (m_remote) m_remote->UpdatePlayerState(state);
  if (state == TileState::kAllowed) {
    // The link is back, so an alert raised for this device no longer applies.
    m_offlineAlerts.withdraw(deviceUUID());
    return;
  }
  // The progress display stands for a search under way. A link lost while none is running raises
  // no alert here.
  if (!m_frameView || !m_frameView->IsProgressShowing()) return;
  m_frameView->HideProgressControl();
  m_offlineAlerts.show(deviceUUID());
}

// ---- media of the remote playback ----

void PlaybackView::OnVideoFrame(const device::VideoFrame& frame) {
  // Frames can still arrive after the panel has closed; closeRemotePanel clears m_remote, and they
  // end here.
  if (m_remote) m_remote->OnVideoFrame(frame);
}

void PlaybackView::OnVideoFormat(const device::VideoFormat& format) {
  if (m_remote) m_remote->OnVideoFormat(format);
}

void PlaybackView::OnAudioFormat(const device::AudioFormat& format) {
  if (m_remote) m_remote->OnAudioFormat(format);
}

void PlaybackView::OnAudioBlock(const device::AudioBlock& block) {
  if (m_remote) m_remote->OnAudioBlock(block);
}

// ---- opening and closing the panels ----

Rect PlaybackView::panelFrame() const {
  const Rect bounds = platform::ViewFrame::bounds(const_cast<PlaybackView*>(this));
  return {20, 20, bounds.width - 20, bounds.height - 46};
}

void PlaybackView::hideScrollView() {
  if (QWidget* p = pane(m_viewId)) p->hide();
}

void PlaybackView::showScrollView() {
  if (QWidget* p = pane(m_viewId)) p->show();
}

// Opens the recording behind a row. A row outside the list, such as -1 for no selection, is
// ignored, and so is any selection made while a panel is open.
void PlaybackView::onTableSelection(int viewId, int row) {
  const QList<RECFileItem>& list = viewId == 1 ? m_localFiles : viewId == 3 ? m_events : m_remoteFiles;
  if (row < 0 || row >= list.size() || m_remote || m_local) return;
  // A copy, so that the item stays valid whatever happens to the list while the panel opens.
  const RECFileItem item = list[row];
  // Has to be set before hideScrollView, which looks up the pane by this id, and it later tells
  // showScrollView which pane to bring back.
  m_viewId = viewId;
  hideScrollView();
  if (viewId == 1) {
    // The table keeps its selection here, because Delete_File finds the file by the selected row.
    // showView clears it once the panel closes.
    PlayLocalFile(item.m_strFilePath(), item.m_iChannel());
    return;
  }
  PlayRemoteFile(item);
  PlaybackResultTable* table = viewId == 3 ? m_eventTable : m_fileTable;
  // Nothing needs the row once the remote panel is open, so the selection goes at once instead of
  // on closing.
  if (table) table->clearSelectionSilently();
}

// Makes no check for an open panel itself: callers have to do that first, as onTableSelection
// does.
void PlaybackView::PlayLocalFile(const QString& path, int channel) {
  auto* panel = new LocalPlayback_UI(panelFrame(), path, channel, m_clock);
  panel->setDelegate(this);
  platform::ViewFrame::addSubview(this, panel);
  m_local = panel;
}

void PlaybackView::PlayRemoteFile(const RECFileItem& item) {
  openRemotePanel(item.m_iChannel(), item.m_lStartTime(), item.m_lEndTime());
}

void PlaybackView::PlayRemoteTime(int channel) {
  if (m_remote || m_local) return;
  // Brings the search condition up to date before m_begin and m_end are read for the request.
  GetSearchCondition();
  m_viewId = 2;
  hideScrollView();
  openRemotePanel(channel, m_begin, m_end);
}

// Shared by the file, event and time paths. The panel's constructor starts no playback; the
// request at the end does.
void PlaybackView::openRemotePanel(int channel, int64_t begin, int64_t end) {
  auto* panel = new RemotePlayback_UI(panelFrame(), begin, end, channel, m_clock);
  panel->setM_pParent(this);
  platform::ViewFrame::addSubview(this, panel);
  // This and the uuid must be set before the request: RequestPlaybackData takes m_playbackUUID as
  // soon as m_remote is set, and that would still be empty.
  m_remote = panel;
  m_playbackUUID = deviceUUID();
  RequestPlaybackData(channel, begin, end);
}

void PlaybackView::RequestPlaybackData(int channel, int64_t begin, int64_t end) {
  // While a panel is open its own device is used, so a seek goes to the recorder the playback
  // began on even if the page's device has changed.
  const QString& uuid = m_remote ? m_playbackUUID : deviceUUID();
  m_mainView.RequestPlaybackData(uuid, PlaybackChannelRights::ChannelBit(channel), begin, end);
  // Asked after the playback request, so that a refusal can be reported. The answer comes in
  // through OnQuertyLastError.
  m_mainView.QuertyLastErrorCode(uuid);
}

void PlaybackView::PlayBackIndexFeedback(int32_t frameIndex) {
  if (m_remote) m_mainView.PlayBackIndexFeedback(m_playbackUUID, frameIndex);
}

void PlaybackView::StopDevicePlayback() {
  // Keeps m_remote and the uuid, so the panel can ask for the next position right afterwards.
  if (m_remote) m_mainView.StopRemoteFile(m_playbackUUID);
}

void PlaybackView::StopRemoteFile() {
  showScrollView();
  closeRemotePanel(true);
}

// Does nothing when no panel is open, so a second call does no harm.
void PlaybackView::closeRemotePanel(bool stopDevice) {
  if (!m_remote) return;
  RemotePlayback_UI* panel = m_remote;
  // Cleared before anything is torn down: media or feedback arriving meanwhile finds no panel and
  // is dropped.
  m_remote = nullptr;
  if (stopDevice) m_mainView.StopRemoteFile(m_playbackUUID);
  // Cuts the panel's way back first, so releasing its tile cannot lead to further requests to this
  // page.
  panel->setM_pParent(nullptr);
  panel->ReleaseAllResource();
  platform::ViewFrame::removeFromSuperview(panel);
  // Comes last because the stop request above still needs the uuid.
  m_playbackUUID.clear();
}

void PlaybackView::closeLocalPanel() {
  if (!m_local) return;
  LocalPlayback_UI* panel = m_local;
  panel->CloseResponse();  // tells showView, which forgets the panel
}

void PlaybackView::showView() {
  // Forgetting the panel first lets the next table selection pass the check for an open panel.
  m_local = nullptr;
  showScrollView();
  if (m_localTable) m_localTable->clearSelectionSilently();
}

void PlaybackView::Delete_File() {
  // A missing table counts as no selection. Past the range check the table is known to exist,
  // which is why the reload below does not test it.
  const int row = m_localTable ? m_localTable->selectedRow() : -1;
  if (row < 0 || row >= m_localFiles.size()) return;
  QFile::remove(m_localFiles[row].m_strFilePath());
  // The path was read from this entry just above, so it can go only now. Later rows move up by
  // one, and the reload brings the table in line.
  m_localFiles.removeAt(row);
  m_localTable->reloadData();
}
