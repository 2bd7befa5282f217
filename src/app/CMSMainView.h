#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "app/DevicePanelView.h"
#include "app/LiveViewPage.h"
#include "app/LoginView.h"
#include "app/MainViewDevices.h"
#include "app/MainViewParts.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"

// The root of the window: the operation bar across the top, the detail area
// below it with exactly one page at a time, the device panel along the right
// side and, before login and after log-off, the login view over everything.
// It switches pages, carries out log-off and prepares the quit. The device
// side (connections, routing) and the pages come in through MainViewDevices
// and MainViewParts. Main thread only.
class CMSMainView : public BaseView_UI {
  Q_OBJECT
 public:
  static constexpr double kOperationHeight = 60;
  static constexpr double kMenuSpacing = 70;
  static constexpr double kMenuButtonWidth = 200;
  static constexpr double kPanelInset = 20;
  // Menu buttons by tag.
  enum MenuTag { kLive = 0, kPicture, kPlayback, kConfigure, kInformation, kLogoff, kMenuCount };

  // Null parts or devices: empty pages, no devices.
  CMSMainView(const platform::Rect& frame, std::shared_ptr<MainViewParts> parts = {},
              std::shared_ptr<MainViewDevices> devices = {});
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

  void ShowServerList();
  void CloseServerList();
  void UpdateServerList(bool live);

  // The live page saves its layout (the application is closing).
  void SaveModeAndChannelToFile();
  // Before the window goes at quit: the layout is saved and the live page lets
  // go of its tiles, so every recording is finished and every decode thread
  // stopped; nothing is sent to the devices.
  void PrepareForQuit();

  // The parts, for the application and tests.
  BaseView_UI* detailView() const { return m_pDetailView; }
  BaseView_UI* operationView() const { return m_pOperationView; }
  BaseView_UI* menuView() const { return m_pBtnBackView; }
  BaseNSLable* titleLable() const { return m_pOPTitleLable; }
  BaseNSButton* operationButton() const { return m_pOperationBtn; }
  BaseNSButton* menuButton(int tag) const;
  DevicePanelView* serverList() const { return m_pServerListWindow; }
  LoginView* loginView() const { return m_pLoginView; }
  LiveViewPage* liveView() const { return m_pLiveView; }
  // The page shown in the detail area, null in the login state.
  BaseView_UI* currentPage() const;
  bool isServerListShown();

 private:
  void SetupUI();
  void SetupOperationView();
  void ShowServerList(bool create);
  void selectMenuButton(int tag);
  void setTitle(int tag);
  void showPage(int tag);
  void showOtherPage(int tag, MainViewParts::Page page, QPointer<BaseView_UI>& slot);
  void placeServerList(double left);
  void removeView(QWidget* view);

  std::shared_ptr<MainViewParts> m_parts;
  std::shared_ptr<MainViewDevices> m_devices;
  QPointer<BaseView_UI> m_pDetailView;
  QPointer<BaseView_UI> m_pOperationView;
  QPointer<BaseView_UI> m_pBtnBackView;
  QPointer<BaseNSLable> m_pOPTitleLable;
  QPointer<BaseNSButton> m_pOperationBtn;
  QPointer<DevicePanelView> m_pServerListWindow;
  QPointer<LiveViewPage> m_pLiveView;
  QPointer<BaseView_UI> m_pPictureView;
  QPointer<BaseView_UI> m_pPlaybackView;
  QPointer<BaseView_UI> m_pConfigureView;
  QPointer<BaseView_UI> m_pInformationView;
  QPointer<LoginView> m_pLoginView;
  std::array<QPointer<BaseNSButton>, kMenuCount> m_menuButtons;
};
