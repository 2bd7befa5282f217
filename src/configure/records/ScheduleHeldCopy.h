#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configure/records/_week_schedule.h"

namespace configure {

// The schedule page's copy of the last schedule reply: the records of at
// most channel-count channels, nothing beyond. Records the reply lacked read
// as empty weeks, cannot be stored into, and keep Save from sending (a
// missing record would go back as a cleared schedule).
class ScheduleHeldCopy {
 public:
  // Replaces the copy with the payload of a reply for channelCount channels.
  void replace(std::span<const uint8_t> payload, long channelCount);
  void clear();

  // A reply of at least one byte is held.
  bool hasReply() const { return m_received > 0; }
  size_t m_iScheduleLength() const { return m_bytes.size(); }
  // The record of the channel lies wholly in the copy.
  bool hasRecord(int channel) const;
  // Every channel's record is held.
  bool complete() const;
  long channelCount() const { return m_channelCount; }

  _week_schedule::Week record(int channel) const;
  // False when the channel's record is not held.
  bool store(int channel, const _week_schedule::Week& week);
  // Stores the week into every held record of the channels.
  void storeAll(const _week_schedule::Week& week);

  // The save block of the item: one item of channel-count records. Nothing
  // when the copy is not complete or the item would not fit a block.
  std::optional<std::vector<uint8_t>> saveBlock(int itemId) const;

  const std::vector<uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
  size_t m_received = 0;
  long m_channelCount = 0;
};

}  // namespace configure
