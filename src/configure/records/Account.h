#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "configure/records/_user_info.h"

namespace configure {

// One listed user of a recorder. It keeps the record as read, the name and
// password fields byte for byte, so that an account the operator did not
// retype goes back unchanged even when its texts are not valid UTF-8.
class Account {
 public:
  Account() = default;
  explicit Account(const _user_info& record) : m_record(record) {}

  uint32_t bindMac() const { return m_record.bindMac; }
  void setBindMac(uint32_t v) { m_record.bindMac = v; }
  uint32_t authority() const { return m_record.authority; }
  void setAuthority(uint32_t v) { m_record.authority = v; }
  uint32_t group() const { return m_record.group; }
  void setGroup(uint32_t v) { m_record.group = v; }
  int64_t mask(_user_info::Mask which) const { return static_cast<int64_t>(m_record.masks[which]); }
  void setMask(_user_info::Mask which, int64_t v) { m_record.masks[which] = static_cast<uint64_t>(v); }

  // The name as shown: invalid UTF-8 becomes replacement characters.
  QString name() const;
  // The name field's bytes before its first zero (all 36 without one).
  QByteArray nameBytes() const;
  // Writes the text into the field, cut at a character boundary to 35 bytes.
  void setName(const QString& text);
  QByteArray passwordBytes() const;
  void setPassword(const QString& text);

  void SetMacAddress(int value, int index);
  int GetMacAddress(int index) const;

  const _user_info& record() const { return m_record; }

  // The bytes a typed text takes in a 36-byte field (cut at a character
  // boundary to 35 bytes), for comparing with a field's bytes.
  static QByteArray fieldBytes(const QString& text);

 private:
  _user_info m_record;
};

}  // namespace configure
