/*
 * Gives text and byte access to the fixed-width fields of an account record. Names and passwords
 * go through one pair of helpers, so they are encoded, cut and read back alike.
 */
#include "configure/records/Account.h"

#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

#include <algorithm>
#include <vector>

namespace configure {

namespace {
using Field = std::array<uint8_t, _user_info::kTextWidth>;

// Stops at the first zero byte, or takes the full width if there is none.
QByteArray fieldText(const Field& field) {
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return QByteArray(reinterpret_cast<const char*>(field.data()), static_cast<qsizetype>(end - field.begin()));
}

void write(Field& field, const QString& text) {
  std::vector<uint8_t> bytes;
  device::LittleEndian::Writer out(bytes);
  device::DeviceText::writeField(out, text, field.size(), device::DeviceText::FieldEnd::Terminated);
  // Zeroing the whole field first keeps the tail of a longer old text out of the record.
  field.fill(0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
}
}  // namespace

QString Account::name() const { return QString::fromUtf8(nameBytes()); }

QByteArray Account::nameBytes() const { return fieldText(m_record.name); }

void Account::setName(const QString& text) { write(m_record.name, text); }

QByteArray Account::passwordBytes() const { return fieldText(m_record.password); }

void Account::setPassword(const QString& text) { write(m_record.password, text); }

// Only the low byte is kept: 0x1FF stores 0xFF. An index outside the address changes nothing.
void Account::SetMacAddress(int value, int index) {
  if (index < 0 || index >= static_cast<int>(m_record.MAC.size())) return;
  m_record.MAC[static_cast<size_t>(index)] = static_cast<uint8_t>(value & 0xFF);
}

int Account::GetMacAddress(int index) const {
  if (index < 0 || index >= static_cast<int>(m_record.MAC.size())) return 0;
  return m_record.MAC[static_cast<size_t>(index)];
}

// Sends text through the same write and read as a stored field, so the result can be compared with
// nameBytes or passwordBytes even when the text was cut.
QByteArray Account::fieldBytes(const QString& text) {
  Field field{};
  write(field, text);
  return fieldText(field);
}

}  // namespace configure
