/*
 * Sorts the items of a configuration reply by id range and picks what follows each. noteQuery
 * stores the marker and default flag that the two-argument route passes on to the full one.
 * ptzChannels sets how far the preset and cruise ranges reach.
 */
#include "configure/records/ConfigReplyRouter.h"

#include <algorithm>

namespace configure {

// At 64 channels the preset ids end at 0xF83F, right below the first cruise id 0xF840; a higher
// bound would make the two ranges overlap.
int ConfigReplyRouter::ptzChannels() const {
  return static_cast<int>(std::clamp<long>(m_channelCount, 0, kMaxPtzChannels));
}

bool ConfigReplyRouter::noteQuery(const QList<int>& items, bool defaults) {
  if (items.isEmpty()) return false;
  m_lastCommand = items.last();
  m_lastDefault = defaults;
  return true;
}

QList<int> ConfigReplyRouter::pageItems(const QList<int>& items) const {
  QList<int> page;
  for (int id : items) {
    // Only the kind is read, which depends on the id and the channel count, so the false end flag
    // has no bearing here.
    if (route(id, false).kind == ConfigReplyRoute::Kind::Page) page.append(id);
  }
  return page;
}

ConfigReplyRoute ConfigReplyRouter::route(int itemId, bool end, int lastItem, bool defaults) const {
  using Kind = ConfigReplyRoute::Kind;
  using FollowUp = ConfigReplyRoute::FollowUp;
  const bool marker = itemId == lastItem;
  const FollowUp refill = defaults ? FollowUp::UpdateUI : FollowUp::SetupUI;
  if (itemId >= kCapabilityFirst && itemId <= kCapabilityLast) {
    return {Kind::Capability, -1, marker ? FollowUp::ShowDetail : FollowUp::None};
  }
  const int channels = ptzChannels();
  if (itemId >= kPresetBase && itemId < kPresetBase + channels) {
    return {Kind::Preset, itemId - kPresetBase, FollowUp::None};
  }
  // With 4 channels, 0xF842 is the cruise item of channel 2, while 0xF844 falls through to the
  // page.
  if (itemId >= kCruiseBase && itemId < kCruiseBase + channels) {
    return {Kind::Cruise, itemId - kCruiseBase, marker ? refill : FollowUp::None};
  }
  return {Kind::Page, -1, end ? refill : FollowUp::None};
}

}  // namespace configure
