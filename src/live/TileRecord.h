#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// The five values by which a live tile is kept: in the play order file, in
// single view and when a grid hands out its tiles. A free tile is "nil", -1
// and an empty name; a tile that never showed a channel also has the zero
// MAC and server type 0.
struct TileRecord {
  static QString freeUUID() { return QStringLiteral("nil"); }
  static QString zeroMAC() { return QStringLiteral("00-00-00-00-00-00"); }

  QString uuid = freeUUID();
  int32_t channel = -1;
  QString deviceName;
  QString mac = zeroMAC();
  int32_t serverType = 0;

  // Shows a channel: a device UUID other than "nil" and a channel other than -1.
  bool busy() const { return uuid != freeUUID() && channel != -1; }
  bool operator==(const TileRecord&) const = default;
};

// What single view keeps of each tile: its record, whether it was busy and
// its place.
struct SingleViewRecord {
  TileRecord record;
  bool busy = false;
  int32_t tag = 0;
  bool operator==(const SingleViewRecord&) const = default;
};

// A device channel as the main view's page requests take it.
using ChannelPair = std::pair<QString, int>;
using ChannelPairs = std::vector<ChannelPair>;
