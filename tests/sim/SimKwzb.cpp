/*
 * Builds packets behind a 16-byte head and cuts them from a byte stream by the length at offset 8.
 * The readers expect a whole packet, as cut() returns.
 */
#include "SimKwzb.h"

#include "SimBytes.h"

namespace sim {

QByteArray SimKwzb::packet(uint32_t command, const QByteArray& payload, uint32_t parameter) {
  QByteArray out("KWZB");
  SimBytes::u32(out, command);
  SimBytes::u32(out, static_cast<uint32_t>(payload.size()));
  SimBytes::u32(out, parameter);
  return out + payload;
}

QList<QByteArray> SimKwzb::cut(QByteArray& pending) {
  QList<QByteArray> packets;
  int at = 0;
  while (pending.size() - at >= kHead) {
    // Added in 64 bits so that a huge length cannot wrap round.
    const qint64 total = qint64{SimBytes::get32(pending, at + 8)} + kHead;
    if (pending.size() - at < total) break;
    packets.append(pending.mid(at, total));
    at += static_cast<int>(total);
  }
  // With 31 bytes waiting and a first packet of 21, 10 stay for the next call.
  pending.remove(0, at);
  return packets;
}

uint32_t SimKwzb::command(const QByteArray& packet) { return SimBytes::get32(packet, 4); }
uint32_t SimKwzb::parameter(const QByteArray& packet) { return SimBytes::get32(packet, 12); }
QByteArray SimKwzb::payload(const QByteArray& packet) { return packet.mid(kHead, SimBytes::get32(packet, 8)); }

}  // namespace sim
