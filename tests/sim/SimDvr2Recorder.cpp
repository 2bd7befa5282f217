/*
 * Simulates a recorder that greets a client, checks its login and streams a clip with a tone.
 * Bytes from the base class are cut into packets and given to handle(), which sorts them by
 * command. Live requests set m_liveMask and m_audioMask, and while a channel is live the stream
 * timer calls streamTick(), which sends one frame per live channel and one piece of audio.
 * m_position holds each channel's place in the clip, so channels move through it independently.
 */
#include "SimDvr2Recorder.h"

#include "SimAudio.h"
#include "SimBytes.h"
#include "SimFormats.h"
#include "SimG726.h"
#include "SimPackets.h"
#include "SimPieces.h"

namespace sim {

namespace {
constexpr int kDvr2TickMs = 40;
// 320 samples, 40 ms at 8 samples per millisecond; the tones are made at 8000 Hz to match. The
// frame time below is the same 40 ms in microseconds, so the three must change together.
constexpr int kTickSamples = 8 * kDvr2TickMs;
constexpr uint64_t kDvr2FrameMicros = 40000;
// The most recent frames kept for the tests (the simulator program runs long).
constexpr qsizetype kSentFramesKept = 4096;
}  // namespace

SimDvr2Recorder::SimDvr2Recorder(QObject* parent) : SimDeviceServer(parent), m_encoder(std::make_unique<SimG726>()) {
  connect(&m_streamTimer, &QTimer::timeout, this, &SimDvr2Recorder::streamTick);
  connect(this, &SimDeviceServer::clientGone, &m_streamTimer, &QTimer::stop);
}

SimDvr2Recorder::~SimDvr2Recorder() = default;

// The data port has to listen before the body is set, as the body tells clients its number.
bool SimDvr2Recorder::start() {
  if (listen() == 0 || m_http.listen() == 0) return false;
  m_http.setBody(QByteArray("DataPort=") + QByteArray::number(port()) + "\nCmdPort=0\nServerType=5\n");
  return true;
}

QList<QByteArray> SimDvr2Recorder::packetsWith(uint32_t command) const {
  QList<QByteArray> found;
  for (const QByteArray& p : m_packets) {
    // Packets under 24 bytes are heartbeats without a full head, so no command is read from them.
    if (p.size() >= 24 && SimPackets::command(p) == command) found.append(p);
  }
  return found;
}

QByteArray SimDvr2Recorder::greeting() const {
  QByteArray hello;
  SimBytes::u32(hello, 0x20202020);
  SimBytes::u32(hello, m_config.greeting4);
  SimBytes::u32(hello, m_config.greeting8);
  // Fills up to 64 bytes after the three 4-byte values.
  SimBytes::zeros(hello, 64 - 12);
  return hello;
}

// The numbers beside the fields are their offsets, and the zeros bridge the gaps: the channel
// count ends at 12, so 40 zeros lead to 52. The fields end at 228; the result is then padded or
// cut to loginReplyLength, which lets a test ask for a short or long reply.
QByteArray SimDvr2Recorder::loginReplyData() const {
  const Config& c = m_config;
  QByteArray d;
  SimBytes::zeros(d, 8);
  SimBytes::u32(d, c.videoChannels);  // 8
  SimBytes::zeros(d, 52 - 12);
  SimBytes::u32(d, c.talk);  // 52
  SimBytes::zeros(d, 64 - 56);
  SimBytes::u32(d, c.softwareVersion);  // 64
  SimBytes::u32(d, c.buildDate);        // 68
  SimBytes::u32(d, c.deviceId);         // 72
  SimBytes::zeros(d, 84 - 76);
  SimBytes::u32(d, c.audioChannels);  // 84
  SimBytes::u32(d, c.secondAudio);    // 88
  SimBytes::text(d, c.mac, 6);        // 92
  SimBytes::text(d, c.name, 228 - 98);  // 98
  if (c.loginReplyLength > d.size()) SimBytes::zeros(d, c.loginReplyLength - static_cast<int>(d.size()));
  return d.left(c.loginReplyLength);
}

// Builds a 60-byte head and puts the payload after it. The size field counts the payload alone,
// and the time stamp sits at 44, after the 8 zeros that follow the index.
QByteArray SimDvr2Recorder::media(uint32_t type, const QByteArray& payload, uint32_t channel, uint8_t key,
                                  uint32_t index, uint64_t timeStamp) {
  QByteArray head;
  SimBytes::u8(head, key);
  SimBytes::zeros(head, 3);
  SimBytes::u32(head, type);
  SimBytes::u32(head, static_cast<uint32_t>(payload.size()));
  SimBytes::zeros(head, 12);
  SimBytes::u32(head, channel);  // 24
  SimBytes::zeros(head, 4);
  SimBytes::u32(head, index);  // 32
  SimBytes::zeros(head, 8);
  SimBytes::u64(head, timeStamp);  // 44
  SimBytes::zeros(head, 8);
  return SimPackets::packet(kMedia, head + payload);
}

QByteArray SimDvr2Recorder::videoFormat(uint32_t channel, uint32_t width, uint32_t height) {
  return media(3, SimFormats::bitmapHeader(width, height), channel);
}

QByteArray SimDvr2Recorder::audioFormat(uint32_t channel, uint16_t tag, uint32_t type) {
  const bool g726 = tag == 0x45;
  // Both formats run at 8000 samples a second: 4 bits each make 4000 bytes a second, 16 bits make
  // 16000.
  return media(type, SimFormats::waveFormat(tag, g726 ? 4000 : 16000, g726 ? 1 : 2, g726 ? 4 : 16), channel);
}

QByteArray SimDvr2Recorder::state(uint32_t command, uint32_t channel, uint32_t value) {
  QByteArray d;
  SimBytes::u32(d, channel);
  SimBytes::u32(d, value);
  return SimPackets::packet(command, d);
}

QByteArray SimDvr2Recorder::g726Tone(int samples) {
  const auto pcm = SimAudio::tone(samples, m_config.toneHz, 8000, m_toneSample);
  // Moving the start on keeps the tone continuous from one packet to the next. pcmTone() advances
  // the same counter.
  m_toneSample += samples;
  return m_encoder->encode(pcm);
}

QByteArray SimDvr2Recorder::pcmTone(int samples) {
  QByteArray out;
  for (int16_t s : SimAudio::tone(samples, m_config.toneHz, 8000, m_toneSample)) SimBytes::u16(out, static_cast<uint16_t>(s));
  m_toneSample += samples;
  return out;
}

// Uses a fresh codec for each call, so codes should be passed from the start of a stream and in
// one piece.
std::vector<int16_t> SimDvr2Recorder::decodeG726(const QByteArray& codes) { return SimG726().decode(codes); }

// Clears what belongs to one connection before the greeting goes out. m_streamFrame is left alone,
// so frame indexes run on over a reconnect.
void SimDvr2Recorder::onClientConnected() {
  m_packets.clear();
  m_heartbeats = 0;
  m_liveMask = 0;
  m_audioMask = 0;
  m_keyRequests.fill(0);
  m_sentFrames.clear();
  send(greeting());
}

void SimDvr2Recorder::onClientBytes() {
  for (const QByteArray& packet : SimPackets::cut(m_pending)) {
    m_packets.append(packet);
    handle(packet);
  }
}

void SimDvr2Recorder::handle(const QByteArray& packet) {
  if (packet.size() < 24) {
    ++m_heartbeats;
    // The answer is a whole head whose data length is 0.
    if (m_config.answerHeartbeats) send(SimPackets::packet(0));
    return;
  }
  const QByteArray data = SimPackets::data(packet);
  switch (SimPackets::command(packet)) {
    case 0x101: answerLogin(data); break;
    case 0x201:
    case 0x202: changeLive(data); break;
    case 0x203: stopLive(data); break;
    case 0x204: requestKeyFrames(data); break;
    default: break;
  }
}

namespace {
// Channels 0 to 31 of a 64-bit mask at offset in the live request's data.
uint32_t maskAt(const QByteArray& data, int offset) { return SimBytes::get32(data, offset); }

// Gives -1 for an empty mask, which streamTick() takes as no audio.
int lowestChannel(uint32_t mask) {
  for (int ch = 0; ch < 32; ++ch) {
    if (mask & (1u << ch)) return ch;
  }
  return -1;
}
}  // namespace

// The masks state the whole set wanted, not a change to it. With channels 0 and 1 live, a request
// for 1 and 2 starts 2, drops 0 and lets 1 run on without a new format packet. The masks are
// stored even if streams() then says no.
void SimDvr2Recorder::changeLive(const QByteArray& data) {
  const uint32_t video = maskAt(data, 12);
  const uint32_t audio = maskAt(data, 20);
  const uint32_t started = video & ~m_liveMask;
  const bool audioOn = audio != 0 && audio != m_audioMask;
  m_liveMask = video;
  m_audioMask = audio;
  if (!streams()) return;
  for (uint32_t ch = 0; ch < 32; ++ch) {
    if (!(started & (1u << ch))) continue;
    // A new channel begins at a key frame, since the frames between key frames cannot be decoded
    // on their own. Its format packet goes out here, ahead of the first tick.
    m_position[ch] = m_clip.keyFrameFrom(0);
    send(videoFormat(ch, static_cast<uint32_t>(m_clip.width()), static_cast<uint32_t>(m_clip.height())));
  }
  // audioOn implies a mask that is not 0, so lowestChannel() cannot return -1 here.
  if (audioOn) send(audioFormat(static_cast<uint32_t>(lowestChannel(audio)), m_config.audioTag));
  // Starting an active timer again would delay the next frame of channels already running.
  if (m_liveMask && !m_streamTimer.isActive()) m_streamTimer.start(kDvr2TickMs);
  if (!m_liveMask) m_streamTimer.stop();
}

void SimDvr2Recorder::stopLive(const QByteArray& data) {
  // Clears only the named channels and leaves m_audioMask as it is; the tone ends when the last
  // video channel stops the timer.
  m_liveMask &= ~maskAt(data, 12);
  if (!m_liveMask) m_streamTimer.stop();
}

void SimDvr2Recorder::requestKeyFrames(const QByteArray& data) {
  const uint32_t mask = maskAt(data, 12);
  for (uint32_t ch = 0; ch < 32; ++ch) {
    if (!(mask & (1u << ch))) continue;
    ++m_keyRequests[ch];
    // Moves the channel's place in the clip, so the next tick sends from there; nothing is sent at
    // once. The request is counted even without a clip.
    if (!m_clip.isEmpty()) m_position[ch] = m_clip.keyFrameFrom(m_position[ch]);
  }
}

void SimDvr2Recorder::answerLogin(const QByteArray& data) {
  // The name takes bytes 4 to 35 and the password 36 to 111, each read up to its first zero byte.
  // A field without one is used at full length, and split() returns at least one part, so first()
  // is valid on short data too.
  const QByteArray user = data.mid(4, 32).split('\0').first();
  const QByteArray password = data.mid(36, 76).split('\0').first();
  if (user != m_config.username || password != m_config.password) {
    QByteArray d;
    SimBytes::u32(d, 2);
    send(SimPackets::packet(0x10002, d));
    return;
  }
  send(SimPackets::packet(0x10001, loginReplyData()));
}

void SimDvr2Recorder::streamTick() {
  if (m_clip.isEmpty() || !hasClient()) return;
  // All channels and the audio of one tick share this index and its time stamp: index 25 is
  // 1000000 microseconds. The product is made in 64 bits, as 32 would overflow after about 72
  // minutes.
  const auto index = static_cast<uint32_t>(m_streamFrame);
  for (uint32_t ch = 0; ch < 32; ++ch) {
    if (m_liveMask & (1u << ch)) sendFrame(ch, index);
  }
  const int audioChannel = lowestChannel(m_audioMask);
  if (audioChannel >= 0) {
    const QByteArray audio = m_config.audioTag == 0x45 ? g726Tone(kTickSamples) : pcmTone(kTickSamples);
    send(media(2, audio, static_cast<uint32_t>(audioChannel), 0, index, index * kDvr2FrameMicros));
  }
  ++m_streamFrame;
}

void SimDvr2Recorder::sendFrame(uint32_t channel, uint32_t index) {
  const auto count = static_cast<int>(m_clip.frames().size());
  // The caller has ruled out an empty clip, so count is not 0. The remainder loops the clip: after
  // frame 49 of 50 comes frame 0.
  const SimClip::Frame& f = m_clip.frames().at(m_position[channel] % count);
  m_position[channel] = (m_position[channel] + 1) % count;
  // Drops the oldest entry first, so the list stays within its limit during long runs.
  if (m_sentFrames.size() >= kSentFramesKept) m_sentFrames.removeFirst();
  // Stores the number of key frame requests so far with the frame, which shows whether it was sent
  // before or after a given request.
  m_sentFrames.append({channel, f.key, m_keyRequests[channel]});
  const QByteArray packet = media(1, f.bytes, channel, f.key ? 1 : 0, index, index * kDvr2FrameMicros);
  // A pieceSize of 0, or a packet no larger than it, sends the packet whole.
  send(m_config.pieceSize > 0 && packet.size() > m_config.pieceSize ? SimPieces::split(packet, m_config.pieceSize)
                                                                   : packet);
}

}  // namespace sim
