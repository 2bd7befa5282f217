#pragma once

#include <QPointer>
#include <QString>
#include <QTableView>

#include <vector>

#include "pages/DetailPage.h"
#include "pages/HubInformationPage.h"
#include "pages/OfflineAlerts.h"
#include "playback/InfoTableModel.h"
#include "playback/records/InfoItem.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseUITabBarDelegate.h"

class MainViewInterface;

// The information page: what a connected device reports about itself, in a
// system tab (from what the session holds since login) and, for a ROV3
// device, a network and an online-user tab, each asking the device again at
// every visit under the busy overlay. Replies are taken as the shown
// device's.
class InformationView : public DetailPage, public HubInformationPage, public BaseUITabBarDelegate {
  Q_OBJECT
 public:
  InformationView(const platform::Rect& frame, MainViewInterface& mainView);
  ~InformationView() override;

  void SetupDeviceUI(const QString& uuid, int channelCount, int serverType) override;
  QString PageDeviceUUID() const override { return deviceUUID(); }
  void OnGetNetworkInformation(const uint8_t* data, int length) override;
  void OnGetOnlineClientInformation(const uint8_t* data, int length) override;
  void UpdatePlayerChannel(int state) override;
  void tabBar(BaseNSTabBar* bar, BaseUITabBarItem* item) override;

  // What the page shows, for tests.
  BaseSkinEdgeView* backgroundView() const { return m_pInfoBGView; }
  BaseNSTabBar* tabBarView() const { return m_pBottomTabBar; }
  QWidget* systemView() const { return m_pSystemView; }
  QWidget* networkView() const { return m_pNetworkView; }
  QWidget* onlineUserView() const { return m_pOnlineUserView; }
  QTableView* systemTable() const { return m_pSystemTable; }
  QTableView* networkTable() const { return m_pNetworkTable; }
  QTableView* onlineUserTable() const { return m_pOnlineUserTable; }
  const std::vector<playback::InfoItem>& systemRows() const { return m_pSystemItemArray; }
  const std::vector<playback::InfoItem>& networkRows() const { return m_pNetworkItemArray; }
  const std::vector<playback::InfoItem>& onlineUserRows() const { return m_pOnlineUserItemArray; }

 private:
  struct Tab {
    QWidget* view = nullptr;
    QTableView* table = nullptr;
    playback::InfoTableModel* model = nullptr;
  };
  void buildTabBar();
  Tab buildTab(const char* titleKey, const std::vector<playback::InfoItem>* rows);
  void showTab(QWidget* view);
  void reload(playback::InfoTableModel* model);
  void detachTables();
  void fillSystemRows();

  MainViewInterface& m_Parent;
  QString m_strDeviceUUID;
  int m_iServerType = 0;
  QPointer<BaseSkinEdgeView> m_pInfoBGView;
  QPointer<BaseNSTabBar> m_pBottomTabBar;
  QPointer<QWidget> m_pSystemView, m_pNetworkView, m_pOnlineUserView;
  QPointer<QTableView> m_pSystemTable, m_pNetworkTable, m_pOnlineUserTable;
  QPointer<playback::InfoTableModel> m_systemModel, m_networkModel, m_onlineUserModel;
  std::vector<playback::InfoItem> m_pSystemItemArray;
  std::vector<playback::InfoItem> m_pNetworkItemArray;
  std::vector<playback::InfoItem> m_pOnlineUserItemArray;
  OfflineAlerts m_offlineAlerts;
};
