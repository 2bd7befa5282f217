/*
 * Builds the client's main view: a detail area holding one page at a time, an operation bar with a
 * menu, a device panel and a login view. Menu clicks go through showPage, and a login notification
 * opens the live page. Opening a page first tears down the old one in CleanSubView, then creates
 * the new one from the parts object and registers it with the device hub. The panel is made once,
 * before the hub that is built on its device array, and is afterwards only moved, resized, hidden
 * or shown. The page pointers double as state: whichever is set is the open page.
 */
#include "app/CMSMainView.h"

#include "devices/DeviceItem.h"
#include "app/ShellLog.h"
#include "device/ConnectAtom.h"
#include "pages/HubConfigurePage.h"
#include "pages/HubInformationPage.h"
#include "pages/HubPlaybackPage.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/ImageRegistry.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/GlobalFunctions.h"

namespace {

struct MenuEntry {
  const char* image;
  const char* titleKey;
};
// The position in this table is the menu tag: button i gets tag i, and showPage and setTitle work
// from that tag. The entries must therefore stay in the order of the tag constants.
constexpr MenuEntry kMenu[CMSMainView::kMenuCount] = {
    {"op_live", "Root_Item_Live"},
    {"op_image", "Root_Item_Image"},
    {"op_playback", "Root_Item_Playback"},
    {"op_configure", "Root_Item_Setting"},
    {"op_information", "Root_Item_Information"},
    {"op_logoff", "Root_Item_Logoff"},
    {"op_quit", "Application_Quit"},
};

QString key(const char* text) { return QString::fromLatin1(text); }

}  // namespace

CMSMainView::CMSMainView(const platform::Rect& frame, std::shared_ptr<MainViewParts> parts)
    : BaseView_UI(frame), m_parts(parts ? std::move(parts) : std::make_shared<MainViewParts>()) {
  auto& center = platform::NotificationCenter::instance();
  center.addObserver(key(platform::NotificationCenter::kApplicationWillClose), this, [this] { DoCleanUpWork(); });
  center.addObserver(key(platform::NotificationCenter::kShowLiveMessage), this, [this] { LoginOKMessage(); });
  center.addObserver(key(platform::NotificationCenter::kResetAccount), this, [this] { ResetAccount(); });
  GlobalFunctions::SetParentPoint(this);
  AddBackgroundImage(GlobalFunctions::GetResizeImage(QStringLiteral("newbg"), platform::ViewFrame::bounds(this)));
  SetupUI();
  // Added last, so that it lies over the bar and panel SetupUI has made. It goes when the first
  // page opens, in CleanSubView.
  ShowLoginView(true);
}

CMSMainView::~CMSMainView() {
  platform::NotificationCenter::instance().removeObservers(this);
  // Members are destroyed before the QWidget base deletes its child views, so the panel outlives
  // m_hub and must not keep it as its delegate.
  if (m_pServerListWindow) m_pServerListWindow->setDelegate(nullptr);
  m_hub->setLivePage(nullptr);
  clearPageRegistrations();
  m_hub->setDevicePanel(nullptr);
  m_hub->setListFile(nullptr);
  m_hub->setPageShell(nullptr);
  // Cleared only if it still points here, so that a main view made later keeps its own
  // registration.
  if (GlobalFunctions::GetParentPoint() == this) GlobalFunctions::SetParentPoint(nullptr);
}

void CMSMainView::SetupUI() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_pDetailView = new BaseView_UI({0, 0, bounds.width, bounds.height - kOperationHeight});
  platform::ViewFrame::addSubview(this, m_pDetailView);
  SetupOperationView();
  // The hub below is built from the panel's device array, so the panel has to exist first. It
  // stays hidden until LoginOKMessage shows it.
  ShowServerList(true);
  m_pServerListWindow->hide();
  m_hub = std::make_unique<DeviceHub>(m_pServerListWindow->m_pServerListArray());
  m_hub->setDevicePanel(m_pServerListWindow);
  m_hub->setListFile(&m_pServerListWindow->deviceListFile());
  m_hub->setPageShell(this);
  m_pServerListWindow->setDelegate(m_hub.get());
  setTitle(kLive);
  // OPClickResponse toggles, so the button is selected first: 1 becomes 0 and the menu starts
  // closed.
  m_pOperationBtn->setSelectState(1);
  OPClickResponse(m_pOperationBtn);
}

void CMSMainView::SetupOperationView() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double width = bounds.width;
  m_pOperationView = new BaseView_UI({0, bounds.height - kOperationHeight, width, kOperationHeight});
  m_pOperationView->AddBackgroundImage(
      GlobalFunctions::GetResizeImage(QStringLiteral("op_header_bg"), platform::ViewFrame::bounds(m_pOperationView)));
  platform::ViewFrame::addSubview(this, m_pOperationView);

  // Four fifths of the bar's height, centred, leaves about a tenth free above and below the title.
  const double titleHeight = kOperationHeight * 4 / 5;
  m_pOPTitleLable = AddLableToView({0, (kOperationHeight - titleHeight) / 2, width - kPanelWidth, titleHeight},
                                   QString(), 0, m_pOperationView);
  m_pOPTitleLable->setAlignment(2);
  m_pOPTitleLable->setFont(platform::Fonts::boldSystemFont(2.0));
  m_pOPTitleLable->setTextColor(QColor::fromRgbF(0.28f, 0.27f, 0.25f));

  const double menuWidth = kMenuSpacing * int(kMenuCount);
  m_pBtnBackView = new BaseView_UI({(width - menuWidth) / 2, 0, menuWidth, kOperationHeight});
  platform::ViewFrame::addSubview(m_pOperationView, m_pBtnBackView);
  // The open menu covers the title beneath it with the bar's own image. It
  // draws a copy: the shared image draws at the size last given to it, and
  // the bar's is the bar's width.
  if (const auto barImage = GlobalFunctions::GetImage(QStringLiteral("op_header_bg")))
    m_pBtnBackView->AddBackgroundImage(platform::ImageRegistry::fresh(barImage->path()));
  for (int tag = 0; tag < kMenuCount; ++tag) {
    auto image = GlobalFunctions::GetImage(key(kMenu[tag].image));
    // Each button sits in a cell kMenuSpacing wide, 5 in from either side, so neighbours are 10
    // apart; tag 2 starts at 2 * kMenuSpacing + 5.
    auto* button = AddButtonToView({tag * kMenuSpacing + 5, 5, kMenuSpacing - 10, kOperationHeight - 10}, QString(),
                                   image, image, tag, m_pBtnBackView);
    button->setToolTip(GlobalFunctions::GetLocalString(key(kMenu[tag].titleKey)));
    connect(button, &BaseNSButton::clicked, this, [this, button] { OPItemClickResponse(button); });
    m_menuButtons[tag] = button;
  }

  // As far in from the bar's right end as from its top and bottom, so that
  // the key's edge is not lost at the window's edge.
  m_pOperationBtn = AddButtonToView({width - kMenuButtonWidth - 5, 5, kMenuButtonWidth, kOperationHeight - 10},
                                    GlobalFunctions::GetLocalString(QStringLiteral("Application_UI_Operation")),
                                    GlobalFunctions::GetImage(QStringLiteral("op_btn_bg")),
                                    GlobalFunctions::GetImage(QStringLiteral("op_btn_bg")), 0, m_pOperationView);
  m_pOperationBtn->setFont(platform::Fonts::boldSystemFont(1.5));
  m_pOperationBtn->setTextColor(QColor::fromRgbF(0.27f, 0.25f, 0.24f));
  connect(m_pOperationBtn, &BaseNSButton::clicked, this, [this] { OPClickResponse(m_pOperationBtn); });
}

BaseNSButton* CMSMainView::menuButton(int tag) const {
  return tag >= 0 && tag < kMenuCount ? m_menuButtons[tag].data() : nullptr;
}

// At most one page is open, so the order of the tests does not matter. The login view is not a
// page: while it alone is up the result is null.
BaseView_UI* CMSMainView::currentPage() const {
  if (m_pLiveView) return m_pLiveView;
  for (DetailPage* page :
       {m_pPictureView.data(), m_pPlaybackView.data(), m_pConfigureView.data(), m_pInformationView.data()}) {
    if (page) return page;
  }
  return nullptr;
}

// A login view still up is replaced, so there is never a second one. Start-up passes true and
// ShowLogoff false, so logging off does not ask for an automatic login.
void CMSMainView::ShowLoginView(bool needAutoLogin) {
  removeView(m_pLoginView);
  m_pLoginView = new LoginView(platform::ViewFrame::bounds(this), needAutoLogin, m_rememberedPassword);
  platform::ViewFrame::addSubview(this, m_pLoginView);
}

void CMSMainView::LoginOKMessage() {
  ShowLiveView();
  // This overload only places the panel and resizes the live page, which must exist by now. The
  // show() after it is needed because SetupUI and ShowLogoff hide the panel.
  ShowServerList();
  m_pServerListWindow->show();
}

// The menu shows while its button is selected; every toggle opens or closes it.
void CMSMainView::OPClickResponse(BaseNSButton* button) {
  if (!button) return;
  button->setSelectState(button->selectState() ? 0 : 1);
  m_pBtnBackView->setVisible(m_pOperationBtn->selectState() != 0);
}

void CMSMainView::OPItemClickResponse(BaseNSButton* button) {
  if (!button) return;
  // The menu is open when one of its items is clicked, so this toggle closes it, before the quit
  // branch can return.
  OPClickResponse(m_pOperationBtn);
  // Quit quits as Ctrl+Q does.
  if (button->tag() == kQuit) {
    // With no quit handler the enclosing window is closed instead; a main view that is itself the
    // top-level window is left alone.
    if (m_quit) m_quit();
    else if (window() != this) window()->close();
    return;
  }
  ShowProgressControl();
  showPage(button->tag());
  // showOtherPage selects the menu button but leaves the title as it is, so the title is set here.
  setTitle(button->tag());
  HideProgressControl();
}

void CMSMainView::ServerListView_Delegate_OP_Item_Click(int tag) { showPage(tag); }

// Tags without a page do nothing; kQuit is dealt with in OPItemClickResponse before it could get
// here.
void CMSMainView::showPage(int tag) {
  switch (tag) {
    case kLive: return ShowLiveView();
    case kPicture: return ShowImageView();
    case kPlayback: return ShowPlaybackView();
    case kConfigure: return ShowConfigureView();
    case kInformation: return ShowInformationView();
    case kLogoff: return ShowLogoff();
    default: return;
  }
}

void CMSMainView::setTitle(int tag) {
  if (tag >= 0 && tag < kMenuCount)
    m_pOPTitleLable->setStringValue(GlobalFunctions::GetLocalString(key(kMenu[tag].titleKey)));
}

void CMSMainView::selectMenuButton(int tag) {
  for (int i = 0; i < kMenuCount; ++i) m_menuButtons[i]->setSelectState(i == tag ? 1 : 0);
}

void CMSMainView::ShowLiveView() {
  selectMenuButton(kLive);
  setTitle(kLive);
  m_pServerListWindow->ShowSerVerListTable(true);
  UpdateServerList(true);
  // A live page already open is kept with its connections; only the menu, title and panel have
  // been brought up to date.
  if (m_pLiveView) return;
  CleanSubView();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  platform::ViewFrame::setFrame(m_pDetailView, {0, 0, bounds.width, bounds.height - kOperationHeight});
  // The callback is handed to the page's maker and may be called after this view is gone; the
  // QPointer is null by then and the call does nothing.
  QPointer<CMSMainView> self(this);
  m_pLiveView = m_parts->CreateLiveView(platform::ViewFrame::bounds(m_pDetailView), *m_hub, [self] {
    if (self) self->ServerListView_Delegate_Slider_Click();
  });
  platform::ViewFrame::addSubview(m_pDetailView, m_pLiveView);
  // The saved layout is read before the hub is given the page and starts connecting, so the page
  // is set up before device events can reach it through the hub.
  m_pLiveView->ReadModeAndChannelFromFile();
  m_hub->setLivePage(m_pLiveView);
  m_hub->ConnectServerList();
}

void CMSMainView::showOtherPage(int tag, MainViewParts::Page page, QPointer<DetailPage>& slot) {
  selectMenuButton(tag);
  // slot is one of the members CleanSubView empties, so this must come before it is filled.
  // Choosing the page that is already open therefore builds it anew, unlike the live page.
  CleanSubView();
  ShowServerList();
  UpdateServerList(false);
  m_pServerListWindow->ShowSerVerListTable(false);
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  // The page gets the width left of the panel, whereas the live page gets the full width and
  // adapts through ResizeUI.
  platform::ViewFrame::setFrame(m_pDetailView,
                                {0, 0, bounds.width - kPanelWidth - kPanelInset, bounds.height - kOperationHeight});
  slot = m_parts->CreatePage(page, platform::ViewFrame::bounds(m_pDetailView), *m_hub);
  platform::ViewFrame::addSubview(m_pDetailView, slot);
  // Registered before SetupOpenPage, so the hub already knows the page when its first device is
  // chosen.
  registerPage(page, slot);
  SetupOpenPage(nullptr, kFirstDevice);
}

// The hub hands device events only to pages that take them.
void CMSMainView::registerPage(MainViewParts::Page page, DetailPage* view) {
  switch (page) {
    case MainViewParts::Page::Playback:
      // A page without this interface casts to null, which leaves the hub with no playback page;
      // the two cases below work the same way.
      m_hub->setPlaybackPage(dynamic_cast<HubPlaybackPage*>(view));
      return;
    case MainViewParts::Page::Configure:
      m_hub->setConfigurePage(dynamic_cast<HubConfigurePage*>(view));
      return;
    case MainViewParts::Page::Information:
      m_hub->setInformationPage(dynamic_cast<HubInformationPage*>(view));
      return;
    case MainViewParts::Page::Pictures:
      return;
  }
}

// Before a page goes, so that the hub never holds a page that is freed.
void CMSMainView::clearPageRegistrations() {
  m_hub->setPlaybackPage(nullptr);
  m_hub->setConfigurePage(nullptr);
  m_hub->setInformationPage(nullptr);
  // SetupConfigureView sets the current device for the configure page, so it is dropped along with
  // that page.
  m_hub->setCurrentItem(nullptr);
}

void CMSMainView::ShowImageView() { showOtherPage(kPicture, MainViewParts::Page::Pictures, m_pPictureView); }
void CMSMainView::ShowPlaybackView() { showOtherPage(kPlayback, MainViewParts::Page::Playback, m_pPlaybackView); }
void CMSMainView::ShowConfigureView() { showOtherPage(kConfigure, MainViewParts::Page::Configure, m_pConfigureView); }
void CMSMainView::ShowInformationView() {
  showOtherPage(kInformation, MainViewParts::Page::Information, m_pInformationView);
}

void CMSMainView::ShowLogoff() {
  m_pServerListWindow->hide();
  selectMenuButton(kLogoff);
  // The page goes while the connections still exist, so a live page can close its channels, save
  // its layout and finish its recordings before DestroyAllConnect.
  CleanSubView();
  m_hub->DestroyAllConnect();
  ShowLoginView(false);
  qCInfo(lcShell) << "Logged off";
}

void CMSMainView::CleanSubView() {
  if (m_pLiveView) {
    // The channels are closed and the page finished while the hub still holds it; only then is it
    // unregistered and removed. The early return is enough because no other page is open beside
    // the live one.
    m_hub->CloseAllChannel();
    finishLivePage();
    m_hub->setLivePage(nullptr);
    removeView(m_pLiveView);
    m_pLiveView = nullptr;
    return;
  }
  clearPageRegistrations();
  if (m_pPlaybackView) m_pPlaybackView->releaseAllResource();
  if (m_pConfigureView) m_pConfigureView->DoLeaveWork();
  // The pointers are nulled at once, not left for QPointer to clear when the widget dies, because
  // currentPage and SetupOpenPage tell the open page by them.
  for (QPointer<DetailPage>* page : {&m_pPlaybackView, &m_pConfigureView, &m_pInformationView, &m_pPictureView}) {
    removeView(*page);
    *page = nullptr;
  }
  removeView(m_pLoginView);
  m_pLoginView = nullptr;
}

void CMSMainView::removeView(QWidget* view) {
  if (view) platform::ViewFrame::removeFromSuperview(view);
}

void CMSMainView::DoCleanUpWork() { m_hub->SaveModeAndChannelToFile(); }

// AppDelegate calls this once the window is hidden and then waits for open clips. The live page is
// finished but not removed; it goes with the view.
void CMSMainView::PrepareForQuit() {
  m_parts->PrepareForQuit();
  if (m_pLiveView) finishLivePage();
}

// The layout is saved, every tile let go (its recording finished, its decode
// thread stopped) and the dwell timer stopped.
void CMSMainView::finishLivePage() {
  // There is no null test here: the caller must have checked m_pLiveView, as CleanSubView and
  // PrepareForQuit do.
  m_pLiveView->SaveModeAndChannelToFile();
  m_pLiveView->ReleaseAllResource();
  m_pLiveView->StopDwellTimer();
}

void CMSMainView::ResetAccount() { m_hub->ResetAccount(); }

void CMSMainView::ShowServerList(bool create) {
  // With create false and no panel yet, nothing happens; an existing panel is shown either way.
  if (!m_pServerListWindow && create) {
    const platform::Rect bounds = platform::ViewFrame::bounds(this);
    // Made at its live-page size, the first place it shows: its tree keeps the
    // height it is made with and would hide its top rows in a shorter panel.
    m_pServerListWindow =
        new ServerListView({bounds.width - kPanelWidth - kPanelInset, 90, kPanelWidth, bounds.height - 171});
    platform::ViewFrame::addSubview(this, m_pServerListWindow);
  }
  if (m_pServerListWindow) m_pServerListWindow->show();
}

void CMSMainView::placeServerList(double left) {
  // Only the left edge moves; the vertical place belongs to UpdateServerList.
  const platform::Rect frame = platform::ViewFrame::frame(m_pServerListWindow);
  platform::ViewFrame::setFrameOrigin(m_pServerListWindow, {left, frame.y});
}

bool CMSMainView::isServerListShown() {
  // Judged by position alone, so a hidden widget can still count as shown. Open, the right edge is
  // at width - kPanelInset, inside the view; closed, it lies kPanelWidth further right, outside
  // it.
  return platform::ViewFrame::frame(m_pServerListWindow).maxX() <= platform::ViewFrame::bounds(this).width;
}

void CMSMainView::ShowServerList() {
  placeServerList(platform::ViewFrame::bounds(this).width - kPanelWidth - kPanelInset);
  if (m_pLiveView) m_pLiveView->ResizeUI(true);
}

void CMSMainView::CloseServerList() {
  // A strip kPanelInset wide stays in view.
  placeServerList(platform::ViewFrame::bounds(this).width - kPanelInset);
  if (m_pLiveView) m_pLiveView->ResizeUI(false);
}

void CMSMainView::UpdateServerList(bool live) {
  const platform::Rect frame = platform::ViewFrame::frame(m_pServerListWindow);
  // In a view 760 high the live page gives y 90 and height 589, other pages y 19 and height 660.
  // Both end at 679, so a switch moves only one edge.
  const double height = platform::ViewFrame::bounds(this).height;
  const platform::Rect placed = live ? platform::Rect{frame.x, 90, frame.width, height - 171}
                                     : platform::Rect{frame.x, 19, frame.width, height - 100};
  platform::ViewFrame::setFrame(m_pServerListWindow, placed);
}

void CMSMainView::ServerListView_Delegate_Slider_Click() {
  // Read before anything moves, since the panel's position is the only record of its state; !shown
  // below is then the new state.
  const bool shown = isServerListShown();
  if (m_pLiveView) {
    if (shown) {
      CloseServerList();
    } else {
      ShowServerList();
    }
    m_pLiveView->UpdateHideBtnState(!shown);
    return;
  }
  const double width = platform::ViewFrame::bounds(this).width;
  placeServerList(shown ? width - kPanelInset : width - kPanelWidth - kPanelInset);
}

// ---- the open page's device

DeviceItem* CMSMainView::chooseDevice(DeviceItem* item, int opType, bool connectedOnly) const {
  const DeviceList& list = m_pServerListWindow->m_pServerListArray();
  // With two connected devices and item the first, kFirstDevice and kGivenDevice give the first
  // and kOtherDevice the second. If the first is not connected and connectedOnly is set,
  // kFirstDevice gives the second and kGivenDevice null.
  for (int i = 0; i < list.count(); ++i) {
    DeviceItem* candidate = list.at(i);
    if (!candidate || (connectedOnly && !candidate->m_bConnected())) continue;
    if (opType == kFirstDevice) return candidate;
    if (opType == kGivenDevice && candidate == item) return candidate;
    if (opType == kOtherDevice && candidate != item) return candidate;
  }
  return nullptr;
}

void CMSMainView::setupPage(DetailPage* page, DeviceItem* item, int opType, bool connectedOnly, bool pictures) {
  DeviceItem* found = chooseDevice(item, opType, connectedOnly);
  if (found) m_pServerListWindow->SetHeaderSelected(found);
  if (!page) return;
  // With no device found the page is still set up, with an empty UUID and zeros, so it does not
  // keep showing the previous device.
  const QString uuid = found ? found->m_strDeviceUUID() : QString();
  if (pictures) return page->SetupImageUI(uuid);
  const device::ConnectAtom* atom = found ? found->m_pDeviceAtom() : nullptr;
  page->SetupDeviceUI(uuid, atom ? atom->GetVideoChannelCount() : 0, atom ? atom->GetServerType() : 0);
}

void CMSMainView::SetupImageView(DeviceItem* item, int opType) { setupPage(m_pPictureView, item, opType, false, true); }

void CMSMainView::SetupPlaybackView(DeviceItem* item, int opType) {
  setupPage(m_pPlaybackView, item, opType, false, false);
}

void CMSMainView::SetupConfigureView(DeviceItem* item, int opType) {
  // The frame's device first: its replies are taken only from that device,
  // and with no device chosen, from none.
  m_hub->setCurrentItem(chooseDevice(item, opType, false));
  setupPage(m_pConfigureView, item, opType, false, false);
}

void CMSMainView::SetupInformationView(DeviceItem* item, int opType) {
  // Only this page insists on a connected device.
  setupPage(m_pInformationView, item, opType, true, false);
}

void CMSMainView::SetupOpenPage(DeviceItem* item, int opType) {
  // At most one of these is set, and none on the live page, where the call does nothing.
  if (m_pPictureView) SetupImageView(item, opType);
  if (m_pPlaybackView) SetupPlaybackView(item, opType);
  if (m_pConfigureView) SetupConfigureView(item, opType);
  if (m_pInformationView) SetupInformationView(item, opType);
}

void CMSMainView::ShowDeviceOnPage(DeviceItem* item) {
  if (m_pConfigureView) m_hub->setCurrentItem(item);
  // kGivenDevice looks the item up in the panel's list. One that is not listed gives an empty
  // page, and SetupConfigureView then resets the hub's current item to null.
  SetupOpenPage(item, kGivenDevice);
}

platform::Point CMSMainView::LivePagePoint(const platform::Point& mainViewPoint) {
  platform::Point point = mainViewPoint;
  // Each view's origin is taken off in turn: with frames at (10, 20) and (5, 5), the point (300,
  // 200) becomes (290, 180), then (285, 175). Without a live page the result is relative to the
  // detail view.
  for (QWidget* view : {static_cast<QWidget*>(m_pDetailView.data()), static_cast<QWidget*>(m_pLiveView.data())}) {
    if (!view) continue;
    const platform::Rect frame = platform::ViewFrame::frame(view);
    point = {point.x - frame.x, point.y - frame.y};
  }
  return point;
}
