/*
 * Copies channel names and show flags out of received items into fixed arrays, and builds a save
 * block from lists the caller passes in. The two directions are independent: saving neither reads
 * nor updates the stored arrays.
 */
#include "configure/records/LiveSettings.h"

#include <algorithm>

#include "configure/records/ConfigBlockWriter.h"
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

namespace configure {

bool LiveSettings::read(int item, std::span<const uint8_t> payload) {
  if (item == kNames) {
    // Slots beyond the received count keep their earlier contents, so a short reply updates only
    // the first channels.
    const size_t count = std::min<size_t>(payload.size() / kNameWidth, kMaxChannels);
    for (size_t i = 0; i < count; ++i) {
      m_CameraName[i] = device::DeviceText::cString(payload, i * kNameWidth, kNameWidth);
    }
    return true;
  }
  if (item == kShowNames) {
    const size_t count = std::min<size_t>(payload.size() / 4, kMaxChannels);
    // The byte is stored as received, not reduced to 0 or 1; an element of 256 reads as 0.
    for (size_t i = 0; i < count; ++i) m_bShowCameraName[i] = payload[i * 4];
    return true;
  }
  return false;
}

std::optional<std::vector<uint8_t>> LiveSettings::saveBlock(const std::vector<QString>& names,
                                                            const std::vector<bool>& shown) {
  // Equal sizes are checked first because the loop indexes both lists with one counter; an empty
  // list is refused too.
  if (names.size() != shown.size() || names.empty() || names.size() > kMaxChannels) return std::nullopt;
  std::vector<uint8_t> nameBytes;
  device::LittleEndian::Writer nameOut(nameBytes);
  std::vector<uint8_t> flagBytes;
  device::LittleEndian::Writer flagOut(flagBytes);
  for (size_t c = 0; c < names.size(); ++c) {
    device::DeviceText::writeField(nameOut, names[c], kNameWidth, device::DeviceText::FieldEnd::Terminated);
    flagOut.u32(shown[c] ? 1 : 0);
  }
  ConfigBlockWriter block;
  block.addRecords(kNames, names.size(), kNameWidth, nameBytes);
  block.addRecords(kShowNames, names.size(), 4, flagBytes);
  return block.build();
}

}  // namespace configure
