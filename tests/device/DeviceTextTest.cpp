// The fixed-width text fields of the wire records: cut at a character
// boundary, zero-padded, taking the whole width or leaving room for the zero.
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

using device::DeviceText;
using device::LittleEndian;

namespace {

// One row of the table below. The field must come out exactly width bytes long: first the bytes in
// written, whose count is also what writeField returns, then zeros.
struct FieldCase {
  const char* name;
  QString text;
  size_t width;
  DeviceText::FieldEnd end;
  QByteArray written;  // the text bytes; the rest of the field is zeros
};

// Starts from an empty vector, so its final size is the number of bytes that writeField put out,
// padding included.
std::vector<uint8_t> field(const FieldCase& c, size_t* used) {
  std::vector<uint8_t> out;
  LittleEndian::Writer writer(out);
  *used = DeviceText::writeField(writer, c.text, c.width, c.end);
  return out;
}

}  // namespace

TEST(DeviceTextField, CutsAtACharacterBoundaryAndZeroPads) {
  using End = DeviceText::FieldEnd;
  // Spelled as UTF-8 because the width counts UTF-8 bytes, not QString characters.
  const QString euro = QString::fromUtf8("\xE2\x82\xAC");          // 3 bytes
  const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");      // 4 bytes
  const QString e = QString::fromUtf8("\xC3\xA9");                 // 2 bytes
  // Terminated keeps one byte back for the zero. For "abc" plus the two-byte character at width 5
  // that leaves 4 bytes; the character would need bytes 4 and 5, so the text stops at 3 and two
  // zeros follow.
  const FieldCase cases[] = {
      {"short text, terminated", "admin", 8, End::Terminated, "admin"},
      {"short text, whole width", "admin", 8, End::WholeWidth, "admin"},
      {"exact width, terminated leaves the zero", "abcd", 4, End::Terminated, "abc"},
      {"exact width, whole width fills it", "abcd", 4, End::WholeWidth, "abcd"},
      {"longer text is cut", "abcdefgh", 5, End::WholeWidth, "abcde"},
      {"two-byte character not split (terminated)", "abc" + e, 5, End::Terminated, "abc"},
      {"two-byte character fits (whole width)", "abc" + e, 5, End::WholeWidth, QByteArray("abc") + e.toUtf8()},
      {"three-byte character not split", "a" + euro, 3, End::WholeWidth, "a"},
      {"four-byte character not split", face + face, 7, End::WholeWidth, face.toUtf8()},
      {"four-byte character fits exactly", face, 4, End::WholeWidth, face.toUtf8()},
      {"four-byte character never fits width - 1 of 4", face, 4, End::Terminated, ""},
      {"empty text", "", 6, End::Terminated, ""},
      {"width 0 writes nothing", "abc", 0, End::WholeWidth, ""},
      {"width 1 terminated holds only the zero", "abc", 1, End::Terminated, ""},
  };
  for (const FieldCase& c : cases) {
    size_t used = 0;
    const std::vector<uint8_t> out = field(c, &used);
    // Stops here on a wrong size, since the checks below take the field to be width bytes long.
    ASSERT_EQ(out.size(), c.width) << c.name;
    EXPECT_EQ(used, static_cast<size_t>(c.written.size())) << c.name;
    const QByteArray text(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(used));
    EXPECT_EQ(text, c.written) << c.name;
    for (size_t i = used; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << c.name << " byte " << i;
    // fromUtf8 turns a torn sequence into a replacement character, so encoding it again would give
    // other bytes.
    EXPECT_TRUE(QString::fromUtf8(text).toUtf8() == text) << c.name << ": the cut left a broken character";
  }
}
