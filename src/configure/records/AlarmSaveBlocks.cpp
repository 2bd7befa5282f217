/*
 * Turns the alarm page's buffers and table rows into save blocks, one static method per kind of
 * sub-page. Each method takes its element counts from AlarmCounts, adds items in ascending id
 * order through the local helpers and ends in built(), except that a held schedule produces its
 * own block. Settings come from the rows or, for missing rows, from the buffers, while the
 * triggers come from the buffers alone, so edits to them must be stored there before a save. A
 * result holds either a block or a fault, and names are checked before anything is written.
 */
#include "configure/records/AlarmSaveBlocks.h"

#include "configure/records/ConfigBlockWriter.h"
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

namespace configure {

namespace {

using Writer = device::LittleEndian::Writer;
using Item = AlarmPageBuffers::Item;

// One item of count elements of width bytes, element k written by put(out, k).
template <typename Put>
void add(ConfigBlockWriter& block, int itemId, size_t count, size_t width, Put put) {
  // The bytes are gathered first and handed over with count and width, so put must write exactly
  // width bytes for each element. A count of 0 still adds the item, with no records.
  std::vector<uint8_t> bytes;
  bytes.reserve(count * width);
  Writer out(bytes);
  for (size_t k = 0; k < count; ++k) put(out, k);
  block.addRecords(itemId, count, width, bytes);
}

// Writes the first count slots without a bounds check, so count must not exceed N; the clamped
// counts keep it at 32 or less.
template <typename T, size_t N>
void addWords(ConfigBlockWriter& block, int itemId, size_t count, const std::array<T, N>& values) {
  add(block, itemId, count, sizeof(T), [&values](Writer& out, size_t k) {
    if constexpr (sizeof(T) == 8) out.u64(static_cast<uint64_t>(values[k]));
    else out.u32(static_cast<uint32_t>(values[k]));
  });
}

// Writes entries from the start of the table as one run, which matches the s * n + c layout only
// while n is the channel count the table was filled with. encodePtz() stops at 1024 entries, and
// 32 * 32 just reaches that, so the announced count and the bytes agree for clamped counts.
void addPtz(ConfigBlockWriter& block, int itemId, const AlarmPageBuffers& buffers, size_t entries) {
  std::vector<uint8_t> bytes;
  bytes.reserve(entries * _to_ptz::kWireSize);
  Writer out(bytes);
  buffers.encodePtz(out, entries);
  block.addRecords(itemId, entries, _to_ptz::kWireSize, bytes);
}

// The field width must stay the one readNames() steps by, or names after the first would be read
// from the wrong offset.
void writeName(Writer& out, const QString& name) {
  device::DeviceText::writeField(out, name, AlarmPageBuffers::kNameWidth, device::DeviceText::FieldEnd::Terminated);
}

// A writer that yields no bytes becomes NotBuilt, so a caller finds a block exactly when the fault
// is None.
AlarmSaveBlocks::Result built(const ConfigBlockWriter& block) {
  auto bytes = block.build();
  if (!bytes) return {std::nullopt, AlarmSaveBlocks::Fault::NotBuilt};
  return {std::move(bytes), AlarmSaveBlocks::Fault::None};
}

}  // namespace

AlarmSaveBlocks::Result AlarmSaveBlocks::motion(const AlarmPageBuffers& buffers, const AlarmCounts& counts,
                                                std::span<const MotionRow> rows, const MotionRow& all,
                                                bool chooseAll) {
  const auto n = static_cast<size_t>(counts.n);
  // The choose-all row wins over everything; otherwise a given row is used, then the buffer. With
  // 4 channels and 2 rows, channels 0 and 1 come from the rows and 2 and 3 from the buffers.
  auto row = [&](size_t c) -> MotionRow {
    if (chooseAll) return all;
    if (c < rows.size()) return rows[c];
    return {buffers.m_lMotionEnable[c] != 0, buffers.m_lMotionHoldTime[c]};
  };
  ConfigBlockWriter block;
  add(block, Item::kMotionEnable, n, 4, [&](Writer& out, size_t c) { out.u32(row(c).enable ? 1 : 0); });
  add(block, Item::kMotionArea, n, _motion_detect_info::kWireSize,
      [&](Writer& out, size_t c) { buffers.m_lAlarmArea[c].encode(out); });
  add(block, Item::kMotionHold, n, 4, [&](Writer& out, size_t c) { out.u32(static_cast<uint32_t>(row(c).hold)); });
  addWords(block, Item::kMotionOutput, n, buffers.m_lAlarmToOutput);
  addWords(block, Item::kMotionRecord, n, buffers.m_lAlarmToRecord);
  addWords(block, Item::kMotionBigview, n, buffers.m_lAlarmToBigview);
  addWords(block, Item::kMotionEmail, n, buffers.m_lAlarmToEmail);
  // One entry per pair of source and channel, and here the sources are the channels: 4 channels
  // give 16 entries, 128 bytes.
  if (!counts.nvr) addPtz(block, Item::kMotionPtz, buffers, n * n);
  addWords(block, Item::kMotionBuzz, n, buffers.m_lAlarmToBuzz);
  return built(block);
}

AlarmSaveBlocks::Result AlarmSaveBlocks::sensor(const AlarmPageBuffers& buffers, const AlarmCounts& counts,
                                                std::span<const SensorRow> rows, const SensorRow& all,
                                                bool chooseAll) {
  const auto s = static_cast<size_t>(counts.s);
  const auto n = static_cast<size_t>(counts.n);
  // The sensor's own values, before any choose-all. It stays separate from row() because the name
  // check and the name item must see each sensor's own name.
  auto own = [&](size_t k) -> SensorRow {
    if (k < rows.size()) return rows[k];
    return {buffers.m_lSensorEnable[k] != 0, buffers.m_lSensorType[k], buffers.m_lSensorName[k],
            buffers.m_lSensorHoldTime[k]};
  };
  auto row = [&](size_t k) -> SensorRow {
    // Starts from the sensor's own row and replaces three fields, so the name in the choose-all
    // row is ignored.
    SensorRow r = own(k);
    if (chooseAll) {
      r.enable = all.enable;
      r.type = all.type;
      r.hold = all.hold;
    }
    return r;
  };
  // Runs before the block is begun, so one empty name among the s sensors stops the whole save.
  // Names taken from the buffers are checked as well, and with no sensors nothing can fail here.
  for (size_t k = 0; k < s; ++k) {
    if (own(k).name.isEmpty()) return {std::nullopt, Fault::SensorNameNil};
  }
  ConfigBlockWriter block;
  add(block, Item::kSensorEnable, s, 4, [&](Writer& out, size_t k) { out.u32(row(k).enable ? 1 : 0); });
  add(block, Item::kSensorType, s, 4, [&](Writer& out, size_t k) { out.u32(static_cast<uint32_t>(row(k).type)); });
  add(block, Item::kSensorName, s, AlarmPageBuffers::kNameWidth,
      [&](Writer& out, size_t k) { writeName(out, own(k).name); });
  add(block, Item::kSensorHold, s, 4, [&](Writer& out, size_t k) { out.u32(static_cast<uint32_t>(row(k).hold)); });
  addWords(block, Item::kSensorBuzz, s, buffers.m_lAlarmToBuzz);
  addWords(block, Item::kSensorOutput, s, buffers.m_lAlarmToOutput);
  addWords(block, Item::kSensorRecord, s, buffers.m_lAlarmToRecord);
  addWords(block, Item::kSensorBigview, s, buffers.m_lAlarmToBigview);
  addWords(block, Item::kSensorEmail, s, buffers.m_lAlarmToEmail);
  // The sources are sensors here, so the table has s rows of n entries: 8 channels and 4 sensors
  // give 32.
  if (!counts.nvr) addPtz(block, Item::kSensorPtz, buffers, n * s);
  return built(block);
}

AlarmSaveBlocks::Result AlarmSaveBlocks::videoLoss(const AlarmPageBuffers& buffers, const AlarmCounts& counts) {
  const auto n = static_cast<size_t>(counts.n);
  ConfigBlockWriter block;
  addWords(block, Item::kLossOutput, n, buffers.m_lAlarmToOutput);
  addWords(block, Item::kLossBigview, n, buffers.m_lAlarmToBigview);
  addWords(block, Item::kLossEmail, n, buffers.m_lAlarmToEmail);
  // Unlike in the motion and sensor saves, the PTZ item is added here whatever counts.nvr says.
  addPtz(block, Item::kLossPtz, buffers, n * n);
  addWords(block, Item::kLossBuzz, n, buffers.m_lAlarmToBuzz);
  return built(block);
}

AlarmSaveBlocks::Result AlarmSaveBlocks::other(const AlarmPageBuffers& buffers) {
  ConfigBlockWriter block;
  block.addU32(Item::kDiskSize, static_cast<uint32_t>(buffers.m_lTriggerDiskSize));
  // The ids mirror the split in take(): type 1 writes 3844 for the buzzer, 3845 for the outputs
  // and 3846 for the e-mail. Without disk warning the loop ends at type 2, so 3850 to 3852 are not
  // sent.
  for (int t = 0; t < buffers.otherTypes(); ++t) {
    const auto slot = static_cast<size_t>(t);
    const int id = Item::kOtherFirst + 3 * t;
    block.addU32(id, static_cast<uint32_t>(buffers.m_lAlarmToBuzz[slot]));
    // The output mask is 8 bytes wide, so it goes through add() as a single record instead of
    // addU32().
    add(block, id + 1, 1, 8, [&](Writer& out, size_t) { out.u64(buffers.m_lAlarmToOutput[slot]); });
    block.addU32(id + 2, static_cast<uint32_t>(buffers.m_lAlarmToEmail[slot]));
  }
  return built(block);
}

AlarmSaveBlocks::Result AlarmSaveBlocks::outputs(const AlarmCounts& counts, const BuzzerSetting& buzzer,
                                                 std::span<const OutRow> rows, const AlarmPageBuffers& buffers) {
  const auto m = static_cast<size_t>(counts.m);
  auto row = [&](size_t k) -> OutRow {
    if (k < rows.size()) return rows[k];
    return {buffers.m_lAlarmOutName[k], buffers.m_lAlarmOutHoldTime[k]};
  };
  // Only the first m outputs are checked, whether their names come from rows or buffers; rows past
  // m are neither checked nor sent.
  for (size_t k = 0; k < m; ++k) {
    if (row(k).name.isEmpty()) return {std::nullopt, Fault::OutNameNil};
  }
  ConfigBlockWriter block;
  block.addU32(Item::kBuzzerEnable, buzzer.enable ? 1 : 0);
  block.addU32(Item::kBuzzerTime, static_cast<uint32_t>(buzzer.hold));
  add(block, Item::kOutName, m, AlarmPageBuffers::kNameWidth, [&](Writer& out, size_t k) { writeName(out, row(k).name); });
  add(block, Item::kOutHold, m, 4, [&](Writer& out, size_t k) { out.u32(static_cast<uint32_t>(row(k).hold)); });
  return built(block);
}

AlarmSaveBlocks::Result AlarmSaveBlocks::schedule(const AlarmPageBuffers& buffers, const AlarmCounts& counts,
                                                  int itemId) {
  // The held copy may belong to another schedule sub-page; sending it under this id would
  // overwrite one kind of schedule with another. This test comes first, so even an item with no
  // sources needs its reply to have arrived.
  if (buffers.m_iScheduleItem != itemId) return {std::nullopt, Fault::NoSchedule};
  const int sources = counts.scheduleSources(itemId);
  if (sources == 0) {
    // A recorder without sources of the kind: the item with no records.
    ConfigBlockWriter block;
    block.addRecords(itemId, 0, _week_schedule::kSize, {});
    return built(block);
  }
  // The counts can change after the reply was taken: a copy held for 4 channels is refused once
  // the count is 8, rather than saved with records missing.
  if (buffers.m_schedule.channelCount() != sources) return {std::nullopt, Fault::NotBuilt};
  auto bytes = buffers.m_schedule.saveBlock(itemId);
  if (!bytes) return {std::nullopt, Fault::NotBuilt};
  return {std::move(bytes), Fault::None};
}

}  // namespace configure
