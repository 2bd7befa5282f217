/*
 * Reads a colour word from either of its two wire orders, giving nothing when the input runs
 * short.
 */
#include "device/ChannelColor.h"

namespace device {

std::optional<ChannelColor> ChannelColor::decode(LittleEndian::Reader& in) {
  const uint32_t word = in.u32();
  if (!in.ok()) return std::nullopt;
  return ChannelColor(word);
}

// Bytes 10 20 30 40 (hex) become the word 0x10203040 here, while decode makes 0x40302010 of them.
std::optional<ChannelColor> ChannelColor::decodeBrightnessFirst(LittleEndian::Reader& in) {
  const uint8_t brightness = in.u8();
  const uint8_t contrast = in.u8();
  const uint8_t saturation = in.u8();
  const uint8_t hue = in.u8();
  if (!in.ok()) return std::nullopt;
  return fromParts(brightness, contrast, saturation, hue);
}

}  // namespace device
