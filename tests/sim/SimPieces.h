#pragma once

#include <QByteArray>
#include <QList>

namespace sim {

// Large packets of DVR2 recorders and IP cameras split into pieces: each
// piece is "1111", 0xFFFFFFFF, 0, the piece count, 0, the piece number from
// 1, the piece length P, 0, then P bytes. The pieces carry the packet
// without its first 8 bytes, so piece 1 begins with the command, the two
// parameters and the data length.
class SimPieces {
 public:
  // Pieces of the given lengths (the last one takes what is left).
  static QByteArray split(const QByteArray& packet, const QList<int>& lengths);
  // Pieces of at most pieceSize bytes.
  static QByteArray split(const QByteArray& packet, int pieceSize);
  static QByteArray piece(int count, int number, const QByteArray& bytes);
};

}  // namespace sim
