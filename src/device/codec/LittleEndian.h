#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// Fixed-width little-endian access to wire records. Every read and write is
// bounds-checked: nothing here ever touches a byte outside the span or vector
// it was given.
class LittleEndian {
 public:
  // Reads fixed-width values from a byte span, front to back. A read that
  // would run past the end returns 0 and marks the reader as overrun; every
  // later read then returns 0 as well, so a record can be read field by field
  // and checked once with ok() at the end.
  class Reader {
   public:
    Reader() = default;
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    Reader(const uint8_t* data, size_t size) : m_bytes(data, data ? size : 0) {}

    bool ok() const { return !m_overrun; }
    bool overrun() const { return m_overrun; }
    size_t offset() const { return m_offset; }
    size_t size() const { return m_bytes.size(); }
    size_t remaining() const { return m_bytes.size() - m_offset; }
    bool atEnd() const { return remaining() == 0; }

    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    uint64_t u64() { return take(8); }
    int8_t i8() { return static_cast<int8_t>(u8()); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    int64_t i64() { return static_cast<int64_t>(u64()); }

    // The next n bytes as a view into the source (empty and overrun when fewer remain).
    std::span<const uint8_t> bytes(size_t n) {
      if (!has(n)) return {};
      const auto view = m_bytes.subspan(m_offset, n);
      m_offset += n;
      return view;
    }
    // Copies the next n bytes into out (zero-filled and overrun when fewer remain).
    bool copy(uint8_t* out, size_t n) {
      const auto view = bytes(n);
      if (view.size() != n) {
        if (out && n) std::memset(out, 0, n);
        return false;
      }
      if (n) std::memcpy(out, view.data(), n);
      return true;
    }
    bool skip(size_t n) {
      if (!has(n)) return false;
      m_offset += n;
      return true;
    }
    // Moves to an absolute offset; past the end marks the reader as overrun.
    bool seek(size_t offset) {
      if (m_overrun || offset > m_bytes.size()) {
        m_overrun = true;
        return false;
      }
      m_offset = offset;
      return true;
    }
    // The bytes not read yet.
    std::span<const uint8_t> rest() const { return m_bytes.subspan(m_offset); }
    // A fixed-width text field: its bytes up to the first NUL (all of them
    // when there is none); the whole width is consumed.
    std::string text(size_t width) {
      const auto field = bytes(width);
      size_t n = 0;
      while (n < field.size() && field[n] != 0) ++n;
      return std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n));
    }

   private:
    bool has(size_t n) {
      if (m_overrun || n > remaining()) {
        m_overrun = true;
        return false;
      }
      return true;
    }
    uint64_t take(size_t n) {
      if (!has(n)) return 0;
      const uint64_t value = load(m_bytes.data() + m_offset, n);
      m_offset += n;
      return value;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_offset = 0;
    bool m_overrun = false;
  };

  // Appends fixed-width values to a byte vector it does not own.
  class Writer {
   public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out), m_start(out.size()) {}

    // Bytes written through this writer.
    size_t size() const { return m_out.size() - m_start; }

    Writer& u8(uint8_t v) { return append(v, 1); }
    Writer& u16(uint16_t v) { return append(v, 2); }
    Writer& u32(uint32_t v) { return append(v, 4); }
    Writer& u64(uint64_t v) { return append(v, 8); }
    Writer& i8(int8_t v) { return u8(static_cast<uint8_t>(v)); }
    Writer& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    Writer& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Writer& i64(int64_t v) { return u64(static_cast<uint64_t>(v)); }
    Writer& bytes(std::span<const uint8_t> data) {
      m_out.insert(m_out.end(), data.begin(), data.end());
      return *this;
    }
    Writer& zeros(size_t n) {
      m_out.insert(m_out.end(), n, uint8_t{0});
      return *this;
    }
    // A fixed-width text field: at most width - 1 bytes of the text, then
    // zeros to the full width, so the field always ends in a NUL.
    Writer& text(std::string_view s, size_t width) {
      if (width == 0) return *this;
      const size_t n = std::min(s.size(), width - 1);
      m_out.insert(m_out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
      return zeros(width - n);
    }
    // Pads with zeros until size() reaches n (nothing when already there).
    Writer& padTo(size_t n) { return zeros(n > size() ? n - size() : 0); }

    // Overwrites a value already written, at an offset counted from where this
    // writer started (for lengths known only at the end). False when it would
    // not lie wholly inside what was written.
    bool patchU16(size_t offset, uint16_t v) { return patch(offset, v, 2); }
    bool patchU32(size_t offset, uint32_t v) { return patch(offset, v, 4); }

   private:
    Writer& append(uint64_t v, size_t n) {
      for (size_t i = 0; i < n; ++i) m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
      return *this;
    }
    bool patch(size_t offset, uint64_t v, size_t n) {
      if (offset > size() || n > size() - offset) return false;
      store(m_out.data() + m_start + offset, v, n);
      return true;
    }

    std::vector<uint8_t>& m_out;
    size_t m_start;
  };

  // Single values at an offset of a span: false (and out set to 0) when the
  // value does not lie wholly inside it.
  static bool readU8(std::span<const uint8_t> s, size_t offset, uint8_t& out) { return get(s, offset, out); }
  static bool readU16(std::span<const uint8_t> s, size_t offset, uint16_t& out) { return get(s, offset, out); }
  static bool readU32(std::span<const uint8_t> s, size_t offset, uint32_t& out) { return get(s, offset, out); }
  static bool readU64(std::span<const uint8_t> s, size_t offset, uint64_t& out) { return get(s, offset, out); }
  static bool readI32(std::span<const uint8_t> s, size_t offset, int32_t& out) { return get(s, offset, out); }

  static bool writeU8(std::span<uint8_t> s, size_t offset, uint8_t v) { return put(s, offset, v); }
  static bool writeU16(std::span<uint8_t> s, size_t offset, uint16_t v) { return put(s, offset, v); }
  static bool writeU32(std::span<uint8_t> s, size_t offset, uint32_t v) { return put(s, offset, v); }
  static bool writeU64(std::span<uint8_t> s, size_t offset, uint64_t v) { return put(s, offset, v); }
  static bool writeI32(std::span<uint8_t> s, size_t offset, int32_t v) { return put(s, offset, v); }

 private:
  static bool fits(size_t size, size_t offset, size_t n) { return offset <= size && n <= size - offset; }
  static uint64_t load(const uint8_t* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t{p[i]} << (8 * i);
    return v;
  }
  static void store(uint8_t* p, uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  template <typename T>
  static bool get(std::span<const uint8_t> s, size_t offset, T& out) {
    out = 0;
    if (!fits(s.size(), offset, sizeof(T))) return false;
    out = static_cast<T>(load(s.data() + offset, sizeof(T)));
    return true;
  }
  template <typename T>
  static bool put(std::span<uint8_t> s, size_t offset, T v) {
    if (!fits(s.size(), offset, sizeof(T))) return false;
    store(s.data() + offset, static_cast<uint64_t>(v), sizeof(T));
    return true;
  }
};

}  // namespace device
