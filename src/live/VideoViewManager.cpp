/*
 * Puts a TileGrid on screen: it creates the tile widgets the grid asks for and turns mouse drags
 * into swaps. Clicks reported by the tiles go straight to the grid by tag. The grid computes cells
 * from a stored size, so the view's size has to be passed on before each layout.
 */
#include "live/VideoViewManager.h"

#include "live/PlayerGridTile.h"
#include "platform/Cursor.h"
#include "platform/ViewFrame.h"
#include "platform/ViewPoint.h"
#include "tile/Player_UI.h"

#include <QMouseEvent>

using platform::Cursor;
using platform::ViewFrame;

VideoViewManager::VideoViewManager(const platform::Rect& frame, int32_t tag) : BaseView_UI(frame), m_grid(*this) {
  Q_UNUSED(tag);
  setBackgroundColor(0, 0, 0);
  m_grid.setSize(frame.size());
  m_grid.DisModeChange_Extend(1);
}

VideoViewManager::~VideoViewManager() {
  // The tiles go before the view does, without calling anybody.
  m_grid.setDelegate(nullptr);
  m_grid.setMainView(nullptr);
  m_grid.ReleaseAllResource();
}

void VideoViewManager::DisModeChange_Extend(int32_t mode) {
  m_grid.setSize(ViewFrame::frame(this).size());
  m_grid.DisModeChange_Extend(mode);
}

void VideoViewManager::ResizeUI() { DisModeChange_Extend(m_grid.GetDisplayMode()); }

Player_UI* VideoViewManager::PlayerOf(GridTile* tile) {
  // Gives null for a null tile and for a GridTile that is not a PlayerGridTile.
  auto* onScreen = dynamic_cast<PlayerGridTile*>(tile);
  return onScreen ? onScreen->player() : nullptr;
}

Player_UI* VideoViewManager::player(int32_t place) const { return PlayerOf(m_grid.tile(place)); }

Player_UI* VideoViewManager::GetSelectedPlayer() const { return PlayerOf(m_grid.GetSelectedPlayer()); }

Player_UI* VideoViewManager::GetFreePlayer() const { return PlayerOf(m_grid.GetFreePlayer()); }

Player_UI* VideoViewManager::GetPlayerInPosition(const platform::Point& point) const {
  return PlayerOf(m_grid.GetPlayerInPosition(point));
}

std::unique_ptr<GridTile> VideoViewManager::CreateTile(int32_t place, const platform::Rect& frame) {
  // The place becomes the widget's tag, by which its later calls find the tile in the grid.
  auto* tile = new Player_UI(frame, place, QString());
  tile->setDelegate(this);
  ViewFrame::addSubview(this, tile);
  return std::make_unique<PlayerGridTile>(tile);
}

// ---- dragging a tile onto another

void VideoViewManager::mousePressEvent(QMouseEvent* event) {
  m_bMouseDragged = false;
  Cursor::set(Cursor::Shape::OpenHand);
  event->accept();
}

void VideoViewManager::mouseMoveEvent(QMouseEvent* event) {
  // Moves without a button held are mere hovering and must not start a drag.
  if (event->buttons() == Qt::NoButton) return;
  m_bMouseDragged = true;
  Cursor::set(Cursor::Shape::ClosedHand);
  event->accept();
}

void VideoViewManager::mouseReleaseEvent(QMouseEvent* event) {
  // A press and release without a move between them swaps nothing. DropAt moves the selected tile,
  // whatever tile the press was on.
  if (m_bMouseDragged) {
    m_bMouseDragged = false;
    m_grid.DropAt(platform::ViewPoint::locationInView(this, event->position()));
  }
  Cursor::set(Cursor::Shape::Arrow);
  event->accept();
}
