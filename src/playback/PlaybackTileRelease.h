#pragma once

#include <QPointer>

class Player_UI;

namespace playback {

// The one way a playback panel (local clip or recorder range) lets its tile
// go: the tile frees its stream and decoder and forgets the panel as its
// delegate; the panel's pointer is cleared before the tile leaves the panel.
// Does nothing without a tile.
void releaseTile(QPointer<Player_UI>& tile);

}  // namespace playback
