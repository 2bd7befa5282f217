/*
 * Builds, splits and cuts packets that start with "1111" and a length. Ordinary packets have a
 * 24-byte head, and a media frame is a payload with its own 60-byte head. The readers take one
 * whole packet, as cut() returns it.
 */
#include "SimPackets.h"

#include "SimBytes.h"

namespace sim {

QByteArray SimPackets::packet(uint32_t command, const QByteArray& data) {
  QByteArray out("1111");
  // Counts only what follows this word: 12 bytes of data give 28, in a packet of 36.
  SimBytes::u32(out, static_cast<uint32_t>(16 + data.size()));
  SimBytes::u32(out, command);
  SimBytes::u32(out, 0);
  SimBytes::u32(out, 0);
  SimBytes::u32(out, static_cast<uint32_t>(data.size()));
  return out + data;
}

QByteArray SimPackets::heartbeat() {
  QByteArray out("1111");
  SimBytes::u32(out, 0);
  return out;
}

QByteArray SimPackets::frame(uint32_t type, const QByteArray& payload, uint32_t channel, bool key, uint32_t index,
                             uint64_t timeStamp) {
  QByteArray out;
  SimBytes::u32(out, key ? 1 : 0);
  SimBytes::u32(out, type);
  SimBytes::u32(out, static_cast<uint32_t>(payload.size()));
  SimBytes::zeros(out, 12);
  // The channel lands at offset 24, the index at 32 and the time stamp at 44.
  SimBytes::u32(out, channel);
  SimBytes::zeros(out, 4);
  SimBytes::u32(out, index);
  SimBytes::zeros(out, 8);
  SimBytes::u64(out, timeStamp);
  SimBytes::zeros(out, 8);
  return out + payload;
}

QByteArray SimPackets::pieces(const QByteArray& packet, int pieceSize) {
  // The first 8 bytes are left out, so the joined pieces give the packet from its command on.
  const QByteArray body = packet.mid(8);
  // Rounds up, and needs a pieceSize above 0: 2500 bytes in pieces of 1000 make three, the last of
  // 500.
  const int count = static_cast<int>((body.size() + pieceSize - 1) / pieceSize);
  QByteArray out;
  for (int i = 0; i < count; ++i) {
    const QByteArray piece = body.mid(i * pieceSize, pieceSize);
    out += "1111";
    // "PACK" and six words make the 28.
    SimBytes::u32(out, static_cast<uint32_t>(28 + piece.size()));
    out += "PACK";
    SimBytes::u32(out, 0);
    SimBytes::u32(out, static_cast<uint32_t>(count));
    SimBytes::u32(out, 0);
    SimBytes::u32(out, static_cast<uint32_t>(i + 1));
    SimBytes::u32(out, static_cast<uint32_t>(piece.size()));
    SimBytes::u32(out, 0);
    out += piece;
  }
  return out;
}

QList<QByteArray> SimPackets::cut(QByteArray& pending) {
  QList<QByteArray> packets;
  int at = 0;
  while (pending.size() - at >= 8) {
    // The sum is 64-bit, so a length near the 32-bit limit waits for more bytes instead of
    // wrapping to a small total.
    const qint64 total = qint64{SimBytes::get32(pending, at + 4)} + 8;
    if (pending.size() - at < total) break;
    packets.append(pending.mid(at, total));
    at += static_cast<int>(total);
  }
  pending.remove(0, at);
  return packets;
}

uint32_t SimPackets::command(const QByteArray& packet) { return SimBytes::get32(packet, 8); }

bool SimPackets::isHeartbeat(const QByteArray& packet) { return packet.size() == 8 && SimBytes::get32(packet, 4) == 0; }

QByteArray SimPackets::data(const QByteArray& packet) { return packet.mid(24, SimBytes::get32(packet, 20)); }

}  // namespace sim
