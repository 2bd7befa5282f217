/*
 * Builds the playback page for one device and runs its searches. SetupDeviceUI clears what the
 * previous device showed, then makes the frame, tabs, panes and condition pane in that order,
 * since later steps use the sizes and widgets of earlier ones. SearchResponse picks the search by
 * the selected tab: local clips are listed through m_localReader and come back in localFilesRead,
 * while the other searches go to the main view as a channel mask and a time range. The result
 * tables read the page's lists by pointer, so a changed list needs a reload or an update of its
 * cells.
 */
#include "playback/PlaybackView.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLoggingCategory>
#include <QTextCharFormat>
#include <QTimeEdit>

#include <cmath>

#include "device/Family.h"
#include "devices/DeviceItem.h"
#include "pages/MainViewInterface.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "platform/ViewFrame.h"
#include "playback/LocalPlayback_UI.h"
#include "playback/PlaybackResultTable.h"
#include "playback/RemotePlayback_UI.h"
#include "playback/records/LocalClipName.h"
#include "playback/records/PlaybackChannelRights.h"
#include "playback/records/PlaybackSearchRange.h"
#include "playback/records/PlaybackSearchType.h"
#include "playback/records/RecordFileState.h"
#include "tile/FinishingWriters.h"
#include "tile/TilePaths.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseUITabBarItem.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"

using platform::Rect;
using playback::PlaybackChannelRights;
using playback::RECFileItem;

namespace {
Q_LOGGING_CATEGORY(lcPlaybackPage, "cms.playback.page", QtWarningMsg)

constexpr double kPlaybackTabBarHeight = 61;
constexpr double kTabBarBottom = 20;
constexpr double kGap = 10;

// Decides between the graphical calendar and the one-line date field; a height of exactly 800
// still gets the field. buildFrame and InitConditionView must both ask it, or the pane would be
// too narrow for the calendar.
bool tallScreen() { return platform::Screen::size().height() > 800; }

const QString kPickerStyle = QStringLiteral("color: white; background-color: rgb(82, 69, 64);");
// The month's name opens the list of months without the mark drawn at its
// foot, which read as part of the name.
const QString kCalendarStyle = QStringLiteral("* { color: white; background-color: rgb(82, 69, 64); }"
                                              " QToolButton::menu-indicator { image: none; width: 0px; }");

// The graphical date picker: white on the picker's brown, its weekday names
// and week numbers white on a darker brown, weekends as any other day.
void styleCalendar(QCalendarWidget* calendar) {
  calendar->setStyleSheet(kCalendarStyle);
  QTextCharFormat header;
  header.setForeground(Qt::white);
  header.setBackground(QColor(56, 47, 43));
  calendar->setHeaderTextFormat(header);
  QTextCharFormat day;
  day.setForeground(Qt::white);
  // Qt gives Saturday and Sunday a red text of their own, so all seven days get the format
  // explicitly.
  for (int d = Qt::Monday; d <= Qt::Sunday; ++d) calendar->setWeekdayTextFormat(Qt::DayOfWeek(d), day);
}

// The room the date picker needs to show every month's name and every column
// whole, measured once on a picker styled as the page's.
QSize calendarSize() {
  static const QSize size = [] {
    QCalendarWidget probe;
    styleCalendar(&probe);
    QSize hint = probe.minimumSizeHint();
    // Qt's hint leaves the twelfth month's name out; a little slack beside it.
    const QFontMetrics metrics(probe.font());
    int first11 = 0;
    for (int m = 1; m <= 11; ++m) first11 = std::max(first11, metrics.horizontalAdvance(probe.locale().monthName(m)));
    // Adds only what the twelfth name needs beyond the longest of the others, plus 8: at 70
    // against 62 pixels the width grows by 16, and with a shorter twelfth name by 8.
    hint.rwidth() += std::max(0, metrics.horizontalAdvance(probe.locale().monthName(12)) - first11) + 8;
    return hint;
  }();
  return size;
}
}  // namespace

void PlaybackView::ShowAlert(const char* key) {
  GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString(QString::fromLatin1(key)));
}

PlaybackView::PlaybackView(const Rect& frame, MainViewInterface& mainView)
    : DetailPage(frame), m_mainView(mainView), m_finishingWatch([this] {
        // Each look marks the clips anew, and the cells are refreshed only when a mark changed.
        // updateCells rather than reloadData keeps the operator's selection.
        if (markFinishingClips() && m_localTable) m_localTable->updateCells();
      }) {}

PlaybackView::~PlaybackView() {
  qCInfo(lcPlaybackPage) << "Playback dealloc";
  // The main view has released the page before it goes; at shut-down the
  // main view may be gone already, so nothing is sent from here.
  closeRemotePanel(false);
  closeLocalPanel();
  detachTables();
}

// ---- life for a device ----

void PlaybackView::SetupDeviceUI(const QString& uuid, int channelCount, int serverType) {
  m_channelCount = std::max(0, channelCount);
  // Whatever plays belongs to the device shown until now: it stops there.
  releaseAllResource();
  DetailPage::SetupDeviceUI(uuid, channelCount, serverType);
  // Must come before the table pointers are cleared below, as detachTables reaches the tables only
  // through them.
  detachTables();
  if (m_frameView) {
    m_frameView->HideProgressControl();
    platform::ViewFrame::removeFromSuperview(m_frameView);
  }
  m_content = nullptr;
  m_tabBar = nullptr;
  m_localPane = m_timePane = m_eventPane = m_filePane = m_timeView = nullptr;
  m_localTable = m_eventTable = m_fileTable = nullptr;
  m_conditionView = m_channelView = nullptr;
  m_calendar = nullptr;
  m_dateEdit = nullptr;
  m_timeEdit = nullptr;
  m_searchButton = nullptr;
  m_boxes.clear();
  m_bars.clear();
  m_playButtons.clear();
  m_checked.clear();
  buildFrame();
  // Without a device the page keeps its bare frame: no tabs, panes or search controls, which is
  // why the methods below check their widgets for null.
  if (uuid.isEmpty()) return;

  buildTabBar(serverType);
  const double contentWidth = m_frameView->GetViewContentWidth();
  const double contentHeight = m_frameView->GetViewContentHeight();
  const double paneX = m_conditionWidth + kGap;
  const double paneY = kTabBarBottom + kPlaybackTabBarHeight + 5;
  // The panes lie right of the condition pane and above the tab bar. With a condition width of 250
  // and a content of 900 by 700, they start at 260, 86 and measure 640 by 609.
  const Rect paneFrame{paneX, paneY, contentWidth - paneX, contentHeight - paneY - 5};
  InitLFileSearchView(paneFrame);
  InitTimeSearchView(paneFrame);
  InitEventSearchView(paneFrame);
  InitRFileSearchView(paneFrame);
  // Leaves the local pane as the visible one, matching the tab selected at first. The pointers are
  // used unchecked, so the Init methods above must have set them.
  for (QWidget* pane : {m_timePane.data(), m_eventPane.data(), m_filePane.data()}) pane->hide();
  InitConditionView({0, kTabBarBottom, m_conditionWidth, contentHeight - kTabBarBottom - 5});
  // Needs the tab bar and the channel boxes, so it runs once both are built.
  UpdateSearchConditon();
}

void PlaybackView::buildFrame() {
  const Rect bounds = platform::ViewFrame::bounds(this);
  m_frameView = new BaseSkinEdgeView({20, 20, bounds.width - 20, bounds.height - 46});
  platform::ViewFrame::addSubview(this, m_frameView);
  auto* content = new NSColorView({10, 10, m_frameView->GetViewContentWidth(), m_frameView->GetViewContentHeight()});
  platform::ViewFrame::addSubview(m_frameView, content);
  m_content = content;
  const QSize screen = platform::Screen::size();
  // About a fifth of the content: 960 gives 200. A screen up to 1200 wide, or one of unknown size,
  // gets 30 more, making 230.
  m_conditionWidth = m_frameView->GetViewContentWidth() * 100 / 480;
  if (screen.isEmpty() || screen.width() <= 1200) m_conditionWidth += 30;
  // Wide enough for the graphical date picker to show every weekday.
  if (tallScreen()) m_conditionWidth = std::max(m_conditionWidth, calendarSize().width() + 2 * kGap);
  // A playback panel still open stays on top.
  if (m_remote) m_remote->raise();
  if (m_local) m_local->raise();
}

void PlaybackView::buildTabBar(int serverType) {
  const double x = m_conditionWidth + kGap;
  m_tabBar = AddBaseNSTabBarToView({x, kTabBarBottom, m_frameView->GetViewContentWidth() - x, kPlaybackTabBarHeight}, 1,
                                   m_content);
  if (!m_tabBar) return;
  struct Tab {
    int32_t tag;
    const char* title;
    const char* image;
  };
  const Tab tabs[] = {{kTabLocalFile, "Playback_UI_LocalFile", "playback_search_local.png"},
                      {kTabTime, "Playback_UI_Time", "playback_search_time.png"},
                      {kTabEvent, "Playback_UI_Event", "playback_search_event.png"},
                      {kTabRemoteFile, "Playback_UI_RemoteFile", "playback_search_file.png"}};
  // The time, event and remote file tabs need a ROV3 device that is not an NVR; any other device
  // gets the local tab alone.
  const bool deviceTabs = serverType == device::Family::kRov3 && !m_mainView.GetIsNVRDevice(deviceUUID());
  QList<BaseUITabBarItem*> items;
  for (const Tab& tab : tabs) {
    if (!deviceTabs && tab.tag != kTabLocalFile) continue;
    items.append(new BaseUITabBarItem(GlobalFunctions::GetLocalString(tab.title), GlobalFunctions::GetImage(tab.image),
                                      tab.tag));
  }
  m_tabBar->setItems(items);
  m_tabBar->setDelegate(this);
  m_tabBar->setSelectedItem(m_tabBar->getItem(kTabLocalFile));
}

void PlaybackView::releaseAllResource() {
  closeRemotePanel(true);
  closeLocalPanel();
  // The running read and the pending look both work on m_localFiles, so they are called off before
  // the list is emptied.
  m_localReader.Drop();
  m_finishingWatch.cancel();
  m_localFiles.clear();
  m_events.clear();
  m_remoteFiles.clear();
  // The lists are empty by now, so the reload leaves the tables without rows. Before the first
  // device is set up there are no tables to tell.
  for (PlaybackResultTable* table : {m_localTable.data(), m_eventTable.data(), m_fileTable.data()}) {
    if (table) table->reloadData();
  }
}

// The tables read the page's lists; a table may outlive the page or a
// rebuild (its frame goes later), so it is told the lists are gone.
void PlaybackView::detachTables() {
  for (PlaybackResultTable* table : {m_localTable.data(), m_eventTable.data(), m_fileTable.data()}) {
    if (table) table->detach();
  }
}

// ---- condition pane ----

void PlaybackView::InitConditionView(const Rect& frame) {
  auto* pane = new NSColorView(frame);
  platform::ViewFrame::addSubview(m_content, pane);
  pane->setStyleSheet(QStringLiteral("NSColorView { border: 1px solid black; }"));
  m_conditionView = pane;
  const double width = frame.width - 2 * kGap;
  // The y axis points up, so the pane is filled from its top edge by lowering this value before
  // each control is placed. A control added in between moves everything after it down.
  double top = frame.height - kGap;
  const QColor labelColor = platform::Colors::rgb(0.24, 0.2, 0.17);
  auto label = [&](const char* key) {
    top -= 26;
    BaseNSLable* l = AddLableToView({kGap, top, width, 24}, GlobalFunctions::GetLocalString(key), 0, pane);
    if (!l) return;
    l->setFont(platform::Fonts::boldSystemFont(1.2));
    l->setTextColor(labelColor);
  };

  label("Playback_ChooseDate");
  // Just one of the two date pickers exists at a time; the other pointer stays null, and the code
  // that reads or sets the date relies on that.
  if (tallScreen()) {
    const double height = std::max(176, calendarSize().height());
    top -= height + 4;
    m_calendar = new QCalendarWidget;
    m_calendar->setSelectedDate(QDate::currentDate());
    styleCalendar(m_calendar);
    platform::ViewFrame::setFrame(m_calendar, {kGap, top, width, height});
    platform::ViewFrame::addSubview(pane, m_calendar);
  } else {
    top -= 30;
    m_dateEdit = new QDateEdit(QDate::currentDate());
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateEdit->setStyleSheet(kPickerStyle);
    platform::ViewFrame::setFrame(m_dateEdit, {kGap, top, width, 26});
    platform::ViewFrame::addSubview(pane, m_dateEdit);
  }

  label("Playback_ChooseTime");
  top -= 30;
  m_timeEdit = new QTimeEdit(QTime(0, 0, 0));
  m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  m_timeEdit->setStyleSheet(kPickerStyle);
  platform::ViewFrame::setFrame(m_timeEdit, {kGap, top, width, 26});
  platform::ViewFrame::addSubview(pane, m_timeEdit);

  label("Playback_ChooseChannel");
  // Four boxes a row, rounded up: 16 channels make 4 rows and 32 make 8. Rows are 30 high and the
  // area at least 150, so 16 channels get 150 and 32 get 240.
  const int rows = (m_channelCount + 3) / 4;
  const double boxHeight = std::max(150.0, rows * 30.0);
  top -= boxHeight + 4;
  auto* boxes = new NSColorView({kGap, top, width, boxHeight});
  platform::ViewFrame::addSubview(pane, boxes);
  m_channelView = boxes;
  const double boxWidth = width / 4;
  const int pic = tallScreen() ? 1 : 0;
  for (int c = 0; c < m_channelCount; ++c) {
    // Rows fill from the top, left to right. Channel 5 in an area 150 high goes to the second
    // column of the second row, at y = 90, with the label 6: labels count from 1, channels and
    // tags from 0.
    const double y = boxHeight - (c / 4 + 1) * 30.0;
    m_boxes.append(AddCheckBoxToView({(c % 4) * boxWidth, y, boxWidth, 28}, QString::number(c + 1), true,
                                     kChannelBoxTag + c, pic, boxes));
  }

  top -= 46;
  m_searchButton = AddButtonToView({kGap, top, width, 36}, GlobalFunctions::GetLocalString("Playback_Btn_Search"),
                                   GlobalFunctions::GetImage("login_btn_bg"), nullptr, 1, pane);
  if (m_searchButton) {
    // Light on the dark key, as the login keys on the same image.
    m_searchButton->setTextColor(paleColor());
    connect(m_searchButton, &BaseNSButton::clicked, this, [this] { SearchResponse(); });
  }
}

// Sets whichever picker was built. Months count from 1, as in QDate.
void PlaybackView::setPickedDate(int year, int month, int day) {
  if (m_calendar) m_calendar->setSelectedDate(QDate(year, month, day));
  if (m_dateEdit) m_dateEdit->setDate(QDate(year, month, day));
}

void PlaybackView::setPickedTime(int hour, int minute, int second) {
  if (m_timeEdit) m_timeEdit->setTime(QTime(hour, minute, second));
}

// Null for a channel out of range as well as for a box already destroyed, since the list holds
// guarded pointers; dayBar and timePlayButton follow the same rule.
BaseNSCheckBox* PlaybackView::channelBox(int channel) const {
  return channel >= 0 && channel < m_boxes.size() ? m_boxes[channel].data() : nullptr;
}

BaseNSSchedule* PlaybackView::dayBar(int channel) const {
  return channel >= 0 && channel < m_bars.size() ? m_bars[channel].data() : nullptr;
}

BaseNSButton* PlaybackView::timePlayButton(int channel) const {
  return channel >= 0 && channel < m_playButtons.size() ? m_playButtons[channel].data() : nullptr;
}

// Without a tab bar or a selected item the local tab counts as selected, so a search then stays on
// the local disk.
int PlaybackView::selectedTab() const {
  BaseUITabBarItem* item = m_tabBar ? m_tabBar->selectedItem() : nullptr;
  return item ? item->tag() : kTabLocalFile;
}

// Brings the channel boxes in line with the user's rights, which count differently on the local
// tab and the device tabs. Call it again whenever the selected tab changes.
void PlaybackView::UpdateSearchConditon() {
  const bool deviceTab = selectedTab() != kTabLocalFile;
  const uint32_t rights = m_mainView.GetUserAuthority(deviceUUID());
  const uint64_t mask = m_mainView.GetPlaybackAuthority(deviceUUID());
  const int count = m_mainView.GetVideoChannelCount(deviceUUID());
  for (int c = 0; c < count; ++c) {
    BaseNSCheckBox* box = channelBox(c);
    // The count comes from the main view and may differ from the number of boxes built; channels
    // without a box are passed over.
    if (!box) continue;
    const PlaybackChannelRights::BoxState state = PlaybackChannelRights::Box(deviceTab, c, rights, mask);
    // Boxes are only ever unticked here. One that becomes enabled again on another tab stays
    // unticked until the operator ticks it.
    if (state.forceUnchecked) box->SetCheckState(false);
    box->SetCheckEnable(state.enabled);
  }
}

// Takes the pickers and boxes over into m_begin, m_end and m_checked, which the searches then use.
// Without a date picker today is taken, without a time picker midnight.
void PlaybackView::GetSearchCondition() {
  const QDate date = m_calendar ? m_calendar->selectedDate() : m_dateEdit ? m_dateEdit->date() : QDate::currentDate();
  const QTime time = m_timeEdit ? m_timeEdit->time() : QTime(0, 0, 0);
  const auto range = playback::PlaybackSearchRange::FromPicked(date.year(), date.month(), date.day(), time.hour(),
                                                              time.minute(), time.second());
  m_begin = range.begin;
  m_end = range.end;
  // The channels are collected anew in ascending order, so the local search lists its clips
  // channel by channel.
  m_checked.clear();
  for (int c = 0; c < m_channelCount; ++c) {
    BaseNSCheckBox* box = channelBox(c);
    if (box && box->GetCheckState()) m_checked.append(c);
  }
}

// ---- tabs and searches ----

void PlaybackView::tabBar(BaseNSTabBar* /*bar*/, BaseUITabBarItem* item) {
  const int tag = item ? item->tag() : kTabLocalFile;
  if (tag == kTabLocalFile) {
    showPane(1);
  } else if (DeviceItem* device = m_mainView.FindDeviceItem(deviceUUID())) {
    if (device->m_bConnected()) {
      // Pane numbers start at 1 for the local tab, so the tab tags must run consecutively in the
      // order local, time, event, remote file. The tag two above kTabLocalFile opens pane 3, the
      // event pane.
      showPane(tag - kTabLocalFile + 1);
    } else {
      if (m_tabBar) m_tabBar->setSelectedItem(m_tabBar->getItem(kTabLocalFile));
      m_offlineAlerts.show(deviceUUID());
    }
  }
  // Runs after the selection has settled, because it asks for the selected tab: when an off-line
  // device sent the choice back to the local tab, the local rules apply.
  UpdateSearchConditon();
}

QWidget* PlaybackView::pane(int viewId) const {
  switch (viewId) {
    case 1: return m_localPane;
    case 2: return m_timePane;
    case 3: return m_eventPane;
    case 4: return m_filePane;
    default: return nullptr;
  }
}

// Shows one pane, hides the other three and empties the results of the one shown, so coming back
// to a tab starts without old rows. An unknown number hides all four and clears nothing.
void PlaybackView::showPane(int viewId) {
  for (int id = 1; id <= 4; ++id) {
    if (QWidget* p = pane(id)) p->setVisible(id == viewId);
  }
  switch (viewId) {
    case 1: ClearLFileUI(); break;
    case 2: ClearTimeUI(); break;
    case 3: ClearEventUI(); break;
    case 4: ClearRFileUI(); break;
    default: break;
  }
}

void PlaybackView::ClearLFileUI() {
  // The earlier read is dropped before the list is emptied, so that its clips do not turn up in
  // the results of the next search.
  m_localReader.Drop();
  m_finishingWatch.cancel();
  m_localFiles.clear();
  if (m_localTable) m_localTable->reloadData();
  showLocalReading();
}

void PlaybackView::ClearEventUI() {
  m_events.clear();
  if (m_eventTable) m_eventTable->reloadData();
}

void PlaybackView::ClearRFileUI() {
  m_remoteFiles.clear();
  if (m_fileTable) m_fileTable->reloadData();
}

void PlaybackView::ClearTimeUI() {
  for (int c = 0; c < m_channelCount; ++c) {
    BaseNSSchedule* bar = dayBar(c);
    // Ends at the first missing bar, either past the end of the list or already destroyed.
    if (!bar) break;
    bar->SetSchedule(0, 86400, false);
  }
}

void PlaybackView::SearchResponse() {
  switch (selectedTab()) {
    case kTabTime:
      // The bars are cleared here because SearchServerData empties only the event and file lists.
      ClearTimeUI();
      SearchServerData(playback::kPlaybackSearchTime);
      break;
    case kTabEvent:
      ClearEventUI();
      SearchServerData(playback::kPlaybackSearchEvent);
      break;
    case kTabRemoteFile:
      ClearRFileUI();
      SearchServerData(playback::kPlaybackSearchFile);
      break;
    // Covers the local tab and, through selectedTab, a page without a tab bar.
    default:
      ClearLFileUI();
      SearchLFile();
      break;
  }
}

void PlaybackView::SearchLFile() {
  ClearLFileUI();
  GetSearchCondition();
  // The UUID becomes part of a path: only the digits the device list makes.
  if (!tile::TilePaths::IsSafeDeviceUuid(deviceUUID())) return localFilesRead({});
  const QString root = platform::Paths::documentsDir() + "/RECORD/" + deviceUUID() + "/";
  // The reading step gets copies of the folder, channels and range and uses nothing of the page;
  // only the second function, which takes the result, works on the page.
  m_localReader.Read<QList<RECFileItem>>(
      [root, checked = m_checked, begin = m_begin, end = m_end] {
        QList<RECFileItem> found;
        // Folders are named by the channel counted from 0: the box labelled 3 reads the folder "2"
        // below the device's own.
        for (int c : checked) found += playback::LocalClipName::List(root + QString::number(c) + "/", c, begin, end);
        return found;
      },
      [this](QList<RECFileItem> found) { localFilesRead(std::move(found)); });
  showLocalReading();
}

void PlaybackView::localFilesRead(QList<RECFileItem> found) {
  m_localFiles = std::move(found);
  // The marks are set before the table reloads, so a clip still being written shows as such from
  // the start. The alert comes last, once the page is up to date.
  markFinishingClips();
  showLocalReading();
  if (m_localTable) m_localTable->reloadData();
  if (m_localFiles.isEmpty()) ShowAlert("Playback_Search_NoData");
}

// A clip that a recording stopped before is still finishing on the disk
// shows as being written, looked at again until it is whole; true when a
// mark changed.
bool PlaybackView::markFinishingClips() {
  bool changed = false;
  bool finishing = false;
  for (RECFileItem& item : m_localFiles) {
    const bool writing = tile::FinishingWriters::IsFinishing(item.m_strFilePath());
    const uint32_t state = writing ? uint32_t{playback::kRecordFileWriting} : 0u;
    finishing = finishing || state != 0;
    // Compared before the new state is stored, as afterwards there would be no difference left to
    // see.
    changed = changed || state != item.m_iFileType();
    item.setM_iFileType(state);
  }
  // Each look that still finds an unfinished clip asks for another one, and the looks end by
  // themselves once every listed clip is whole.
  if (finishing) {
    m_finishingWatch.start(LocalPlayback_UI::kFinishingLookMs);
  } else {
    m_finishingWatch.cancel();
  }
  return changed;
}

void PlaybackView::showLocalReading() {
  if (m_localReading) m_localReading->setVisible(m_localReader.Reading());
}

void PlaybackView::SearchServerData(int searchType) {
  if (searchType == playback::kPlaybackSearchEvent) ClearEventUI();
  if (searchType == playback::kPlaybackSearchFile) ClearRFileUI();
  // A device that is off line would never answer: the wait would have no end.
  const DeviceItem* device = m_mainView.FindDeviceItem(deviceUUID());
  // Checked before the progress control goes up. The old results have been cleared by then, so an
  // off-line device leaves an empty table.
  if (device && !device->m_bConnected()) {
    m_offlineAlerts.show(deviceUUID());
    return;
  }
  GetSearchCondition();
  // The ticked channels are combined with the user's rights once more, as the rights may have
  // changed since the boxes were last updated.
  const uint64_t mask = PlaybackChannelRights::SearchMask(m_checked, m_mainView.GetUserAuthority(deviceUUID()),
                                                          m_mainView.GetPlaybackAuthority(deviceUUID()));
  // Goes up before the request is sent. If the page is set up for another device during the wait,
  // SetupDeviceUI takes it down with the old frame.
  if (m_frameView) m_frameView->ShowProgressControl();
  m_mainView.SearchPlaybackData(deviceUUID(), mask, m_begin, m_end, searchType, playback::kPlaybackSearchAllEvents);
}
