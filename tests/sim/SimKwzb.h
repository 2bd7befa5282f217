#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace sim {

// Packets of the PC-DVR links: "KWZB", the command (the media type on the
// data links), the payload length, a parameter, then the payload.
class SimKwzb {
 public:
  static constexpr int kHead = 16;

  static QByteArray packet(uint32_t command, const QByteArray& payload = {}, uint32_t parameter = 0);
  // Whole packets cut from the front of pending.
  static QList<QByteArray> cut(QByteArray& pending);
  static uint32_t command(const QByteArray& packet);
  static uint32_t parameter(const QByteArray& packet);
  static QByteArray payload(const QByteArray& packet);
};

}  // namespace sim
