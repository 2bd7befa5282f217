/*
 * Keeps the week records of a schedule reply as raw bytes, one fixed-size slot per channel, and
 * hands them back as one save item. replace() trims the reply to the channel count; record() and
 * store() then decode and encode single slots in place, and saveBlock() gives nothing unless every
 * slot is there.
 */
#include "configure/records/ScheduleHeldCopy.h"

#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/ConfigureLog.h"

#include <algorithm>

namespace configure {

void ScheduleHeldCopy::replace(std::span<const uint8_t> payload, long channelCount) {
  m_channelCount = std::max<long>(channelCount, 0);
  const size_t wanted = static_cast<size_t>(m_channelCount) * _week_schedule::kSize;
  // Extra bytes are cut off. A short reply can end inside a record; those bytes stay, but
  // hasRecord() refuses that channel.
  const size_t kept = std::min(payload.size(), wanted);
  m_bytes.assign(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(kept));
  m_received = payload.size();
  if (payload.size() != wanted) {
    qCWarning(lcConfigure) << "schedule reply of" << payload.size() << "bytes for" << m_channelCount << "channels";
  }
}

// The channel count stays, but hasReply() turns false, so complete() fails even for zero channels.
void ScheduleHeldCopy::clear() {
  m_bytes.clear();
  m_received = 0;
}

bool ScheduleHeldCopy::hasRecord(int channel) const {
  if (channel < 0 || channel >= m_channelCount) return false;
  return (static_cast<size_t>(channel) + 1) * _week_schedule::kSize <= m_bytes.size();
}

bool ScheduleHeldCopy::complete() const {
  return hasReply() && m_bytes.size() == static_cast<size_t>(m_channelCount) * _week_schedule::kSize;
}

_week_schedule::Week ScheduleHeldCopy::record(int channel) const {
  if (!hasRecord(channel)) return {};
  return _week_schedule::read(
      std::span(m_bytes).subspan(static_cast<size_t>(channel) * _week_schedule::kSize, _week_schedule::kSize));
}

bool ScheduleHeldCopy::store(int channel, const _week_schedule::Week& week) {
  if (!hasRecord(channel)) return false;
  return _week_schedule::write(
      week, std::span(m_bytes).subspan(static_cast<size_t>(channel) * _week_schedule::kSize, _week_schedule::kSize));
}

void ScheduleHeldCopy::storeAll(const _week_schedule::Week& week) {
  for (int c = 0; c < m_channelCount; ++c) store(c, week);
}

std::optional<std::vector<uint8_t>> ScheduleHeldCopy::saveBlock(int itemId) const {
  // Zero channels can count as complete, hence the second test.
  if (!complete() || m_channelCount == 0) return std::nullopt;
  ConfigBlockWriter writer;
  writer.addRecords(itemId, static_cast<size_t>(m_channelCount), _week_schedule::kSize, m_bytes);
  return writer.build();
}

}  // namespace configure
