/*
 * Converts between fixed-width record fields and QString, keeping reads inside the record and
 * writes to the exact field width.
 */
#include "device/DeviceText.h"

#include <QStringList>

#include <algorithm>

namespace device {

QString DeviceText::mac(std::span<const uint8_t> bytes) {
  QStringList parts;
  for (size_t i = 0; i < 6; ++i) {
    const unsigned value = i < bytes.size() ? bytes[i] : 0;
    parts << QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
  }
  return parts.join(QLatin1Char('-'));
}

QString DeviceText::cString(std::span<const uint8_t> record, size_t offset, size_t width) {
  if (offset >= record.size()) return {};
  const auto field = record.subspan(offset, std::min(width, record.size() - offset));
  // Without a zero the search stops at the field's end, and the whole field is the text.
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return QString::fromUtf8(reinterpret_cast<const char*>(field.data()),
                           static_cast<qsizetype>(end - field.begin()));
}

// For example, "aé" is 3 bytes; in a Terminated field of width 3 only 2 fit, which would split the
// é, so 1 byte and 2 zeros are written.
size_t DeviceText::writeField(LittleEndian::Writer& out, const QString& text, size_t width, FieldEnd end) {
  const QByteArray utf8 = text.toUtf8();
  // The width test keeps a zero width from wrapping round.
  const size_t room = end == FieldEnd::Terminated && width > 0 ? width - 1 : width;
  size_t used = std::min(static_cast<size_t>(utf8.size()), room);
  // A cut inside a character steps back to its first byte (10xxxxxx bytes
  // continue a character).
  while (used > 0 && used < static_cast<size_t>(utf8.size()) && (static_cast<uint8_t>(utf8[used]) & 0xC0) == 0x80) {
    --used;
  }
  out.bytes({reinterpret_cast<const uint8_t*>(utf8.constData()), used});
  out.zeros(width - used);
  return used;
}

}  // namespace device
