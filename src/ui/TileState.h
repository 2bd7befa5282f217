#pragma once

// The states a video tile's holders give it (Player_UI::UpdatePlayerState),
// which the hub also reports to the pages for a device's link: the link is
// lost with kNetworkError (or kOffline) and back, logged in again, with
// kAllowed.
namespace TileState {
enum : int {
  kClear = 0,         // the tile lets its channel go
  kNoRight = 1,       // the user may not watch the channel
  kAllowed = 2,       // the channel may be shown: a link that is back
  kNetworkError = 3,  // the link failed or was lost
  kOffline = 4,       // the device could not be reached
  kRequesting = 5,    // the channel is asked; the tile does not change
  kClearAlso = 6,     // as kClear
  kNewName = 7,       // the device was renamed
  kAddressNotFound = 8,  // the device's address names no host
  kLoginRefused = 9,     // the device refused the user name or password
  kLoginNoRight = 10,    // the user has no right to log in to the device
};
}  // namespace TileState
