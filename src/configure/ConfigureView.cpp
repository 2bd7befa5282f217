#include "configure/ConfigureView.h"
#include "configure/ConfigureItemBaseView.h"
#include "configure/ConfigurePageFactory.h"
#include "configure/ConfigurePageKinds.h"
#include "configure/records/ConfigDetailChoice.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "device/Family.h"
#include "devices/DeviceItem.h"
#include "pages/MainViewInterface.h"
#include "platform/AlertService.h"
#include "platform/Screen.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSActionColorView.h"

#include <algorithm>
#include <cmath>
#include <utility>

using configure::ConfigDetailChoice;
using configure::ConfigPageTag;
using Asker = configure::ConfigQueryQueue::Asker;

ConfigureView::ConfigureView(const platform::Rect& frame, MainViewInterface& mainView)
    : DetailPage(frame), m_mainView(&mainView) {}

ConfigureView::~ConfigureView() { qCInfo(lcConfigure) << "Configure dealloc"; }

uint32_t ConfigureView::GetProductType() const { return m_mainView ? m_mainView->GetProductType(m_uuid) : 0; }

bool ConfigureView::deviceKnown() const { return m_mainView && m_mainView->FindDeviceItem(m_uuid); }

bool ConfigureView::overlayShowing() const { return m_bgView && m_bgView->IsProgressShowing(); }

void ConfigureView::alert(const char* key) {
  // What says the device is offline goes when the device is back.
  if (qstrcmp(key, "Device_State_Offline") == 0) {
    m_offlineAlerts.show(m_uuid);
    return;
  }
  platform::AlertRequest request;
  request.message = GlobalFunctions::GetLocalString(QString::fromLatin1(key));
  platform::AlertService::show(request);
}

// ---- building

void ConfigureView::SetupDeviceUI(const QString& uuid, int channelCount, int serverType) {
  if (m_built) {
    if (m_bgView) m_bgView->HideProgressControl();
    DoLeaveWork();
    if (m_bgView) platform::ViewFrame::removeFromSuperview(m_bgView);
    m_bgView = nullptr;
    m_rows.clear();
    m_selectedRow = nullptr;
  }
  DetailPage::SetupDeviceUI(uuid, channelCount, serverType);
  // Another device's link answers nothing this frame asks.
  if (uuid != m_uuid) m_queries.clear();
  m_uuid = uuid;
  m_serverType = serverType;
  m_videoChannels = m_mainView->GetVideoChannelCount(uuid);
  m_audioChannels = m_mainView->GetAudioChannelCount(uuid);
  m_alarmCount = m_mainView->GetAlarmOutCount(uuid);
  m_needShowFrameResource = m_mainView->GetNeedShowFrameResouce(uuid);
  m_nvr = m_mainView->GetIsNVRDevice(uuid);
  m_hdChip = m_mainView->GetIsHDChipDevice(uuid);
  m_router.setChannelCount(m_videoChannels);
  // Another device's limits and lists never carry over.
  if (uuid != m_capabilitiesUuid) {
    m_caps.reset();
    m_ptz.clear();
    m_capabilitiesUuid = uuid;
  }
  buildLayout();
  SetupConfigureItemUI();
  m_built = true;
  if (!uuid.isEmpty()) ShowDetailView();
}

void ConfigureView::buildLayout() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double h = bounds.height;
  m_bgView = new BaseView_UI({20, 20, w - 20, h - 45});
  platform::ViewFrame::addSubview(this, m_bgView);
  auto* edge = new BaseSkinEdgeView({0, 0, w - 20, h - 45});
  platform::ViewFrame::addSubview(m_bgView, edge);
  const double detailW = edge->GetViewContentWidth();
  const double detailH = edge->GetViewContentHeight();
  m_detailView = new BaseView_UI({edge->GetLeftEdgePosition(), edge->GetBottomEdgeHeight(), detailW, detailH});
  platform::ViewFrame::addSubview(edge, m_detailView);

  const int screenHeight = platform::Screen::size().height();
  m_fCfgViewWidth = static_cast<float>(detailW * 10 / 61);
  if (screenHeight <= 720) m_fCfgViewWidth += 60;
  else if (screenHeight <= 800) m_fCfgViewWidth += 40;
  m_fColorViewHeight = static_cast<float>(h * 100 / 1850);
  // Wider where an entry's title would not fit on one line of its row:
  // titles start one row height in.
  double widest = 0;
  for (int tag = ConfigPageTag::kFirst; tag <= ConfigPageTag::kLast; ++tag) {
    const QString title = GlobalFunctions::GetLocalString(ConfigPageTag::titleKey(tag));
    widest = std::max(widest, NSActionColorView::titleWidth(title));
  }
  const double fitted = m_fColorViewHeight + widest + 6 + BaseNSScrollView::scrollerWidth();
  m_fCfgViewWidth = static_cast<float>(std::max<double>(m_fCfgViewWidth, std::ceil(fitted)));

  m_conditionView = new BaseView_UI({0, 0, m_fCfgViewWidth, detailH});
  platform::ViewFrame::addSubview(m_detailView, m_conditionView);
  m_scrollView = AddBaseScrollViewToView({0, 5, m_fCfgViewWidth, detailH - 5}, 0, m_conditionView);
  const double documentH = m_fColorViewHeight * configure::ConfigTree::kMaxRows;
  m_itemView = new BaseView_UI({0, 0, m_fCfgViewWidth, documentH});
  m_itemView->AddBackgroundImage(GlobalFunctions::GetImage(QStringLiteral("dialog_bg2.png")));
  if (m_scrollView) {
    m_scrollView->setDocumentView(m_itemView);
    m_scrollView->scrollPoint({0, documentH});
  }
}

void ConfigureView::SetupConfigureItemUI() {
  m_tree.build(m_serverType, m_nvr);
  CreateConfigItemViews(true);
}

void ConfigureView::CreateConfigItemViews(bool newTree) {
  for (auto& [tag, row] : m_rows) {
    if (row) platform::ViewFrame::removeFromSuperview(row);
  }
  m_rows.clear();
  m_selectedRow = nullptr;
  if (!m_itemView) return;
  const double scroller = platform::Screen::size().width() > 1200 ? 15 : 10;
  const double rowW = m_fCfgViewWidth - scroller;
  const double top = platform::ViewFrame::bounds(m_itemView).height;
  const auto rows = m_tree.rows();
  for (size_t k = 0; k < rows.size(); ++k) {
    const auto& row = rows[k];
    auto* view = new NSActionColorView({0, top - (k + 1) * m_fColorViewHeight, rowW, m_fColorViewHeight});
    view->setTag(row.tag);
    view->setDelegate(this);
    view->setGroup(row.group);
    view->setExpand(row.expanded);
    const QString title = GlobalFunctions::GetLocalString(ConfigPageTag::titleKey(row.tag));
    if (row.subEntry) {
      view->setUpUI(m_fColorViewHeight, nullptr, title);
    } else {
      view->setUpUI(0, GlobalFunctions::GetImage(ConfigPageTag::imageName(row.tag)), title);
    }
    SetViewColor(view, false);
    platform::ViewFrame::addSubview(m_itemView, view);
    m_rows[row.tag] = view;
  }
  if (newTree && !rows.empty()) {
    m_selectedRow = m_rows[rows.front().tag];
    SetViewColor(m_selectedRow, true);
  }
}

void ConfigureView::SetViewColor(NSActionColorView* view, bool selected) {
  if (!view) return;
  if (selected) view->setBackgroundColor(0, 0, 1);
  else view->setBackgroundColor(1, 1, 1);
  view->update();
}

NSActionColorView* ConfigureView::rowView(int tag) const {
  const auto found = m_rows.find(tag);
  return found == m_rows.end() ? nullptr : found->second.data();
}

std::vector<NSActionColorView*> ConfigureView::rowViews() const {
  std::vector<NSActionColorView*> out;
  for (const auto& row : m_tree.rows()) out.push_back(rowView(row.tag));
  return out;
}

// ---- tree clicks and pages

void ConfigureView::ViewDelegate_Click(NSActionColorView* view, int32_t tag) {
  if (!view) return;
  if (tag != ConfigPageTag::Local && m_mainView && m_mainView->GetServerType(m_uuid) == device::Family::kIpCamera) {
    alert("Device_Not_Support");
    return;
  }
  if (tag >= 1 && tag <= 28) SetViewColor(m_selectedRow, false);
  m_selectedOld = m_selected;
  if (ConfigPageTag::isGroup(tag)) {
    m_tree.toggle(tag);
    CreateConfigItemViews(false);
    m_selectedRow = rowView(tag);
    SetViewColor(m_selectedRow, true);
    m_selected = tag;
    // An opened group shows its entries, the group's own row first of all.
    int last = tag;
    for (const auto& row : m_tree.rows())
      if (row.subEntry && ConfigPageTag::groupOf(row.tag) == tag) last = row.tag;
    scrollToRow(rowView(last));
    scrollToRow(m_selectedRow);
    showKnobIfRowsHidden();
    return;
  }
  if (tag < ConfigPageTag::kFirst || tag > ConfigPageTag::kLast) return;
  m_selectedRow = view;
  SetViewColor(view, true);
  m_selected = tag;
  scrollToRow(view);
  ShowDetailView();
}

void ConfigureView::selectShownEntry() {
  if (!m_page) return;
  const int sub = m_page->m_iSelectSubItem;
  NSActionColorView* row = sub ? rowView(sub) : nullptr;
  if (!row) row = rowView(m_pageTag);
  if (!row) return;
  SetViewColor(m_selectedRow, false);
  m_selectedRow = row;
  SetViewColor(row, true);
  m_selected = row->tag();
  scrollToRow(row);
}

void ConfigureView::scrollToRow(QWidget* row) {
  if (!row || !m_scrollView || !m_itemView) return;
  const platform::Rect r = platform::ViewFrame::frame(row);
  const platform::Rect shown = m_scrollView->documentVisibleRect();
  if (r.y < shown.y) m_scrollView->scrollPoint({0, r.y});
  else if (r.maxY() > shown.maxY()) m_scrollView->scrollPoint({0, r.maxY() - shown.height});
}

void ConfigureView::showKnobIfRowsHidden() {
  if (!m_scrollView || !m_scrollView->scroller()) return;
  const platform::Rect shown = m_scrollView->documentVisibleRect();
  for (const auto& [tag, row] : m_rows) {
    if (!row) continue;
    const platform::Rect r = platform::ViewFrame::frame(row);
    if (r.y < shown.y || r.maxY() > shown.maxY()) {
      m_scrollView->scroller()->_showKnob();
      return;
    }
  }
}

void ConfigureView::ShowDetailView() {
  ConfigDetailChoice::Conditions c;
  DeviceItem* item = m_mainView ? m_mainView->FindDeviceItem(m_uuid) : nullptr;
  c.deviceKnown = item != nullptr;
  c.connected = item && item->m_bConnected();
  c.rights = m_mainView ? m_mainView->GetUserAuthority(m_uuid) : 0xFFFF;
  c.inside = m_mode.inside();
  c.nvr = m_nvr;
  const ConfigDetailChoice choice = ConfigDetailChoice::decide(m_selected, m_selectedOld, c);
  switch (choice.refusal) {
    case ConfigDetailChoice::Refusal::Offline: alert("Device_State_Offline"); return;
    case ConfigDetailChoice::Refusal::NoAuthority: alert("Configure_No_Authority"); return;
    case ConfigDetailChoice::Refusal::None: break;
  }
  switch (choice.action) {
    case ConfigDetailChoice::Action::None: return;
    case ConfigDetailChoice::Action::ShowLocal: openPage(ConfigPageTag::Local); return;
    case ConfigDetailChoice::Action::EnterConfigure: EnterConfigure(); return;
    case ConfigDetailChoice::Action::OpenPage: openPage(choice.page); break;
    case ConfigDetailChoice::Action::KeepPage:
      // The entry before may have been refused, leaving another page on show.
      if (m_pageTag != choice.page) openPage(choice.page);
      break;
  }
  m_selected = choice.selected;
  if (choice.subItem) ShowSubItemView(choice.subItem);
}

void ConfigureView::ShowSubItemView(int tag) {
  if (m_page) m_page->ShowSubItem(tag);
}

void ConfigureView::closePage() {
  m_linkLost = false;
  m_onSaveAccepted = nullptr;
  // What the page asked is no longer wanted.
  m_queries.replacePageQueries();
  m_judge.pageClosed();
  if (!m_page) return;
  ConfigureItemBaseView* page = m_page;
  m_page = nullptr;
  m_pageTag = 0;
  page->DoCloseWork();
  platform::ViewFrame::removeFromSuperview(page);
}

void ConfigureView::openPage(int pageTag) {
  closePage();
  if (pageTag == ConfigPageTag::Local) LeaveConfigure();
  if (!m_detailView) return;
  const platform::Rect detail = platform::ViewFrame::bounds(m_detailView);
  const platform::Rect area{m_fCfgViewWidth, 0, detail.width - m_fCfgViewWidth, detail.height};
  ConfigureItemBaseView* page = ConfigurePageFactory::CreatePage(pageTag, area);
  m_page = page;
  m_pageTag = pageTag;
  m_judge.pageOpened();
  for (int table : page->replyTables()) m_judge.noteTable(table);
  const ConfigurePageKinds::Kind* kind = ConfigurePageKinds::find(pageTag);
  using Priming = ConfigurePageKinds::Priming;
  switch (kind ? kind->priming : Priming::Select) {
    case Priming::SetupFirst:
      page->SetupUI();
      page->setM_Parent(this);
      break;
    case Priming::Query:
      page->setM_Parent(this);
      page->QueryConfigureItem(false);
      break;
    case Priming::Initialise:
      page->setM_Parent(this);
      page->setSelectedItem(m_selected);
      page->InitUI();
      break;
    case Priming::Select:
      page->setM_Parent(this);
      page->setSelectedItem(m_selected);
      break;
  }
  // The page may have been replaced by a reply while it was primed.
  if (m_page == page) platform::ViewFrame::addSubview(m_detailView, page);
}

// ---- configure mode

void ConfigureView::EnterConfigure() {
  if (!m_mode.requestEnter()) return;
  // Entered afresh, the pages are read from where the device leads now; an
  // entry again after a lost link goes on with what they read before.
  if (!m_reentering) m_enteredAt = deviceAddress();
  if (m_bgView) m_bgView->ShowProgressControl();
  m_queries.requestSent();
  m_mainView->RequestEnterConfigure(m_uuid);
}

void ConfigureView::LeaveConfigure() {
  m_enteredAt.reset();
  m_onSaveAccepted = nullptr;
  // Outside configure mode no reply is wanted; those still coming are dropped.
  m_queries.replaceAll();
  m_replyWait.cancel();
  if (m_mode.leave()) m_mainView->LeaveConfigure(m_uuid);
}

void ConfigureView::DoLeaveWork() {
  LeaveConfigure();
  closePage();
  m_selected = ConfigPageTag::Local;
}

void ConfigureView::OnEnterConfigureResult(bool result) {
  if (m_bgView) m_bgView->HideProgressControl();
  using Answer = configure::ConfigureMode::Answer;
  const bool reentered = std::exchange(m_reentering, false);
  switch (m_mode.onEnterResult(result)) {
    case Answer::Entered:
      qCInfo(lcConfigure) << "Enter succeed";
      // Back after a lost link: the page on show goes on with what it holds.
      if (reentered && m_page) m_page->UpdatePlayerChannel(kLinkBackState);
      else QueryDefaultParams();
      return;
    case Answer::EnterRefused:
      // The page kept for the device cannot be saved any more.
      if (reentered) SetupDeviceUI(m_uuid, 0, m_serverType);
      m_enteredAt.reset();
      alert("Configure_Enter_Failed");
      return;
    default: qCInfo(lcConfigure) << "acknowledgement with nothing pending, ignored"; return;
  }
}

// Whether the device entered configure mode is not known: it may be
// inside, so a leave now says it is not; the entry's page did not open, so
// the tree lights the page still on show; choosing the entry again asks
// once more.
void ConfigureView::enterUnsettled(const char* key) {
  if (!m_mode.onEnterUnanswered()) {
    qCInfo(lcConfigure) << "an entry the frame no longer waits for is not answered:" << key;
    return;
  }
  if (m_bgView) m_bgView->HideProgressControl();
  // The page kept for the device cannot be saved any more.
  if (std::exchange(m_reentering, false)) SetupDeviceUI(m_uuid, 0, m_serverType);
  else selectShownEntry();
  m_enteredAt.reset();
  alert(key);
}

void ConfigureView::QueryDefaultParams() {
  m_ptz.clear();
  m_showOnCapabilities = true;
  sendQuery(configure::DeviceCapabilities::queryList(m_videoChannels, m_nvr), false, Asker::Frame);
  qCInfo(lcConfigure) << "querydefaultparams";
}

void ConfigureView::UpdatePlayerChannel(const QString& uuid, int state) {
  // Also a device the frame showed before the one it shows now.
  if (state == kLinkBackState) m_offlineAlerts.withdraw(uuid);
  if (uuid != m_uuid) return;
  if (state == kLinkLostState) linkLost();
  else if (state == kLinkBackState) linkBack();
}

void ConfigureView::linkLost() {
  m_reentering = false;
  // Nothing more comes of what the lost link was asked.
  m_queries.clear();
  m_replyWait.cancel();
  m_onSaveAccepted = nullptr;
  // The device's configure mode ended with the link: there is nothing to leave.
  const bool wasInside = m_mode.inside();
  m_mode.leave();
  if (deviceChanged()) {
    leaveChangedDevice();
    return;
  }
  if (overlayShowing()) {
    SetupDeviceUI(m_uuid, 0, m_serverType);
    alert("Application_UI_Operation_Timeout");
    return;
  }
  if (!wasInside || !m_page) return;
  m_linkLost = true;
  m_page->UpdatePlayerChannel(kLinkLostState);
  alert("Device_State_Offline");
}

void ConfigureView::linkBack() {
  // The link that is back may lead to another recorder or account.
  if (deviceChanged()) {
    leaveChangedDevice();
    return;
  }
  if (!m_linkLost) return;
  m_linkLost = false;
  if (!m_page) return;
  m_reentering = true;
  EnterConfigure();
}

DeviceAddress ConfigureView::deviceAddress() const {
  const DeviceItem* item = m_mainView ? m_mainView->FindDeviceItem(m_uuid) : nullptr;
  return item ? DeviceAddress::of(*item) : DeviceAddress{};
}

bool ConfigureView::deviceChanged() const { return m_enteredAt && *m_enteredAt != deviceAddress(); }

// The device's address, port or user was changed: what the pages read and
// hold is another recorder's or account's, and nothing of it goes to where
// the device leads now. The frame goes back to the local page, as when the
// device refuses configure mode again, and reads the capabilities afresh
// on the next entry.
void ConfigureView::leaveChangedDevice() {
  qCInfo(lcConfigure) << "the device's address, port or user changed: its configuration pages are closed";
  // Configure mode was entered on a link that is gone: nothing to leave.
  m_mode.leave();
  m_enteredAt.reset();
  m_reentering = false;
  m_capabilitiesUuid.clear();
  m_offlineAlerts.withdraw(m_uuid);
  SetupDeviceUI(m_uuid, 0, m_serverType);
  alert("Configure_Enter_Failed");
}

// ---- video and results go to the page on show

device::MediaEvents* ConfigureView::mediaPage() const { return dynamic_cast<device::MediaEvents*>(m_page.data()); }

void ConfigureView::OnVideoFrame(const device::VideoFrame& frame) {
  if (device::MediaEvents* page = mediaPage()) page->OnVideoFrame(frame);
}

void ConfigureView::OnVideoFormat(const device::VideoFormat& format) {
  if (device::MediaEvents* page = mediaPage()) page->OnVideoFormat(format);
}

void ConfigureView::OnAudioFormat(const device::AudioFormat& format) {
  if (device::MediaEvents* page = mediaPage()) page->OnAudioFormat(format);
}

void ConfigureView::OnAudioBlock(const device::AudioBlock& block) {
  if (device::MediaEvents* page = mediaPage()) page->OnAudioBlock(block);
}

void ConfigureView::OnCheckEmailResult(bool result) {
  if (m_page) m_page->OnCheckEmailResult(result);
}

void ConfigureView::OnRequesetPreviewResult(bool result) {
  if (m_page) m_page->OnRequesetPreviewResult(result);
}
