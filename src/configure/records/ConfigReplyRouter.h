#pragma once

#include <QList>


namespace configure {

// Where one item of a configuration reply goes and what follows it.
struct ConfigReplyRoute {
  enum class Kind { Capability, Preset, Cruise, Page };
  enum class FollowUp { None, ShowDetail, SetupUI, UpdateUI };

  Kind kind = Kind::Page;
  // The channel of a preset or cruise item.
  int channel = -1;
  FollowUp followUp = FollowUp::None;

  bool operator==(const ConfigReplyRoute&) const = default;
};

// The frame's end marker of the latest query and the routing of reply items
// by id: capability items (0xFC01 to 0xFC3A), the presets (0xF800 + channel)
// and cruises (0xF840 + channel) of the channels the device has (at most
// 64), and every other id to the page on show. An item is judged against
// the marker and flag of the query its block answers (ConfigQueryQueue).
class ConfigReplyRouter {
 public:
  static constexpr int kPresetBase = 0xF800;
  static constexpr int kCruiseBase = 0xF840;
  static constexpr int kCapabilityFirst = 0xFC01;
  static constexpr int kCapabilityLast = 0xFC3A;
  static constexpr int kMaxPtzChannels = 64;

  void setChannelCount(long count) { m_channelCount = count; }
  long channelCount() const { return m_channelCount; }
  // The channels whose preset and cruise ids exist: min(count, 64), never below 0.
  int ptzChannels() const;

  // Notes a query about to go out; false (marker kept, nothing to send)
  // for an empty list.
  bool noteQuery(const QList<int>& items, bool defaults);
  // The ids of the list that go to the page on show.
  QList<int> pageItems(const QList<int>& items) const;
  int m_iLastCommand() const { return m_lastCommand; }
  bool m_bLastCommandDefault() const { return m_lastDefault; }

  // Against the latest query's marker and flag.
  ConfigReplyRoute route(int itemId, bool end) const { return route(itemId, end, m_lastCommand, m_lastDefault); }
  // Against the marker and flag of the query the item's block answers.
  ConfigReplyRoute route(int itemId, bool end, int marker, bool defaults) const;

  long m_channelCount = 0;
  int m_lastCommand = 0;
  bool m_lastDefault = false;
};

}  // namespace configure
