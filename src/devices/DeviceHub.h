#pragma once

#include "pages/MainViewInterface.h"
#include "devices/ServerListView_Delegate.h"
#include "devices/DeviceLinks.h"
#include "device/UserAuthority.h"

#include <QObject>
#include <QString>

// The part of the main view that owns the device connections and routes
// between the pages and the devices. `DeviceLinks` below it holds what is
// open, connects, reacts to the message codes with their retries and routes
// every device event to the open page; the hub adds the operator's edits of
// the list, every page request to the device's session, and the answers
// about devices and rights. No widgets: the pages and the device panel are
// reached through small interfaces; the main view holds one hub and sets
// what is open; the device list outlives the hub. Main thread only, except
// PlayBackIndexFeedback.
class DeviceHub : public QObject,
                  public DeviceLinks,
                  public ServerListView_Delegate,
                  public MainViewInterface {
  Q_OBJECT

 public:
  static constexpr uint32_t kRightRemoteLive = device::UserAuthority::kRemoteLiveView;

  explicit DeviceHub(DeviceList& list, QObject* parent = nullptr);
  ~DeviceHub() override;

  void CloseAllChannel();

  // ServerListView_Delegate
  void ServerListView_Delegate_Device_Add(DeviceItem* item) override;
  void ServerListView_Delegate_Device_Modify(DeviceItem* item, bool reConnect) override;
  void ServerListView_Delegate_Device_Delete(DeviceItem* item) override;
  void ServerListView_Delegate_PlayChannel(DeviceItem* item, int channel) override;
  void ServerListView_Delegate_Item_Drag_End(DeviceItem* item, int channel, const platform::Point& position) override;
  void ServerListView_Delegate_List_Header_Click(DeviceItem* item) override;
  void ServerListView_Delegate_Password_Read(DeviceItem* item) override { PasswordRead(item); }

  // MainViewInterface
  void RequestLive(const QString& uuid, int32_t channel) override;
  void CancelLive(const QString& uuid, int32_t channel) override;
  void StopLive(const QString& uuid) override;
  void PlayPageChannelArray(const std::vector<std::pair<QString, int>>& entries) override;
  void RequestAudio(const QString& uuid, int channelPlusOne) override;
  void RequestTalk(const QString& uuid, bool talkState, int32_t channel) override;
  void RequestColor(const QString& uuid, int32_t channel, uint32_t color, int operation) override;
  void RequestPTZ(const QString& uuid, int32_t channel, int32_t command, int32_t index) override;
  void RequestCruisePreview(const QString& uuid, int channel, const uint8_t* data, int length) override;
  void QueryPtzConfigure(const QString& uuid, int channel) override;
  void OnGetAudioRecordData(const QString& uuid, const uint8_t* data, int frameLen) override;
  void SearchPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime,
                          int searchType, int64_t eventMask) override;
  void RequestPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime) override;
  void QuertyLastErrorCode(const QString& uuid) override;
  void PlayBackIndexFeedback(const QString& uuid, int32_t frameIndex) override;
  void StopRemoteFile(const QString& uuid) override;
  void RequestEnterConfigure(const QString& uuid) override;
  void LeaveConfigure(const QString& uuid) override;
  void QuertyConfigureItem(const QString& uuid, const QList<int>& items, bool defaults) override;
  void SaveConfigureItem(const QString& uuid, const uint8_t* data, int length) override;
  void ConfigureQueryAnswered(const QString& uuid, uint64_t requestsSince) override;
  void CheckEmail(const QString& uuid, const uint8_t* data, int length) override;
  void QueryNetWorkInformation(const QString& uuid) override;
  void QueryOnlineUserInformation(const QString& uuid) override;
  void SetNetHaveEnvodeAndMaxbit(int value) override;
  void SetRecordHaveEncodeAndMaxbit(int value) override;
  int32_t GetNetHaveEnvodeAndMaxbit() override;
  int32_t GetRecordHaveEncodeAndMaxbit() override;

  QString GetDeviceName(const QString& uuid) override;
  QString GetDeviceID(const QString& uuid) override;
  QString GetDeviceMAC(const QString& uuid) override;
  QString GetDeviceSoftwareVersion(const QString& uuid) override;
  QString GetDeviceBuildDate(const QString& uuid) override;
  QString GetDeviceHardVersion(const QString& uuid) override;
  QString GetDeviceMCUVersion(const QString& uuid) override;
  QString GetDeviceKernelVersion(const QString& uuid) override;
  QString GetUserName(const QString& uuid) override;
  uint32_t GetUserAuthority(const QString& uuid) override;
  uint64_t GetLiveAuthority(const QString& uuid) override;
  uint64_t GetPlaybackAuthority(const QString& uuid) override;
  uint64_t GetPtzAuthority(const QString& uuid) override;
  bool GetPtzEnable(const QString& uuid) override;
  bool GetNeedShowFrameResouce(const QString& uuid) override;
  bool GetIsHDChipDevice(const QString& uuid) override;
  bool GetIsNVRDevice(const QString& uuid) override;
  bool GetBareAudioDevice(const QString& uuid) override;
  bool GetCopyEnable(const QString& uuid) override;
  int GetVideoChannelCount(const QString& uuid) override;
  int GetAudioChannelCount(const QString& uuid) override;
  int GetAlarmOutCount(const QString& uuid) override;
  int GetSensorOutCount(const QString& uuid) override;
  int GetPresetNumber(const QString& uuid) override;
  int GetCruiseNumber(const QString& uuid) override;
  uint32_t GetProductType(const QString& uuid) override;
  int32_t GetServerType(const QString& uuid) override;

  DeviceItem* FindDeviceItem(const QString& uuid) override;
  bool GetGUIDExist(const QString& uuid) override;
  bool DeviceListUnreadable() override;
  std::vector<DeviceItem*> GetServerArray() override;
  const std::vector<ChannelInfo>& GetServerChannelArray() override;
  void GetTalkServerArray(std::vector<DeviceItem*>* devices) override;
  bool IsDevicePlaying(const QString& uuid, int channel) override;
  bool GetDwellState() override;
  void SaveModeAndChannelToFile() override;
  void ShowProgressControl() override;
  void HideProgressControl() override;

 private:
  // A query answered by the session, the device's own default when it has
  // none, and the fixed answer for an unknown device.
  template <typename T, typename Getter>
  T ask(const QString& uuid, T unknown, Getter getter) const;
  template <typename Call>
  void forward(const QString& uuid, Call call) const;
  void sendPlaybackIndex(const QString& uuid, int32_t frameIndex);

  // A live channel must fit the 32-bit live mask.
  static bool liveChannelUsable(int32_t channel);
};
