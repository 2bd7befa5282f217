/*
 * Appends and reads little-endian integers and fixed-width fields for the simulators, with two
 * loops doing the byte work behind the sized calls.
 */
#include "SimBytes.h"

namespace sim {

namespace {
// Takes the n low bytes, lowest first, and drops the rest: 0x0100 as two bytes becomes 00 01.
void put(QByteArray& out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t get(const QByteArray& in, int offset, int n) {
  // A value that only partly fits also reads as 0, so a caller cannot tell it from a stored zero.
  if (offset < 0 || offset + n > in.size()) return 0;
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[offset + i])) << (8 * i);
  return v;
}
}  // namespace

void SimBytes::u8(QByteArray& out, uint32_t v) { put(out, v, 1); }
void SimBytes::u16(QByteArray& out, uint32_t v) { put(out, v, 2); }
void SimBytes::u32(QByteArray& out, uint32_t v) { put(out, v, 4); }
void SimBytes::u64(QByteArray& out, uint64_t v) { put(out, v, 8); }
void SimBytes::zeros(QByteArray& out, int n) { out.append(QByteArray(n, '\0')); }

void SimBytes::text(QByteArray& out, const QByteArray& text, int width) {
  const QByteArray cut = text.left(width);
  out.append(cut);
  zeros(out, width - static_cast<int>(cut.size()));
}

// Never grows the array: bytes that would fall past the end are skipped. The offset must not be
// negative.
void SimBytes::put32(QByteArray& out, int offset, uint32_t v) {
  for (int i = 0; i < 4 && offset + i < out.size(); ++i) out[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t SimBytes::get16(const QByteArray& in, int offset) { return static_cast<uint32_t>(get(in, offset, 2)); }
uint32_t SimBytes::get32(const QByteArray& in, int offset) { return static_cast<uint32_t>(get(in, offset, 4)); }
uint64_t SimBytes::get64(const QByteArray& in, int offset) { return get(in, offset, 8); }

}  // namespace sim
