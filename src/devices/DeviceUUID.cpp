/*
 * Makes and checks device identifiers written purely as decimal digits.
 */
#include "devices/DeviceUUID.h"

#include <uuid/uuid.h>

QString DeviceUUID::generate() {
  uuid_t raw;
  uuid_generate(raw);
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = raw[i];
  return fromBytes(bytes);
}

QString DeviceUUID::fromBytes(const std::array<uint8_t, 16>& bytes) {
  QString text;
  text.reserve(48);
  // Bytes 0, 7 and 255 add "0", "7" and "255", giving "07255".
  for (uint8_t b : bytes) text += QString::number(b);
  return text;
}

bool DeviceUUID::isValid(const QString& text) {
  if (text.isEmpty() || text.size() > 48) return false;
  for (QChar c : text) {
    // Compares with ASCII digits, since QChar::isDigit also accepts other scripts' digits.
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}
