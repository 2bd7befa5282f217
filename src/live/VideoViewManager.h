#pragma once

#include "live/GridTileHost.h"
#include "live/TileGrid.h"
#include "tile/PLAYERMESSAGE.h"
#include "ui/BaseView_UI.h"

#include <cstdint>

class MainViewInterface;
class Player_UI;
class VideoViewManagerDelegate;

// One page of the live view: a black view with up to 16 video tiles laid
// out in a display mode. The decisions are the TileGrid's; this view makes
// and places the tiles, takes their clicks and buttons, and swaps two tiles
// when one is dragged onto the other.
class VideoViewManager : public BaseView_UI, public GridTileHost, public PLAYERMESSAGE {
  Q_OBJECT
 public:
  VideoViewManager(const platform::Rect& frame, int32_t tag);
  ~VideoViewManager() override;

  TileGrid& grid() { return m_grid; }
  const TileGrid& grid() const { return m_grid; }
  void setDelegate(VideoViewManagerDelegate* delegate) { m_grid.setDelegate(delegate); }
  void setMainView(MainViewInterface* mainView) { m_grid.setMainView(mainView); }

  void DisModeChange_Extend(int32_t mode);
  // Lays the tiles out again for the view's current size.
  void ResizeUI();
  int32_t GetDisplayMode() const { return m_grid.GetDisplayMode(); }
  // The tile at a place, or null.
  Player_UI* player(int32_t place) const;
  Player_UI* GetSelectedPlayer() const;
  Player_UI* GetFreePlayer() const;
  Player_UI* GetPlayerInPosition(const platform::Point& point) const;
  static Player_UI* PlayerOf(GridTile* tile);

  // GridTileHost
  std::unique_ptr<GridTile> CreateTile(int32_t place, const platform::Rect& frame) override;
  void ShowProgressControl() override { BaseView_UI::ShowProgressControl(); }
  void HideProgressControl() override { BaseView_UI::HideProgressControl(); }

  // PLAYERMESSAGE
  void SingleClick(int32_t tag) override { m_grid.SingleClick(tag); }
  void DoubleClick(int32_t tag) override { m_grid.DoubleClick(tag); }
  bool GetDwellState() override { return m_grid.GetDwellState(); }
  void DeleteChannel(int32_t tag) override { m_grid.DeleteChannel(tag); }
  void ChoosePlayChannel(int32_t tag, BaseNSButton* sender) override { m_grid.ChoosePlayChannel(tag, sender); }
  void AudioOutputFailed(int32_t tag) override { m_grid.AudioOutputFailed(tag); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TileGrid m_grid;
  bool m_bMouseDragged = false;
};
