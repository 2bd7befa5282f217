/*
 * Cuts a packet's body into numbered pieces, each behind a 32-byte head, and joins them in order.
 */
#include "SimPieces.h"

#include "SimBytes.h"

namespace sim {

QByteArray SimPieces::piece(int count, int number, const QByteArray& bytes) {
  QByteArray out("1111");
  SimBytes::u32(out, 0xFFFFFFFFu);
  SimBytes::u32(out, 0);
  SimBytes::u32(out, static_cast<uint32_t>(count));
  SimBytes::u32(out, 0);
  SimBytes::u32(out, static_cast<uint32_t>(number));
  SimBytes::u32(out, static_cast<uint32_t>(bytes.size()));
  SimBytes::u32(out, 0);
  return out + bytes;
}

QByteArray SimPieces::split(const QByteArray& packet, const QList<int>& lengths) {
  const QByteArray body = packet.mid(8);
  QByteArray out;
  int at = 0;
  for (int i = 0; i < lengths.size(); ++i) {
    // The last entry's own length is ignored: a 25-byte body with lengths 10, 10, 10 gives 10, 10
    // and 5.
    const int n = i + 1 == lengths.size() ? static_cast<int>(body.size()) - at : lengths[i];
    out += piece(static_cast<int>(lengths.size()), i + 1, body.mid(at, n));
    at += n;
  }
  return out;
}

QByteArray SimPieces::split(const QByteArray& packet, int pieceSize) {
  const int body = static_cast<int>(packet.size()) - 8;
  QList<int> lengths;
  // pieceSize must be above zero or the loop would not end. A packet of 8 bytes or fewer gives no
  // pieces.
  for (int at = 0; at < body; at += pieceSize) lengths << pieceSize;
  return split(packet, lengths);
}

}  // namespace sim
