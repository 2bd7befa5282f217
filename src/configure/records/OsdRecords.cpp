/*
 * Holds overlay records for two kinds of overlay, filled from received items, moved by position
 * edits and written out as one block. Positions in a saved block come from the stored records,
 * while the enable flags come from the caller, so items should be taken before positions are kept
 * or a block is built.
 */
#include "configure/records/OsdRecords.h"

#include <algorithm>

#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/ConfigureLog.h"

namespace configure {

namespace {
int clampOsdCount(long count) { return static_cast<int>(std::clamp<long>(count, 0, OsdRecords::kMax)); }
// Limits a coordinate to what 16 bits hold, so -5 becomes 0 and 70000 becomes 65535 and neither
// wraps round.
uint16_t percent(int v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }
}  // namespace

bool OsdRecords::take(int itemId, std::span<const uint8_t> payload) {
  if (itemId != kTimestampItem && itemId != kCameraItem) return false;
  auto& into = itemId == kTimestampItem ? m_TimestampOSD : m_CameraOSD;
  const size_t count = payload.size() / _osd_info::kWireSize;
  // A payload without one whole record leaves the stored records alone but still returns true,
  // since the id belongs here.
  if (count == 0) {
    qCWarning(lcConfigure) << "overlay item too short, ignored: id" << itemId << "bytes" << payload.size();
    return true;
  }
  // Records past the array are dropped, and channels the payload does not reach keep their old
  // values.
  for (size_t k = 0; k < count && k < into.size(); ++k) {
    into[k] = _osd_info::decode(payload.subspan(k * _osd_info::kWireSize, _osd_info::kWireSize));
  }
  return true;
}

void OsdRecords::keepPosition(bool cameraName, int channel, long channels, int x, int y) {
  auto& into = cameraName ? m_CameraOSD : m_TimestampOSD;
  const int n = clampOsdCount(channels);
  // Either the raw or the clamped count selects all channels: with 40 channels, both 40 and 32 set
  // all 32 records. This must be tested before the single-channel case, which accepts only indexes
  // below n.
  if (channel == channels || channel == n) {
    for (int c = 0; c < n; ++c) {
      into[static_cast<size_t>(c)].x = percent(x);
      into[static_cast<size_t>(c)].y = percent(y);
    }
  } else if (channel >= 0 && channel < n) {
    into[static_cast<size_t>(channel)].x = percent(x);
    into[static_cast<size_t>(channel)].y = percent(y);
  }
}

std::optional<std::vector<uint8_t>> OsdRecords::saveBlock(long channels, const std::vector<bool>& timestampOn,
                                                          const std::vector<bool>& cameraOn) const {
  const int n = clampOsdCount(channels);
  auto records = [n](const std::array<_osd_info, kMax>& from, const std::vector<bool>& on) {
    std::vector<uint8_t> out;
    device::LittleEndian::Writer writer(out);
    for (int c = 0; c < n; ++c) {
      // Works on a copy, so the enable flag written to the block never changes the stored record.
      _osd_info info = from[static_cast<size_t>(c)];
      info.bEnable = static_cast<size_t>(c) < on.size() && on[static_cast<size_t>(c)] ? 1 : 0;
      info.encode(writer);
    }
    return out;
  };
  ConfigBlockWriter writer;
  writer.addRecords(kTimestampItem, static_cast<size_t>(n), _osd_info::kWireSize, records(m_TimestampOSD, timestampOn));
  writer.addRecords(kCameraItem, static_cast<size_t>(n), _osd_info::kWireSize, records(m_CameraOSD, cameraOn));
  return writer.build();
}

}  // namespace configure
