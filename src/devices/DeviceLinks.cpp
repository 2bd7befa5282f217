/*
 * Drives the logins of the listed devices and hands what they report to the open pages.
 * ConnectDevice starts an attempt with this object as delegate; the outcome returns by UUID
 * through ConnectAtom_MessageCode, and HandleMessageCode updates the item, the panel and the
 * pages, arming a retry after a failure but not after a refusal. A password the keyring has not
 * given yet diverts the attempt until PasswordRead. Reports and retries look their device up by
 * UUID, so one for a removed item comes to nothing.
 */
#include "devices/DeviceLinks.h"

#include "devices/AppLog.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/HubTimings.h"
#include "pages/HubConfigurePage.h"
#include "pages/HubDevicePanel.h"
#include "pages/HubInformationPage.h"
#include "pages/HubLivePage.h"
#include "pages/HubPlaybackPage.h"
#include "device/ConnectAtom.h"
#include "device/ServerBase.h"
#include "platform/DelayedCall.h"
#include "platform/TimeFormat.h"
#include "ui/TileState.h"

DeviceLinks::DeviceLinks(DeviceList& list) : m_list(list) {}

// The retry closures hold this object and the connection objects may hold it as delegate, while
// the items stay in the list; both ties are cut here. The list must therefore outlive this object.
// A connection object that has another delegate by now keeps it.
DeviceLinks::~DeviceLinks() {
  for (int i = 0; i < m_list.count(); ++i) {
    DeviceItem* item = m_list.at(i);
    cancelRetry(item);
    if (item->m_pDeviceAtom()->m_pDelegate() == this) item->m_pDeviceAtom()->setM_pDelegate(nullptr);
  }
}

void DeviceLinks::setCurrentItem(DeviceItem* item) { m_currentUUID = item ? item->m_strDeviceUUID() : QString(); }

// Looked up anew at each call, so a device that has left the list gives null even while its UUID
// is still noted.
DeviceItem* DeviceLinks::m_pCurrentItem() const {
  return m_currentUUID.isEmpty() ? nullptr : m_list.FindDeviceItem(m_currentUUID);
}

// ---- connections

void DeviceLinks::ConnectServerList() {
  // Devices already logged in take part too: for them ConnectDevice only repeats the success
  // handling.
  for (int i = 0; i < m_list.count(); ++i) ConnectDevice(m_list.at(i));
}

void DeviceLinks::ConnectDevice(DeviceItem* item) {
  if (!item) return;
  // No second login for a connected device; handling the success again makes the live page play
  // its channels and tells the other pages that the link is up.
  if (item->m_bConnected()) {
    HandleMessageCode(item, device::MessageCode::kLoginSucceeded);
    return;
  }
  // A new attempt replaces a pending retry; a failure arms the next one.
  cancelRetry(item);
  if (holdsBack(item)) return;
  device::ConnectAtom* atom = item->m_pDeviceAtom();
  // Set at every attempt, because ResetDeviceAtom may have put a new connection object in place
  // since the last one.
  atom->setM_pDelegate(this);
  atom->ConnectServer(item->m_strDeviceAddress(), item->m_iDevicePort(), item->m_strDeviceUserName(),
                      item->m_strDeviceUserPassword());
}

// A device whose password the keyring has not answered yet connects when it
// has (PasswordRead); one the keyring still holds back is tried again later.
void DeviceLinks::PasswordRead(DeviceItem* item) {
  // An answer counts only for a device that was held back. After disconnectAll has emptied the
  // set, a late answer no longer starts a connection.
  if (!item || !m_awaitingPassword.remove(item->m_strDeviceUUID())) return;
  if (item->passwordState() != DeviceItem::PasswordState::Unread) {
    ConnectDevice(item);
    return;
  }
  qCInfo(lcDevices).noquote()
      << QStringLiteral("Device %1 not connected: the keyring holding its password is locked or does not answer")
             .arg(item->m_strDeviceName());
  startRetry(item);
}

// A device whose password the keyring holds back (locked, or no answer) is
// not logged into with an empty password: the keyring is asked again on its
// own thread at each retry. One whose password is being read waits for it.
bool DeviceLinks::holdsBack(DeviceItem* item) {
  // True means that the caller must not log in now. With Pending or Stored the password in memory
  // is used as it is, even when it is empty.
  switch (item->passwordState()) {
    case DeviceItem::PasswordState::Pending:
    case DeviceItem::PasswordState::Stored:
      return false;
    case DeviceItem::PasswordState::Unread:
      // Without a list file there is nobody to ask the keyring, so only the timer brings the
      // device back here.
      if (!m_listFile) {
        startRetry(item);
        return true;
      }
      m_listFile->AskPasswordAgain(*item);
      break;
    case DeviceItem::PasswordState::Reading:
      break;
  }
  // PasswordRead acts on this entry alone; without it the answer would be ignored and the device
  // would stay off line. Being a set, it holds a device once however often it is held back.
  m_awaitingPassword.insert(item->m_strDeviceUUID());
  return true;
}

// A retry may name a device that is gone; the lookup then gives null, which ConnectDevice ignores.
void DeviceLinks::ReConnectServer(const QString& uuid) { ConnectDevice(m_list.FindDeviceItem(uuid)); }

void DeviceLinks::ConnectAtom_MessageCode(const QString& uuid, int code) {
  DeviceItem* item = m_list.FindDeviceItem(uuid);
  if (item) HandleMessageCode(item, code);
}

// Codes without a case change nothing. Lost or impossible connections go to failed, which retries;
// logins turned down go to refused, which does not.
void DeviceLinks::HandleMessageCode(DeviceItem* item, int code) {
  switch (code) {
    case device::MessageCode::kDiscoveryFailed:
      failed(item, TileState::kOffline, "SERVER_CODE_HTTP_ERROR ip=%1 name=%2",
             "%1 (%2) could not be reached at its web port; trying again in %3 s");
      break;
    case device::MessageCode::kHostNotFound:
      failed(item, TileState::kAddressNotFound, "SERVER_CODE_HTTP_ERROR ip=%1 name=%2",
             "%1: no host is found at the address %2; trying again in %3 s");
      break;
    case device::MessageCode::kLoginSucceeded:
      cancelRetry(item);
      // The item is brought up to date before the table and the pages are told, so that whatever
      // they read from it already shows the login.
      item->setM_bConnected(true);
      item->setOfflineReason(DeviceItem::OfflineReason::None);
      RefreshServerListTable();
      if (m_live) m_live->PlayPageChannel(item->m_strDeviceUUID());
      linkStateToPages(item->m_strDeviceUUID(), TileState::kAllowed);
      break;
    case device::MessageCode::kLoginFailed:
      qCDebug(lcDevices).noquote() << QStringLiteral("Connect failed Address:%1").arg(item->m_strDeviceAddress());
      refused(item, TileState::kLoginRefused, "%1 (%2) did not accept the user name or password");
      break;
    case device::MessageCode::kLoginNoRight:
      refused(item, TileState::kLoginNoRight, "%1 (%2): the user has no right to log in");
      break;
    case device::MessageCode::kNetworkError:
      failed(item, TileState::kNetworkError, "SERVER_CODE_NETWORK_ERROE ip=%1 name=%2",
             "%1 (%2): the connection failed or was lost; trying again in %3 s");
      break;
    default:
      break;
  }
}

// A login the device refused is not tried again until the operator changes
// the device or logs in anew; its tiles and its row say why.
void DeviceLinks::refused(DeviceItem* item, int liveState, const char* sentence) {
  // No retry is armed here, and the one pending before this attempt was cancelled by
  // ConnectDevice. Only the table and the live page are told.
  item->setM_bConnected(false);
  // Every state other than kLoginRefused is recorded as NoRight, so a further kind of refusal
  // needs its own choice here.
  item->setOfflineReason(liveState == TileState::kLoginRefused ? DeviceItem::OfflineReason::LoginRefused
                                                               : DeviceItem::OfflineReason::NoRight);
  RefreshServerListTable();
  if (m_live) m_live->UpdatePlayerChannel(item->m_strDeviceUUID(), 0, liveState);
  qCInfo(lcDevices).noquote() << QString::fromLatin1(sentence).arg(item->m_strDeviceName(), item->m_strDeviceAddress());
}

// Handles both an attempt that failed and a connection that was lost. The former link state and
// reason are read before they are overwritten, since they decide whether the table needs a
// refresh.
void DeviceLinks::failed(DeviceItem* item, int liveState, const char* logFormat, const char* sentence) {
  const bool wasConnected = item->m_bConnected();
  item->setM_bConnected(false);
  const bool toldBefore = item->offlineReason() != DeviceItem::OfflineReason::None;
  item->setOfflineReason(liveState == TileState::kAddressNotFound ? DeviceItem::OfflineReason::AddressNotFound
                                                                  : DeviceItem::OfflineReason::None);
  const bool told = item->offlineReason() != DeviceItem::OfflineReason::None;
  // Spares the table a refresh at each fruitless retry. A device that was never connected and is
  // merely offline gives false for all three. If its address was not found before and it is now
  // merely offline, toldBefore is true and the refresh takes the old reason off the row.
  if (wasConnected || told || toldBefore) RefreshServerListTable();
  startRetry(item);
  if (m_live) m_live->UpdatePlayerChannel(item->m_strDeviceUUID(), 0, liveState);
  // The other pages know a device that is away, whatever the reason.
  linkStateToPages(item->m_strDeviceUUID(), liveState == TileState::kAddressNotFound ? TileState::kOffline : liveState);
  // The two texts take their values in different order: address then name here, name then address
  // in the sentence below.
  qCDebug(lcDevices).noquote() << QString::fromLatin1(logFormat).arg(item->m_strDeviceAddress(), item->m_strDeviceName());
  // The first arg call fills %1 and %2 together, the second the remaining %3. Dividing by 1000.0
  // keeps fractions: 2500 ms reads as 2.5 s.
  qCInfo(lcDevices).noquote() << QString::fromLatin1(sentence)
                                     .arg(item->m_strDeviceName(), item->m_strDeviceAddress())
                                     .arg(HubTimings::retryMs() / 1000.0);
}

// The configuration frame hears of every device's link (it compares the
// device itself), as 3 when lost and 2 when logged in again; the playback
// and information pages of their own device only, with the tiles' lost-link
// state.
void DeviceLinks::linkStateToPages(const QString& uuid, int tileState) {
  // The frame knows just two states: kAllowed passes through, and every other tile state, kOffline
  // for example, becomes kNetworkError.
  const int frameState = tileState == TileState::kAllowed ? TileState::kAllowed : TileState::kNetworkError;
  if (m_configure) m_configure->UpdatePlayerChannel(uuid, frameState);
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->UpdatePlayerChannel(tileState);
  if (HubInformationPage* page = informationPageOf(uuid)) page->UpdatePlayerChannel(tileState);
}

void DeviceLinks::startRetry(DeviceItem* item) {
  // The call object is made once per item and then reused. A retry runs ConnectDevice from inside
  // that object's own callback, and replacing it there would destroy the closure while it is
  // running.
  if (!item->retryCall()) {
    // The closure keeps the UUID and not the item pointer, so the device is looked up again when
    // the time comes.
    const QString uuid = item->m_strDeviceUUID();
    item->setRetryCall(std::make_unique<platform::DelayedCall>([this, uuid] { ReConnectServer(uuid); }));
  }
  item->retryCall()->start(HubTimings::retryMs());
}

void DeviceLinks::cancelRetry(DeviceItem* item) {
  if (item && item->retryCall()) item->retryCall()->cancel();
}

// Connected devices keep their connection object and only their session is ended; the others get a
// fresh object. The items stay in the list and the table is not refreshed here.
void DeviceLinks::disconnectAll() {
  m_awaitingPassword.clear();
  for (int i = 0; i < m_list.count(); ++i) {
    DeviceItem* item = m_list.at(i);
    cancelRetry(item);
    if (!item->m_bConnected()) {
      // Whatever discovery or login is still under way ends here.
      item->ResetDeviceAtom();
      continue;
    }
    if (device::ServerBase* s = session(item)) s->DisConnectServer();
    item->setM_bConnected(false);
  }
}

void DeviceLinks::DestroyAllConnect() { disconnectAll(); }

void DeviceLinks::DisConnectServer() { disconnectAll(); }

void DeviceLinks::ResetAccount() {
  // Must come before the list is cleared, since it walks the items to end their sessions. The
  // panel reloads last, when the list is already empty.
  DisConnectServer();
  m_currentUUID.clear();
  m_list.clear();
  if (m_panel) m_panel->ReloadData();
  qCDebug(lcDevices).noquote() << "-----ResetAccount";
}

void DeviceLinks::RefreshServerListTable() {
  if (m_panel) m_panel->RefreshServerListTable();
}

// ---- events to the open page

HubPlaybackPage* DeviceLinks::playbackPageOf(const QString& uuid) const {
  // An empty UUID never matches, even if the page reports an empty one itself.
  return m_playback && !uuid.isEmpty() && m_playback->PageDeviceUUID() == uuid ? m_playback : nullptr;
}

HubInformationPage* DeviceLinks::informationPageOf(const QString& uuid) const {
  return m_information && !uuid.isEmpty() && m_information->PageDeviceUUID() == uuid ? m_information : nullptr;
}

HubConfigurePage* DeviceLinks::configurePageOf(const QString& uuid) const {
  // Compared with the current item and not with a UUID from the page, so setCurrentItem decides
  // which device's answers the frame gets.
  return m_configure && !uuid.isEmpty() && m_currentUUID == uuid ? m_configure : nullptr;
}

// The live page gets the media of every device, the other two only that of their own. The member
// pointer belongs to MediaEvents, so each page type used here must derive from it; a further kind
// of media needs just another one-line override below.
template <class Media>
void DeviceLinks::RouteMedia(void (device::MediaEvents::*take)(const Media&), const Media& media) {
  if (m_live) (m_live->*take)(media);
  if (HubPlaybackPage* page = playbackPageOf(media.Device())) (page->*take)(media);
  if (HubConfigurePage* configure = configurePageOf(media.Device())) (configure->*take)(media);
}

void DeviceLinks::OnVideoFrame(const device::VideoFrame& frame) {
  RouteMedia(&device::MediaEvents::OnVideoFrame, frame);
}

void DeviceLinks::OnVideoFormat(const device::VideoFormat& format) {
  RouteMedia(&device::MediaEvents::OnVideoFormat, format);
}

void DeviceLinks::OnAudioFormat(const device::AudioFormat& format) {
  RouteMedia(&device::MediaEvents::OnAudioFormat, format);
}

void DeviceLinks::OnAudioBlock(const device::AudioBlock& block) {
  RouteMedia(&device::MediaEvents::OnAudioBlock, block);
}

// The UUID goes along because, unlike for the playback page, nothing is filtered by device here.
void DeviceLinks::ConnectAtom_ChannelColor(const QString& uuid, int channel, uint32_t color) {
  if (m_live) m_live->OnChannelColor(uuid, channel, color);
}

// If the operator has moved on to another device between request and reply, the reply no longer
// matches the current item and is dropped. The other configuration answers follow the same rule.
void DeviceLinks::ConnectAtom_EnterConfigureResult(const QString& uuid, bool result) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnEnterConfigureResult(result);
}

void DeviceLinks::ConnectAtom_SaveConfigureResult(const QString& uuid, bool result) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnSaveConfigureResult(result);
}

void DeviceLinks::ConnectAtom_ConfigureRequestUnanswered(const QString& uuid, bool save) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnConfigureRequestUnanswered(save);
}

void DeviceLinks::ConnectAtom_ConfigureAnswerNotKnown(const QString& uuid, bool save) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnConfigureAnswerNotKnown(save);
}

void DeviceLinks::ConnectAtom_ConfigureReplyArriving(const QString& uuid) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnConfigureReplyArriving();
}

// The bytes are handed on by pointer without a copy being made here.
void DeviceLinks::ConnectAtom_ConfigureCommand(const QString& uuid, int item, const uint8_t* data, int length,
                                             int number, int elementLength, bool end) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) {
    frame->OnConfigureCommand(item, data, length, number, elementLength, end);
  }
}

// Search results are matched against the device the playback page reports now, so results still
// arriving for a device it showed earlier are dropped.
void DeviceLinks::ConnectAtom_SearchTimeResult(const QString& uuid, int channel, int64_t start, int64_t end,
                                             bool endFlag) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->SearchTimeResult(channel, start, end, endFlag);
}

void DeviceLinks::ConnectAtom_SearchEventResult(const QString& uuid, int channel, int64_t start, int64_t end,
                                              int eventType, bool endFlag) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->SearchEventResult(channel, start, end, eventType, endFlag);
}

void DeviceLinks::ConnectAtom_SearchFileResult(const QString& uuid, int channel, int64_t start, int64_t end,
                                             int eventType, bool endFlag) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->SearchFileResult(channel, start, end, eventType, endFlag);
}

void DeviceLinks::ConnectAtom_SearchNoDataResult(const QString& uuid) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->SearchNoDataResult();
}

void DeviceLinks::ConnectAtom_QuertyLastError(const QString& uuid, int32_t errorCode) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->OnQuertyLastError(errorCode);
}

void DeviceLinks::ConnectAtom_CheckEmailResult(const QString& uuid, bool result) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnCheckEmailResult(result);
}

// Only an information page that shows this device gets the data, which is again passed on by
// pointer.
void DeviceLinks::ConnectAtom_GetNetworkInformation(const QString& uuid, const uint8_t* data, int length) {
  if (HubInformationPage* page = informationPageOf(uuid)) page->OnGetNetworkInformation(data, length);
}

void DeviceLinks::ConnectAtom_OnlineClientInformation(const QString& uuid, const uint8_t* data, int length) {
  if (HubInformationPage* page = informationPageOf(uuid)) page->OnGetOnlineClientInformation(data, length);
}

// The item is needed for its name, so an alarm from a device no longer in the list is dropped.
// Device Door with message Motion gives the time followed by "Door : Motion". All three values are
// filled in by one arg call, so a %1 inside the message stays as it is.
void DeviceLinks::ConnectAtom_AlarmInfo(const QString& uuid, const QString& message) {
  if (!m_live) return;
  const DeviceItem* item = m_list.FindDeviceItem(uuid);
  if (!item) return;
  m_live->UpdateAlarmInfo(QStringLiteral("%1 %2 : %3")
                              .arg(platform::TimeFormat::GetDisplayTimeString(), item->m_strDeviceName(), message));
}

void DeviceLinks::ConnectAtom_OnRequesetPreviewResult(const QString& uuid, bool result) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnRequesetPreviewResult(result);
}

// This report and the next carry no UUID, so they cannot be matched to a device and go to the live
// page whenever it is open.
void DeviceLinks::ConnectAtom_OnRequesetPtzResult(int channel, int count) {
  if (m_live) m_live->showPtzView(channel, count);
}

void DeviceLinks::ConnectAtom_OnTalkRequestFailed() {
  if (m_live) m_live->OnTalkRequestFailed();
}

// ---- the sessions

device::ServerBase* DeviceLinks::session(const DeviceItem* item) const {
  // The result can be null even for a known item, when its connection object has no session;
  // callers check before use.
  return item ? item->m_pDeviceAtom()->m_Camera() : nullptr;
}

device::ServerBase* DeviceLinks::session(const QString& uuid) const { return session(m_list.FindDeviceItem(uuid)); }
