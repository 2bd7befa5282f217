/*
 * Turns requests into little-endian bytes and puts the packet head in front of them through
 * _pack_head::packet. loginData returns the bare data without a head, so that the IP camera's
 * login can wrap the same layout with a key, while login here leaves the key at 0.
 */
#include "device/Dvr2Packets.h"

#include "device/DeviceText.h"
#include "device/PtzCommand.h"
#include "device/_pack_head.h"
#include "device/codec/LittleEndian.h"

namespace device {

namespace {
constexpr size_t kNameAt = 4;
constexpr size_t kPasswordAt = 36;

// Masks the first n bytes from at with the key bytes, starting at key byte 0.
void mask(std::vector<uint8_t>& data, size_t at, size_t n, uint32_t key) {
  // The index counts from the start of the field, so key 0x04030201 gives 01, 02, 03, 04, 01 and
  // so on for each field.
  for (size_t i = 0; i < n && at + i < data.size(); ++i) {
    data[at + i] ^= static_cast<uint8_t>(key >> (8 * (i % 4)));
  }
}
}  // namespace

std::vector<uint8_t> Dvr2Packets::loginData(const QString& username, const QString& password, uint32_t key) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  out.u32(0);
  const size_t nameBytes = DeviceText::writeField(out, username, kNameField, DeviceText::FieldEnd::Terminated);
  const size_t passwordBytes = DeviceText::writeField(out, password, kPasswordField, DeviceText::FieldEnd::Terminated);
  out.u32(3);
  if (key != 0) {
    // The +1 takes in the terminating zero: 5 name bytes mask offsets 4 to 9, and the padding
    // behind stays 0.
    mask(data, kNameAt, nameBytes + 1, key);
    mask(data, kPasswordAt, passwordBytes + 1, key);
  }
  return data;
}

std::vector<uint8_t> Dvr2Packets::login(const QString& username, const QString& password) {
  return _pack_head::packet(kLogin, loginData(username, password));
}

std::vector<uint8_t> Dvr2Packets::live(uint32_t command, uint32_t videoMask, uint32_t audioMask) {
  std::vector<uint8_t> data;
  LittleEndian::Writer(data).zeros(12).u64(videoMask).u64(audioMask);
  return _pack_head::packet(command, data);
}

std::vector<uint8_t> Dvr2Packets::ptz(int channel, int speed, int command, int index) {
  std::vector<uint8_t> data;
  LittleEndian::Writer out(data);
  PtzCommand::encodeDvr2(out, channel, speed, command, index);
  return _pack_head::packet(kPtz, data);
}

}  // namespace device
