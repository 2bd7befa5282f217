/*
 * Tests channels against the rights word and the playback mask; the box state and the search mask
 * both rest on Allowed, so they cannot disagree.
 */
#include "playback/records/PlaybackChannelRights.h"

namespace playback {

uint64_t PlaybackChannelRights::ChannelBit(int channel) {
  // Shifting by a negative count or by 64 and more is undefined; the 0 makes Allowed refuse such
  // channels.
  if (channel < 0 || channel > 63) return 0;
  return uint64_t{1} << channel;
}

bool PlaybackChannelRights::Allowed(int channel, uint32_t rights, uint64_t playbackMask) {
  return (rights & kPlaybackRight) != 0 && (playbackMask & ChannelBit(channel)) != 0;
}

PlaybackChannelRights::BoxState PlaybackChannelRights::Box(bool deviceTab, int channel, uint32_t rights,
                                                          uint64_t playbackMask) {
  if (!deviceTab || Allowed(channel, rights, playbackMask)) return {true, false};
  return {false, true};
}

uint64_t PlaybackChannelRights::SearchMask(const QList<int>& checked, uint32_t rights, uint64_t playbackMask) {
  uint64_t mask = 0;
  for (int channel : checked) {
    // Channels 0 and 2 give 5; a repeated channel changes nothing.
    if (Allowed(channel, rights, playbackMask)) mask |= ChannelBit(channel);
  }
  return mask;
}

}  // namespace playback
