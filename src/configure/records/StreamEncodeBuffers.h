#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "configure/records/_encode_info.h"
#include "configure/records/_ncfg_info_frame_rate_ex.h"

namespace configure {

// The reply items a stream page keeps: the video format (260), the encoding
// of up to 32 channels (1025 on the master stream, 1026 on the sub stream)
// and, on the master stream, the D1 rule (1033). Each item is read within
// its payload and the buffers: a record item under 12 bytes is ignored and
// one of more than 32 records gives its first 32.
class StreamEncodeBuffers {
 public:
  static constexpr int kMaxChannels = 32;
  static constexpr int kVideoFormatItem = 260;
  static constexpr int kMasterItem = 1025;
  static constexpr int kSubItem = 1026;
  static constexpr int kSpecItem = 1033;

  explicit StreamEncodeBuffers(int encodeItem) : m_encodeItem(encodeItem) {}

  // True when the item was one of this page's.
  bool take(int itemId, std::span<const uint8_t> payload);
  // An ordinary master query starts by forgetting whether 1033 came.
  void clearNeedSpec() { m_bRecordStreamNeedSpec = false; }

  int encodeItem() const { return m_encodeItem; }
  bool pal() const { return m_lCurrentVideoFormat != 0; }

  uint32_t m_lCurrentVideoFormat = 0;
  std::array<_encode_info, kMaxChannels> m_iEncodeInfo{};
  _ncfg_info_spec_frame_rate_ex m_iSpecREC;
  bool m_bRecordStreamNeedSpec = false;

 private:
  int m_encodeItem;
};

}  // namespace configure
