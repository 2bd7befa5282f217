/*
 * Unpacks the D1 frame-rate record and tells whether a channel's D1 bit is set; fullD1 does not
 * look at bSupport, so its caller has to.
 */
#include "configure/records/_ncfg_info_frame_rate_ex.h"

#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

namespace configure {

_ncfg_info_spec_frame_rate_ex _ncfg_info_spec_frame_rate_ex::decode(std::span<const uint8_t> payload) {
  const auto bytes = device::DeviceText::zeroFilled<kWireSize>(payload);
  device::LittleEndian::Reader in(bytes);
  _ncfg_info_spec_frame_rate_ex spec;
  spec.bSupport = in.u32();
  spec.videoSizeCIFChannBits = in.u64();
  spec.videoSizeD1ChnnBits = in.u64();
  for (auto& word : spec.res) word = in.u64();
  return spec;
}

bool _ncfg_info_spec_frame_rate_ex::fullD1(int channel) const {
  // The range test comes first because shifting a 64-bit word by a negative amount or by 64 is
  // undefined.
  return channel >= 0 && channel < 64 && ((videoSizeD1ChnnBits >> channel) & 1u) != 0;
}

}  // namespace configure
