#include "SimRov3Playback.h"

#include "SimBytes.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"

namespace sim {

namespace {
// Records a minute apart from the search's begin, 30 seconds each; type 1
// asks for times, the others for events.
QByteArray searchResult(const QByteArray& data, int records) {
  const uint32_t type = SimBytes::get32(data, 0);
  const uint32_t begin = SimBytes::get32(data, 24);
  QByteArray d;
  SimBytes::u32(d, type);
  SimBytes::zeros(d, 12);
  for (int i = 0; i < records; ++i) {
    const uint32_t start = begin + 60u * static_cast<uint32_t>(i);
    if (type == 1) {
      for (uint32_t v : {static_cast<uint32_t>(i), start, start + 30}) SimBytes::u32(d, v);
    } else {
      for (uint32_t v : {0u, 0u, 1u << i, static_cast<uint32_t>(i), start, start + 30}) SimBytes::u32(d, v);
    }
  }
  return SimPackets::packet(0x50001, d);
}
}  // namespace

bool SimRov3Playback::handle(uint32_t command, const QByteArray& data) {
  switch (command) {
    case 0x501: m_recorder.answer(searchResult(data, m_recorder.config().searchRecords)); return true;
    case 0x502: {
      QByteArray frames;
      const int count = qMin(3, static_cast<int>(m_recorder.clip().frames().size()));
      for (int i = 0; i < count; ++i) frames += m_recorder.videoPacket(0, i, static_cast<uint32_t>(i));
      m_recorder.answer(frames);
      return true;
    }
    case 0x507:
    case 0x50B: return true;
    case 0x50C: {
      QByteArray d;
      SimBytes::u32(d, static_cast<uint32_t>(m_recorder.config().lastStreamError));
      m_recorder.answer(SimPackets::packet(0x50003, d));
      return true;
    }
    default: return false;
  }
}

}  // namespace sim
