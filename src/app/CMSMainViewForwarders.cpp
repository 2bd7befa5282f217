/*
 * Passes calls on the main view through to the DeviceHub it owns. Each method is a single call
 * with the arguments in the same order, and a query returns just what the hub gives back, so no
 * state, check or conversion lives here. The hub pointer is followed without a test, so these may
 * run only while m_hub is set. How an unknown uuid or an out-of-range channel is treated is
 * decided in the hub, and a change of behaviour belongs there too.
 */
#include "app/CMSMainView.h"

// The forwarders and queries of the pages, answered by the hub.

void CMSMainView::RequestLive(const QString& uuid, int32_t channel) { m_hub->RequestLive(uuid, channel); }
void CMSMainView::CancelLive(const QString& uuid, int32_t channel) { m_hub->CancelLive(uuid, channel); }
void CMSMainView::StopLive(const QString& uuid) { m_hub->StopLive(uuid); }
// The list goes on by reference, so this step makes no copy and keeps the order of the entries.
void CMSMainView::PlayPageChannelArray(const std::vector<std::pair<QString, int>>& entries) {
  m_hub->PlayPageChannelArray(entries);
}
// The number goes on as it came, with nothing subtracted: a caller that passes 1 has 1 arrive at
// the hub.
void CMSMainView::RequestAudio(const QString& uuid, int channelPlusOne) { m_hub->RequestAudio(uuid, channelPlusOne); }
// The flag stands before the channel. bool and int32_t convert to each other silently, so swapped
// arguments would still compile.
void CMSMainView::RequestTalk(const QString& uuid, bool talkState, int32_t channel) {
  m_hub->RequestTalk(uuid, talkState, channel);
}
void CMSMainView::RequestColor(const QString& uuid, int32_t channel, uint32_t color, int operation) {
  m_hub->RequestColor(uuid, channel, color, operation);
}
void CMSMainView::RequestPTZ(const QString& uuid, int32_t channel, int32_t command, int32_t index) {
  m_hub->RequestPTZ(uuid, channel, command, index);
}
// Only the pointer and the length are passed and nothing is copied here, so the buffer must stay
// valid for at least the whole call. The same holds for OnGetAudioRecordData, SaveConfigureItem
// and CheckEmail.
void CMSMainView::RequestCruisePreview(const QString& uuid, int channel, const uint8_t* data, int length) {
  m_hub->RequestCruisePreview(uuid, channel, data, length);
}
void CMSMainView::QueryPtzConfigure(const QString& uuid, int channel) { m_hub->QueryPtzConfigure(uuid, channel); }
// Runs on the caller's thread with no lock or queue in between, so the call must already be on the
// main thread.
void CMSMainView::OnGetAudioRecordData(const QString& uuid, const uint8_t* data, int frameLen) {
  m_hub->OnGetAudioRecordData(uuid, data, frameLen);
}
// The masks need their full 64 bits: one with only bit 40 set would become 0 in a 32-bit
// parameter. Both times and eventMask have the same type, so the compiler won't notice if they are
// swapped.
void CMSMainView::SearchPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime,
                                     int searchType, int64_t eventMask) {
  m_hub->SearchPlaybackData(uuid, channelMask, beginTime, endTime, searchType, eventMask);
}
// Nothing here checks that beginTime lies before endTime; the pair reaches the hub as given.
void CMSMainView::RequestPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime) {
  m_hub->RequestPlaybackData(uuid, channelMask, beginTime, endTime);
}
void CMSMainView::QuertyLastErrorCode(const QString& uuid) { m_hub->QuertyLastErrorCode(uuid); }
void CMSMainView::PlayBackIndexFeedback(const QString& uuid, int32_t frameIndex) {
  m_hub->PlayBackIndexFeedback(uuid, frameIndex);
}
void CMSMainView::StopRemoteFile(const QString& uuid) { m_hub->StopRemoteFile(uuid); }
void CMSMainView::RequestEnterConfigure(const QString& uuid) { m_hub->RequestEnterConfigure(uuid); }
void CMSMainView::LeaveConfigure(const QString& uuid) { m_hub->LeaveConfigure(uuid); }
void CMSMainView::QuertyConfigureItem(const QString& uuid, const QList<int>& items, bool defaults) {
  m_hub->QuertyConfigureItem(uuid, items, defaults);
}
void CMSMainView::SaveConfigureItem(const QString& uuid, const uint8_t* data, int length) {
  m_hub->SaveConfigureItem(uuid, data, length);
}
void CMSMainView::CheckEmail(const QString& uuid, const uint8_t* data, int length) {
  m_hub->CheckEmail(uuid, data, length);
}
void CMSMainView::QueryNetWorkInformation(const QString& uuid) { m_hub->QueryNetWorkInformation(uuid); }
void CMSMainView::QueryOnlineUserInformation(const QString& uuid) { m_hub->QueryOnlineUserInformation(uuid); }
// These two setters and their getters take no uuid, so a caller can't ask for a separate value per
// device.
void CMSMainView::SetNetHaveEnvodeAndMaxbit(int value) { m_hub->SetNetHaveEnvodeAndMaxbit(value); }
void CMSMainView::SetRecordHaveEncodeAndMaxbit(int value) { m_hub->SetRecordHaveEncodeAndMaxbit(value); }
int32_t CMSMainView::GetNetHaveEnvodeAndMaxbit() { return m_hub->GetNetHaveEnvodeAndMaxbit(); }
int32_t CMSMainView::GetRecordHaveEncodeAndMaxbit() { return m_hub->GetRecordHaveEncodeAndMaxbit(); }
QString CMSMainView::GetDeviceName(const QString& uuid) { return m_hub->GetDeviceName(uuid); }
QString CMSMainView::GetDeviceID(const QString& uuid) { return m_hub->GetDeviceID(uuid); }
QString CMSMainView::GetDeviceMAC(const QString& uuid) { return m_hub->GetDeviceMAC(uuid); }
QString CMSMainView::GetDeviceSoftwareVersion(const QString& uuid) { return m_hub->GetDeviceSoftwareVersion(uuid); }
QString CMSMainView::GetDeviceBuildDate(const QString& uuid) { return m_hub->GetDeviceBuildDate(uuid); }
QString CMSMainView::GetDeviceHardVersion(const QString& uuid) { return m_hub->GetDeviceHardVersion(uuid); }
QString CMSMainView::GetDeviceMCUVersion(const QString& uuid) { return m_hub->GetDeviceMCUVersion(uuid); }
QString CMSMainView::GetDeviceKernelVersion(const QString& uuid) { return m_hub->GetDeviceKernelVersion(uuid); }
QString CMSMainView::GetUserName(const QString& uuid) { return m_hub->GetUserName(uuid); }
// This value is 32 bits wide, but the live, playback and PTZ ones below are 64, so keeping one of
// those in a uint32_t would lose its upper half.
uint32_t CMSMainView::GetUserAuthority(const QString& uuid) { return m_hub->GetUserAuthority(uuid); }
uint64_t CMSMainView::GetLiveAuthority(const QString& uuid) { return m_hub->GetLiveAuthority(uuid); }
uint64_t CMSMainView::GetPlaybackAuthority(const QString& uuid) { return m_hub->GetPlaybackAuthority(uuid); }
uint64_t CMSMainView::GetPtzAuthority(const QString& uuid) { return m_hub->GetPtzAuthority(uuid); }
bool CMSMainView::GetPtzEnable(const QString& uuid) { return m_hub->GetPtzEnable(uuid); }
bool CMSMainView::GetNeedShowFrameResouce(const QString& uuid) { return m_hub->GetNeedShowFrameResouce(uuid); }
bool CMSMainView::GetIsHDChipDevice(const QString& uuid) { return m_hub->GetIsHDChipDevice(uuid); }
bool CMSMainView::GetIsNVRDevice(const QString& uuid) { return m_hub->GetIsNVRDevice(uuid); }
bool CMSMainView::GetBareAudioDevice(const QString& uuid) { return m_hub->GetBareAudioDevice(uuid); }
bool CMSMainView::GetCopyEnable(const QString& uuid) { return m_hub->GetCopyEnable(uuid); }
int CMSMainView::GetVideoChannelCount(const QString& uuid) { return m_hub->GetVideoChannelCount(uuid); }
int CMSMainView::GetAudioChannelCount(const QString& uuid) { return m_hub->GetAudioChannelCount(uuid); }
int CMSMainView::GetAlarmOutCount(const QString& uuid) { return m_hub->GetAlarmOutCount(uuid); }
int CMSMainView::GetSensorOutCount(const QString& uuid) { return m_hub->GetSensorOutCount(uuid); }
int CMSMainView::GetPresetNumber(const QString& uuid) { return m_hub->GetPresetNumber(uuid); }
int CMSMainView::GetCruiseNumber(const QString& uuid) { return m_hub->GetCruiseNumber(uuid); }
uint32_t CMSMainView::GetProductType(const QString& uuid) { return m_hub->GetProductType(uuid); }
DeviceItem* CMSMainView::FindDeviceItem(const QString& uuid) { return m_hub->FindDeviceItem(uuid); }
bool CMSMainView::GetGUIDExist(const QString& uuid) { return m_hub->GetGUIDExist(uuid); }
// The vector is the caller's own, so adding or removing entries leaves the hub's list alone, but
// its pointers still lead to the same DeviceItems.
std::vector<DeviceItem*> CMSMainView::GetServerArray() { return m_hub->GetServerArray(); }
// Hands on a reference instead of a copy, so it should not be kept beyond the hub.
const std::vector<ChannelInfo>& CMSMainView::GetServerChannelArray() { return m_hub->GetServerChannelArray(); }
// Unlike GetServerArray, this fills a vector that the caller supplies.
void CMSMainView::GetTalkServerArray(std::vector<DeviceItem*>* devices) { m_hub->GetTalkServerArray(devices); }
bool CMSMainView::IsDevicePlaying(const QString& uuid, int channel) { return m_hub->IsDevicePlaying(uuid, channel); }
bool CMSMainView::GetDwellState() { return m_hub->GetDwellState(); }
// Returns nothing, so a caller can't learn from it whether the file was written.
void CMSMainView::SaveModeAndChannelToFile() { m_hub->SaveModeAndChannelToFile(); }
