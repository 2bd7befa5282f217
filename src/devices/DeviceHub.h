#pragma once

#include "pages/MainViewInterface.h"
#include "devices/ServerListView_Delegate.h"
#include "device/ConnectAtomProtocol.h"
#include "device/UserAuthority.h"

#include <QObject>
#include <QString>

class DeviceList;
class HubConfigurePage;
class HubDevicePanel;
class HubInformationPage;
class HubLivePage;
class HubPageShell;
class HubPlaybackPage;

namespace device {
class ServerBase;
}

// The part of the main view that owns the device connections and routes
// between the pages and the devices: the connect pass, the reactions to the
// message codes with their retries, the operator's edits of the list, every
// device event to the open page, every page request to the device's session,
// and the answers about devices and rights. No widgets: the pages and the
// device panel are reached through small interfaces; the main view holds
// one hub and sets what is open; the device list outlives the hub. A page
// gets only the events of its own device: the playback and information
// pages those of the UUID they report, the configuration frame those of the
// current item. Main thread only, except PlayBackIndexFeedback.
class DeviceHub : public QObject,
                  public device::CONNECT_ATOM_PROTOCOL,
                  public ServerListView_Delegate,
                  public MainViewInterface {
  Q_OBJECT

 public:
  static constexpr uint32_t kRightRemoteLive = device::UserAuthority::kRemoteLiveView;

  explicit DeviceHub(DeviceList& list, QObject* parent = nullptr);
  ~DeviceHub() override;

  // What is open; null when it is not. At most one page besides the panel.
  void setDevicePanel(HubDevicePanel* panel) { m_panel = panel; }
  void setPageShell(HubPageShell* shell) { m_shell = shell; }
  void setLivePage(HubLivePage* page) { m_live = page; }
  void setPlaybackPage(HubPlaybackPage* page) { m_playback = page; }
  void setConfigurePage(HubConfigurePage* page) { m_configure = page; }
  void setInformationPage(HubInformationPage* page) { m_information = page; }
  HubPlaybackPage* playbackPage() const { return m_playback; }
  HubConfigurePage* configurePage() const { return m_configure; }
  HubInformationPage* informationPage() const { return m_information; }
  // The configuration frame's device, held by its UUID so that it can never
  // dangle; it is cleared when the device leaves the list.
  void setCurrentItem(DeviceItem* item);
  DeviceItem* m_pCurrentItem() const;

  // Connections.
  void ConnectServerList();
  void ConnectDevice(DeviceItem* item);
  void ReConnectServer(const QString& uuid);
  void HandleMessageCode(DeviceItem* item, int code);
  void CloseAllChannel();
  // Disconnects every device; retries and attempts under way are stopped.
  void DestroyAllConnect();
  void DisConnectServer();
  void ResetAccount();
  void RefreshServerListTable();

  // CONNECT_ATOM_PROTOCOL
  void ConnectAtom_MessageCode(const QString& uuid, int code) override;
  void ConnectAtom_VideoFormatHead(const QString& uuid, int channel, const device::tagBITMAPINFOHEADER& format) override;
  void ConnectAtom_VideoData(const QString& uuid, int channel, const uint8_t* data, int length, int64_t timeStamp,
                             bool iFrame, int32_t frameIndex) override;
  void ConnectAtom_AudioFormatHead(const QString& uuid, int channel, const device::tWAVEFORMATEX& format) override;
  void ConnectAtom_AudioData(const QString& uuid, int channel, const uint8_t* pcm, int length,
                             int64_t timeStamp) override;
  void ConnectAtom_ChannelColor(const QString& uuid, int channel, uint32_t color) override;
  void ConnectAtom_EnterConfigureResult(const QString& uuid, bool result) override;
  void ConnectAtom_SaveConfigureResult(const QString& uuid, bool result) override;
  void ConnectAtom_ConfigureCommand(const QString& uuid, int item, const uint8_t* data, int length, int number,
                                    int elementLength, bool end) override;
  void ConnectAtom_SearchTimeResult(const QString& uuid, int channel, int64_t start, int64_t end,
                                    bool endFlag) override;
  void ConnectAtom_SearchEventResult(const QString& uuid, int channel, int64_t start, int64_t end, int eventType,
                                     bool endFlag) override;
  void ConnectAtom_SearchFileResult(const QString& uuid, int channel, int64_t start, int64_t end, int eventType,
                                    bool endFlag) override;
  void ConnectAtom_SearchNoDataResult(const QString& uuid) override;
  void ConnectAtom_QuertyLastError(const QString& uuid, int32_t errorCode) override;
  void ConnectAtom_CheckEmailResult(const QString& uuid, bool result) override;
  void ConnectAtom_GetNetworkInformation(const QString& uuid, const uint8_t* data, int length) override;
  void ConnectAtom_OnlineClientInformation(const QString& uuid, const uint8_t* data, int length) override;
  void ConnectAtom_AlarmInfo(const QString& uuid, const QString& message) override;
  void ConnectAtom_OnTalkRequestFailed() override;
  void ConnectAtom_OnRequesetPreviewResult(const QString& uuid, bool result) override;
  void ConnectAtom_OnRequesetPtzResult(int channel, int count) override;

  // ServerListView_Delegate
  void ServerListView_Delegate_Device_Add(DeviceItem* item) override;
  void ServerListView_Delegate_Device_Modify(DeviceItem* item, bool reConnect) override;
  void ServerListView_Delegate_Device_Delete(DeviceItem* item) override;
  void ServerListView_Delegate_PlayChannel(DeviceItem* item, int channel) override;
  void ServerListView_Delegate_Item_Drag_End(DeviceItem* item, int channel, const platform::Point& position) override;
  void ServerListView_Delegate_List_Header_Click(DeviceItem* item) override;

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
  std::vector<DeviceItem*> GetServerArray() override;
  const std::vector<ChannelInfo>& GetServerChannelArray() override;
  void GetTalkServerArray(std::vector<DeviceItem*>* devices) override;
  bool IsDevicePlaying(const QString& uuid, int channel) override;
  bool GetDwellState() override;
  void SaveModeAndChannelToFile() override;
  void ShowProgressControl() override;
  void HideProgressControl() override;

 private:
  // The session of a known device, or null (unknown device or no session).
  device::ServerBase* session(const QString& uuid) const;
  device::ServerBase* session(const DeviceItem* item) const;
  // A query answered by the session, the device's own default when it has
  // none, and the fixed answer for an unknown device.
  template <typename T, typename Getter>
  T ask(const QString& uuid, T unknown, Getter getter) const;
  template <typename Call>
  void forward(const QString& uuid, Call call) const;
  // Whether an event of the device goes to the open page of that kind.
  HubPlaybackPage* playbackPageOf(const QString& uuid) const;
  HubInformationPage* informationPageOf(const QString& uuid) const;
  HubConfigurePage* configurePageOf(const QString& uuid) const;
  void sendPlaybackIndex(const QString& uuid, int32_t frameIndex);

  void failed(DeviceItem* item, int liveState, const char* logFormat, const char* sentence);
  void linkStateToPages(const QString& uuid, int tileState);
  void startRetry(DeviceItem* item);
  bool holdsBack(DeviceItem* item);
  static void cancelRetry(DeviceItem* item);
  // A live channel must fit the 32-bit live mask.
  static bool liveChannelUsable(int32_t channel);
  void disconnectAll();

  DeviceList& m_list;
  HubDevicePanel* m_panel = nullptr;
  HubPageShell* m_shell = nullptr;
  HubLivePage* m_live = nullptr;
  HubPlaybackPage* m_playback = nullptr;
  HubConfigurePage* m_configure = nullptr;
  HubInformationPage* m_information = nullptr;
  QString m_currentUUID;
};
