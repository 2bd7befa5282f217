#pragma once

#include <cstdint>
#include <optional>

#include "device/codec/LittleEndian.h"

namespace device {

// A channel's picture colour as one 32-bit word: brightness in the highest
// byte, then contrast, saturation and hue in the lowest.
class ChannelColor {
 public:
  // The colour operations of a colour request.
  enum Operation : int32_t { Query = 0, Set = 1, Default = 2, Save = 3 };

  constexpr ChannelColor() = default;
  constexpr explicit ChannelColor(uint32_t word) : m_word(word) {}
  static constexpr ChannelColor fromParts(uint8_t brightness, uint8_t contrast, uint8_t saturation,
                                          uint8_t hue) {
    return ChannelColor(uint32_t{brightness} << 24 | uint32_t{contrast} << 16 |
                        uint32_t{saturation} << 8 | hue);
  }

  constexpr uint32_t word() const { return m_word; }
  constexpr uint8_t brightness() const { return static_cast<uint8_t>(m_word >> 24); }
  constexpr uint8_t contrast() const { return static_cast<uint8_t>(m_word >> 16); }
  constexpr uint8_t saturation() const { return static_cast<uint8_t>(m_word >> 8); }
  constexpr uint8_t hue() const { return static_cast<uint8_t>(m_word); }

  // Colour requests and replies: a little-endian word, hue first on the wire.
  void encode(LittleEndian::Writer& out) const { out.u32(m_word); }
  static std::optional<ChannelColor> decode(LittleEndian::Reader& in);
  // The factory colour of the login reply: brightness in the first byte.
  static std::optional<ChannelColor> decodeBrightnessFirst(LittleEndian::Reader& in);

  constexpr bool operator==(const ChannelColor&) const = default;

 private:
  uint32_t m_word = 0;
};

}  // namespace device
