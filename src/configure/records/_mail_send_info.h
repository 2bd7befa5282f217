#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/LittleEndian.h"

namespace configure {

// How a recorder sends its e-mail, 180 bytes: SSL flag, SMTP port, server,
// sender address and the sender's password, text fields in UTF-8, zero-padded
// and read up to their first zero byte or their end.
struct _mail_send_info {
  static constexpr size_t kWireSize = 180;
  static constexpr size_t kServerWidth = 68, kNameWidth = 68, kPasswordWidth = 36;

  uint32_t bSSL = 0;
  uint32_t port = 0;
  QString server;
  QString name;
  QString passwd;

  // Text fields may fill their whole width.
  void encode(device::LittleEndian::Writer& out) const;
  // What came, the rest read as zero.
  static _mail_send_info decode(std::span<const uint8_t> payload);

  bool operator==(const _mail_send_info&) const = default;
};

}  // namespace configure
