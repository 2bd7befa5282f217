#pragma once

#include <QByteArray>

#include <cstdint>

namespace sim {

// The simulators' own little-endian byte writing and reading, kept apart from
// the client's helpers so that byte tests compare two independent codes.
class SimBytes {
 public:
  static void u8(QByteArray& out, uint32_t v);
  static void u16(QByteArray& out, uint32_t v);
  static void u32(QByteArray& out, uint32_t v);
  static void u64(QByteArray& out, uint64_t v);
  static void zeros(QByteArray& out, int n);
  // Zero-padded text field of exactly width bytes (text cut to fit).
  static void text(QByteArray& out, const QByteArray& text, int width);
  // Writes a u32 over bytes already there.
  static void put32(QByteArray& out, int offset, uint32_t v);

  // Reads; 0 outside the bytes.
  static uint32_t get16(const QByteArray& in, int offset);
  static uint32_t get32(const QByteArray& in, int offset);
  static uint64_t get64(const QByteArray& in, int offset);
};

}  // namespace sim
