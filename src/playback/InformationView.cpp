/*
 * Shows a device's details in three tables that share one place above a tab bar. The system rows
 * are filled at setup from the main view, while choosing the network or online user tab sends a
 * query whose reply comes later as bytes and is decoded into rows. Each table's model points at
 * one of the page's row vectors, so a vector is changed in place and its model then reloaded, and
 * the models are detached before the vectors are cleared or destroyed. The progress control is
 * shown with a query and hidden by the reply.
 */
#include "playback/InformationView.h"

#include "devices/DeviceItem.h"
#include "pages/MainViewInterface.h"
#include "pages/ReplyBytes.h"
#include "platform/ViewFrame.h"
#include "playback/InfoTableModel.h"
#include "playback/records/InformationRows.h"
#include "playback/records/_network_info.h"
#include "playback/records/_online_user_info.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseUITabBarItem.h"
#include "ui/GlobalFunctions.h"
#include "ui/TileState.h"

#include <QHeaderView>
#include <QTableView>

#include <span>

using platform::Rect;
using platform::ViewFrame;
using playback::InformationRows;

namespace {

constexpr double kInset = 20;
constexpr double kInformationTabBarHeight = 80;
constexpr double kTitleHeight = 30;

QString text(const QString& key) { return GlobalFunctions::GetLocalString(key); }

}  // namespace

InformationView::InformationView(const Rect& frame, MainViewInterface& mainView)
    : DetailPage(frame), m_Parent(mainView) {}

// Child widgets are destroyed by the base class, after this class's members have gone, so the tab
// bar and the models have to let go of the page here.
InformationView::~InformationView() {
  if (m_pBottomTabBar) m_pBottomTabBar->setDelegate(nullptr);
  detachTables();
}

void InformationView::SetupDeviceUI(const QString& uuid, int channelCount, int serverType) {
  DetailPage::SetupDeviceUI(uuid, channelCount, serverType);
  m_strDeviceUUID = uuid;
  m_iServerType = serverType;
  // The page can be set up again for another device. The old widgets live on until deleteLater
  // takes effect, so the tab bar is cut off first and can no longer switch tabs on the rebuilt
  // page.
  if (m_pBottomTabBar) m_pBottomTabBar->setDelegate(nullptr);
  detachTables();
  if (m_pInfoBGView) {
    ViewFrame::removeFromSuperview(m_pInfoBGView);
    m_pInfoBGView->deleteLater();
  }
  // Cleared only after detachTables, so that no old table still reads these rows.
  m_pSystemItemArray.clear();
  m_pNetworkItemArray.clear();
  m_pOnlineUserItemArray.clear();

  const Rect bounds = ViewFrame::bounds(this);
  // An inset of 20 on each side: a page of 800 by 600 gets a background of 760 by 560 at 20, 20.
  m_pInfoBGView = new BaseSkinEdgeView({kInset, kInset, bounds.width - 2 * kInset, bounds.height - 2 * kInset});
  ViewFrame::addSubview(this, m_pInfoBGView);
  // Without a device the page stays a bare background. The models are null from detachTables on,
  // so a reply that comes now changes no rows.
  if (uuid.isEmpty()) return;

  buildTabBar();
  // Filled before its table is built, so the model finds the rows at once and needs no reload. It
  // relies on the device and server type stored above.
  fillSystemRows();
  // All three tables are built whatever the server type; the type decides only which tabs the bar
  // offers. The models keep the addresses of these vectors, which therefore must stay members and
  // be refilled, not moved elsewhere.
  const Tab system = buildTab("Information_UI_System", &m_pSystemItemArray);
  const Tab network = buildTab("Information_UI_Network", &m_pNetworkItemArray);
  const Tab users = buildTab("Information_UI_OnlineUser", &m_pOnlineUserItemArray);
  m_pSystemView = system.view;
  m_pSystemTable = system.table;
  m_systemModel = system.model;
  m_pNetworkView = network.view;
  m_pNetworkTable = network.table;
  m_networkModel = network.model;
  m_pOnlineUserView = users.view;
  m_pOnlineUserTable = users.table;
  m_onlineUserModel = users.model;
  // The three views lie in the same frame, so two of them have to be hidden.
  showTab(m_pSystemView);
}

void InformationView::buildTabBar() {
  struct TabLook {
    int tag;
    const char* titleKey;
    const char* image;
  };
  static constexpr TabLook kTabs[] = {
      {InformationRows::kSystemTab, "Information_UI_System", "information_system.png"},
      {InformationRows::kNetworkTab, "Information_UI_Network", "information_network.png"},
      {InformationRows::kOnlineUserTab, "Information_UI_OnlineUser", "information_users.png"},
  };
  const Rect bar{m_pInfoBGView->GetLeftEdgePosition(), m_pInfoBGView->GetBottomEdgeHeight(),
                 m_pInfoBGView->GetViewContentWidth(), kInformationTabBarHeight};
  m_pBottomTabBar = AddBaseNSTabBarToView(bar, 0, m_pInfoBGView);
  QList<BaseUITabBarItem*> items;
  // TabTags gives the choice and order of the tabs, and kTabs only their looks; a tag without an
  // entry there gets no tab. The same tags steer the switch in tabBar, so a new tab needs an entry
  // in both.
  for (int tag : InformationRows::TabTags(m_iServerType)) {
    for (const TabLook& look : kTabs) {
      if (look.tag != tag) continue;
      items << new BaseUITabBarItem(text(QLatin1String(look.titleKey)),
                                    GlobalFunctions::GetImage(QLatin1String(look.image)), look.tag);
    }
  }
  m_pBottomTabBar->setItems(items);
  m_pBottomTabBar->setDelegate(this);
  m_pBottomTabBar->setSelectedItem(m_pBottomTabBar->getItem(InformationRows::kSystemTab));
}

InformationView::Tab InformationView::buildTab(const char* titleKey, const std::vector<playback::InfoItem>* rows) {
  const Rect background = ViewFrame::bounds(m_pInfoBGView);
  const double x = m_pInfoBGView->GetLeftEdgePosition();
  const double y = m_pInfoBGView->GetBottomEdgeHeight() + kInformationTabBarHeight;
  const double width = m_pInfoBGView->GetViewContentWidth();
  // With a background 560 high and edges of 10 at bottom and top, y is 10 + 80 = 90 and the height
  // 560 - 90 - 10 = 460. The title takes the top 30 and the table the 430 below it.
  const double height = background.height - y - m_pInfoBGView->GetTopLightHeight();

  Tab tab;
  tab.view = new QWidget;
  ViewFrame::setFrame(tab.view, {x, y, width, height});
  ViewFrame::addSubview(m_pInfoBGView, tab.view);
  BaseNSLable* title =
      AddTitleLableToView({0, height - kTitleHeight, width, kTitleHeight}, text(QLatin1String(titleKey)), 0, tab.view);
  if (title) title->setAlignment(2);  // centred

  tab.table = new QTableView;
  // The table is the model's parent, so the model goes with it; the page's QPointer to the model
  // turns null by itself then.
  tab.model = new playback::InfoTableModel(rows, tab.table);
  tab.table->setModel(tab.model);
  tab.table->horizontalHeader()->hide();
  tab.table->verticalHeader()->hide();
  tab.table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  tab.table->setSelectionMode(QAbstractItemView::NoSelection);
  tab.table->setFocusPolicy(Qt::NoFocus);
  tab.table->setShowGrid(false);
  tab.table->setStyleSheet(QStringLiteral("QTableView { background: white; color: black; border: none; }"
                                          "QTableView::item { border-bottom: 1px solid #c8c8c8; }"));
  tab.table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tab.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ViewFrame::setFrame(tab.table, {0, 0, width, height - kTitleHeight});
  ViewFrame::addSubview(tab.view, tab.table);
  return tab;
}

void InformationView::fillSystemRows() {
  const QString& id = m_strDeviceUUID;
  InformationRows::DeviceTexts texts;
  texts.name = m_Parent.GetDeviceName(id);
  texts.id = m_Parent.GetDeviceID(id);
  texts.hardVersion = m_Parent.GetDeviceHardVersion(id);
  texts.mcuVersion = m_Parent.GetDeviceMCUVersion(id);
  texts.kernelVersion = m_Parent.GetDeviceKernelVersion(id);
  texts.softwareVersion = m_Parent.GetDeviceSoftwareVersion(id);
  texts.buildDate = m_Parent.GetDeviceBuildDate(id);
  // These rows are made only here, during setup; choosing the system tab later shows them again
  // without asking the main view.
  m_pSystemItemArray = InformationRows::SystemRows(m_iServerType, texts, text);
}

// Views not built yet are skipped, and a null argument hides those that exist.
void InformationView::showTab(QWidget* view) {
  for (QWidget* tab : {m_pSystemView.data(), m_pNetworkView.data(), m_pOnlineUserView.data()})
    if (tab) tab->setVisible(tab == view);
}

void InformationView::reload(playback::InfoTableModel* model) {
  if (model) model->reload();
}

// The tables read the page's rows; a table may outlive the page or a rebuild
// (its frame goes later), so it is told the rows are gone.
void InformationView::detachTables() {
  // The pointers are cleared as well, so a reply that comes before new tables are built finds no
  // model and leaves the rows alone.
  for (QPointer<playback::InfoTableModel>* model : {&m_systemModel, &m_networkModel, &m_onlineUserModel}) {
    if (*model) (*model)->detach();
    *model = nullptr;
  }
}

void InformationView::tabBar(BaseNSTabBar*, BaseUITabBarItem* item) {
  if (!item || !m_pInfoBGView) return;
  const DeviceItem* device = m_Parent.FindDeviceItem(m_strDeviceUUID);
  // Only a device that is found and not connected stops the change: the alert is shown, the table
  // in view stays and no query is sent. A device that is not found passes on to the switch.
  if (device && !device->m_bConnected()) {
    m_offlineAlerts.show(m_strDeviceUUID);
    return;
  }
  switch (item->tag()) {
    case InformationRows::kSystemTab: showTab(m_pSystemView); return;
    case InformationRows::kNetworkTab:
      // Rows from an earlier reply stay in view behind the progress control until the new reply
      // replaces them.
      showTab(m_pNetworkView);
      m_pInfoBGView->ShowProgressControl();
      m_Parent.QueryNetWorkInformation(m_strDeviceUUID);
      return;
    case InformationRows::kOnlineUserTab:
      showTab(m_pOnlineUserView);
      m_pInfoBGView->ShowProgressControl();
      m_Parent.QueryOnlineUserInformation(m_strDeviceUUID);
      return;
    default: return;
  }
}

void InformationView::OnGetNetworkInformation(const uint8_t* data, int length) {
  // Done before the reply is looked at, so that one too short to decode also ends the progress
  // control.
  if (m_pInfoBGView) m_pInfoBGView->HideProgressControl();
  const auto info = playback::_network_info::decode(replyBytes(data, length));
  if (!info || !m_networkModel) return;  // short, or a page without tabs
  // The MAC address comes from the main view, not from the decoded reply. The assignment keeps the
  // vector's address, which the model holds, and the reload has to follow before the table asks
  // for cells again.
  m_pNetworkItemArray = InformationRows::NetworkRows(*info, m_Parent.GetDeviceMAC(m_strDeviceUUID), text);
  reload(m_networkModel);
}

void InformationView::OnGetOnlineClientInformation(const uint8_t* data, int length) {
  if (m_pInfoBGView) m_pInfoBGView->HideProgressControl();
  if (!m_onlineUserModel) return;  // a page without tabs
  // The list is replaced as a whole, so users who are not in this reply disappear from the table.
  m_pOnlineUserItemArray =
      InformationRows::OnlineUserRows(playback::_online_user_info::decodeReply(replyBytes(data, length)));
  reload(m_onlineUserModel);
}

void InformationView::UpdatePlayerChannel(int state) {
  // Takes back the alert that tabBar shows for this device, under the same uuid; other states
  // leave it standing.
  if (state == TileState::kAllowed) m_offlineAlerts.withdraw(m_strDeviceUUID);
}
