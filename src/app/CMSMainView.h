#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "pages/DetailPage.h"
#include "devices/DeviceHub.h"
#include "pages/HubPageShell.h"
#include "pages/LiveViewPage.h"
#include "app/LoginView.h"
#include "pages/MainViewInterface.h"
#include "pages/MainViewParts.h"
#include "devices/ServerListView.h"
#include "ui/BaseNSButton.h"
#include "tile/DwellStateQuery.h"
#include "ui/BaseView_UI.h"

// The root of the window: the operation bar across the top, the detail area
// below it with exactly one page at a time, the device panel along the right
// side and, before login and after log-off, the login view over everything.
// It switches pages, tells each new page its device, carries out log-off
// and prepares the quit. Its hub owns the device connections and routes
// between pages and devices; the pages reach the devices through the
// forwarders and queries here, which go to the hub. Main thread only.
// Also answers the tiles' question whether the dwell tour runs (they find the
// main view through the global reference).
class CMSMainView : public BaseView_UI, public MainViewInterface, public HubPageShell, public DwellStateQuery {
  Q_OBJECT
 public:
  static constexpr double kOperationHeight = 60;
  static constexpr double kMenuSpacing = 70;
  static constexpr double kMenuButtonWidth = 200;
  static constexpr double kPanelWidth = 274;
  static constexpr double kPanelInset = 20;
  // Menu buttons by tag.
  enum MenuTag { kLive = 0, kPicture, kPlayback, kConfigure, kInformation, kLogoff, kMenuCount };
  // How a page picks its device: the first one, the given one, the first
  // other than the given one.
  enum OPType { kFirstDevice = 0, kGivenDevice = 1, kOtherDevice = 2 };

  // Null parts: empty pages.
  explicit CMSMainView(const platform::Rect& frame, std::shared_ptr<MainViewParts> parts = {});
  ~CMSMainView() override;

  void ShowLoginView(bool needAutoLogin);
  void LoginOKMessage();
  void OPClickResponse(BaseNSButton* button);
  void OPItemClickResponse(BaseNSButton* button);
  void ServerListView_Delegate_OP_Item_Click(int tag);
  void ServerListView_Delegate_Slider_Click();

  void ShowLiveView();
  void ShowImageView();
  void ShowPlaybackView();
  void ShowConfigureView();
  void ShowInformationView();
  void ShowLogoff();
  void CleanSubView();
  void DoCleanUpWork();
  void ResetAccount();

  void SetupImageView(DeviceItem* item, int opType);
  void SetupPlaybackView(DeviceItem* item, int opType);
  void SetupConfigureView(DeviceItem* item, int opType);
  void SetupInformationView(DeviceItem* item, int opType);

  void ShowServerList();
  void CloseServerList();
  void UpdateServerList(bool live);

  // Before the window goes at quit: the layout is saved and the live page lets
  // go of its tiles, so every recording is finished and every decode thread
  // stopped; nothing is sent to the devices.
  void PrepareForQuit();

  // HubPageShell
  void SetupOpenPage(DeviceItem* item, int opType) override;
  void ShowDeviceOnPage(DeviceItem* item) override;
  platform::Point LivePagePoint(const platform::Point& mainViewPoint) override;

  // The parts, for the application and tests.
  DeviceHub& hub() { return *m_hub; }
  BaseView_UI* detailView() const { return m_pDetailView; }
  BaseView_UI* operationView() const { return m_pOperationView; }
  BaseView_UI* menuView() const { return m_pBtnBackView; }
  BaseNSLable* titleLable() const { return m_pOPTitleLable; }
  BaseNSButton* operationButton() const { return m_pOperationBtn; }
  BaseNSButton* menuButton(int tag) const;
  ServerListView* serverList() const { return m_pServerListWindow; }
  LoginView* loginView() const { return m_pLoginView; }
  LiveViewPage* liveView() const { return m_pLiveView; }
  // The page shown in the detail area, null in the login state.
  BaseView_UI* currentPage() const;
  bool isServerListShown();

  // MainViewInterface: every call goes to the hub (CMSMainViewForwarders.cpp).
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
  void SearchPlaybackData(const QString& uuid, uint64_t channelMask, int64_t beginTime, int64_t endTime, int searchType,
                          int64_t eventMask) override;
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
  DeviceItem* FindDeviceItem(const QString& uuid) override;
  bool GetGUIDExist(const QString& uuid) override;
  std::vector<DeviceItem*> GetServerArray() override;
  const std::vector<ChannelInfo>& GetServerChannelArray() override;
  void GetTalkServerArray(std::vector<DeviceItem*>* devices) override;
  bool IsDevicePlaying(const QString& uuid, int channel) override;
  bool GetDwellState() override;
  void SaveModeAndChannelToFile() override;

 private:
  void SetupUI();
  void SetupOperationView();
  void ShowServerList(bool create);
  void selectMenuButton(int tag);
  void setTitle(int tag);
  void showPage(int tag);
  void showOtherPage(int tag, MainViewParts::Page page, QPointer<DetailPage>& slot);
  void setupPage(DetailPage* page, DeviceItem* item, int opType, bool connectedOnly, bool pictures);
  DeviceItem* chooseDevice(DeviceItem* item, int opType, bool connectedOnly) const;
  void finishLivePage();
  void placeServerList(double left);
  static void removeView(QWidget* view);

  std::shared_ptr<MainViewParts> m_parts;
  QPointer<BaseView_UI> m_pDetailView;
  QPointer<BaseView_UI> m_pOperationView;
  QPointer<BaseView_UI> m_pBtnBackView;
  QPointer<BaseNSLable> m_pOPTitleLable;
  QPointer<BaseNSButton> m_pOperationBtn;
  QPointer<ServerListView> m_pServerListWindow;
  QPointer<LiveViewPage> m_pLiveView;
  QPointer<DetailPage> m_pPictureView;
  QPointer<DetailPage> m_pPlaybackView;
  QPointer<DetailPage> m_pConfigureView;
  QPointer<DetailPage> m_pInformationView;
  QPointer<LoginView> m_pLoginView;
  std::array<QPointer<BaseNSButton>, kMenuCount> m_menuButtons;
  // Made after the device panel, whose device list it drives; it goes first.
  std::unique_ptr<DeviceHub> m_hub;
};
