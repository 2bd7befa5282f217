/*
 * Records and answers calls made through MainViewInterface. Some requests append a text line to
 * calls in the order they arrive, others do nothing, and questions return a public field or a
 * fixed value. Fields are read at the moment of each call, so a test can change an answer midway
 * by assigning to one. Only the device lookup, the existence check and the server type depend on
 * the uuid; the other questions answer alike for every device.
 */
#pragma once

#include "pages/ChannelInfo.h"
#include "device/ConnectAtom.h"
#include "devices/DeviceItem.h"
#include "pages/MainViewInterface.h"

#include <QByteArray>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

// The main view as a recorder of calls: every request becomes one line in
// calls; the questions answer what the test put in.
class FakeMainView : public MainViewInterface {
 public:
  // Grows for the life of the object; a test that wants only the later calls clears it itself.
  QStringList calls;
  uint32_t authority = 65535;
  uint64_t ptzMask = ~uint64_t{0};
  bool ptzEnable = true;
  bool nvr = false;
  bool bareAudio = false;
  // Used only when the uuid is not in devices or its connection reports 0.
  int32_t serverType = 0;
  // Kept apart from devices: a uuid listed only here exists for GetGUIDExist, yet FindDeviceItem
  // returns nullptr for it.
  std::set<QString> knownDevices;
  bool deviceListUnreadable = false;
  // Borrowed pointers, here and in devices: nothing in this class deletes them, so the test keeps
  // the items alive while they are listed.
  std::vector<DeviceItem*> talkDevices;
  std::vector<DeviceItem*> devices;
  bool dwell = false;

  void RequestLive(const QString& uuid, int32_t channel) override { Log("live", uuid, channel); }
  void CancelLive(const QString& uuid, int32_t channel) override { Log("cancel", uuid, channel); }
  void StopLive(const QString& uuid) override { calls << "stop " + uuid; }
  // The whole array makes a single line in the order given: {a,0} and {b,2} become "page [a:0
  // b:2]", and an empty array "page []".
  void PlayPageChannelArray(const std::vector<std::pair<QString, int>>& entries) override {
    QStringList parts;
    for (const auto& [uuid, channel] : entries) parts << uuid + ":" + QString::number(channel);
    calls << "page [" + parts.join(' ') + "]";
  }
  void RequestAudio(const QString& uuid, int channel) override { Log("audio", uuid, channel); }
  void RequestTalk(const QString& uuid, bool state, int32_t channel) override {
    calls << QStringLiteral("talk %1 %2 %3").arg(uuid).arg(state ? "on" : "off").arg(channel);
  }
  void RequestColor(const QString& uuid, int32_t channel, uint32_t color, int operation) override {
    // The colour is padded to eight lowercase hex digits, so 0x11 is logged as 00000011; channel
    // and operation stay decimal.
    calls << QStringLiteral("color %1 %2 %3 %4").arg(uuid).arg(channel).arg(color, 8, 16, QChar('0')).arg(operation);
  }
  void RequestPTZ(const QString& uuid, int32_t channel, int32_t command, int32_t index) override {
    calls << QStringLiteral("ptz %1 %2 %3 %4").arg(uuid).arg(channel).arg(command).arg(index);
  }
  void RequestCruisePreview(const QString& uuid, int channel, const uint8_t* data, int length) override {
    // Bytes are logged as hex pairs with a space between, so 0x01 0xFF gives "01 ff". A length of
    // 0 leaves the line ending in a space after the channel.
    calls << QStringLiteral("preview %1 %2 %3")
                 .arg(uuid)
                 .arg(channel)
                 .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(data), length).toHex(' ')));
  }
  void QueryPtzConfigure(const QString& uuid, int channel) override { Log("ptzquery", uuid, channel); }
  // The frame length takes the place where other lines carry a channel; the sample bytes are not
  // kept.
  void OnGetAudioRecordData(const QString& uuid, const uint8_t*, int frameLen) override {
    Log("mic", uuid, frameLen);
  }
  // The empty bodies from here on leave no trace in calls, so a test cannot tell from it whether
  // they ran.
  void SearchPlaybackData(const QString&, uint64_t, int64_t, int64_t, int, int64_t) override {}
  void RequestPlaybackData(const QString&, uint64_t, int64_t, int64_t) override {}
  void QuertyLastErrorCode(const QString&) override {}
  void PlayBackIndexFeedback(const QString&, int32_t) override {}
  void StopRemoteFile(const QString&) override {}
  void RequestEnterConfigure(const QString&) override {}
  void LeaveConfigure(const QString&) override {}
  void QuertyConfigureItem(const QString&, const QList<int>&, bool) override {}
  void SaveConfigureItem(const QString&, const uint8_t*, int) override {}
  void ConfigureQueryAnswered(const QString&, uint64_t) override {}
  void CheckEmail(const QString&, const uint8_t*, int) override {}
  void QueryNetWorkInformation(const QString&) override {}
  void QueryOnlineUserInformation(const QString&) override {}
  void SetNetHaveEnvodeAndMaxbit(int) override {}
  void SetRecordHaveEncodeAndMaxbit(int) override {}
  int32_t GetNetHaveEnvodeAndMaxbit() override { return 0; }
  int32_t GetRecordHaveEncodeAndMaxbit() override { return 0; }
  QString GetDeviceName(const QString&) override { return {}; }
  QString GetDeviceID(const QString&) override { return {}; }
  QString GetDeviceMAC(const QString&) override { return {}; }
  QString GetDeviceSoftwareVersion(const QString&) override { return {}; }
  QString GetDeviceBuildDate(const QString&) override { return {}; }
  QString GetDeviceHardVersion(const QString&) override { return {}; }
  QString GetDeviceMCUVersion(const QString&) override { return {}; }
  QString GetDeviceKernelVersion(const QString&) override { return {}; }
  QString GetUserName(const QString&) override { return {}; }
  uint32_t GetUserAuthority(const QString&) override { return authority; }
  // Fixed at all 64 bits set, unlike the PTZ mask, which a test can narrow through ptzMask.
  uint64_t GetLiveAuthority(const QString&) override { return ~uint64_t{0}; }
  uint64_t GetPlaybackAuthority(const QString&) override { return ~uint64_t{0}; }
  uint64_t GetPtzAuthority(const QString&) override { return ptzMask; }
  bool GetPtzEnable(const QString&) override { return ptzEnable; }
  bool GetNeedShowFrameResouce(const QString&) override { return true; }
  bool GetIsHDChipDevice(const QString&) override { return false; }
  bool GetIsNVRDevice(const QString&) override { return nvr; }
  bool GetBareAudioDevice(const QString&) override { return bareAudio; }
  bool GetCopyEnable(const QString&) override { return false; }
  int GetVideoChannelCount(const QString&) override { return 0; }
  int GetAudioChannelCount(const QString&) override { return 0; }
  int GetAlarmOutCount(const QString&) override { return 0; }
  int GetSensorOutCount(const QString&) override { return 0; }
  int GetPresetNumber(const QString&) override { return 0; }
  int GetCruiseNumber(const QString&) override { return 0; }
  uint32_t GetProductType(const QString&) override { return 0; }
  // As the hub: the family the listed device's connection found, when it
  // found one; else what the test put in.
  int32_t GetServerType(const QString& uuid) override {
    DeviceItem* item = FindDeviceItem(uuid);
    const int32_t found = item ? item->m_pDeviceAtom()->GetServerType() : 0;
    // Zero counts as not found: with serverType 3, a connection reporting 2 gives 2 and one
    // reporting 0 gives 3.
    return found ? found : serverType;
  }
  DeviceItem* FindDeviceItem(const QString& uuid) override {
    // The first match wins when two items share a uuid. Entries must not be null, since each one
    // is dereferenced until a match is found.
    for (DeviceItem* item : devices)
      if (item->m_strDeviceUUID() == uuid) return item;
    return nullptr;
  }
  bool GetGUIDExist(const QString& uuid) override { return knownDevices.count(uuid) > 0; }
  bool DeviceListUnreadable() override { return deviceListUnreadable; }
  std::vector<DeviceItem*> GetServerArray() override { return devices; }
  // Returns a reference, so the vector has to be a member; nothing fills it and the list stays
  // empty.
  const std::vector<ChannelInfo>& GetServerChannelArray() override { return m_channels; }
  void GetTalkServerArray(std::vector<DeviceItem*>* out) override {
    // Appends after whatever the caller's vector already holds instead of replacing it; a null
    // pointer is ignored.
    if (out) out->insert(out->end(), talkDevices.begin(), talkDevices.end());
  }
  bool IsDevicePlaying(const QString&, int) override { return false; }
  bool GetDwellState() override { return dwell; }
  void SaveModeAndChannelToFile() override {}
  void ShowProgressControl() override {}
  void HideProgressControl() override {}

 private:
  void Log(const char* what, const QString& uuid, int value) {
    // The two texts are filled in together and the number afterwards, giving for example "live abc
    // 3".
    calls << QStringLiteral("%1 %2 %3").arg(what, uuid).arg(value);
  }
  std::vector<ChannelInfo> m_channels;
};
