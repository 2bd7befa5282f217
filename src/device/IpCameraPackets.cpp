/*
 * Builds the IP camera's requests: each method lays out the data and _pack_head::packet adds the
 * head. The login layout is borrowed from Dvr2Packets and the PTZ encoding from PtzCommand, so a
 * change in either place changes what is sent here.
 */
#include "device/IpCameraPackets.h"

#include "device/Dvr2Packets.h"
#include "device/PtzCommand.h"
#include "device/_ipc_frame_head.h"
#include "device/_pack_head.h"
#include "device/codec/LittleEndian.h"

namespace device {

std::vector<uint8_t> IpCameraPackets::login(const QString& username, const QString& password,
                                            uint32_t encryptType, uint32_t encryptParam) {
  // Key 0 means no masking to loginData, so type 0 sends plain text whatever encryptParam holds.
  return _pack_head::packet(kLogin, Dvr2Packets::loginData(username, password, encryptType ? encryptParam : 0));
}

std::vector<uint8_t> IpCameraPackets::stream(uint32_t command, uint8_t media, uint8_t streamIndex) {
  const uint8_t data[4] = {media, streamIndex, 0, 0};
  return _pack_head::packet(command, data);
}

std::vector<uint8_t> IpCameraPackets::talkAudio(std::span<const uint8_t> encoded) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  _ipc_frame_head head;
  head.media = kMediaAudio;
  head.keyFrame = 1;
  // Must equal the number of bytes appended below, as it describes them in the frame head.
  head.audioLength = static_cast<uint32_t>(encoded.size());
  head.encode(out);
  out.bytes(encoded);
  return _pack_head::packet(kTalkAudio, data);
}

std::vector<uint8_t> IpCameraPackets::ptz(int speed, int command, int index) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  PtzCommand::encodeIpCamera(out, speed, command, index);
  // Both calls use the same type mapping, so number and data agree: GotoPreset has type 2 and goes
  // out as 0x603.
  return _pack_head::packet(PtzCommand::ipCameraCommand(command), data);
}

std::vector<uint8_t> IpCameraPackets::configureQuery(const QList<int>& items) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  // Each entry is 2 + 6 bytes, so three items make 24; an empty list gives a packet without data.
  for (int item : items) out.u16(static_cast<uint16_t>(item)).zeros(6);
  return _pack_head::packet(kQueryItems, data);
}

}  // namespace device
