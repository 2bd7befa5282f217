/*
 * Runs the live page: several tile grids side by side in one scrolled view, a toolbar, the
 * pop-over panels, a talk player and the dwell tour. Toolbar clicks enter through BtnAction, and
 * RealPlay is the one way a channel gets into a tile, whether chosen, dragged or read from the
 * saved layout. Pictures, channel states and listened sound go to the visible grid; talk sound
 * goes to the talk player. Turning a page stops the connected devices' streams and then plays the
 * new page's channels. The main view is set after construction, so much of the code tests for it.
 */
#include "live/LiveView.h"

#include "live/AlarmSound.h"
#include "devices/DeviceItem.h"
#include "live/LiveAlarmPanel.h"
#include "live/LiveChannelChooser.h"
#include "live/LiveColorPanel.h"
#include "live/LivePtzPanel.h"
#include "live/LiveTalkPanel.h"
#include "pages/MainViewInterface.h"
#include "live/LiveLayoutStore.h"
#include "live/VideoViewManager.h"
#include "device/TalkChannel.h"
#include "platform/ImageView.h"
#include "platform/LocalSettings.h"
#include "platform/Popover.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "tile/DecodeEngine.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSPageControl.h"
#include "ui/GlobalFunctions.h"
#include "ui/NewScrollView.h"
#include "ui/PreferencesSaveAlert.h"

using platform::Rect;
using platform::ViewFrame;

namespace {

// A missing image counts as 40 high, the fallback of ImageSize, and the layout reckons with that.
double ImageHeight(const char* name) { return LiveToolbar::ImageSize(GlobalFunctions::GetImage(name)).height; }

}  // namespace

// The tour object gets two callbacks into the page, one to turn the page and one to change the
// icon's image. Both capture this, which is why the destructor stops the timer and the animation
// first.
LiveView::LiveView(const Rect& frame)
    : LiveViewPage(frame),
      m_layouts(std::make_shared<LiveLayoutStore>()),
      m_dwell([this] { DwellStep(); },
              [this](const QString& image) {
                if (platform::ImageView* icon = dwellIcon()) icon->setImage(GlobalFunctions::GetImage(image));
              }) {
  SetupUI();
  awakeAudioLib();
}

LiveView::~LiveView() {
  m_dwell.StopDwellTimer();
  m_dwell.StopDwellAnimate();
  m_panels->deletePopover();  // gives its content back to the panels
  // The talk player is destroyed with the page's members; without a delegate it cannot call back
  // into a page that is half gone.
  if (m_pTalkPlayer) m_pTalkPlayer->setDelegate(nullptr);
}

// Hands the main view to the grids as well. Call it before ReadModeAndChannelFromFile: without a
// main view the saved modes are applied but no channels are put into tiles.
void LiveView::setM_pParent(MainViewInterface* parent) {
  m_parent = parent;
  for (const auto& grid : m_pVideoManager)
    if (grid) grid->setMainView(parent);
}

// ---- building

void LiveView::SetupUI() {
  m_toolbar = std::make_unique<LiveToolbar>(this, [this](int32_t tag) { BtnAction(tag); });
  // What the chooser calls with its pick. Without a main view the tile gets the zero MAC and
  // server type 0.
  m_panels = std::make_unique<LivePanels>(*this, [this](DeviceItem* device, int32_t channel, Player_UI* tile) {
    const QString uuid = device->m_strDeviceUUID();
    RealPlay(uuid, channel, m_parent ? m_parent->GetDeviceMAC(uuid) : TileRecord::zeroMAC(),
             m_parent ? m_parent->GetServerType(uuid) : 0, tile, device->m_strDeviceName());
  });
  InitVideoArea();
  // Has an empty frame and is added to no view, as it only handles the sound of talk.
  // LiveTalkPanel starts and stops it.
  m_pTalkPlayer = std::make_unique<Player_UI>(Rect{}, 0, QString());
  m_pTalkPlayer->setDelegate(this);
}

void LiveView::InitVideoArea() {
  const Rect page = ViewFrame::bounds(this);
  const double topHeight = ImageHeight("live_top_image"), bottomHeight = ImageHeight("live_bottom_image");
  // Starts with the width that leaves room for the device panel. The lower bound of 0 keeps a very
  // small page from giving negative sizes, here and for the height.
  const double areaWidth = std::max(0.0, page.width - kDevicePanelRoom - kMargin);
  const double areaHeight =
      std::max(0.0, (page.height - kToolbarHeight - 40 - kMargin) - topHeight - bottomHeight + 4);
  const double areaY = 90 + topHeight;
  m_pVideoScrollView = new NewScrollView({kMargin, areaY, areaWidth, areaHeight});
  // The operator turns pages with the page control or the tour, and ShowPage sets the scroll
  // position, so no scroll bars are offered.
  m_pVideoScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pVideoScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pVideoScrollView->setBackgroundColor(Qt::black);
  SetViewToCornerView(m_pVideoScrollView);
  ViewFrame::addSubview(this, m_pVideoScrollView);
  m_pLiveTopImageView = AddImageViewToView({kMargin, areaY + areaHeight, areaWidth, topHeight},
                                           GlobalFunctions::GetImage("live_top_image"), 0, this);
  m_pLiveBottomImageView = AddImageViewToView({kMargin, 91, areaWidth, bottomHeight},
                                              GlobalFunctions::GetImage("live_bottom_image"), 0, this);
  m_pVideoPageControl = new BaseNSPageControl({kMargin, 71, areaWidth, 40});
  m_pVideoPageControl->SetPages(kPages);
  m_pVideoPageControl->setdisplayedPage(0);
  m_pVideoPageControl->setDelegate(this);
  ViewFrame::addSubview(this, m_pVideoPageControl);
  m_pVideoContentView = new BaseView_UI({0, 0, areaWidth * kPages, areaHeight});
  m_pVideoContentView->setBackgroundColor(0, 0, 0);
  for (int32_t i = 0; i < kPages; ++i) {
    // Grid i starts at i area widths: with an area 500 wide, page 2 begins at 1000. ShowPage
    // scrolls by the same product, so the two must change together.
    auto* grid = new VideoViewManager({i * areaWidth, 0, areaWidth, areaHeight}, i);
    grid->setDelegate(this);
    ViewFrame::addSubview(m_pVideoContentView, grid);
    m_pVideoManager[i] = grid;
  }
  m_pVideoScrollView->setDocumentView(m_pVideoContentView);
}

// Makes the player that PlayAlarmSound uses; until this has run, PlayAlarmSound does nothing.
void LiveView::awakeAudioLib() { alarmSound = std::make_unique<AlarmSound>(); }

// ---- page frame

void LiveView::ResizeUI(bool devicePanelShown) {
  const Rect page = ViewFrame::bounds(this);
  // With the panel shown this is the room InitVideoArea leaves; with it hidden, a margin remains
  // on both sides.
  const double room = devicePanelShown ? kMargin + kDevicePanelRoom : 2 * kMargin;
  const double width = std::max(0.0, page.width - room);
  LayoutVideoArea(width);
}

void LiveView::LayoutVideoArea(double areaWidth) {
  const std::array<QWidget*, 4> followers = {m_pVideoScrollView, m_pLiveBottomImageView, m_pLiveTopImageView,
                                             m_pVideoPageControl};
  // Only the width follows the device panel; positions and heights stay as InitVideoArea set them.
  for (QWidget* view : followers) {
    Rect frame = ViewFrame::frame(view);
    frame.width = areaWidth;
    ViewFrame::setFrame(view, frame);
  }
  const Rect area = ViewFrame::frame(m_pVideoScrollView);
  // The content and the grids take the new width before the scroll view is synchronised with them.
  ViewFrame::setFrameSize(m_pVideoContentView, {areaWidth * kPages, area.height});
  for (int32_t i = 0; i < kPages; ++i) {
    ViewFrame::setFrame(m_pVideoManager[i], {i * areaWidth, 0, areaWidth, area.height});
    m_pVideoManager[i]->ResizeUI();
  }
  m_pVideoScrollView->syncDocumentSize();
  // The scroll position depends on the width, so it is set again: page 2 moves from 1000 to 1400
  // when the area grows from 500 to 700. Without this the view would rest between two pages.
  ShowPage(currentPage());
}

void LiveView::UpdateHideBtnState(bool hidden) {
  if (m_toolbar) m_toolbar->UpdateHideBtnState(hidden);
}

// ---- grids and pages

VideoViewManager* LiveView::GridOf(int32_t page) const {
  // Callers may pass an index that names no page, such as a remembered one, and test for null.
  if (page < 0 || page >= kPages) return nullptr;
  return m_pVideoManager[page];
}

VideoViewManager* LiveView::videoManager(int32_t page) const { return GridOf(page); }

// The page control holds the current page; no second copy is kept apart from m_iLastPageIndex,
// which names the page last handled by PageChangeResponse.
int32_t LiveView::currentPage() const { return m_pVideoPageControl ? m_pVideoPageControl->currentPage() : 0; }

VideoViewManager* LiveView::visibleGrid() const { return GridOf(currentPage()); }

Player_UI* LiveView::selectedTile() const {
  VideoViewManager* grid = visibleGrid();
  return grid ? grid->GetSelectedPlayer() : nullptr;
}

void LiveView::closeListening() {
  // Looks at the visible grid only, so a caller about to turn the page must call this first.
  if (VideoViewManager* grid = visibleGrid(); grid && grid->grid().GetAudioInPlay()) grid->grid().CloseAudioAndTalk(-1);
}

BaseNSButton* LiveView::toolbarKey(int32_t tag) const { return m_toolbar ? m_toolbar->key(tag) : nullptr; }

void LiveView::ShowPage(int32_t page) {
  const double width = ViewFrame::frame(m_pVideoScrollView).width;
  m_pVideoScrollView->scrollPoint({page * width, 0});
}

void LiveView::pageValueChange_Delegate(BaseNSPageControl* control) {
  ShowPage(control->currentPage());
  // The control already stands on the new page, so the grid just left is found through lastPage;
  // closeListening would look at the wrong one.
  if (VideoViewManager* left = GridOf(control->lastPage()); left && left->grid().GetAudioInPlay())
    left->grid().CloseAudioAndTalk(-1);
  PageChangeResponse();
}

void LiveView::PageValueChange(int32_t page) {
  // A page out of range, for instance from a saved layout, becomes page 0.
  m_pVideoPageControl->setdisplayedPage(page >= 0 && page < kPages ? page : 0);
  ShowPage(currentPage());
  PageChangeResponse();
}

// Needs a main view; PageChangeResponse, which calls it, has tested for one.
void LiveView::CloseAllChannel() {
  for (DeviceItem* item : m_parent->GetServerArray())
    if (item && item->m_bConnected()) m_parent->StopLive(item->m_strDeviceUUID());
}

void LiveView::PageChangeResponse() {
  if (m_parent) m_parent->ShowProgressControl();
  if (m_parent) {
    CloseAllChannel();
    // m_iLastPageIndex still names the page being left, because it is updated only below. The
    // devices' streams are stopped before that grid reacts to the change.
    if (VideoViewManager* left = GridOf(m_iLastPageIndex)) left->grid().PageChangeResponse();
  }
  m_iLastPageIndex = currentPage();
  // Asks the grid now visible for its channels, so only the new page's are played. Calling this
  // for an unchanged page stops its streams and plays them again.
  if (m_parent) m_parent->PlayPageChannelArray(visibleGrid()->grid().GetPlayerChannelArray());
  if (m_parent) m_parent->HideProgressControl();
}

// ---- toolbar

void LiveView::BtnAction(int32_t tag) {
  VideoViewManager* grid = visibleGrid();
  switch (tag) {
    case 1: case 4: case 6: case 8: case 9: case 13: case 16:
      // The tag is itself the display mode: key 9 asks for mode 9.
      if (grid) grid->DisModeChange_Extend(tag);
      break;
    case kCaptureKey: if (grid) grid->grid().CaptureResponse(); break;
    case kRecordKey: if (grid) grid->grid().RecordResponse(); break;
    case kAudioKey:
      // Talk and listening exclude each other, so talk ends before the grid answers the audio key.
      // The talk panel does the reverse through closeListening.
      m_panels->talk()->ReleaseTalk();
      if (grid) grid->grid().AudioResponse();
      break;
    case kTalkKey: m_panels->talk()->ShowTalkUI(toolbarKey(kTalkKey)); break;
    case kColorKey: m_panels->color()->ShowColorUI(toolbarKey(kColorKey)); break;
    case kPtzKey: m_panels->ptz()->ShowPTZUI(toolbarKey(kPtzKey)); break;
    case kAlarmListKey: ShowAlarmInfoUI(toolbarKey(kAlarmListKey)); break;
    case kDevicePanelKey:
      // Stays empty until someone sets it; the key then does nothing.
      if (m_devicePanelToggle) m_devicePanelToggle();
      break;
    case kDwellKey: DWell(); break;
    default: break;  // kFullScreenKey and unknown keys do nothing
  }
}

// ---- dwell tour

void LiveView::DWell() {
  BaseNSButton* key = m_toolbar->dwellKey();
  // The key's select state is the tour's on/off flag, and GetDwellState reads it too. Timer and
  // animation must start and stop together with it.
  if (key->selectState()) {
    key->setSelectState(0);
    StopDwellTimer();
    StopDwellAnimate();
  } else {
    key->setSelectState(1);
    StartDwellTimer();
    StartDwellAnimate();
  }
}

bool LiveView::GetDwellState() {
  const BaseNSButton* key = m_toolbar ? m_toolbar->dwellKey() : nullptr;
  return key && key->selectState() != 0;
}

void LiveView::StartDwellTimer() { m_dwell.StartDwellTimer(); }
void LiveView::StopDwellTimer() { m_dwell.StopDwellTimer(); }
void LiveView::StartDwellAnimate() { m_dwell.StartDwellAnimate(); }
void LiveView::StopDwellAnimate() { m_dwell.StopDwellAnimate(); }

void LiveView::DwellStep() {
  // Must come before the page turns, while the visible grid is still the one listening;
  // PageValueChange does not close the sound itself.
  closeListening();
  // The remainder takes the tour from the last page back to page 0.
  PageValueChange((currentPage() + 1) % kPages);
}

// ---- putting channels into tiles

void LiveView::RealPlay(const QString& uuid, int32_t channel, const QString& mac, int32_t serverType, Player_UI* tile,
                        const QString& deviceName) {
  if (!tile) return;
  // Read before the tile is overwritten; the audio request and the cancelling at the end still
  // need the old channel.
  const QString oldUUID = tile->GetPlayerUUID();
  const int32_t oldChannel = tile->GetPlayerChannel();
  // Listening and recording end while the tile still belongs to the old channel, so neither runs
  // on into the new one.
  if (tile->GetAudioState()) {
    tile->StopAudio();
    if (m_parent) m_parent->RequestAudio(oldUUID, 0);
  }
  if (tile->m_bRecording()) tile->StopRecord();
  // Both must hold: a tile with the free UUID or with channel -1 has no stream to cancel.
  const bool wasBusy = oldUUID != TileRecord::freeUUID() && oldChannel != -1;
  if (wasBusy && m_parent) tile->engine().ReleaseThread();
  tile->SetPlayerChannel(channel, deviceName);
  tile->SetPlayerMAC(mac);
  tile->SetPlayerServerType(serverType);
  tile->SetPlayerUUID(uuid);
  // Cancelled once the tile shows the new channel: the main view keeps a
  // stream that some tile still shows.
  if (wasBusy && m_parent) m_parent->CancelLive(oldUUID, oldChannel);
}

void LiveView::PlayChannel(const QString& uuid, int channel, const QString& mac, int serverType,
                           const QString& deviceName) {
  // Without a selected tile the request is dropped.
  if (Player_UI* tile = selectedTile()) RealPlay(uuid, channel, mac, serverType, tile, deviceName);
}

bool LiveView::PlayDragChannel(const QString& uuid, int channel, const QString& mac, int serverType,
                               const platform::Point& position, const QString& deviceName) {
  const Rect area = ViewFrame::frame(m_pVideoScrollView);
  VideoViewManager* grid = visibleGrid();
  // The position comes in page coordinates and the grid wants its own, so the area's origin is
  // taken off: (300, 250) with the area at (20, 100) becomes (280, 150).
  Player_UI* tile = grid ? grid->GetPlayerInPosition({position.x - area.x, position.y - area.y}) : nullptr;
  // False tells the caller that the drop hit no tile and nothing has changed.
  if (!tile) return false;
  RealPlay(uuid, channel, mac, serverType, tile, deviceName);
  return true;
}

// The device is logged in (again).
void LiveView::PlayPageChannel(const QString& uuid) {
  // The colour panel hears of the return before this device's channels are played again.
  m_panels->color()->DeviceBack(uuid);
  // Only the visible page is played; channels of this device on other pages wait until
  // PageChangeResponse reaches their page.
  if (m_parent) m_parent->PlayPageChannelArray(visibleGrid()->grid().GetPlayerChannelArray(uuid));
}

bool LiveView::IsDevicePlaying(const QString& uuid, int channel) {
  VideoViewManager* grid = visibleGrid();
  return grid && grid->grid().IsDevicePlaying(uuid, channel);
}

// ---- states and names on all four pages

void LiveView::UpdatePlayerChannel(const QString& uuid, int, int state) {
  // Hidden pages are updated too, so they are right when turned to. The unnamed channel argument
  // is not used: the state goes to each tile of the device.
  for (const auto& grid : m_pVideoManager)
    for (GridTile* tile : grid->grid().GetPlayerArray())
      if (tile->Record().uuid == uuid) tile->UpdatePlayerState(state);
}

void LiveView::UpdateDeviceName(const QString& uuid, const QString& name, int state) {
  for (const auto& grid : m_pVideoManager) {
    for (GridTile* tile : grid->grid().GetPlayerArray()) {
      const TileRecord record = tile->Record();
      if (record.uuid != uuid) continue;
      // The name can only be set along with a channel, so the tile's own channel is passed back
      // and stays the same.
      tile->SetPlayerChannel(record.channel, name);
      tile->UpdatePlayerState(state);
    }
  }
}

void LiveView::OnChannelState(const QString& uuid, int channel, int state) {
  // Unlike the device state above, a channel's state goes to the visible page alone.
  visibleGrid()->grid().OnChannelState(uuid, channel, state);
}

// ---- media

void LiveView::OnVideoFrame(const device::VideoFrame& frame) { visibleGrid()->grid().OnVideoFrame(frame); }

void LiveView::OnVideoFormat(const device::VideoFormat& format) { visibleGrid()->grid().OnVideoFormat(format); }

// The talk channel's sound goes to the talk player while talk is on; the
// other channels' to the visible grid's listening tiles. Sound nobody
// listens to is left.
void LiveView::OnAudioFormat(const device::AudioFormat& format) {
  if (format.Channel() == device::TalkChannel) {
    if (m_pTalkPlayer->GetTalkState()) m_pTalkPlayer->OnAudioFormat(format);
    return;
  }
  TileGrid& grid = visibleGrid()->grid();
  if (grid.GetAudioInPlay()) grid.OnAudioFormat(format);
}

void LiveView::OnAudioBlock(const device::AudioBlock& block) {
  // Uses the same tests as OnAudioFormat. Keep the two alike, or a player could get blocks without
  // the format that describes them.
  if (block.Channel() == device::TalkChannel) {
    if (m_pTalkPlayer->GetTalkState()) m_pTalkPlayer->OnAudioBlock(block);
    return;
  }
  TileGrid& grid = visibleGrid()->grid();
  if (grid.GetAudioInPlay()) grid.OnAudioBlock(block);
}

// ---- panels

void LiveView::OnChannelColor(const QString& uuid, int channel, uint32_t color) {
  m_panels->color()->OnChannelColor(uuid, channel, color);
}

void LiveView::showPtzView(int channel, int count) { m_panels->ptz()->showPtzView(channel, count); }

void LiveView::OnTalkRequestFailed() { m_panels->talk()->OnTalkRefused(); }

void LiveView::OnGetAudioRecordData(const uint8_t* data, int32_t length) {
  // The panel adds the UUID of the device being talked to and drops the sound when there is none.
  m_panels->talk()->OnGetAudioRecordData(data, length);
}

QWidget* LiveView::popoverContent(PopoverKind kind) const { return m_panels->content(kind); }

void LiveView::openPopover(PopoverKind kind, QWidget* anchor) { m_panels->open(kind, anchor); }

void LiveView::ShowAlarmInfoUI(QWidget* anchor) {
  openPopover(AlarmPopover, anchor);
  // The list is reloaded on each showing, as the panel lives on between showings while alarms keep
  // coming.
  m_panels->alarm()->reload();
}

// ---- alarms

void LiveView::UpdateAlarmInfo(const QString& text) {
  m_toolbar->alarmLine()->setStringValue(text);
  GlobalFunctions::AddAlarmInfo(text);
  // The setting is read at each alarm, so a change counts from the next one. The line and the list
  // are updated whether or not the sound is on.
  if (platform::LocalSettings::GetAudioAlarm()) PlayAlarmSound();
}

void LiveView::PlayAlarmSound() {
  if (alarmSound) alarmSound->Play();
}

int LiveView::alarmSoundCount() { return AlarmSound::playedCount(); }

// ---- grids' requests

void LiveView::VideoViewManagerDelegate_RequestAudio(const QString& uuid, int32_t channel) {
  if (m_parent) m_parent->RequestAudio(uuid, channel);
}

void LiveView::VideoViewManagerDelegate_DeleteChannel(const QString& uuid, int32_t channel) {
  if (m_parent) m_parent->CancelLive(uuid, channel);
}

void LiveView::VideoViewManagerDelegate_DB_Channel(const QString& uuid, int32_t channel, bool start) {
  // Without a main view neither a start nor a stop can be passed on.
  if (!m_parent) return;
  if (start) {
    m_parent->RequestLive(uuid, channel);
  } else {
    m_parent->CancelLive(uuid, channel);
  }
}

void LiveView::VideoViewManagerDelegate_ChooseChannel(const QString&, int32_t, BaseNSButton* sender) {
  // The tile holding the key is the one that takes the channel.
  QWidget* holder = sender;
  while (holder && !qobject_cast<Player_UI*>(holder)) holder = holder->parentWidget();
  // The walk up the parents ends at null when the key lies in no tile, and the chooser then
  // receives a null tile.
  m_panels->chooser()->ShowFor(qobject_cast<Player_UI*>(holder), sender);
}

// ---- the play order file

void LiveView::setLayoutStore(std::shared_ptr<LiveLayoutStore> store) {
  // Null is ignored, so m_layouts always holds a store, and the code below uses it untested.
  // Replace it before the layout is read, as the same store should see Open, Shown and Close.
  if (store) m_layouts = std::move(store);
}

PlayOrderFile::Content LiveView::ShownLayout() const {
  PlayOrderFile::Content content;
  // The order of pages is the page number: ReadModeAndChannelFromFile fills grid i from entry i.
  content.visiblePage = currentPage();
  for (const auto& grid : m_pVideoManager)
    content.pages.push_back(PlayOrderFile::Page{grid->GetDisplayMode(), grid->grid().GetPlayerChannelContentNull()});
  return content;
}

// While the layout is held for the run (the device list its tiles name could
// not be read), the operator is told once where the file's bytes went when
// the first change is held.
void LiveView::SaveModeAndChannelToFile() {
  // The store decides whether to write. A failed write and the first held change are told to the
  // operator; a successful write and further held closes stay silent.
  const LiveLayoutStore::CloseResult closed = m_layouts->Close(ShownLayout());
  switch (closed.what) {
    case LiveLayoutStore::Closed::WriteFailed:
      PreferencesSaveAlert::tell(PlayOrderFile::FilePath());
      break;
    case LiveLayoutStore::Closed::HeldChanged:
      GlobalFunctions::ShowMessageAlert(platform::TextFormat::fill(
          GlobalFunctions::GetLocalString("Live_Layout_Held"), {closed.earlierAt}));
      break;
    case LiveLayoutStore::Closed::Written:
    case LiveLayoutStore::Closed::Held:
      break;
  }
}

void LiveView::ReadModeAndChannelFromFile() {
  // Without a main view the device list counts as readable.
  const LiveLayoutStore::Opened opened = m_layouts->Open(m_parent && m_parent->DeviceListUnreadable());
  if (opened.read.unreadable)
    GlobalFunctions::ShowMessageAlert(platform::TextFormat::fill(
        GlobalFunctions::GetLocalString("Live_Layout_Unreadable"), {opened.read.keptAt}));
  if (const auto& content = opened.content) {
    // The saved page is turned to before the tiles are filled. An entry without content leaves its
    // grid as it is, and pages beyond kPages are skipped.
    PageValueChange(content->visiblePage);
    for (size_t i = 0; i < content->pages.size() && i < size_t(kPages); ++i)
      if (const auto& page = content->pages[i]) FillPageFromFile(int32_t(i), page->mode, page->records);
  }
  // The store gets the layout as it came out, not as the file had it: records of devices that are
  // gone were left out. It must therefore follow the filling.
  m_layouts->Shown(ShownLayout());
}

void LiveView::FillPageFromFile(int32_t page, int32_t mode, const std::vector<TileRecord>& records) {
  VideoViewManager* grid = GridOf(page);
  if (!grid) return;
  // The mode is set first, so that the free tiles asked for below are those of the saved mode.
  grid->DisModeChange_Extend(mode);
  if (!m_parent) return;
  for (const TileRecord& record : records) {
    // A record whose device is gone takes no tile: from A, B and C with B gone, C gets the free
    // tile that B would have had.
    if (!m_parent->GetGUIDExist(record.uuid)) continue;
    Player_UI* tile = grid->GetFreePlayer();
    // Once the grid is full the remaining records are dropped.
    if (!tile) break;
    RealPlay(record.uuid, record.channel, record.mac, record.serverType, tile, record.deviceName);
  }
}

// ---- tear-down

void LiveView::ReleaseAllResource() {
  m_panels->deletePopover();
  // Comes while the talk player still works: it ends the capture and sends the device its stop
  // request, which would be too late after the player's release below.
  m_panels->talk()->ReleaseTalk();
  for (const auto& grid : m_pVideoManager)
    if (grid) grid->grid().ReleaseAllResource();
  if (m_pTalkPlayer) {
    // Dropped before the release, so the player cannot call the page while it lets go of its
    // resources.
    m_pTalkPlayer->setDelegate(nullptr);
    m_pTalkPlayer->ReleaseAllResouse();
  }
  BaseView_UI::ReleaseAllResource();
}
