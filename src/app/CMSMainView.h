#pragma once

#include <QPointer>
#include <array>
#include <functional>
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
#include "ui/BaseView_UI.h"

// The root of the window: the operation bar across the top, the detail area
// below it with exactly one page at a time, the device panel along the right
// side and, before login and after log-off, the login view over everything.
// It switches pages, tells each new page its device, carries out log-off
// and prepares the quit. Its hub owns the device connections and routes
// between pages and devices; the pages are made with the hub as the
// interface they reach the devices through. A page that takes device events
// is registered with the hub while it shows. Main thread only.
class CMSMainView : public BaseView_UI, public HubPageShell {
  Q_OBJECT
 public:
  static constexpr double kOperationHeight = 60;
  static constexpr double kMenuSpacing = 70;
  static constexpr double kMenuButtonWidth = 200;
  static constexpr double kPanelWidth = 274;
  static constexpr double kPanelInset = 20;
  // Menu buttons by tag: the five pages, log-off and, last, Quit.
  enum MenuTag { kLive = 0, kPicture, kPlayback, kConfigure, kInformation, kLogoff, kQuit, kMenuCount };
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

  // Before the window goes at quit: the layout is saved (a layout held for
  // the run is written now) and the live page lets go of its tiles, so every
  // recording is finished and every decode thread stopped; nothing is sent
  // to the devices.
  void PrepareForQuit();
  // What the menu's Quit does (the application's quit); without one it
  // closes the window.
  void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

  // HubPageShell
  void SetupOpenPage(DeviceItem* item, int opType) override;
  void ShowDeviceOnPage(DeviceItem* item) override;
  platform::Point LivePagePoint(const platform::Point& mainViewPoint) override;
  void ShowPageProgress() override { ShowProgressControl(); }
  void HidePageProgress() override { HideProgressControl(); }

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

 private:
  void SetupUI();
  void SetupOperationView();
  void ShowServerList(bool create);
  void selectMenuButton(int tag);
  void setTitle(int tag);
  void showPage(int tag);
  void showOtherPage(int tag, MainViewParts::Page page, QPointer<DetailPage>& slot);
  void registerPage(MainViewParts::Page page, DetailPage* view);
  void clearPageRegistrations();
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
  // The login views' remembered password; it outlives each of them.
  RememberedPassword m_rememberedPassword;
  std::array<QPointer<BaseNSButton>, kMenuCount> m_menuButtons;
  std::function<void()> m_quit;
  // Made after the device panel, whose device list it drives; it goes first.
  std::unique_ptr<DeviceHub> m_hub;
};
