#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian bytes written by hand for the tables, apart from the code
// under test.
struct TestBytes {
  std::vector<uint8_t> b;
  TestBytes& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  TestBytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  TestBytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  TestBytes& u64(uint64_t v) { return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32)); }
  TestBytes& zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  // Exactly width bytes: the text (cut), then zeros.
  TestBytes& text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
  }
  size_t size() const { return b.size(); }
  static uint32_t get32(const std::vector<uint8_t>& v, size_t at) {
    return v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (uint32_t{v[at + 3]} << 24);
  }
  static uint32_t get16(const std::vector<uint8_t>& v, size_t at) { return v[at] | (v[at + 1] << 8); }
};
