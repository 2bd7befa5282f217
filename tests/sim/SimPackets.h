#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace sim {

// Packets framed by the 24-byte head "1111", length after the first 8 bytes,
// command, two zero parameters and data length, as the ROV3, DVR2 and IP
// camera families use them; media frames with their 60-byte frame head; and
// large packets split into "PACK" pieces.
class SimPackets {
 public:
  static constexpr uint32_t kMediaCommand = 0xA000001;

  static QByteArray packet(uint32_t command, const QByteArray& data = {});
  static QByteArray heartbeat();
  // A frame head (type, key flag, channel, index, time) and the payload.
  static QByteArray frame(uint32_t type, const QByteArray& payload, uint32_t channel = 0, bool key = false,
                          uint32_t index = 0, uint64_t timeStamp = 0);
  static QByteArray media(const QByteArray& frame) { return packet(kMediaCommand, frame); }
  // The packet (without its first 8 bytes) cut into pieces of at most
  // pieceSize bytes, each in a "PACK" packet.
  static QByteArray pieces(const QByteArray& packet, int pieceSize);
  // Whole packets cut from the front of pending (length at offset 4).
  static QList<QByteArray> cut(QByteArray& pending);
  static uint32_t command(const QByteArray& packet);
  // The keep-alive: a bare 8-byte head with a zero length and no command.
  static bool isHeartbeat(const QByteArray& packet);
  static QByteArray data(const QByteArray& packet);
};

}  // namespace sim
