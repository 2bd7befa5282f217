/*
 * Lists the devices that can talk and starts or stops talk when a row is clicked. RowClicked ends
 * whatever sounds or talks before StartTalk opens the capture and asks the device; captured sound
 * then passes through OnGetAudioRecordData to the main view. Two records must agree: the talk mark
 * on the DeviceItem, which draws the check, and m_strTableDeviceUUID, which says who receives the
 * sound. ReleaseTalk and OnTalkRefused reset both.
 */
#include "live/LiveTalkPanel.h"

#include "devices/DeviceItem.h"
#include "live/LiveAlerts.h"
#include "live/LivePanelHost.h"
#include "live/LivePanelLook.h"
#include "live/LivePanelRules.h"
#include "pages/MainViewInterface.h"
#include "device/TalkChannel.h"
#include "tile/Player_UI.h"
#include "ui/GlobalFunctions.h"
#include "ui/ImageAndTextCell.h"
#include "ui/NewTableView.h"
#include "ui/TableSourceModel.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTalk, "cms.live.talk", QtWarningMsg)

namespace {

// The talk rows: the device name with the check mark of the talking device.
class TalkCell : public ImageAndTextCell {
 public:
  TalkCell(const LiveTalkPanel& panel, QObject* parent) : ImageAndTextCell(parent), m_panel(panel) {}

 protected:
  std::shared_ptr<platform::NamedImage> imageForIndex(const QModelIndex& index) const override {
    // The mark is asked of the panel at each call and not stored in the cell, so a reload is
    // enough to show a change.
    return GlobalFunctions::GetImage(m_panel.rowChecked(index.row()) ? "checkon" : "checkoff");
  }

 private:
  const LiveTalkPanel& m_panel;
};

}  // namespace

LiveTalkPanel::LiveTalkPanel(LivePanelHost& host) : BaseView_UI({0, 0, kWidth, kHeight}), m_host(host) {
  m_pTalkTable = LivePanelLook::AddPanelList(this, this, &m_model);
  m_pTalkTable->setItemDelegate(new TalkCell(*this, m_pTalkTable));
  connect(m_pTalkTable, &QTableView::clicked, this, [this](const QModelIndex& index) { RowClicked(index.row()); });
}

LiveTalkPanel::~LiveTalkPanel() = default;

DeviceItem* LiveTalkPanel::Item(const QString& uuid) const {
  MainViewInterface* mainView = m_host.mainView();
  return mainView ? mainView->FindDeviceItem(uuid) : nullptr;
}

QString LiveTalkPanel::objectValueForRow(int row) const {
  if (row < 0 || row >= m_pTalkTableArray.size()) return {};
  DeviceItem* item = Item(m_pTalkTableArray[row]);
  return item ? item->m_strDeviceName() : QString();
}

bool LiveTalkPanel::rowChecked(int row) const {
  if (row < 0 || row >= m_pTalkTableArray.size()) return false;
  DeviceItem* item = Item(m_pTalkTableArray[row]);
  return item && item->m_bTalkStart();
}

void LiveTalkPanel::reload() {
  if (m_model) m_model->reload();
}

void LiveTalkPanel::RefillList() {
  // Cleared before the main view is tested, so without one the list is empty and not stale.
  m_pTalkTableArray.clear();
  MainViewInterface* mainView = m_host.mainView();
  if (!mainView) return;
  std::vector<DeviceItem*> devices;
  mainView->GetTalkServerArray(&devices);
  for (DeviceItem* item : devices) m_pTalkTableArray << item->m_strDeviceUUID();
}

void LiveTalkPanel::ShowTalkUI(QWidget* anchor) {
  RefillList();
  m_host.openPopover(LivePanelHost::TalkPopover, anchor);
  // Comes after RefillList, so the table draws the new rows and their present marks.
  reload();
}

void LiveTalkPanel::RowClicked(int row) {
  // The check mark shows which device talks; a lasting selection would look like a second sign of
  // it.
  if (m_pTalkTable) m_pTalkTable->clearSelection();
  if (row < 0 || row >= m_pTalkTableArray.size()) return;
  const QString uuid = m_pTalkTableArray[row];
  DeviceItem* item = Item(uuid);
  if (!item) return;
  // A click on the talking device ends its talk. For another device the right is tested before
  // anything is stopped, so a refusal leaves a running talk untouched.
  if (item->m_bTalkStart()) {
    ReleaseTalk();
  } else if (!LivePanelRules::TalkAllowed(m_host.mainView()->GetUserAuthority(uuid))) {
    LiveAlerts::Show("Configure_No_Authority");
  } else {
    // Listening and any earlier talk end first, which keeps talk to one device. If StartTalk then
    // fails, the earlier talk is not resumed.
    m_host.closeListening();
    ReleaseTalk();
    if (StartTalk(uuid, m_host.mainView()->GetServerType(uuid))) item->setM_bTalkStart(true);
  }
  reload();
}

bool LiveTalkPanel::StartTalk(const QString& uuid, int32_t serverType) {
  MainViewInterface* mainView = m_host.mainView();
  // A missing main view and a family that cannot talk both give no type, and so end in the same
  // alert. An NVR recorder, for example, gives 7.
  const std::optional<int32_t> talkType =
      mainView ? LivePanelRules::TalkType(serverType, mainView->GetIsNVRDevice(uuid), mainView->GetBareAudioDevice(uuid))
               : std::nullopt;
  if (!talkType) {
    LiveAlerts::Show("Device_Unsupport_Talk");
    return false;
  }
  // The microphone is opened before the device is asked, so a failed capture returns with no
  // request sent and no UUID recorded.
  if (Player_UI* tile = m_host.talkTile()) {
    tile->StartTalk(*talkType);
    // Without a microphone there is no talk; the tile has told the operator.
    if (!tile->GetTalkState()) return false;
  }
  // Set before the request, because OnTalkRefused and OnGetAudioRecordData do nothing while it is
  // empty.
  m_strTableDeviceUUID = uuid;
  mainView->RequestTalk(uuid, true, device::TalkChannel);
  return true;
}

void LiveTalkPanel::ReleaseTalk() {
  if (Player_UI* tile = m_host.talkTile()) {
    if (tile->GetAudioState()) tile->StopAudio();
    if (tile->GetTalkState()) tile->StartTalk(0);  // a second start ends the capture
  }
  MainViewInterface* mainView = m_host.mainView();
  // The device talked to is stopped even when the list shown no longer has it.
  QStringList marked = m_pTalkTableArray;
  // With rows A and B listed and talk running to C, the loop visits A, B and C.
  if (IsTalking() && !marked.contains(m_strTableDeviceUUID)) marked << m_strTableDeviceUUID;
  for (const QString& uuid : marked) {
    DeviceItem* item = Item(uuid);
    // Item gives null without a main view, so mainView is set once this test is passed. Unmarked
    // devices get no stop request, which lets callers release when no talk runs.
    if (!item || !item->m_bTalkStart()) continue;
    mainView->RequestTalk(uuid, false, device::TalkChannel);
    item->setM_bTalkStart(false);
    qCDebug(lcTalk) << "RequestTalk deviceAddress:" << item->m_strDeviceAddress();
  }
  m_strTableDeviceUUID.clear();
}

void LiveTalkPanel::OnTalkRefused() {
  // A refusal that arrives after ReleaseTalk finds no talk and raises no alert. No stop request is
  // sent here, since the device never accepted the talk.
  if (!IsTalking()) return;
  if (Player_UI* tile = m_host.talkTile(); tile && tile->GetTalkState()) tile->StartTalk(0);
  if (DeviceItem* item = Item(m_strTableDeviceUUID)) item->setM_bTalkStart(false);
  m_strTableDeviceUUID.clear();
  reload();
  LiveAlerts::Show("Device_Unsupport_Talk");
}

void LiveTalkPanel::OnGetAudioRecordData(const uint8_t* data, int32_t length) {
  MainViewInterface* mainView = m_host.mainView();
  // Sound captured before a device is recorded, or after its release, is dropped.
  if (!IsTalking() || !mainView) return;
  mainView->OnGetAudioRecordData(m_strTableDeviceUUID, data, length);
}
