#pragma once

#include "tile/Player_UI.h"
#include "ui/BaseView_UI.h"
#include "ui/NSMyOutLineView.h"
#include "ui/OUTLINE_VIEW_PROTOCOL.h"

#include <QPointer>

#include <cstdint>
#include <functional>

class DeviceItem;
class LivePanelHost;


// The channel chooser of a tile: the devices of the device list with their
// video channels; choosing a channel of a connected device puts it into the
// tile and asks for its stream, unless the visible grid shows it already.
// The device list is read anew at every question, so nothing here outlives
// a device that was deleted.
class LiveChannelChooser : public BaseView_UI, public OUTLINE_VIEW_PROTOCOL {
  Q_OBJECT
 public:
  static constexpr double kWidth = 200;
  static constexpr double kHeight = 500;
  static constexpr float kRowHeight = 38;

  // play puts a device channel into a tile (the page's RealPlay).
  using Play = std::function<void(DeviceItem* device, int32_t channel, Player_UI* tile)>;
  LiveChannelChooser(LivePanelHost& host, Play play);

  void ShowFor(Player_UI* tile, QWidget* anchor);
  // The operator chose a row of the list.
  void ChooseRow(int32_t row);
  NSMyOutLineView* outline() const { return m_pServerListTable; }
  Player_UI* target() const { return m_pPlayBtnParentView; }

  // OUTLINE_VIEW_PROTOCOL
  int32_t myOutlineView(NSMyOutLineView* view, const QString& numberOfChildrenOfItem) override;
  QString myOutlineView(NSMyOutLineView* view, int32_t child, const QString& ofItem) override;
  QWidget* myOutlineView(NSMyOutLineView* view, const void* viewForTableColumn, const QString& item) override;
  void myOutlineViewSelectionDidChange() override;

 private:
  DeviceItem* DeviceNamed(const QString& name) const;
  static QString ChannelTitle(int32_t channel);

  LivePanelHost& m_host;
  Play m_play;
  QPointer<NSMyOutLineView> m_pServerListTable;
  QPointer<Player_UI> m_pPlayBtnParentView;
};
