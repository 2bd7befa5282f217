/*
 * Keeps the recorder's basic recording settings as raw 32-bit values, shows them as rows, lists
 * the selector choices and builds the save block. take stores each item in its own array, row
 * reads one channel across the arrays, and saveBlock falls back on the same arrays where the page
 * gives no row. The items must therefore be taken before a save that relies on those fallbacks.
 */
#include "configure/records/RecordBasicRecords.h"

#include <algorithm>

#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/ConfigureLog.h"
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"
#include "platform/Localizable.h"

namespace configure {

namespace {
void readValues(std::array<uint32_t, RecordBasicRecords::kMax>& into, int itemId, std::span<const uint8_t> payload) {
  // Ten bytes give 2 values; the channels beyond them keep what they held before.
  const size_t count = payload.size() / 4;
  if (count == 0) {
    qCWarning(lcConfigure) << "record item too short, ignored: id" << itemId << "bytes" << payload.size();
    return;
  }
  for (size_t k = 0; k < count && k < into.size(); ++k) device::LittleEndian::readU32(payload, 4 * k, into[k]);
}

// Keeps the counts within the arrays, so a count of -1 gives 0 and 40 gives 32.
int clampRecordCount(long count) { return static_cast<int>(std::clamp<long>(count, 0, RecordBasicRecords::kMax)); }
}  // namespace

bool RecordBasicRecords::take(int itemId, std::span<const uint8_t> payload) {
  switch (itemId) {
    case kRecycleItem:
      // An empty payload leaves the flag as it was, yet the item still counts as taken.
      if (!payload.empty()) device::LittleEndian::readU32(device::DeviceText::zeroFilled<4>(payload), 0, m_lRecyleRecord);
      return true;
    case kRecordItem: readValues(m_lRecordEnable, itemId, payload); return true;
    case kPreItem: readValues(m_lPreAlarmRecTime, itemId, payload); return true;
    case kPostItem: readValues(m_lPostAlarmRecTime, itemId, payload); return true;
    case kExpiryItem: readValues(m_lHoldRecTime, itemId, payload); return true;
    case kAudioItem: readValues(m_lAudioRecEnable, itemId, payload); return true;
    default: return false;
  }
}

RecordBasicRecords::Row RecordBasicRecords::row(int channel) const {
  if (channel < 0 || channel >= kMax) return {};
  const auto c = static_cast<size_t>(channel);
  // Only the low byte of a flag counts, so 0x100 reads as off.
  return {(m_lRecordEnable[c] & 0xFF) != 0, (m_lAudioRecEnable[c] & 0xFF) != 0, m_lPreAlarmRecTime[c],
          m_lPostAlarmRecTime[c], m_lHoldRecTime[c]};
}

ConfigSelector::Choices RecordBasicRecords::preRecordItems(uint32_t maxTime) {
  ConfigSelector::Choices out;
  const int64_t max = std::min<int64_t>(maxTime, kPreRecordLimit);
  // A maximum of 17 gives 5, 10 and 15; one below 5 gives an empty list.
  for (int64_t v = 5; v <= 5 * (max / 5); v += 5) out.push_back({QString::number(v), v});
  return out;
}

ConfigSelector::Choices RecordBasicRecords::postRecordItems() {
  ConfigSelector::Choices out;
  for (int64_t v : {10, 15, 20, 30, 60, 120, 180, 300}) out.push_back({QString::number(v), v});
  return out;
}

ConfigSelector::Choices RecordBasicRecords::expiryItems() {
  ConfigSelector::Choices out{{platform::Localizable::text(QStringLiteral("Configure_Record_RB_Never")), 0}};
  // The title is in days and the value in seconds: 2 stands for 172800. The value 0 is kept for
  // never.
  for (int64_t d = 1; d <= 60; ++d) out.push_back({QString::number(d), d * kDay});
  return out;
}

std::optional<std::vector<uint8_t>> RecordBasicRecords::saveBlock(long channels, long audioChannels,
                                                                  const std::vector<Row>& rows, const Row& all,
                                                                  bool chooseAll, bool recycle) const {
  const int n = clampRecordCount(channels);
  const int a = clampRecordCount(audioChannels);
  // The choose-all row wins over everything; otherwise a channel the page gave no row for is saved
  // as it was received.
  auto rowOf = [&](int c) -> Row {
    if (chooseAll) return all;
    return static_cast<size_t>(c) < rows.size() ? rows[static_cast<size_t>(c)] : row(c);
  };
  std::vector<uint8_t> record, pre, post, expiry, audio;
  device::LittleEndian::Writer recordOut(record), preOut(pre), postOut(post), expiryOut(expiry), audioOut(audio);
  for (int c = 0; c < n; ++c) {
    const Row r = rowOf(c);
    recordOut.u32(r.record ? 1 : 0);
    preOut.u32(static_cast<uint32_t>(r.pre));
    postOut.u32(static_cast<uint32_t>(r.post));
    expiryOut.u32(static_cast<uint32_t>(r.expiry));
  }
  // Audio channels are counted separately and may outnumber the video channels. With n = 4 and a =
  // 6, entries 0 to 3 come from the rows.
  for (int k = 0; k < a; ++k) {
    if (chooseAll) {
      audioOut.u32(all.audio ? 1 : 0);
    } else if (k < n) {
      audioOut.u32(rowOf(k).audio ? 1 : 0);
    } else {
      // The received word goes back unchanged here, not reduced to 0 or 1.
      audioOut.u32(m_lAudioRecEnable[static_cast<size_t>(k)]);
    }
  }
  ConfigBlockWriter writer;
  writer.addU32(kRecycleItem, recycle ? 1 : 0);
  writer.addRecords(kRecordItem, static_cast<size_t>(n), 4, record);
  writer.addRecords(kPreItem, static_cast<size_t>(n), 4, pre);
  writer.addRecords(kPostItem, static_cast<size_t>(n), 4, post);
  writer.addRecords(kExpiryItem, static_cast<size_t>(n), 4, expiry);
  writer.addRecords(kAudioItem, static_cast<size_t>(a), 4, audio);
  return writer.build();
}

}  // namespace configure
