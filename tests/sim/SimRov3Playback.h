#pragma once

#include "SimClip.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdint>

namespace sim {

class SimRov3Recorder;

// The search and playback side of the simulated ROV3 recorder: answers a
// search (0x501) with the records of the asked type from a list set by the
// test, or with "nothing found" (0x50002), or with the error reply (0x50003
// and lastStreamError: a recorder that cannot search), or not at all; streams
// a playback (0x502) as a video format header and the clip's frames stamped with their
// recording time in microseconds since 1970, frame index and key flag, until
// the range end or a stop (0x507); answers the last-error query (0x50C) with
// 0x50003 and its code; keeps the frame indexes the client reports (0x50B).
// The recorder hands it every packet it does not answer itself; it answers
// through the recorder, with the recorder's clip.
class SimRov3Playback : public QObject {
  Q_OBJECT

 public:
  // A recording as the search reports it; type 1 time, 2 event, 3 file.
  struct Record {
    uint32_t type = 1;
    uint32_t channel = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t bits = 0;  // event bits (type 2) or file state bits (type 3)
  };
  enum class SearchAnswer { Records, NoData, Error, Silent };

  struct Config {
    QList<Record> records;
    SearchAnswer searchAnswer = SearchAnswer::Records;
    // Only the records of the asked channels that overlap the asked range,
    // as a recorder answers; false sends every record of the asked type.
    bool matchRequest = true;
    int32_t lastStreamError = 1002;
    bool sendFormatHeader = true;
    // Frames sent before the format header of every stream (dropped by a
    // careful client).
    int framesBeforeHeader = 0;
    int tickMs = 40;
    int framesPerTick = 1;
    uint32_t width = 160;
    uint32_t height = 96;
  };

  explicit SimRov3Playback(SimRov3Recorder& recorder);

  Config& config() { return m_config; }
  // False when the command is not one of this part's.
  bool handle(uint32_t command, const QByteArray& data);
  // The client went away.
  void reset();

  // The answer to a search request's data (empty when none is sent).
  QByteArray searchAnswer(const QByteArray& request) const;
  QByteArray formatPacket(uint32_t channel) const;
  // The last-error reply with lastStreamError.
  QByteArray errorReply() const;
  bool streaming() const { return m_timer.isActive(); }
  uint32_t streamChannel() const { return m_channel; }
  uint32_t streamBegin() const { return m_begin; }
  int framesSent() const { return m_sent; }
  const QList<uint32_t>& reportedIndexes() const { return m_indexes; }
  int stops() const { return m_stops; }

 signals:
  void indexReported(uint32_t index);

 private:
  void startStream(const QByteArray& request);
  QByteArray framePacket(int n) const;
  void tick();

  const SimClip& clip() const;

  SimRov3Recorder& m_recorder;
  Config m_config;
  QTimer m_timer;
  uint32_t m_channel = 0;
  uint32_t m_begin = 0;
  uint32_t m_end = 0;
  int m_sent = 0;
  QList<uint32_t> m_indexes;
  int m_stops = 0;
};

}  // namespace sim
