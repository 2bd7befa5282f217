#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/LittleEndian.h"

namespace device {

// Texts the sessions make of device records.
class DeviceText {
 public:
  // Six bytes as two-digit lower-case hexadecimal numbers joined by "-"
  // (00-1a-2b-0a-ff-01); missing bytes read as 0.
  static QString mac(std::span<const uint8_t> bytes);
  // The zero-terminated UTF-8 text at offset, read no further than width
  // bytes nor past the end of the record.
  static QString cString(std::span<const uint8_t> record, size_t offset, size_t width);
  // How much of a fixed-width text field the text may take: the whole width,
  // or width - 1 where the field must end in a zero.
  enum class FieldEnd { WholeWidth, Terminated };
  // Writes text as UTF-8 into a zero-padded field of width bytes, cut at a
  // character boundary to the bytes the field allows; returns the text bytes
  // written.
  static size_t writeField(LittleEndian::Writer& out, const QString& text, size_t width, FieldEnd end);
  // The first n bytes of data, zero-filled when fewer were received, so that
  // a short record is read as if its missing fields were 0.
  template <size_t n>
  static std::array<uint8_t, n> zeroFilled(std::span<const uint8_t> data);
};

template <size_t n>
std::array<uint8_t, n> DeviceText::zeroFilled(std::span<const uint8_t> data) {
  std::array<uint8_t, n> record{};
  for (size_t i = 0; i < n && i < data.size(); ++i) record[i] = data[i];
  return record;
}

}  // namespace device
