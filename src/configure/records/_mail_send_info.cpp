/*
 * Converts the mail settings to and from their fixed-width record. Writing appends the fields in
 * sequence while reading picks them by absolute offset, so a changed width must be carried into
 * both.
 */
#include "configure/records/_mail_send_info.h"

#include "device/DeviceText.h"

namespace configure {

void _mail_send_info::encode(device::LittleEndian::Writer& out) const {
  using device::DeviceText;
  out.u32(bSSL).u32(port);
  DeviceText::writeField(out, server, kServerWidth, DeviceText::FieldEnd::WholeWidth);
  DeviceText::writeField(out, name, kNameWidth, DeviceText::FieldEnd::WholeWidth);
  DeviceText::writeField(out, passwd, kPasswordWidth, DeviceText::FieldEnd::WholeWidth);
}

_mail_send_info _mail_send_info::decode(std::span<const uint8_t> payload) {
  using device::DeviceText;
  const auto bytes = DeviceText::zeroFilled<kWireSize>(payload);
  _mail_send_info info;
  device::LittleEndian::readU32(bytes, 0, info.bSSL);
  device::LittleEndian::readU32(bytes, 4, info.port);
  // The offsets follow from the widths: 8 + 68 = 76, 76 + 68 = 144, and 144 + 36 = 180.
  info.server = DeviceText::cString(bytes, 8, kServerWidth);
  info.name = DeviceText::cString(bytes, 76, kNameWidth);
  info.passwd = DeviceText::cString(bytes, 144, kPasswordWidth);
  return info;
}

}  // namespace configure
