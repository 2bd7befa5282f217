#include "devices/DeviceHub.h"

#include "devices/AppLog.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "pages/HubConfigurePage.h"
#include "pages/HubDevicePanel.h"
#include "pages/HubInformationPage.h"
#include "pages/HubLivePage.h"
#include "pages/HubPageShell.h"
#include "pages/HubPlaybackPage.h"
#include "devices/HubTimings.h"
#include "device/ConnectAtom.h"
#include "device/ConnectAtomProtocol.h"
#include "device/ServerBase.h"
#include "platform/DelayedCall.h"
#include "platform/TimeFormat.h"
#include "ui/TileState.h"

#include <QThread>

namespace {
constexpr int kDeletedOp = 2;
constexpr uint32_t kUnknownRights = device::UserAuthority::kBeforeLogin;
constexpr uint64_t kAllChannels = ~uint64_t{0};
}  // namespace

DeviceHub::DeviceHub(DeviceList& list, QObject* parent) : QObject(parent), m_list(list) {}

DeviceHub::~DeviceHub() {
  for (int i = 0; i < m_list.count(); ++i) {
    DeviceItem* item = m_list.at(i);
    cancelRetry(item);
    if (item->m_pDeviceAtom()->m_pDelegate() == this) item->m_pDeviceAtom()->setM_pDelegate(nullptr);
  }
}

void DeviceHub::setCurrentItem(DeviceItem* item) { m_currentUUID = item ? item->m_strDeviceUUID() : QString(); }

DeviceItem* DeviceHub::m_pCurrentItem() const {
  return m_currentUUID.isEmpty() ? nullptr : m_list.FindDeviceItem(m_currentUUID);
}

// ---- connections

void DeviceHub::ConnectServerList() {
  for (int i = 0; i < m_list.count(); ++i) ConnectDevice(m_list.at(i));
}

void DeviceHub::ConnectDevice(DeviceItem* item) {
  if (!item) return;
  if (item->m_bConnected()) {
    HandleMessageCode(item, device::MessageCode::kLoginSucceeded);
    return;
  }
  // A new attempt replaces a pending retry; a failure arms the next one.
  cancelRetry(item);
  if (holdsBack(item)) return;
  device::ConnectAtom* atom = item->m_pDeviceAtom();
  atom->setM_pDelegate(this);
  atom->ConnectServer(item->m_strDeviceAddress(), item->m_iDevicePort(), item->m_strDeviceUserName(),
                      item->m_strDeviceUserPassword());
}

// A device whose password a locked keyring holds back is not logged into
// with an empty password; the store is asked again at each retry.
bool DeviceHub::holdsBack(DeviceItem* item) {
  if (item->passwordState() != DeviceItem::PasswordState::Unread || DeviceListFile::ReadPasswordAgain(*item)) return false;
  qCInfo(lcDevices).noquote() << QStringLiteral("Device %1 not connected: the keyring holding its password is locked")
                                     .arg(item->m_strDeviceName());
  startRetry(item);
  return true;
}

void DeviceHub::ReConnectServer(const QString& uuid) { ConnectDevice(m_list.FindDeviceItem(uuid)); }

void DeviceHub::ConnectAtom_MessageCode(const QString& uuid, int code) {
  DeviceItem* item = m_list.FindDeviceItem(uuid);
  if (item) HandleMessageCode(item, code);
}

void DeviceHub::HandleMessageCode(DeviceItem* item, int code) {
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
      item->setM_bConnected(true);
      RefreshServerListTable();
      if (m_live) m_live->PlayPageChannel(item->m_strDeviceUUID());
      linkStateToPages(item->m_strDeviceUUID(), TileState::kAllowed);
      break;
    case device::MessageCode::kLoginFailed:
      item->setM_bConnected(false);
      qCDebug(lcDevices).noquote() << QStringLiteral("Connect failed Address:%1").arg(item->m_strDeviceAddress());
      qCInfo(lcDevices).noquote() << QStringLiteral("%1 (%2) did not accept the user name or password")
                                         .arg(item->m_strDeviceName(), item->m_strDeviceAddress());
      RefreshServerListTable();
      break;
    case device::MessageCode::kLoginNoRight:
      item->setM_bConnected(false);
      RefreshServerListTable();
      break;
    case device::MessageCode::kNetworkError:
      failed(item, TileState::kNetworkError, "SERVER_CODE_NETWORK_ERROE ip=%1 name=%2",
             "%1 (%2): the connection failed or was lost; trying again in %3 s");
      break;
    default:
      break;
  }
}

void DeviceHub::failed(DeviceItem* item, int liveState, const char* logFormat, const char* sentence) {
  const bool wasConnected = item->m_bConnected();
  item->setM_bConnected(false);
  if (wasConnected) RefreshServerListTable();
  startRetry(item);
  if (m_live) m_live->UpdatePlayerChannel(item->m_strDeviceUUID(), 0, liveState);
  // The other pages know a device that is away, whatever the reason.
  linkStateToPages(item->m_strDeviceUUID(), liveState == TileState::kAddressNotFound ? TileState::kOffline : liveState);
  qCDebug(lcDevices).noquote() << QString::fromLatin1(logFormat).arg(item->m_strDeviceAddress(), item->m_strDeviceName());
  qCInfo(lcDevices).noquote() << QString::fromLatin1(sentence)
                                     .arg(item->m_strDeviceName(), item->m_strDeviceAddress())
                                     .arg(HubTimings::retryMs() / 1000.0);
}

// The configuration frame hears of every device's link (it compares the
// device itself), as 3 when lost and 2 when logged in again; the playback
// and information pages of their own device only, with the tiles' lost-link
// state.
void DeviceHub::linkStateToPages(const QString& uuid, int tileState) {
  const int frameState = tileState == TileState::kAllowed ? TileState::kAllowed : TileState::kNetworkError;
  if (m_configure) m_configure->UpdatePlayerChannel(uuid, frameState);
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->UpdatePlayerChannel(tileState);
  if (HubInformationPage* page = informationPageOf(uuid)) page->UpdatePlayerChannel(tileState);
}

void DeviceHub::startRetry(DeviceItem* item) {
  if (!item->retryCall()) {
    const QString uuid = item->m_strDeviceUUID();
    item->setRetryCall(std::make_unique<platform::DelayedCall>([this, uuid] { ReConnectServer(uuid); }));
  }
  item->retryCall()->start(HubTimings::retryMs());
}

void DeviceHub::cancelRetry(DeviceItem* item) {
  if (item && item->retryCall()) item->retryCall()->cancel();
}

void DeviceHub::CloseAllChannel() {
  for (int i = 0; i < m_list.count(); ++i) {
    const DeviceItem* item = m_list.at(i);
    if (item->m_bConnected()) StopLive(item->m_strDeviceUUID());
  }
}

void DeviceHub::disconnectAll() {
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

void DeviceHub::DestroyAllConnect() { disconnectAll(); }

void DeviceHub::DisConnectServer() { disconnectAll(); }

void DeviceHub::ResetAccount() {
  DisConnectServer();
  m_currentUUID.clear();
  m_list.clear();
  if (m_panel) m_panel->ReloadData();
  qCDebug(lcDevices).noquote() << "-----ResetAccount";
}

void DeviceHub::RefreshServerListTable() {
  if (m_panel) m_panel->RefreshServerListTable();
}

// ---- the operator's edits of the list

void DeviceHub::ServerListView_Delegate_Device_Add(DeviceItem* item) { ConnectDevice(item); }

void DeviceHub::ServerListView_Delegate_Device_Modify(DeviceItem* item, bool reConnect) {
  if (!item) return;
  if (!reConnect) {
    if (m_live) m_live->UpdateDeviceName(item->m_strDeviceUUID(), item->m_strDeviceName(), TileState::kNewName);
    return;
  }
  cancelRetry(item);
  // A fresh connection object: nothing of the old address or password can
  // report any more.
  item->ResetDeviceAtom();
  if (m_live) m_live->UpdatePlayerChannel(item->m_strDeviceUUID(), 0, TileState::kClear);
  const bool wasConnected = item->m_bConnected();
  item->setM_bConnected(false);
  // The old link is gone as surely as a broken one.
  if (wasConnected) linkStateToPages(item->m_strDeviceUUID(), TileState::kNetworkError);
  RefreshServerListTable();
  ConnectDevice(item);
}

void DeviceHub::ServerListView_Delegate_Device_Delete(DeviceItem* item) {
  if (!item) return;
  cancelRetry(item);
  item->m_pDeviceAtom()->DisConnectServer();
  item->m_pDeviceAtom()->setM_pDelegate(nullptr);
  item->setM_bConnected(false);
  if (m_live) m_live->UpdatePlayerChannel(item->m_strDeviceUUID(), 0, TileState::kClear);
  if (item->m_strDeviceUUID() == m_currentUUID) m_currentUUID.clear();
  if (m_shell) m_shell->SetupOpenPage(item, kDeletedOp);
}

void DeviceHub::ServerListView_Delegate_PlayChannel(DeviceItem* item, int channel) {
  if (!item || !item->m_bConnected() || !m_live) return;
  const device::ConnectAtom* atom = item->m_pDeviceAtom();
  m_live->PlayChannel(item->m_strDeviceUUID(), channel, atom->GetDeviceMAC(), atom->GetServerType(),
                      item->m_strDeviceName());
  RequestLive(item->m_strDeviceUUID(), channel);
}

void DeviceHub::ServerListView_Delegate_Item_Drag_End(DeviceItem* item, int channel, const platform::Point& position) {
  if (!item || !item->m_bConnected() || !m_live) return;
  const device::ConnectAtom* atom = item->m_pDeviceAtom();
  const platform::Point onPage = m_shell ? m_shell->LivePagePoint(position) : position;
  if (m_live->PlayDragChannel(item->m_strDeviceUUID(), channel, atom->GetDeviceMAC(), atom->GetServerType(), onPage,
                              item->m_strDeviceName())) {
    RequestLive(item->m_strDeviceUUID(), channel);
  }
}

void DeviceHub::ServerListView_Delegate_List_Header_Click(DeviceItem* item) {
  if (m_shell && item) m_shell->ShowDeviceOnPage(item);
}

// ---- events to the open page

HubPlaybackPage* DeviceHub::playbackPageOf(const QString& uuid) const {
  return m_playback && !uuid.isEmpty() && m_playback->PageDeviceUUID() == uuid ? m_playback : nullptr;
}

HubInformationPage* DeviceHub::informationPageOf(const QString& uuid) const {
  return m_information && !uuid.isEmpty() && m_information->PageDeviceUUID() == uuid ? m_information : nullptr;
}

HubConfigurePage* DeviceHub::configurePageOf(const QString& uuid) const {
  return m_configure && !uuid.isEmpty() && m_currentUUID == uuid ? m_configure : nullptr;
}

void DeviceHub::ConnectAtom_VideoFormatHead(const QString& uuid, int channel, const device::tagBITMAPINFOHEADER& f) {
  if (m_live) m_live->OnVideoFormatHead(uuid, channel, f);
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->OnVideoFormatHead(uuid, channel, f);
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnVideoDataFormatHead(channel, f);
}

void DeviceHub::ConnectAtom_VideoData(const QString& uuid, int channel, const uint8_t* data, int length,
                                      int64_t timeStamp, bool iFrame, int32_t frameIndex) {
  if (m_live) m_live->OnVideoData(uuid, channel, data, length, timeStamp, iFrame, frameIndex);
  if (HubPlaybackPage* page = playbackPageOf(uuid)) {
    page->OnVideoData(uuid, channel, data, length, timeStamp, iFrame, frameIndex);
  }
  if (HubConfigurePage* frame = configurePageOf(uuid)) {
    frame->OnVideoData(channel, data, length, timeStamp, iFrame, frameIndex);
  }
}

void DeviceHub::ConnectAtom_AudioFormatHead(const QString& uuid, int channel, const device::tWAVEFORMATEX& f) {
  if (m_live) m_live->OnAudioFormatHead(uuid, channel, f);
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->OnAudioFormatHead(uuid, channel, f);
}

void DeviceHub::ConnectAtom_AudioData(const QString& uuid, int channel, const uint8_t* pcm, int length,
                                      int64_t timeStamp) {
  if (m_live) m_live->OnAudioData(uuid, channel, pcm, length, timeStamp);
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->OnAudioData(uuid, channel, pcm, length, timeStamp);
}

void DeviceHub::ConnectAtom_ChannelColor(const QString& uuid, int channel, uint32_t color) {
  if (m_live) m_live->OnChannelColor(uuid, channel, color);
}

void DeviceHub::ConnectAtom_EnterConfigureResult(const QString& uuid, bool result) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnEnterConfigureResult(result);
}

void DeviceHub::ConnectAtom_SaveConfigureResult(const QString& uuid, bool result) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnSaveConfigureResult(result);
}

void DeviceHub::ConnectAtom_ConfigureCommand(const QString& uuid, int item, const uint8_t* data, int length,
                                             int number, int elementLength, bool end) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) {
    frame->OnConfigureCommand(item, data, length, number, elementLength, end);
  }
}

void DeviceHub::ConnectAtom_SearchTimeResult(const QString& uuid, int channel, int64_t start, int64_t end,
                                             bool endFlag) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->SearchTimeResult(channel, start, end, endFlag);
}

void DeviceHub::ConnectAtom_SearchEventResult(const QString& uuid, int channel, int64_t start, int64_t end,
                                              int eventType, bool endFlag) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->SearchEventResult(channel, start, end, eventType, endFlag);
}

void DeviceHub::ConnectAtom_SearchFileResult(const QString& uuid, int channel, int64_t start, int64_t end,
                                             int eventType, bool endFlag) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->SearchFileResult(channel, start, end, eventType, endFlag);
}

void DeviceHub::ConnectAtom_SearchNoDataResult(const QString& uuid) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->SearchNoDataResult();
}

void DeviceHub::ConnectAtom_QuertyLastError(const QString& uuid, int32_t errorCode) {
  if (HubPlaybackPage* page = playbackPageOf(uuid)) page->OnQuertyLastError(errorCode);
}

void DeviceHub::ConnectAtom_CheckEmailResult(const QString& uuid, bool result) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnCheckEmailResult(result);
}

void DeviceHub::ConnectAtom_GetNetworkInformation(const QString& uuid, const uint8_t* data, int length) {
  if (HubInformationPage* page = informationPageOf(uuid)) page->OnGetNetworkInformation(data, length);
}

void DeviceHub::ConnectAtom_OnlineClientInformation(const QString& uuid, const uint8_t* data, int length) {
  if (HubInformationPage* page = informationPageOf(uuid)) page->OnGetOnlineClientInformation(data, length);
}

void DeviceHub::ConnectAtom_AlarmInfo(const QString& uuid, const QString& message) {
  if (!m_live) return;
  const DeviceItem* item = m_list.FindDeviceItem(uuid);
  if (!item) return;
  m_live->UpdateAlarmInfo(QStringLiteral("%1 %2 : %3")
                              .arg(platform::TimeFormat::GetDisplayTimeString(), item->m_strDeviceName(), message));
}

void DeviceHub::ConnectAtom_OnRequesetPreviewResult(const QString& uuid, bool result) {
  if (HubConfigurePage* frame = configurePageOf(uuid)) frame->OnRequesetPreviewResult(result);
}

void DeviceHub::ConnectAtom_OnRequesetPtzResult(int channel, int count) {
  if (m_live) m_live->showPtzView(channel, count);
}

// ---- requests

device::ServerBase* DeviceHub::session(const DeviceItem* item) const {
  return item ? item->m_pDeviceAtom()->m_Camera() : nullptr;
}

device::ServerBase* DeviceHub::session(const QString& uuid) const { return session(m_list.FindDeviceItem(uuid)); }

template <typename Call>
void DeviceHub::forward(const QString& uuid, Call call) const {
  if (device::ServerBase* s = session(uuid)) call(*s);
}

bool DeviceHub::liveChannelUsable(int32_t channel) {
  if (channel >= 0 && channel < 32) return true;
  qCWarning(lcDevices) << "live channel" << channel << "is outside 0-31; nothing sent";
  return false;
}

void DeviceHub::RequestLive(const QString& uuid, int32_t channel) {
  const DeviceItem* item = m_list.FindDeviceItem(uuid);
  device::ServerBase* s = session(item);
  // A device that is not logged in keeps its tiles' off-line state.
  if (!s || !item->m_bConnected() || !liveChannelUsable(channel)) return;
  if (!(GetUserAuthority(uuid) & kRightRemoteLive)) {
    if (m_live) m_live->OnChannelState(uuid, channel, TileState::kNoRight);
    return;
  }
  const bool allowed = (GetLiveAuthority(uuid) >> (channel % 64)) & 1u;
  if (m_live) m_live->OnChannelState(uuid, channel, allowed ? TileState::kAllowed : TileState::kNoRight);
  if (!allowed) return;
  if (m_live) m_live->OnChannelState(uuid, channel, TileState::kRequesting);
  s->RequestLive(uint32_t{1} << channel);
}

void DeviceHub::CancelLive(const QString& uuid, int32_t channel) {
  device::ServerBase* s = session(uuid);
  if (!s || !liveChannelUsable(channel)) return;
  if (m_live && m_live->IsDevicePlaying(uuid, channel)) return;
  s->CancelLive(~(uint32_t{1} << channel));
}

void DeviceHub::StopLive(const QString& uuid) {
  forward(uuid, [](device::ServerBase& s) { s.RequestLive(0); });
}

void DeviceHub::PlayPageChannelArray(const std::vector<std::pair<QString, int>>& entries) {
  for (const auto& [uuid, channel] : entries) RequestLive(uuid, channel);
}

void DeviceHub::RequestAudio(const QString& uuid, int channelPlusOne) {
  forward(uuid, [&](device::ServerBase& s) { s.RequestAudio(static_cast<uint32_t>(channelPlusOne)); });
}

void DeviceHub::RequestTalk(const QString& uuid, bool talkState, int32_t channel) {
  forward(uuid, [&](device::ServerBase& s) { s.RequestTalk(talkState, channel); });
}

void DeviceHub::RequestColor(const QString& uuid, int32_t channel, uint32_t color, int operation) {
  forward(uuid, [&](device::ServerBase& s) { s.RequestColor(channel, color, operation); });
}

void DeviceHub::RequestPTZ(const QString& uuid, int32_t channel, int32_t command, int32_t index) {
  forward(uuid, [&](device::ServerBase& s) { s.RequestPTZ(channel, command, index); });
}

void DeviceHub::RequestCruisePreview(const QString& uuid, int channel, const uint8_t* data, int length) {
  forward(uuid, [&](device::ServerBase& s) { s.RequestCruisePreview(channel, data, length); });
}

void DeviceHub::QueryPtzConfigure(const QString& uuid, int channel) {
  forward(uuid, [&](device::ServerBase& s) { s.QueryPtzConfigure(channel); });
}

void DeviceHub::OnGetAudioRecordData(const QString& uuid, const uint8_t* data, int frameLen) {
  forward(uuid, [&](device::ServerBase& s) { s.OnGetAudioRecordData(data, frameLen); });
}

void DeviceHub::SearchPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime,
                                   int searchType, int64_t eventMask) {
  forward(uuid, [&](device::ServerBase& s) { s.SearchPlaybackData(channelMask, beginTime, endTime, searchType, eventMask); });
}

void DeviceHub::RequestPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime) {
  forward(uuid, [&](device::ServerBase& s) { s.RequestPlaybackData(channelMask, beginTime, endTime); });
}

void DeviceHub::QuertyLastErrorCode(const QString& uuid) {
  forward(uuid, [](device::ServerBase& s) { s.SendGetLastStreamError(); });
}

void DeviceHub::PlayBackIndexFeedback(const QString& uuid, int32_t frameIndex) {
  // On the main thread the session is called at once, so that it reads its
  // playback at the report: an index reported before a seek's stop belongs to
  // the stream that stop ends. From another thread the lookup and the send
  // are posted to the main thread.
  if (QThread::currentThread() == thread()) return sendPlaybackIndex(uuid, frameIndex);
  QMetaObject::invokeMethod(
      this, [this, uuid, frameIndex] { sendPlaybackIndex(uuid, frameIndex); }, Qt::QueuedConnection);
}

// Only while a playback page is open.
void DeviceHub::sendPlaybackIndex(const QString& uuid, int32_t frameIndex) {
  if (m_playback) forward(uuid, [&](device::ServerBase& s) { s.SendPlayBackIndex(frameIndex); });
}

void DeviceHub::StopRemoteFile(const QString& uuid) {
  forward(uuid, [](device::ServerBase& s) { s.RequestStopRemotePlayback(); });
}

void DeviceHub::RequestEnterConfigure(const QString& uuid) {
  forward(uuid, [](device::ServerBase& s) { s.RequestEnterConfigure(); });
}

void DeviceHub::LeaveConfigure(const QString& uuid) {
  forward(uuid, [](device::ServerBase& s) { s.LeaveConfigure(); });
}

void DeviceHub::QuertyConfigureItem(const QString& uuid, const QList<int>& items, bool defaults) {
  forward(uuid, [&](device::ServerBase& s) { s.QuertyConfigureItem(&items, defaults); });
}

void DeviceHub::SaveConfigureItem(const QString& uuid, const uint8_t* data, int length) {
  forward(uuid, [&](device::ServerBase& s) { s.SaveConfigureItem(data, length); });
}

void DeviceHub::CheckEmail(const QString& uuid, const uint8_t* data, int length) {
  forward(uuid, [&](device::ServerBase& s) { s.CheckEmail(data, length); });
}

void DeviceHub::QueryNetWorkInformation(const QString& uuid) {
  forward(uuid, [](device::ServerBase& s) { s.QueryNetWorkInformation(); });
}

void DeviceHub::QueryOnlineUserInformation(const QString& uuid) {
  forward(uuid, [](device::ServerBase& s) { s.QueryOnlineUserInformation(); });
}

void DeviceHub::SetNetHaveEnvodeAndMaxbit(int value) {
  if (device::ServerBase* s = session(m_pCurrentItem())) s->SetNetHaveEnvodeAndMaxbit(value);
}

void DeviceHub::SetRecordHaveEncodeAndMaxbit(int value) {
  if (device::ServerBase* s = session(m_pCurrentItem())) s->SetRecordHaveEncodeAndMaxbit(value);
}

int32_t DeviceHub::GetNetHaveEnvodeAndMaxbit() {
  const device::ServerBase* s = session(m_pCurrentItem());
  return s ? s->GetNetHaveEnvodeAndMaxbit() : 0;
}

int32_t DeviceHub::GetRecordHaveEncodeAndMaxbit() {
  const device::ServerBase* s = session(m_pCurrentItem());
  return s ? s->GetRecordHaveEncodeAndMaxbit() : 0;
}

// ---- queries

template <typename T, typename Getter>
T DeviceHub::ask(const QString& uuid, T unknown, Getter getter) const {
  const DeviceItem* item = m_list.FindDeviceItem(uuid);
  if (!item) return unknown;
  const device::ServerBase* s = session(item);
  return s ? getter(*s) : T{};
}

using SB = device::ServerBase;

QString DeviceHub::GetDeviceName(const QString& uuid) { return ask(uuid, QString(), [](const SB& s) { return s.GetDeviceName(); }); }
QString DeviceHub::GetDeviceID(const QString& uuid) { return ask(uuid, QString(), [](const SB& s) { return s.GetDeviceID(); }); }
QString DeviceHub::GetDeviceMAC(const QString& uuid) { return ask(uuid, QString(), [](const SB& s) { return s.GetDeviceMAC(); }); }
QString DeviceHub::GetDeviceSoftwareVersion(const QString& uuid) {
  return ask(uuid, QString(), [](const SB& s) { return s.GetDeviceSoftwareVersion(); });
}
QString DeviceHub::GetDeviceBuildDate(const QString& uuid) {
  return ask(uuid, QString(), [](const SB& s) { return s.GetDeviceBuildDate(); });
}
QString DeviceHub::GetDeviceHardVersion(const QString& uuid) {
  return ask(uuid, QString(), [](const SB& s) { return s.GetDeviceHardVersion(); });
}
QString DeviceHub::GetDeviceMCUVersion(const QString& uuid) {
  return ask(uuid, QString(), [](const SB& s) { return s.GetDeviceMCUVersion(); });
}
QString DeviceHub::GetDeviceKernelVersion(const QString& uuid) {
  return ask(uuid, QString(), [](const SB& s) { return s.GetDeviceKernelVersion(); });
}

QString DeviceHub::GetUserName(const QString& uuid) {
  const DeviceItem* item = m_list.FindDeviceItem(uuid);
  return item ? item->m_strDeviceUserName() : QStringLiteral("");
}

uint32_t DeviceHub::GetUserAuthority(const QString& uuid) {
  return ask(uuid, kUnknownRights, [](const SB& s) { return s.GetUserAuthority(); });
}
uint64_t DeviceHub::GetLiveAuthority(const QString& uuid) {
  return ask(uuid, kAllChannels, [](const SB& s) { return s.GetLiveAuthority(); });
}
uint64_t DeviceHub::GetPlaybackAuthority(const QString& uuid) {
  return ask(uuid, kAllChannels, [](const SB& s) { return s.GetPlaybackAuthority(); });
}
uint64_t DeviceHub::GetPtzAuthority(const QString& uuid) {
  return ask(uuid, kAllChannels, [](const SB& s) { return s.GetPtzAuthority(); });
}

bool DeviceHub::GetPtzEnable(const QString& uuid) { return ask(uuid, false, [](const SB& s) { return s.GetPTZEnable(); }); }
bool DeviceHub::GetNeedShowFrameResouce(const QString& uuid) {
  return ask(uuid, true, [](const SB& s) { return s.GetNeedShowFrameResouce(); });
}
bool DeviceHub::GetIsHDChipDevice(const QString& uuid) { return ask(uuid, false, [](const SB& s) { return s.GetIsHDChipDevice(); }); }
bool DeviceHub::GetIsNVRDevice(const QString& uuid) { return ask(uuid, false, [](const SB& s) { return s.GetIsNVRDevice(); }); }
bool DeviceHub::GetBareAudioDevice(const QString& uuid) {
  return ask(uuid, false, [](const SB& s) { return s.GetBareAudioDevice(); });
}
bool DeviceHub::GetCopyEnable(const QString& uuid) { return ask(uuid, false, [](const SB& s) { return s.GetCopyEnable(); }); }
int DeviceHub::GetVideoChannelCount(const QString& uuid) { return ask(uuid, 0, [](const SB& s) { return s.GetVideoChannelCount(); }); }
int DeviceHub::GetAudioChannelCount(const QString& uuid) { return ask(uuid, 0, [](const SB& s) { return s.GetAudioChannelCount(); }); }
int DeviceHub::GetAlarmOutCount(const QString& uuid) { return ask(uuid, 0, [](const SB& s) { return s.GetAlarmOutCount(); }); }
int DeviceHub::GetSensorOutCount(const QString& uuid) { return ask(uuid, 0, [](const SB& s) { return s.GetSensorOutCount(); }); }
int DeviceHub::GetPresetNumber(const QString& uuid) { return ask(uuid, 0, [](const SB& s) { return s.GetPresetNumber(); }); }
int DeviceHub::GetCruiseNumber(const QString& uuid) { return ask(uuid, 0, [](const SB& s) { return s.GetCruiseNumber(); }); }
uint32_t DeviceHub::GetProductType(const QString& uuid) {
  return ask(uuid, uint32_t{0}, [](const SB& s) { return s.GetDeviceType(); });
}
int32_t DeviceHub::GetServerType(const QString& uuid) {
  const DeviceItem* item = m_list.FindDeviceItem(uuid);
  return item && item->m_pDeviceAtom() ? item->m_pDeviceAtom()->GetServerType() : 0;
}

// ---- the device list and the live page's answers

DeviceItem* DeviceHub::FindDeviceItem(const QString& uuid) { return m_list.FindDeviceItem(uuid); }

bool DeviceHub::GetGUIDExist(const QString& uuid) { return m_list.FindDeviceItem(uuid) != nullptr; }

std::vector<DeviceItem*> DeviceHub::GetServerArray() {
  std::vector<DeviceItem*> items;
  items.reserve(static_cast<size_t>(m_list.count()));
  for (int i = 0; i < m_list.count(); ++i) items.push_back(m_list.at(i));
  return items;
}

const std::vector<ChannelInfo>& DeviceHub::GetServerChannelArray() { return m_list.m_pChannelInfoArray(); }

void DeviceHub::GetTalkServerArray(std::vector<DeviceItem*>* devices) {
  if (!devices) return;
  for (int i = 0; i < m_list.count(); ++i) {
    DeviceItem* item = m_list.at(i);
    if (item->m_bConnected() && item->m_pDeviceAtom()->GetTalkEnable()) devices->push_back(item);
  }
}

bool DeviceHub::IsDevicePlaying(const QString& uuid, int channel) { return m_live && m_live->IsDevicePlaying(uuid, channel); }

void DeviceHub::ConnectAtom_OnTalkRequestFailed() {
  if (m_live) m_live->OnTalkRequestFailed();
}

bool DeviceHub::GetDwellState() { return m_live && m_live->GetDwellState(); }

void DeviceHub::SaveModeAndChannelToFile() {
  if (m_live) m_live->SaveModeAndChannelToFile();
}

void DeviceHub::ShowProgressControl() {
  if (m_shell) m_shell->ShowPageProgress();
}

void DeviceHub::HideProgressControl() {
  if (m_shell) m_shell->HidePageProgress();
}
