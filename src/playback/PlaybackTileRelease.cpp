/*
 * Shuts a tile down, keeping a raw pointer for the final removal because the caller's is cleared
 * first.
 */
#include "playback/PlaybackTileRelease.h"

#include "platform/ViewFrame.h"
#include "tile/Player_UI.h"

namespace playback {

void releaseTile(QPointer<Player_UI>& tile) {
  if (!tile) return;
  tile->ReleaseAllResouse();
  tile->setDelegate(nullptr);
  Player_UI* player = tile;
  tile = nullptr;
  platform::ViewFrame::removeFromSuperview(player);
}

}  // namespace playback
