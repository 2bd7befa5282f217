#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class ChannelInfo;
class DeviceItem;

// The main view as the pages see it: every request to a device (named by its
// device UUID) and every question about one. A UUID that names no device
// makes a request send nothing and a question answer its fixed default.
// Main thread only, except PlayBackIndexFeedback, which any thread may call.
class MainViewInterface {
 public:
  virtual ~MainViewInterface() = default;

  // Live video, audio, talk, colour, PTZ.
  virtual void RequestLive(const QString& uuid, int32_t channel) = 0;
  // Sent only when no tile of the live page still shows that device and
  // channel.
  virtual void CancelLive(const QString& uuid, int32_t channel) = 0;
  virtual void StopLive(const QString& uuid) = 0;
  virtual void PlayPageChannelArray(const std::vector<std::pair<QString, int>>& entries) = 0;
  virtual void RequestAudio(const QString& uuid, int channelPlusOne) = 0;
  virtual void RequestTalk(const QString& uuid, bool talkState, int32_t channel) = 0;
  virtual void RequestColor(const QString& uuid, int32_t channel, uint32_t color, int operation) = 0;
  virtual void RequestPTZ(const QString& uuid, int32_t channel, int32_t command, int32_t index) = 0;
  virtual void RequestCruisePreview(const QString& uuid, int channel, const uint8_t* data, int length) = 0;
  virtual void QueryPtzConfigure(const QString& uuid, int channel) = 0;
  virtual void OnGetAudioRecordData(const QString& uuid, const uint8_t* data, int frameLen) = 0;

  // Remote search and playback.
  virtual void SearchPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime,
                                  int searchType, int64_t eventMask) = 0;
  virtual void RequestPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime) = 0;
  virtual void QuertyLastErrorCode(const QString& uuid) = 0;
  virtual void PlayBackIndexFeedback(const QString& uuid, int32_t frameIndex) = 0;
  virtual void StopRemoteFile(const QString& uuid) = 0;

  // Configuration and information.
  virtual void RequestEnterConfigure(const QString& uuid) = 0;
  virtual void LeaveConfigure(const QString& uuid) = 0;
  virtual void QuertyConfigureItem(const QString& uuid, const QList<int>& items, bool defaults) = 0;
  virtual void SaveConfigureItem(const QString& uuid, const uint8_t* data, int length) = 0;
  // The device answered a configuration query sent before the last
  // `requestsSince` requests to enter or save that the frame sent: the
  // answers of every request sent before that query have come.
  virtual void ConfigureQueryAnswered(const QString& uuid, uint64_t requestsSince) = 0;
  virtual void CheckEmail(const QString& uuid, const uint8_t* data, int length) = 0;
  virtual void QueryNetWorkInformation(const QString& uuid) = 0;
  virtual void QueryOnlineUserInformation(const QString& uuid) = 0;
  // On the configuration frame's device; nothing (0) without one.
  virtual void SetNetHaveEnvodeAndMaxbit(int value) = 0;
  virtual void SetRecordHaveEncodeAndMaxbit(int value) = 0;
  virtual int32_t GetNetHaveEnvodeAndMaxbit() = 0;
  virtual int32_t GetRecordHaveEncodeAndMaxbit() = 0;

  // Device-reported texts; a null string for an unknown device.
  virtual QString GetDeviceName(const QString& uuid) = 0;
  virtual QString GetDeviceID(const QString& uuid) = 0;
  virtual QString GetDeviceMAC(const QString& uuid) = 0;
  virtual QString GetDeviceSoftwareVersion(const QString& uuid) = 0;
  virtual QString GetDeviceBuildDate(const QString& uuid) = 0;
  virtual QString GetDeviceHardVersion(const QString& uuid) = 0;
  virtual QString GetDeviceMCUVersion(const QString& uuid) = 0;
  virtual QString GetDeviceKernelVersion(const QString& uuid) = 0;
  // The user name stored for the device; "" for an unknown device.
  virtual QString GetUserName(const QString& uuid) = 0;

  // Rights: 65535 and all channel bits for an unknown device.
  virtual uint32_t GetUserAuthority(const QString& uuid) = 0;
  virtual uint64_t GetLiveAuthority(const QString& uuid) = 0;
  virtual uint64_t GetPlaybackAuthority(const QString& uuid) = 0;
  virtual uint64_t GetPtzAuthority(const QString& uuid) = 0;

  // Capabilities and counts.
  virtual bool GetPtzEnable(const QString& uuid) = 0;
  virtual bool GetNeedShowFrameResouce(const QString& uuid) = 0;
  virtual bool GetIsHDChipDevice(const QString& uuid) = 0;
  virtual bool GetIsNVRDevice(const QString& uuid) = 0;
  virtual bool GetBareAudioDevice(const QString& uuid) = 0;
  virtual bool GetCopyEnable(const QString& uuid) = 0;
  virtual int GetVideoChannelCount(const QString& uuid) = 0;
  virtual int GetAudioChannelCount(const QString& uuid) = 0;
  virtual int GetAlarmOutCount(const QString& uuid) = 0;
  virtual int GetSensorOutCount(const QString& uuid) = 0;
  virtual int GetPresetNumber(const QString& uuid) = 0;
  virtual int GetCruiseNumber(const QString& uuid) = 0;
  virtual uint32_t GetProductType(const QString& uuid) = 0;
  // The device's family (a device::Family server type); 0 before its port
  // discovery answered and for an unknown device.
  virtual int32_t GetServerType(const QString& uuid) = 0;

  // The device list.
  virtual DeviceItem* FindDeviceItem(const QString& uuid) = 0;
  virtual bool GetGUIDExist(const QString& uuid) = 0;
  virtual std::vector<DeviceItem*> GetServerArray() = 0;
  virtual const std::vector<ChannelInfo>& GetServerChannelArray() = 0;
  // True when this run's list started from a file that could not be read:
  // what refers to its devices (the live layout) is left as it is.
  virtual bool DeviceListUnreadable() = 0;
  // Appends every connected device that can talk, in list order.
  virtual void GetTalkServerArray(std::vector<DeviceItem*>* devices) = 0;

  // The live page's answers; NO (nothing) without a live page.
  virtual bool IsDevicePlaying(const QString& uuid, int channel) = 0;
  virtual bool GetDwellState() = 0;
  virtual void SaveModeAndChannelToFile() = 0;

  // The busy overlay over the main view; nothing without one.
  virtual void ShowProgressControl() = 0;
  virtual void HideProgressControl() = 0;
};
