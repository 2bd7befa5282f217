#pragma once

#include <QByteArray>

#include <cstdint>

namespace sim {

class SimConfigStore;

// The stream, record, overlay and e-mail items of a simulated recorder, as
// a real one reports them: the video format (260, PAL), the master and sub
// streams of every channel (1025, 1026), the master stream's D1 rule (1033),
// recycling and the per-channel record settings (275, 769 to 773), the
// overlays (529, 530) and the e-mail settings with three receiver slots
// (1546 to 1548). Items already in the store are kept.
class SimRecordItems {
 public:
  static void fill(SimConfigStore& store, int channels, int audioChannels);

  // One 12-byte stream record.
  static QByteArray encodeRecord(uint8_t resolution, uint8_t rate, uint8_t encodeType, uint8_t quality,
                                 uint32_t bitrate);
  // The 180-byte sender record.
  static QByteArray mailSender(bool ssl, uint32_t port, const QByteArray& server, const QByteArray& name,
                               const QByteArray& password);
};

}  // namespace sim
