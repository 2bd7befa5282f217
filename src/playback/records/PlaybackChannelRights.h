#pragma once

#include <QList>

#include <cstdint>

namespace playback {

// Which channels a device search may name: the user's rights word must hold
// the playback bit and the channel's bit must be set in the playback mask.
// The local-file tab needs no right.
class PlaybackChannelRights {
 public:
  static constexpr uint32_t kPlaybackRight = 0x8;

  // What the channel box of one channel shows for the selected tab.
  struct BoxState {
    bool enabled = true;
    bool forceUnchecked = false;  // true: the box is unchecked; false: its state stays
  };

  static bool Allowed(int channel, uint32_t rights, uint64_t playbackMask);
  static BoxState Box(bool deviceTab, int channel, uint32_t rights, uint64_t playbackMask);
  // Bit c for every checked channel c that the rights allow; channels outside
  // 0..63 have no bit.
  static uint64_t SearchMask(const QList<int>& checked, uint32_t rights, uint64_t playbackMask);
  // The mask of one channel alone (0 outside 0..63).
  static uint64_t ChannelBit(int channel);
};

}  // namespace playback
