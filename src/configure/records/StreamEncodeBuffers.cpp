/*
 * Sorts reply items by id into the page's buffers; the item id given at construction decides which
 * stream's records are accepted, and a page item that is ignored as too short still returns true.
 */
#include "configure/records/StreamEncodeBuffers.h"

#include "configure/records/ConfigureLog.h"
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

namespace configure {

bool StreamEncodeBuffers::take(int itemId, std::span<const uint8_t> payload) {
  if (itemId == kVideoFormatItem) {
    if (payload.empty()) return true;
    const auto word = device::DeviceText::zeroFilled<4>(payload);
    device::LittleEndian::readU32(word, 0, m_lCurrentVideoFormat);
    return true;
  }
  if (itemId == m_encodeItem) {
    // Whole records only: 30 bytes hold two 12-byte records and the last 6 bytes are dropped.
    // Channels past the delivered records keep their earlier values.
    const size_t count = payload.size() / _encode_info::kWireSize;
    if (count == 0) {
      qCWarning(lcConfigure) << "stream item too short, ignored: id" << itemId << "bytes" << payload.size();
      return true;
    }
    if (count > kMaxChannels) {
      qCWarning(lcConfigure) << "stream item of" << count << "records, the first" << kMaxChannels << "kept";
    }
    for (size_t k = 0; k < count && k < kMaxChannels; ++k) {
      m_iEncodeInfo[k] = _encode_info::decode(payload.subspan(k * _encode_info::kWireSize, _encode_info::kWireSize));
    }
    return true;
  }
  if (itemId == kSpecItem && m_encodeItem == kMasterItem) {
    m_iSpecREC = _ncfg_info_spec_frame_rate_ex::decode(payload);
    m_bRecordStreamNeedSpec = true;
    return true;
  }
  return false;
}

}  // namespace configure
