/*
 * Carries the operator's list edits and the pages' requests to the device sessions, and answers
 * the pages' questions about devices. A request names its device by uuid; forward looks up the
 * session and drops the call if there is none, while ask returns a substitute value instead. Live
 * requests take a longer path, through the login state, the user's rights and the channel mask,
 * and report each stage to the live page. The live page, the shell and the playback page may each
 * be absent, so they are tested before use. Edits of a device first settle its old connection and
 * then tell the pages.
 */
#include "devices/DeviceHub.h"

#include "devices/AppLog.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "pages/HubLivePage.h"
#include "pages/HubPageShell.h"
#include "device/ConnectAtom.h"
#include "device/ServerBase.h"
#include "ui/TileState.h"

#include <QThread>

namespace {
constexpr int kDeletedOp = 2;
// Answered for a uuid that is not in the list.
constexpr uint32_t kUnknownRights = device::UserAuthority::kBeforeLogin;
// The channel masks' answer for a uuid that is not in the list: all 64 bits set. A listed device
// without a session gets 0 instead, so the two cases are opposites.
constexpr uint64_t kAllChannels = ~uint64_t{0};
}  // namespace

DeviceHub::DeviceHub(DeviceList& list, QObject* parent) : QObject(parent), DeviceLinks(list) {}

DeviceHub::~DeviceHub() = default;

// Ends the live streams of the connected devices but leaves their connections up.
void DeviceHub::CloseAllChannel() {
  for (int i = 0; i < m_list.count(); ++i) {
    const DeviceItem* item = m_list.at(i);
    if (item->m_bConnected()) StopLive(item->m_strDeviceUUID());
  }
}

// ---- the operator's edits of the list

void DeviceHub::ServerListView_Delegate_Device_Add(DeviceItem* item) { ConnectDevice(item); }

// A change that needs no new connection only renames the device's tiles. Otherwise the old
// connection's traces are removed step by step before the new attempt starts, so that nothing set
// here can overwrite what that attempt reports.
void DeviceHub::ServerListView_Delegate_Device_Modify(DeviceItem* item, bool reConnect) {
  if (!item) return;
  if (!reConnect) {
    if (m_live) m_live->UpdateDeviceName(item->m_strDeviceUUID(), item->m_strDeviceName(), TileState::kNewName);
    return;
  }
  // Comes first, so that a retry planned for the old settings does not run beside the connection
  // made at the end.
  cancelRetry(item);
  // A fresh connection object: nothing of the old address or password can
  // report any more.
  item->ResetDeviceAtom();
  if (m_live) m_live->UpdatePlayerChannel(item->m_strDeviceUUID(), 0, TileState::kClear);
  // Read before the flag is cleared on the next line; the pages are told of a lost link only if
  // there was one.
  const bool wasConnected = item->m_bConnected();
  item->setM_bConnected(false);
  // What the old settings met is no longer the device's reason; the new
  // attempt tells its own.
  item->setOfflineReason(DeviceItem::OfflineReason::None);
  // The old link is gone as surely as a broken one.
  if (wasConnected) linkStateToPages(item->m_strDeviceUUID(), TileState::kNetworkError);
  // The table is redrawn with the device off line before the new attempt begins.
  RefreshServerListTable();
  ConnectDevice(item);
}

// The connection is closed first and its delegate removed after that, so the atom has no one to
// report to once the device is gone from the pages. The item itself is still needed up to the last
// line, where the shell receives it; it must stay alive until this returns.
void DeviceHub::ServerListView_Delegate_Device_Delete(DeviceItem* item) {
  if (!item) return;
  cancelRetry(item);
  item->m_pDeviceAtom()->DisConnectServer();
  item->m_pDeviceAtom()->setM_pDelegate(nullptr);
  item->setM_bConnected(false);
  if (m_live) m_live->UpdatePlayerChannel(item->m_strDeviceUUID(), 0, TileState::kClear);
  // Without this the current uuid would go on naming a device that has been deleted.
  if (item->m_strDeviceUUID() == m_currentUUID) m_currentUUID.clear();
  if (m_shell) m_shell->SetupOpenPage(item, kDeletedOp);
}

// The live page takes the channel before the request goes out, because RequestLive at once reports
// states for that channel to the same page.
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
  // The drop position is converted to the live page's coordinates by the shell; without a shell it
  // is used as it came.
  const platform::Point onPage = m_shell ? m_shell->LivePagePoint(position) : position;
  // A stream is requested only if the page accepted the drop.
  if (m_live->PlayDragChannel(item->m_strDeviceUUID(), channel, atom->GetDeviceMAC(), atom->GetServerType(), onPage,
                              item->m_strDeviceName())) {
    RequestLive(item->m_strDeviceUUID(), channel);
  }
}

void DeviceHub::ServerListView_Delegate_List_Header_Click(DeviceItem* item) {
  if (m_shell && item) m_shell->ShowDeviceOnPage(item);
}

// ---- requests

template <typename Call>
void DeviceHub::forward(const QString& uuid, Call call) const {
  // A request for an unknown device or one without a session ends here silently; the caller gets
  // no sign of it.
  if (device::ServerBase* s = session(uuid)) call(*s);
}

// The limit keeps the shifts in RequestLive and CancelLive defined: a 32-bit one may be shifted by
// 0 to 31 places, no further.
bool DeviceHub::liveChannelUsable(int32_t channel) {
  if (channel >= 0 && channel < 32) return true;
  qCWarning(lcDevices) << "live channel" << channel << "is outside 0-31; nothing sent";
  return false;
}

// Checks run from the device to the single channel: session and login, the general live right,
// then the channel's own bit. A missing right is shown on the tile, while a missing login or an
// unusable channel changes nothing there.
void DeviceHub::RequestLive(const QString& uuid, int32_t channel) {
  const DeviceItem* item = m_list.FindDeviceItem(uuid);
  // The item may be null here. It is read only after the session has proved non-null, so this
  // relies on a null item having no session.
  device::ServerBase* s = session(item);
  // A device that is not logged in keeps its tiles' off-line state.
  if (!s || !item->m_bConnected() || !liveChannelUsable(channel)) return;
  if (!(GetUserAuthority(uuid) & kRightRemoteLive)) {
    if (m_live) m_live->OnChannelState(uuid, channel, TileState::kNoRight);
    return;
  }
  // Bit n stands for channel n. With a mask of 5 (binary 101), channel 2 gives 5 >> 2 = 1 and is
  // allowed; channel 1 gives 5 >> 1 = 2, whose lowest bit is 0, and is refused.
  const bool allowed = (GetLiveAuthority(uuid) >> (channel % 64)) & 1u;
  if (m_live) m_live->OnChannelState(uuid, channel, allowed ? TileState::kAllowed : TileState::kNoRight);
  if (!allowed) return;
  // Set before the call, so that a state the session reports in answer comes after it and is not
  // overwritten.
  if (m_live) m_live->OnChannelState(uuid, channel, TileState::kRequesting);
  // The mask holds this channel's bit alone: channel 5 sends 0x20.
  s->RequestLive(uint32_t{1} << channel);
}

void DeviceHub::CancelLive(const QString& uuid, int32_t channel) {
  device::ServerBase* s = session(uuid);
  if (!s || !liveChannelUsable(channel)) return;
  // A channel the live page still reports as playing keeps its stream, so the page has to let go
  // of it before asking to cancel.
  if (m_live && m_live->IsDevicePlaying(uuid, channel)) return;
  // The inverse of the request's mask, with every bit set but this channel's: channel 5 sends
  // 0xFFFFFFDF.
  s->CancelLive(~(uint32_t{1} << channel));
}

// An empty mask asks for no channel at all. Login is not checked here, only that a session exists.
void DeviceHub::StopLive(const QString& uuid) {
  forward(uuid, [](device::ServerBase& s) { s.RequestLive(0); });
}

void DeviceHub::PlayPageChannelArray(const std::vector<std::pair<QString, int>>& entries) {
  // Each entry passes the full checks by itself, so one refused channel does not hold up the rest.
  for (const auto& [uuid, channel] : entries) RequestLive(uuid, channel);
}

void DeviceHub::RequestAudio(const QString& uuid, int channelPlusOne) {
  // The number goes on as given, still one above the channel; nothing is subtracted here.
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
  // The uuid is captured by value, as the caller's string may be gone when the call runs. With the
  // hub as context, a call still queued when the hub is destroyed is dropped.
  QMetaObject::invokeMethod(
      this, [this, uuid, frameIndex] { sendPlaybackIndex(uuid, frameIndex); }, Qt::QueuedConnection);
}

// Only while a playback page is open.
void DeviceHub::sendPlaybackIndex(const QString& uuid, int32_t frameIndex) {
  // Tested when the call runs, not when it was posted: an index that arrives after the page has
  // closed is discarded. It also keeps the pointer's use on the main thread.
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
  // The session receives a pointer to the caller's list, which is certain to exist only for the
  // length of this call.
  forward(uuid, [&](device::ServerBase& s) { s.QuertyConfigureItem(&items, defaults); });
}

void DeviceHub::SaveConfigureItem(const QString& uuid, const uint8_t* data, int length) {
  forward(uuid, [&](device::ServerBase& s) { s.SaveConfigureItem(data, length); });
}

void DeviceHub::ConfigureQueryAnswered(const QString& uuid, uint64_t requestsSince) {
  forward(uuid, [&](device::ServerBase& s) { s.ConfigureQueryAnswered(requestsSince); });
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

// This setter, the next one and their two getters take no uuid: they act on the current device.
// With none selected, or none with a session, a set is lost and a get answers 0.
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
  // There are three outcomes: a uuid not in the list gives the caller's fixed value, a listed
  // device without a session gives T's zero value, and otherwise the getter asks the session.
  // GetLiveAuthority thus answers all ones, 0 or the session's mask.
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

// Taken from the list entry, not the session, so it is known before any connection is made.
QString DeviceHub::GetUserName(const QString& uuid) {
  const DeviceItem* item = m_list.FindDeviceItem(uuid);
  return item ? item->m_strDeviceUserName() : QStringLiteral("");
}

uint32_t DeviceHub::GetUserAuthority(const QString& uuid) {
  // A listed device without a session has rights 0, which is not the same as the value for an
  // unknown one.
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
  // True only for an unknown device; a listed one without a session answers false.
  return ask(uuid, true, [](const SB& s) { return s.GetNeedShowFrameResouce(); });
}
bool DeviceHub::GetIsHDChipDevice(const QString& uuid) { return ask(uuid, false, [](const SB& s) { return s.GetIsHDChipDevice(); }); }
bool DeviceHub::GetIsNVRDevice(const QString& uuid) { return ask(uuid, false, [](const SB& s) { return s.GetIsNVRDevice(); }); }
bool DeviceHub::GetBareAudioDevice(const QString& uuid) {
  return ask(uuid, false, [](const SB& s) { return s.GetBareAudioDevice(); });
}
bool DeviceHub::GetCopyEnable(const QString& uuid) { return ask(uuid, false, [](const SB& s) { return s.GetCopyEnable(); }); }
// Unknown and unconnected devices both count 0 here and in the counts below, so a caller cannot
// tell them apart by the number.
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
  // Read from the atom directly, so it does not depend on a session.
  return item && item->m_pDeviceAtom() ? item->m_pDeviceAtom()->GetServerType() : 0;
}

// ---- the device list and the live page's answers

DeviceItem* DeviceHub::FindDeviceItem(const QString& uuid) { return m_list.FindDeviceItem(uuid); }

bool DeviceHub::GetGUIDExist(const QString& uuid) { return m_list.FindDeviceItem(uuid) != nullptr; }

// Without a list file attached the answer is false.
bool DeviceHub::DeviceListUnreadable() { return m_listFile && m_listFile->startedUnreadable(); }

// The vector is a copy in list order, but the pointers are the list's own items: after a device is
// removed, an array fetched earlier may hold a dead pointer.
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
    // Found devices are appended and the vector is not cleared, so a caller that reuses one must
    // empty it first.
    if (item->m_bConnected() && item->m_pDeviceAtom()->GetTalkEnable()) devices->push_back(item);
  }
}

// With no live page nothing counts as playing, so CancelLive then goes ahead.
bool DeviceHub::IsDevicePlaying(const QString& uuid, int channel) { return m_live && m_live->IsDevicePlaying(uuid, channel); }

bool DeviceHub::GetDwellState() { return m_live && m_live->GetDwellState(); }

void DeviceHub::SaveModeAndChannelToFile() {
  if (m_live) m_live->SaveModeAndChannelToFile();
}

void DeviceHub::ShowProgressControl() {
  // Without a shell, showing and hiding the progress do nothing.
  if (m_shell) m_shell->ShowPageProgress();
}

void DeviceHub::HideProgressControl() {
  if (m_shell) m_shell->HidePageProgress();
}
