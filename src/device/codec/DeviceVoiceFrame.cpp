/*
 * Reads and writes the short head in front of the audio codes; the whole-frame read adds a check
 * that the announced data is present.
 */
#include "device/codec/DeviceVoiceFrame.h"

namespace device {

std::optional<DeviceVoiceFrame::Head> DeviceVoiceFrame::readHead(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeadSize) return std::nullopt;
  return Head{bytes[1], bytes[2]};
}

std::optional<DeviceVoiceFrame::Head> DeviceVoiceFrame::readWholeFrame(std::span<const uint8_t> bytes) {
  const auto head = readHead(bytes);
  if (!head || head->frameLength() > bytes.size()) return std::nullopt;
  return head;
}

void DeviceVoiceFrame::writeHead(LittleEndian::Writer& out, uint8_t words) {
  // Written little-endian, 0x0100 becomes 00 01, matching the bytes of the other overload.
  out.u16(0x0100).u16(words);
}

void DeviceVoiceFrame::writeHead(std::span<uint8_t, kHeadSize> out, uint8_t words) {
  out[0] = 0;
  out[1] = kModeAudio;
  out[2] = words;
  out[3] = 0;
}

}  // namespace device
