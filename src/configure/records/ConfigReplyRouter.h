#pragma once

#include <QList>

#include <set>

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
// 64), and every other id to the page on show. A reply to an older query is
// judged against the latest marker. A reply block is the latest query's own
// when it carries an id that query asked: the recorder need not answer every
// id it was asked.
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
  // An item of a reply arrived (whatever block it came in); end marks the
  // last item of its block.
  void noteArrived(int itemId, bool end);
  // The block of the item that arrived last carries an id of the latest
  // query: it is that query's own reply, not a leftover block of an earlier
  // one.
  bool blockIsOwnReply() const { return m_blockOwn; }
  // The ids of the list that go to the page on show.
  QList<int> pageItems(const QList<int>& items) const;
  int m_iLastCommand() const { return m_lastCommand; }
  bool m_bLastCommandDefault() const { return m_lastDefault; }

  ConfigReplyRoute route(int itemId, bool end) const;

 private:
  ConfigReplyRoute::FollowUp pageRefill() const;

  long m_channelCount = 0;
  int m_lastCommand = 0;
  bool m_lastDefault = false;
  std::set<int> m_asked;
  bool m_blockOwn = false;
  bool m_blockEnded = true;
};

}  // namespace configure
