#include "configure/records/ConfigReplyRouter.h"

#include <algorithm>
#include <utility>

namespace configure {

int ConfigReplyRouter::ptzChannels() const {
  return static_cast<int>(std::clamp<long>(m_channelCount, 0, kMaxPtzChannels));
}

bool ConfigReplyRouter::noteQuery(const QList<int>& items, bool defaults) {
  if (items.isEmpty()) return false;
  m_lastCommand = items.last();
  m_lastDefault = defaults;
  m_asked = std::set<int>(items.begin(), items.end());
  // What came of a block before this query is not its reply.
  m_blockOwn = false;
  return true;
}

void ConfigReplyRouter::noteArrived(int itemId, bool end) {
  if (std::exchange(m_blockEnded, end)) m_blockOwn = false;
  if (m_asked.contains(itemId)) m_blockOwn = true;
}

QList<int> ConfigReplyRouter::pageItems(const QList<int>& items) const {
  QList<int> page;
  for (int id : items) {
    if (route(id, false).kind == ConfigReplyRoute::Kind::Page) page.append(id);
  }
  return page;
}

ConfigReplyRoute::FollowUp ConfigReplyRouter::pageRefill() const {
  return m_lastDefault ? ConfigReplyRoute::FollowUp::UpdateUI : ConfigReplyRoute::FollowUp::SetupUI;
}

ConfigReplyRoute ConfigReplyRouter::route(int itemId, bool end) const {
  using Kind = ConfigReplyRoute::Kind;
  using FollowUp = ConfigReplyRoute::FollowUp;
  const bool marker = itemId == m_lastCommand;
  if (itemId >= kCapabilityFirst && itemId <= kCapabilityLast) {
    return {Kind::Capability, -1, marker ? FollowUp::ShowDetail : FollowUp::None};
  }
  const int channels = ptzChannels();
  if (itemId >= kPresetBase && itemId < kPresetBase + channels) {
    return {Kind::Preset, itemId - kPresetBase, FollowUp::None};
  }
  if (itemId >= kCruiseBase && itemId < kCruiseBase + channels) {
    return {Kind::Cruise, itemId - kCruiseBase, marker ? pageRefill() : FollowUp::None};
  }
  return {Kind::Page, -1, end ? pageRefill() : FollowUp::None};
}

}  // namespace configure
