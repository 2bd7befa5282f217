/*
 * Builds the PC-DVR's requests, each a payload passed to _pcdvr_pack_head::packet with its
 * command. The place of the channel differs: start and stop carry it in the payload, key frame and
 * audio in the second argument of packet(), and PTZ in both.
 */
#include "device/PcdvrPackets.h"

#include "device/DeviceText.h"
#include "device/PtzCommand.h"
#include "device/_pcdvr_pack_head.h"
#include "device/codec/LittleEndian.h"

namespace device {

namespace {
constexpr uint8_t kLeadByte = 0xFF;

// Start and stop share one payload and differ only in the command; the channel is cut to its low 8
// bits.
std::vector<uint8_t> channelStream(uint32_t command, int channel) {
  const uint8_t payload[3] = {static_cast<uint8_t>(channel), 1, 3};
  return _pcdvr_pack_head::packet(command, 0, payload);
}
}  // namespace

std::vector<uint8_t> PcdvrPackets::identify() {
  std::vector<uint8_t> payload;
  // The command link's payloads for identification and login begin with this lead byte;
  // dataIdentify sends the same u32 1 without it.
  LittleEndian::Writer(payload).u8(kLeadByte).u32(1);
  return _pcdvr_pack_head::packet(kIdentify, 0, payload);
}

std::vector<uint8_t> PcdvrPackets::login(const QString& username, const QString& password) {
  std::vector<uint8_t> payload;
  LittleEndian::Writer out(payload);
  out.u8(kLeadByte);
  DeviceText::writeField(out, username, kTextField, DeviceText::FieldEnd::Terminated);
  DeviceText::writeField(out, password, kTextField, DeviceText::FieldEnd::Terminated);
  // The payload comes to 1 + 50 + 50 + 4 + 4 = 109 bytes.
  out.u32(3).zeros(4);
  return _pcdvr_pack_head::packet(kLogin, 0, payload);
}

std::vector<uint8_t> PcdvrPackets::ptz(int channel, int command, int index) {
  std::vector<uint8_t> payload;
  LittleEndian::Writer out(payload);
  PtzCommand::encodePcdvr(out, channel, command, index);
  return _pcdvr_pack_head::packet(kPtz, static_cast<uint32_t>(channel), payload);
}

std::vector<uint8_t> PcdvrPackets::dataIdentify() {
  std::vector<uint8_t> payload;
  // The command number is the same as in identify(), so the 4-byte payload, against 5 there, is
  // what tells the two apart.
  LittleEndian::Writer(payload).u32(1);
  return _pcdvr_pack_head::packet(kIdentify, 0, payload);
}

std::vector<uint8_t> PcdvrPackets::startLive(int channel) { return channelStream(kStartLive, channel); }

std::vector<uint8_t> PcdvrPackets::stopLive(int channel) { return channelStream(kStopLive, channel); }

std::vector<uint8_t> PcdvrPackets::keyFrame(int channel) {
  const uint8_t payload[1] = {1};
  return _pcdvr_pack_head::packet(kKeyFrame, static_cast<uint32_t>(channel), payload);
}

std::vector<uint8_t> PcdvrPackets::audio(int channel, bool on) {
  std::vector<uint8_t> payload;
  // The switch travels as a full 4-byte value, 1 or 0.
  LittleEndian::Writer(payload).u32(on ? 1 : 0);
  return _pcdvr_pack_head::packet(kAudio, static_cast<uint32_t>(channel), payload);
}

}  // namespace device
