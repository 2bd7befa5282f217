/*
 * Turns typed request arguments into complete ROV3 packets. Each builder writes its body
 * little-endian into a fresh vector and hands it with a command number to _pack_head::packet,
 * whose result it returns. The search and playback requests start from one common body and patch
 * single words into it by offset. No state is kept between calls.
 */
#include "device/Rov3Packets.h"

#include "device/DeviceText.h"
#include "device/_frame_head.h"
#include "device/PtzCommand.h"
#include "device/_pack_head.h"
#include "device/codec/LittleEndian.h"

#include <algorithm>

namespace device {

namespace {
std::vector<uint8_t> withData(uint32_t command, const std::vector<uint8_t>& data) {
  return _pack_head::packet(command, data);
}

// The 44-byte body shared by the search and playback commands.
std::vector<uint8_t> recordBody(uint32_t first, uint64_t channelMask, int64_t begin, int64_t end) {
  // Offsets: first at 0, the constant 1 at 4, the mask at 8, begin at 24, end at 28. Bytes 32 to
  // 43 are padding that callers may patch. Only the low 32 bits of each time are sent.
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  out.u32(first).u32(1).u64(channelMask).u64(0);
  out.u32(static_cast<uint32_t>(begin)).u32(static_cast<uint32_t>(end));
  out.padTo(44);
  return data;
}
}  // namespace

std::vector<uint8_t> Rov3Packets::login(const QString& username, const QString& password) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  out.u32(1).u32(0);
  DeviceText::writeField(out, username, kNameField, DeviceText::FieldEnd::Terminated);
  DeviceText::writeField(out, password, kPasswordField, DeviceText::FieldEnd::Terminated);
  out.u32(0).u32(4);
  return withData(kLogin, data);
}

std::vector<uint8_t> Rov3Packets::live(uint32_t command, uint32_t videoMask, uint32_t audioMask) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  // Each 32-bit mask goes out as a u64 with its upper half 0, so channels from 32 up cannot be
  // named here.
  out.zeros(12).u64(videoMask).u64(0).u64(audioMask);
  return withData(command, data);
}

std::vector<uint8_t> Rov3Packets::color(uint32_t command, int channel, uint32_t color) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  out.u16(static_cast<uint16_t>(channel)).u16(0).u32(color);
  return withData(command, data);
}

std::vector<uint8_t> Rov3Packets::configureQuery(const QList<int>& items, bool defaults) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  // The id takes 2 bytes and 6 zeros fill the entry: three items give 24 bytes, an empty list
  // gives no data.
  for (int item : items) out.u16(static_cast<uint16_t>(item)).zeros(6);
  return withData(defaults ? kQueryDefaults : kQueryItems, data);
}

std::vector<uint8_t> Rov3Packets::search(int searchType, uint64_t channelMask, int64_t begin, int64_t end,
                                         int64_t eventMask) {
  std::vector<uint8_t> data = recordBody(static_cast<uint32_t>(searchType), channelMask, begin, end);
  // Offset 36 lies in the padding behind the end time, so no named field is overwritten. The mask
  // is cut to its low 32 bits.
  LittleEndian::writeU32(data, 36, static_cast<uint32_t>(eventMask));
  return withData(kSearch, data);
}

std::vector<uint8_t> Rov3Packets::playback(uint64_t channelMask, int64_t begin, int64_t end) {
  return withData(kPlayback, recordBody(0xFFFFFFFFu, channelMask, begin, end));
}

std::vector<uint8_t> Rov3Packets::stopPlayback() { return withData(kStopPlayback, recordBody(0, 0, 0, 0)); }

std::vector<uint8_t> Rov3Packets::playbackIndex(int32_t frameIndex) {
  std::vector<uint8_t> data = recordBody(0, 0, 0, 0);
  // The index goes into the first padding word, right behind the end time, and keeps its sign.
  LittleEndian::writeI32(data, 32, frameIndex);
  return withData(kPlaybackIndex, data);
}

std::vector<uint8_t> Rov3Packets::ptz(int channel, int speed, int command, int index) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  PtzCommand::encodeRov3(out, channel, speed, command, index);
  return withData(kPtz, data);
}

std::vector<uint8_t> Rov3Packets::talkAudio(std::span<const uint8_t> encoded) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  _frame_head head;
  head.frameType = _frame_head::kTalkAudio;
  // The head goes out before the audio, so the length is set from the span first.
  head.payloadLength = static_cast<uint32_t>(encoded.size());
  head.encode(out);
  out.bytes(encoded);
  return withData(kTalkAudio, data);
}

std::vector<uint8_t> Rov3Packets::plain(uint32_t command, std::span<const uint8_t> data) {
  return _pack_head::packet(command, data);
}

}  // namespace device
