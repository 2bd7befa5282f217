/*
 * Feeds an outline of devices and channels from the main view's device list and turns a chosen row
 * into a playing channel. ShowFor sets the target tile and opens the list; a selection then goes
 * through ChooseRow, which finds the device and channel, fills the tile and requests the stream.
 * Outline items are plain names, so devices are looked up again by name whenever one is needed.
 */
#include "live/LiveChannelChooser.h"

#include "devices/DeviceItem.h"
#include "live/LiveAlerts.h"
#include "live/LivePanelHost.h"
#include "pages/MainViewInterface.h"
#include "platform/ScrollView.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSMyOutLineView.h"

// play must not be empty, because ChooseRow calls it without a test.
LiveChannelChooser::LiveChannelChooser(LivePanelHost& host, Play play)
    : BaseView_UI({0, 0, kWidth, kHeight}), m_host(host), m_play(std::move(play)) {
  platform::ScrollView* scroll = AddScrollViewToView({0, 0, kWidth, kHeight}, 0, this);
  scroll->setBackgroundColor(QColor::fromRgbF(0.5f, 0.45f, 0.38f));
  m_pServerListTable = new NSMyOutLineView({0, 0, kWidth, kHeight});
  m_pServerListTable->setRowHeight(kRowHeight);
  m_pServerListTable->setBackgroundColor(Qt::transparent);
  m_pServerListTable->setDelegate(this);
  scroll->setDocumentView(m_pServerListTable, true);
}

void LiveChannelChooser::ShowFor(Player_UI* tile, QWidget* anchor) {
  // The tile is held by a QPointer: if it is destroyed while the list is open, a later choice does
  // nothing.
  m_pPlayBtnParentView = tile;
  m_host.openPopover(LivePanelHost::ChooserPopover, anchor);
  m_pServerListTable->reloadData();
}

// Channels count from 0 in the code and from 1 on screen, so channel 0 is titled with 1.
QString LiveChannelChooser::ChannelTitle(int32_t channel) {
  return platform::TextFormat::fill(GlobalFunctions::GetLocalString("ServerList_Channel_Format"), {channel + 1});
}

DeviceItem* LiveChannelChooser::DeviceNamed(const QString& name) const {
  MainViewInterface* mainView = m_host.mainView();
  if (!mainView) return nullptr;
  // If two devices share a name, the first in the list is found.
  for (DeviceItem* item : mainView->GetServerArray())
    if (item && item->m_strDeviceName() == name) return item;
  return nullptr;
}

int32_t LiveChannelChooser::myOutlineView(NSMyOutLineView*, const QString& item) {
  MainViewInterface* mainView = m_host.mainView();
  if (!mainView) return 0;
  // A null item stands for the root, whose children are the devices; an empty but non-null name is
  // still looked up as a device.
  if (item.isNull()) return int32_t(mainView->GetServerArray().size());
  DeviceItem* device = DeviceNamed(item);
  return device ? mainView->GetVideoChannelCount(device->m_strDeviceUUID()) : 0;
}

QString LiveChannelChooser::myOutlineView(NSMyOutLineView*, int32_t child, const QString& ofItem) {
  if (!ofItem.isNull()) return ChannelTitle(child);
  MainViewInterface* mainView = m_host.mainView();
  const std::vector<DeviceItem*> devices = mainView ? mainView->GetServerArray() : std::vector<DeviceItem*>{};
  return child >= 0 && size_t(child) < devices.size() ? devices[child]->m_strDeviceName() : QString();
}

QWidget* LiveChannelChooser::myOutlineView(NSMyOutLineView*, const void*, const QString& item) {
  auto* row = new BaseNSLable({8, 0, kWidth - 16, kRowHeight});
  row->setStringValue(item);
  return row;
}

void LiveChannelChooser::myOutlineViewSelectionDidChange() { ChooseRow(m_pServerListTable->selectedRow()); }

void LiveChannelChooser::ChooseRow(int32_t row) {
  const QList<OutLineViewItem>& rows = m_pServerListTable->rows();
  if (row < 0 || row >= rows.size() || rows[row].m_bGroup) return;
  int32_t channel = 0;
  // The channel is the number of channel rows between this row and its group row. With the group
  // at row 4, choosing row 7 counts rows 6 and 5 and gives channel 2. This needs the channels
  // listed in order directly below their device.
  for (int32_t above = row - 1; above >= 0 && !rows[above].m_bGroup; --above) ++channel;
  DeviceItem* device = DeviceNamed(rows[row].m_pParentTitle);
  MainViewInterface* mainView = m_host.mainView();
  if (!device || !device->m_bConnected() || !mainView || !m_pPlayBtnParentView) return;
  if (m_host.IsDevicePlaying(device->m_strDeviceUUID(), channel)) {
    LiveAlerts::Show("Play_channel_opened");
    return;
  }
  // The device is used again after this call, so the callback must not delete it.
  m_play(device, channel, m_pPlayBtnParentView);
  mainView->RequestLive(device->m_strDeviceUUID(), channel);
}
