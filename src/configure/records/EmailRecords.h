#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configure/records/_mail_send_info.h"

namespace configure {

// The e-mail items of a recorder: how it sends (1546), its receiver slots
// (1547, at most 32 kept) and whether it attaches a picture (1548); the
// port check, the save block of 220 + 68 n bytes and the 384-byte record of
// a test mail. Nothing of these is ever logged but ids and lengths.
class EmailRecords {
 public:
  static constexpr int kSendItem = 1546, kReceiverItem = 1547, kAttachItem = 1548;
  static constexpr int kMaxReceivers = 32;
  static constexpr size_t kSlotWidth = 68;
  static constexpr size_t kTestSize = 384;
  static constexpr int kTestReceivers = 3;

  // The page's controls as they stand.
  struct Values {
    bool ssl = false;
    QString port;
    QString server;
    QString name;
    QString password;
    QStringList receivers;
    bool attach = false;
  };

  bool take(int itemId, std::span<const uint8_t> payload);

  // The port a save writes: an empty text is 0; nothing for a text that is
  // not a number of 0 to 65535.
  static std::optional<uint32_t> savedPort(const QString& text);
  // The port a test mail carries: whatever number the field holds, cut to
  // 32 bits (0 for no number).
  static uint32_t testPort(const QString& text);
  // The block for m_iReceiveAddressCount slots; nothing for a bad port.
  std::optional<std::vector<uint8_t>> saveBlock(const Values& values) const;
  // The sender record and the first three receivers.
  static std::vector<uint8_t> testRecord(const Values& values);

  _mail_send_info m_iMailSendInfo;
  int m_iReceiveAddressCount = 0;
  QStringList m_strReceiveAddress;
  uint32_t m_lAttachImage = 0;

 private:
  static void writeSlot(device::LittleEndian::Writer& out, const QStringList& receivers, int slot);
  static _mail_send_info sendInfo(const Values& values, uint32_t port);
};

}  // namespace configure
