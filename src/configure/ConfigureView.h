#pragma once

#include "configure/ConfigureItemBaseView.h"
#include "ui/BaseNSScrollView.h"
#include "ui/NSActionColorView.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigQueryQueue.h"
#include "configure/records/ConfigReplyRouter.h"
#include "configure/records/ConfigReplyWait.h"
#include "configure/records/ConfigTree.h"
#include "configure/records/ConfigureMode.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/PtzLists.h"
#include "configure/records/SaveJudge.h"
#include "devices/DeviceAddress.h"
#include "pages/DetailPage.h"
#include "pages/HubConfigurePage.h"
#include "pages/OfflineAlerts.h"
#include "platform/AlertService.h"
#include "ui/TileState.h"
#include "ui/ViewClickDelegate.h"

class MainViewInterface;

// The configuration frame: the tree of a device's configuration entries on
// the left, the chosen entry's page on the right. It checks that the device
// is connected and that its user may change the setup, enters and leaves the
// device's configure mode, reads the capabilities and PTZ lists on entering,
// creates and removes the pages, carries their queries and saves, and routes
// the replies: each block to the query it answers (ConfigQueryQueue), only
// the blocks of the latest queries taken; capability, preset and cruise
// items to itself, every other item to the page that asked it. It owns the
// Save of every device page, in one pass: its judge (SaveJudge) decides
// whether the page may save, the page gives its block, the judge decides the
// block, the frame sends it and tells the operator what came of it.
// ConfigureView.cpp holds the tree, the pages, configure mode and the link;
// ConfigureViewReplies.cpp the queries and the reply routing;
// ConfigureViewSave.cpp the Save and its answer.
class ConfigureView : public DetailPage,
                      public HubConfigurePage,
                      public ConfigureFrameInterface,
                      public ViewClickDelegate {
  Q_OBJECT
 public:
  static constexpr int kLinkLostState = TileState::kNetworkError;
  static constexpr int kLinkBackState = TileState::kAllowed;

  ConfigureView(const platform::Rect& frame, MainViewInterface& mainView);
  ~ConfigureView() override;

  // DetailPage.
  void SetupDeviceUI(const QString& uuid, int channelCount, int serverType) override;
  void DoLeaveWork() override;

  // HubConfigurePage.
  // The media go to the shown page when it shows video (a device::MediaEvents).
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number, int elementLength,
                          bool end) override;
  void OnEnterConfigureResult(bool result) override;
  void OnSaveConfigureResult(bool result) override;
  void OnConfigureRequestUnanswered(bool save) override;
  void OnConfigureAnswerNotKnown(bool save) override;
  void OnConfigureReplyArriving() override;
  void OnCheckEmailResult(bool result) override;
  void OnRequesetPreviewResult(bool result) override;
  void UpdatePlayerChannel(const QString& uuid, int state) override;

  // ConfigureFrameInterface.
  void QuertyConfigureItem(const QList<int>& items, bool defaults) override;
  void SavePage(ConfigureItemBaseView& page) override;
  bool replyLacks(int itemId) const override;
  QString m_strDeviceUUID() const override { return m_uuid; }
  MainViewInterface* m_Parent() const override { return m_mainView; }
  long m_lVideoChannelCount() const override { return m_videoChannels; }
  long m_lAudioChannelCount() const override { return m_audioChannels; }
  long m_lAlarmCount() const override { return m_alarmCount; }
  bool m_bNeedShowFrameResource() const override { return m_needShowFrameResource; }
  bool m_bHDChipDevice() const override { return m_hdChip; }
  bool m_bNVRDevice() const override { return m_nvr; }
  uint32_t GetProductType() const override;
  const configure::DeviceCapabilities& capabilities() const override { return m_caps; }
  configure::PtzLists& ptzLists() override { return m_ptz; }

  // ViewClickDelegate: a click on a tree row.
  void ViewDelegate_Click(NSActionColorView* view, int32_t tag) override;

  // Asks the capabilities and PTZ lists (on entering configure mode).
  void QueryDefaultParams();
  void ShowDetailView();

  // For tests and the page makers.
  int m_iSelectedItem() const { return m_selected; }
  int m_iServerType() const { return m_serverType; }
  bool m_bEnterConfigure() const { return m_mode.inside(); }
  int m_iLastCommand() const { return m_router.m_iLastCommand(); }
  bool m_bLastCommandDefault() const { return m_router.m_bLastCommandDefault(); }
  BaseView_UI* m_pConfigureBGView() const { return m_bgView; }
  ConfigureItemBaseView* m_pConfigureBaseView() const { return m_page; }
  NSActionColorView* m_pSelectConfig() const { return m_selectedRow; }
  NSActionColorView* rowView(int tag) const;
  // The rows in tree order, top to bottom.
  std::vector<NSActionColorView*> rowViews() const;
  const configure::ConfigTree& tree() const { return m_tree; }
  bool overlayShowing() const;
  // What decides every Save.
  const configure::SaveJudge& saveJudge() const { return m_judge; }
  // The block judged as the page on show's Save block would be, and sent
  // when the judge lets it go (the second half of SavePage); false when it
  // was held back, and told.
  bool SaveConfigureItem(const uint8_t* data, int length);

 private:
  // The shown page when it shows video (takes the media), else nothing.
  device::MediaEvents* mediaPage() const;
  void buildLayout();
  void SetupConfigureItemUI();
  void CreateConfigItemViews(bool newTree);
  void SetViewColor(NSActionColorView* view, bool selected);
  // Scrolls the tree the least that brings the row whole into sight.
  void scrollToRow(QWidget* row);
  // Shows the scroll knob for a moment when some row is out of sight.
  void showKnobIfRowsHidden();
  void EnterConfigure();
  void LeaveConfigure();
  void closePage();
  void openPage(int pageTag);
  void ShowSubItemView(int tag);
  void pageRefill(configure::ConfigReplyRoute::FollowUp followUp,
                  const configure::ConfigQueryQueue::Attribution& query);
  // A block of the page's query begins: when it goes on with an answer the
  // page was already built from, what the operator changed since is kept.
  void pageBlockBegins(const configure::ConfigQueryQueue::Attribution& query);
  // An item of the block the page's controls make, as they show it.
  struct ShownItem {
    int item = 0;
    QByteArray bytes;
    int count = 0;
    bool operator==(const ShownItem&) const = default;
  };
  std::vector<ShownItem> shownItems() const;
  void sendQuery(const QList<int>& items, bool defaults, configure::ConfigQueryQueue::Asker asker);
  // Asks the capabilities the page needs and the recorder has not told.
  void askUnknownCapabilities();
  void takeCapability(int item, std::span<const uint8_t> payload);
  // Entering: the capabilities' reply is there, the chosen page shows.
  void showOnCapabilities(const configure::ConfigQueryQueue::Attribution& query);
  // The recorder left the latest query out.
  void replyWaitEnded();
  // The frame's state as the judge weighs it.
  configure::SaveJudge::Now saveNow() const;
  // Sends a block the judge let go; accepted runs once the device took it.
  void sendSave(std::span<const uint8_t> block, std::function<void()> accepted = {});
  // A request to enter or a save whose answer is not had (told with key):
  // it never came, or it cannot be told from an earlier one's still owed.
  void enterUnsettled(const char* key);
  void saveUnsettled(const char* key);
  // The tree lights the entry of the page on show.
  void selectShownEntry();
  // The one place that tells the operator why a Save was held back (with
  // the page's own text when the page refused its values).
  void tell(const configure::SaveJudge::Verdict& verdict, const QString& pageText = {});
  void alert(const char* key);
  bool deviceKnown() const;
  void linkLost();
  void linkBack();
  // Where the device leads now (its address, port and user), and whether
  // that is no longer where configure mode was entered.
  DeviceAddress deviceAddress() const;
  bool deviceChanged() const;
  void leaveChangedDevice();

  MainViewInterface* m_mainView;
  QString m_uuid;
  QString m_capabilitiesUuid;
  int m_serverType = 0;
  long m_videoChannels = 0;
  long m_audioChannels = 0;
  long m_alarmCount = 0;
  bool m_needShowFrameResource = true;
  bool m_hdChip = false;
  bool m_nvr = false;
  int m_selected = 1;
  int m_selectedOld = 1;
  bool m_built = false;
  // The link went while a device page showed inside configure mode; the page
  // stays with its edits until the device is back and configure mode is
  // entered again (m_reentering), without reading the capabilities again.
  bool m_linkLost = false;
  bool m_reentering = false;
  // Where configure mode was entered afresh (its pages read from there);
  // none outside configure mode.
  std::optional<DeviceAddress> m_enteredAt;
  // The alerts that say a device is offline, withdrawn once it is back.
  OfflineAlerts m_offlineAlerts;
  float m_fCfgViewWidth = 0;
  float m_fColorViewHeight = 0;

  configure::ConfigureMode m_mode;
  configure::ConfigReplyRouter m_router;
  // The queries whose replies may still come, and which one each block answers.
  configure::ConfigQueryQueue m_queries;
  configure::DeviceCapabilities m_caps;
  configure::PtzLists m_ptz;
  configure::SaveJudge m_judge{m_ptz};
  configure::ConfigTree m_tree;
  configure::ConfigReplyWait m_replyWait{[this] { replyWaitEnded(); }};
  // Entering: the capabilities' reply shows the chosen page.
  bool m_showOnCapabilities = false;
  // The page's latest query whose answer built the page (its serial), the
  // items its controls showed when they were built or refilled from it, and
  // what the operator changed since, which a refill from its rest keeps.
  uint64_t m_answerSerial = 0;
  std::vector<ShownItem> m_builtItems;
  std::vector<ShownItem> m_keptChanges;
  // What the page on show asked to run once the device took its save.
  std::function<void()> m_onSaveAccepted;

  QPointer<BaseView_UI> m_bgView;
  QPointer<BaseView_UI> m_detailView;
  QPointer<BaseView_UI> m_conditionView;
  QPointer<BaseView_UI> m_itemView;
  QPointer<BaseNSScrollView> m_scrollView;
  QPointer<ConfigureItemBaseView> m_page;
  // The entry the page on show was opened for (a group's tag for its page).
  int m_pageTag = 0;
  QPointer<NSActionColorView> m_selectedRow;
  std::map<int, QPointer<NSActionColorView>> m_rows;
};
