/*
 * Writes each descriptor field by field into an empty byte array, so the order of the calls is the
 * byte layout. Neither function keeps state.
 */
#include "SimFormats.h"

#include "SimBytes.h"

namespace sim {

QByteArray SimFormats::bitmapHeader(uint32_t width, uint32_t height) {
  QByteArray header;
  SimBytes::u32(header, 40);
  SimBytes::u32(header, width);
  SimBytes::u32(header, height);
  SimBytes::u16(header, 1);
  SimBytes::u16(header, 24);
  header += "H264";
  // The fields above take 20 bytes, so the zeros fill the header to the 40 its first word
  // declares.
  SimBytes::zeros(header, 40 - 20);
  return header;
}

QByteArray SimFormats::waveFormat(uint16_t tag, uint32_t bytesPerSecond, uint16_t blockAlign, uint16_t bits) {
  QByteArray format;
  SimBytes::u16(format, tag);
  SimBytes::u16(format, 1);
  SimBytes::u32(format, 8000);
  SimBytes::u32(format, bytesPerSecond);
  SimBytes::u16(format, blockAlign);
  SimBytes::u16(format, bits);
  SimBytes::u16(format, 0);
  SimBytes::zeros(format, 2);
  return format;
}

}  // namespace sim
