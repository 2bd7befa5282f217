/*
 * Turns received e-mail items into fields and turns a page's values back into bytes, for a save or
 * for a test mail. Both outgoing paths share the sender record and the slot writer, but differ in
 * how strictly they treat the port. A save depends on an earlier take of the receiver item, since
 * that sets how many slots are written; a test record needs no stored state.
 */
#include "configure/records/EmailRecords.h"

#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/ConfigureLog.h"
#include "device/DeviceText.h"

namespace configure {

namespace {
// The number a port text holds; nothing for an empty or non-numeric text or
// one beyond 64 bits.
std::optional<qint64> portNumber(const QString& text, bool* empty) {
  const QString trimmed = text.trimmed();
  *empty = trimmed.isEmpty();
  // Blank text counts as the number 0, not as a failure, so savedPort accepts an empty field.
  if (*empty) return 0;
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}
}  // namespace

bool EmailRecords::take(int itemId, std::span<const uint8_t> payload) {
  switch (itemId) {
    case kSendItem:
      // A short payload is only logged; it is still decoded and the item still counts as taken.
      if (payload.size() < _mail_send_info::kWireSize) {
        qCWarning(lcConfigure) << "mail sender item short: id" << itemId << "bytes" << payload.size();
      }
      m_iMailSendInfo = _mail_send_info::decode(payload);
      return true;
    case kReceiverItem: {
      // The division drops a trailing partial slot: 140 bytes give 2 slots, and the last 4 bytes
      // are ignored.
      const size_t slotCount = payload.size() / kSlotWidth;
      if (slotCount > kMaxReceivers) {
        qCWarning(lcConfigure) << "mail receiver item of" << slotCount << "slots, the first" << kMaxReceivers << "kept";
      }
      m_iReceiveAddressCount = static_cast<int>(std::min<size_t>(slotCount, kMaxReceivers));
      if (slotCount == 0) return true;
      m_strReceiveAddress.clear();
      for (int k = 0; k < m_iReceiveAddressCount; ++k) {
        m_strReceiveAddress.append(device::DeviceText::cString(payload, static_cast<size_t>(k) * kSlotWidth, kSlotWidth));
      }
      return true;
    }
    case kAttachItem:
      // An empty payload leaves m_lAttachImage as it was.
      if (!payload.empty()) device::LittleEndian::readU32(device::DeviceText::zeroFilled<4>(payload), 0, m_lAttachImage);
      return true;
    default: return false;
  }
}

std::optional<uint32_t> EmailRecords::savedPort(const QString& text) {
  bool empty = false;
  const auto value = portNumber(text, &empty);
  // "65535" passes, while "-1", "65536" and "abc" give nothing, which makes saveBlock stop before
  // it writes.
  if (!value || *value < 0 || *value > 65535) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

uint32_t EmailRecords::testPort(const QString& text) {
  bool empty = false;
  // No range check here: 4294967376 is 2^32 + 80 and becomes 80, and text that is no number
  // becomes 0, so a test record is built whatever was typed.
  return static_cast<uint32_t>(portNumber(text, &empty).value_or(0));
}

_mail_send_info EmailRecords::sendInfo(const Values& values, uint32_t port) {
  _mail_send_info info;
  info.bSSL = values.ssl ? 1 : 0;
  info.port = port;
  info.server = values.server;
  info.name = values.name;
  info.passwd = values.password;
  return info;
}

void EmailRecords::writeSlot(device::LittleEndian::Writer& out, const QStringList& receivers, int slot) {
  // A slot past the end of the list is written as an empty text, which keeps later bytes at their
  // fixed offsets.
  const QString text = slot < receivers.size() ? receivers[slot] : QString();
  device::DeviceText::writeField(out, text, kSlotWidth, device::DeviceText::FieldEnd::WholeWidth);
}

std::optional<std::vector<uint8_t>> EmailRecords::saveBlock(const Values& values) const {
  const auto port = savedPort(values.port);
  if (!port) return std::nullopt;
  std::vector<uint8_t> send, slotBytes, attach;
  device::LittleEndian::Writer sendOut(send), slotOut(slotBytes), attachOut(attach);
  sendInfo(values, *port).encode(sendOut);
  // The stored count decides, not the length of the list: with a count of 2, five receivers yield
  // two slots; with a count of 5, two receivers yield two filled and three empty ones. The same
  // count goes to addRecords below, so the two must stay equal.
  for (int k = 0; k < m_iReceiveAddressCount; ++k) writeSlot(slotOut, values.receivers, k);
  attachOut.u32(values.attach ? 1 : 0);
  ConfigBlockWriter writer;
  writer.addRecords(kSendItem, 1, _mail_send_info::kWireSize, send);
  writer.addRecords(kReceiverItem, static_cast<size_t>(m_iReceiveAddressCount), kSlotWidth, slotBytes);
  writer.addRecords(kAttachItem, 1, 4, attach);
  return writer.build();
}

std::vector<uint8_t> EmailRecords::testRecord(const Values& values) {
  std::vector<uint8_t> record;
  device::LittleEndian::Writer out(record);
  sendInfo(values, testPort(values.port)).encode(out);
  // Three slots of 68 bytes make 204 of the 384 bytes; the sender record before them takes the
  // other 180.
  for (int k = 0; k < kTestReceivers; ++k) writeSlot(out, values.receivers, k);
  return record;
}

}  // namespace configure
