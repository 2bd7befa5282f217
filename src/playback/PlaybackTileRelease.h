#pragma once

#include <QPointer>

class Player_UI;

namespace playback {

// The one way a playback panel (local clip or recorder range) lets its tile
// go: the tile frees its stream and decoder, forgets the panel as its
// delegate and leaves the panel; the pointer is cleared first, so a call
// from inside the release finds no tile. Does nothing without a tile.
void releaseTile(QPointer<Player_UI>& tile);

}  // namespace playback
