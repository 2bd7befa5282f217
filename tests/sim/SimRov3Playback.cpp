/*
 * Answers record searches from a configured list and plays the recorder's clip over the time range
 * a play request asks for. startStream() keeps the channel and range and starts the timer; tick()
 * then sends frames until their stamps pass the end. A new play request, a stop or reset() ends
 * the running stream. Everything is sent through the recorder.
 */
#include "SimRov3Playback.h"

#include "SimBytes.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"

namespace sim {

namespace {
constexpr uint64_t kPlaybackFrameMicros = 40000;  // 25 frames a second
constexpr uint32_t kSearch = 0x501, kPlay = 0x502, kStop = 0x507, kIndex = 0x50B, kLastError = 0x50C;
}  // namespace

SimRov3Playback::SimRov3Playback(SimRov3Recorder& recorder) : m_recorder(recorder) {
  connect(&m_timer, &QTimer::timeout, this, &SimRov3Playback::tick);
}

const SimClip& SimRov3Playback::clip() const { return m_recorder.clip(); }

bool SimRov3Playback::handle(uint32_t command, const QByteArray& data) {
  switch (command) {
    case kSearch: {
      // An empty reply means the search is meant to go unanswered; the command still counts as
      // handled.
      const QByteArray reply = searchAnswer(data);
      if (!reply.isEmpty()) m_recorder.answer(reply);
      return true;
    }
    case kPlay: startStream(data); return true;
    case kStop:
      ++m_stops;
      m_timer.stop();
      return true;
    case kIndex:
      // Stored before the signal, so a slot already finds it in the list.
      m_indexes.append(SimBytes::get32(data, 32));
      emit indexReported(m_indexes.last());
      return true;
    case kLastError: m_recorder.answer(errorReply()); return true;
    default: return false;
  }
}

// The stop count and the reported indexes are kept.
void SimRov3Playback::reset() { m_timer.stop(); }

QByteArray SimRov3Playback::errorReply() const {
  QByteArray d;
  SimBytes::u32(d, static_cast<uint32_t>(m_config.lastStreamError));
  return SimPackets::packet(0x50003, d);
}

QByteArray SimRov3Playback::searchAnswer(const QByteArray& request) const {
  if (m_config.searchAnswer == SearchAnswer::Silent) return {};
  if (m_config.searchAnswer == SearchAnswer::NoData) return SimPackets::packet(0x50002);
  if (m_config.searchAnswer == SearchAnswer::Error) return errorReply();
  const uint32_t type = SimBytes::get32(request, 0);
  const uint64_t mask = SimBytes::get64(request, 8);
  const uint32_t begin = SimBytes::get32(request, 24);
  const uint32_t end = SimBytes::get32(request, 28);
  QByteArray d;
  SimBytes::u32(d, type);
  SimBytes::zeros(d, 12);
  for (const Record& r : m_config.records) {
    if (r.type != type) continue;
    // The channel test comes first because shifting a 64-bit mask by 64 or more is undefined. Both
    // ends of the range are inclusive: a record from 200 to 300 matches a request from 100 to 200.
    const bool asked = r.channel < 64 && (mask >> r.channel & 1) && r.start <= end && r.end >= begin;
    if (m_config.matchRequest && !asked) continue;
    // Records take 12 bytes for type 1 and 24 for other types. If none match, the reply is the
    // 16-byte head alone.
    if (type == 1) {
      for (uint32_t v : {r.channel, r.start, r.end}) SimBytes::u32(d, v);
    } else {
      for (uint32_t v : {0u, 0u, r.bits, r.channel, r.start, r.end}) SimBytes::u32(d, v);
    }
  }
  return SimPackets::packet(0x50001, d);
}

QByteArray SimRov3Playback::formatPacket(uint32_t channel) const {
  QByteArray header;  // a bitmap info header of 40 bytes
  SimBytes::u32(header, 40);
  SimBytes::u32(header, m_config.width);
  SimBytes::u32(header, m_config.height);
  SimBytes::u16(header, 1);
  SimBytes::u16(header, 24);
  header += "H264";
  SimBytes::zeros(header, 40 - 20);
  return SimPackets::media(SimPackets::frame(3, header, channel));
}

QByteArray SimRov3Playback::framePacket(int n) const {
  // Needs a clip with frames, as the modulo would divide by zero; startStream() starts no stream
  // without one.
  const SimClip::Frame& f = clip().frames().at(n % static_cast<int>(clip().frames().size()));
  // The begin time is in seconds and the stamp in microseconds: begin 100 and frame 26 give
  // 101040000.
  const uint64_t stamp = uint64_t{m_begin} * 1000000 + static_cast<uint64_t>(n) * kPlaybackFrameMicros;
  return SimPackets::media(SimPackets::frame(1, f.bytes, m_channel, f.key, static_cast<uint32_t>(n), stamp));
}

void SimRov3Playback::startStream(const QByteArray& request) {
  const uint64_t mask = SimBytes::get64(request, 8);
  // Only the lowest channel in the mask is played, so 0x6 plays channel 1. An empty mask is tested
  // first because the builtin is undefined for zero.
  m_channel = mask ? static_cast<uint32_t>(__builtin_ctzll(mask)) : 0;
  m_begin = SimBytes::get32(request, 24);
  m_end = SimBytes::get32(request, 28);
  m_sent = 0;
  m_timer.stop();
  if (clip().isEmpty()) return;
  QByteArray early;
  // These frames do not advance m_sent, so tick() sends them again after the format header.
  for (int i = 0; i < m_config.framesBeforeHeader; ++i) early += framePacket(i);
  if (!early.isEmpty()) m_recorder.answer(early);
  if (m_config.sendFormatHeader) m_recorder.answer(formatPacket(m_channel));
  m_timer.start(m_config.tickMs);
}

void SimRov3Playback::tick() {
  QByteArray out;
  for (int i = 0; i < m_config.framesPerTick; ++i) {
    const uint64_t stamp = uint64_t{m_begin} * 1000000 + static_cast<uint64_t>(m_sent) * kPlaybackFrameMicros;
    // A frame stamped exactly at the end is still sent: one second from begin to end gives 26
    // frames, 0 to 25. Frames gathered earlier in the same tick go out below.
    if (stamp > uint64_t{m_end} * 1000000) {
      m_timer.stop();
      break;
    }
    out += framePacket(m_sent++);
  }
  if (!out.isEmpty()) m_recorder.answer(out);
}

}  // namespace sim
