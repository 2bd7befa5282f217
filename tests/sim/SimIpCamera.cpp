/*
 * Plays the camera's side of the protocol. Received bytes are cut into packets, kept, and passed
 * to handle(), which replies, switches media on or off, or checks a PTZ or talk packet against its
 * layout. Video and camera audio go out from one timer and talk audio from another, and both stop
 * when the client goes. The static builders have no state, so a test can also use them to make
 * single packets.
 */
#include "SimIpCamera.h"

#include "SimAudio.h"
#include "SimBytes.h"
#include "SimPackets.h"
#include "SimPieces.h"

namespace sim {

namespace {
constexpr int kCameraTickMs = 40;
constexpr uint64_t kCameraFrameMicros = 40000;
constexpr int kTalkSamples = 320;  // one voice frame of 40 ms per packet
constexpr int kFrameHead = 40;
constexpr int kPtzData = 12;
}  // namespace

SimIpCamera::SimIpCamera(QObject* parent) : SimDeviceServer(parent) {
  connect(&m_streamTimer, &QTimer::timeout, this, &SimIpCamera::streamTick);
  connect(&m_talkTimer, &QTimer::timeout, this, &SimIpCamera::talkTick);
  connect(this, &SimDeviceServer::clientGone, &m_streamTimer, &QTimer::stop);
  connect(this, &SimDeviceServer::clientGone, &m_talkTimer, &QTimer::stop);
}

bool SimIpCamera::start() {
  // Both ports must be open before the body is set, because the discovery answer names the data
  // port.
  if (listen() == 0 || m_http.listen() == 0) return false;
  m_http.setBody(QByteArray("DataPort=") + QByteArray::number(port()) + "\nCmdPort=0\nServerType=7\n");
  return true;
}

QList<QByteArray> SimIpCamera::packetsWith(uint32_t command) const {
  QList<QByteArray> found;
  for (const QByteArray& p : m_packets) {
    // The shorter heartbeat packets are kept in the list too, and have no command to compare.
    if (p.size() >= 24 && SimPackets::command(p) == command) found.append(p);
  }
  return found;
}

QByteArray SimIpCamera::greeting() const {
  QByteArray hello;
  SimBytes::u32(hello, 0x49504321);
  SimBytes::u32(hello, m_config.greeting4);
  SimBytes::u32(hello, m_config.productType);
  // The masking words belong at offsets 24 and 28, and three words are written so far.
  SimBytes::zeros(hello, 24 - 12);
  SimBytes::u32(hello, m_config.encryptType);   // 24
  SimBytes::u32(hello, m_config.encryptParam);  // 28
  SimBytes::zeros(hello, 64 - 32);
  return hello;
}

QByteArray SimIpCamera::loginReplyData() const {
  const Config& c = m_config;
  QByteArray d;
  SimBytes::zeros(d, 31);
  SimBytes::u8(d, c.audio);  // 31
  SimBytes::u8(d, c.talk);   // 32
  SimBytes::zeros(d, 44 - 33);
  SimBytes::u32(d, c.softwareVersion);  // 44
  SimBytes::u32(d, c.buildDate);        // 48
  SimBytes::text(d, c.mac, 6);          // 52
  SimBytes::text(d, c.name, 200 - 58);  // 58
  // The fields end at byte 200. A longer configured length is padded with zeros and a shorter one
  // cuts the reply off, which lets a test send a truncated login reply.
  if (c.loginReplyLength > d.size()) SimBytes::zeros(d, c.loginReplyLength - static_cast<int>(d.size()));
  return d.left(c.loginReplyLength);
}

// Builds the 40-byte head shared by video and audio. Audio leaves the index and picture size 0 and
// fills in the length at offset 32; video leaves that length 0.
QByteArray SimIpCamera::frameHead(uint8_t media, uint8_t stream, bool key, uint32_t index, uint32_t width,
                                  uint32_t height, uint64_t timeStamp, uint32_t audioLength) {
  QByteArray head;
  SimBytes::u8(head, media);
  SimBytes::u8(head, stream);
  SimBytes::u8(head, 0);
  SimBytes::u8(head, key ? 1 : 0);
  SimBytes::u32(head, index);
  SimBytes::u32(head, width);
  SimBytes::u32(head, height);
  SimBytes::u64(head, timeStamp);  // 16
  SimBytes::zeros(head, 8);
  SimBytes::u32(head, audioLength);  // 32
  SimBytes::zeros(head, 4);
  return head;
}

QByteArray SimIpCamera::video(const QByteArray& payload, bool key, uint32_t index, uint32_t width, uint32_t height,
                              uint64_t timeStamp, uint8_t stream) {
  return SimPackets::packet(kMedia, frameHead(0, stream, key, index, width, height, timeStamp, 0) + payload);
}

QByteArray SimIpCamera::audio(const QByteArray& aLawFrames, uint64_t timeStamp, bool talk) {
  const QByteArray head = frameHead(1, 0, false, 0, 0, 0, timeStamp, static_cast<uint32_t>(aLawFrames.size()));
  return SimPackets::packet(talk ? kTalkMedia : kMedia, head + aLawFrames);
}

QByteArray SimIpCamera::state(uint32_t command, uint8_t channel, uint32_t value) {
  QByteArray d;
  SimBytes::u8(d, channel);
  SimBytes::zeros(d, 3);
  SimBytes::u32(d, value);
  return SimPackets::packet(command, d);
}

QByteArray SimIpCamera::cruiseReply(uint32_t item) const {
  QByteArray records;
  for (uint32_t points : m_config.cruisePoints) {
    QByteArray record;
    // Each record starts with its own byte offset among the records. With the default points 3 and
    // 0, the first is at 0 and takes 48 + 3 * 4 = 60 bytes, so the second is at 60 and the total
    // is 108.
    SimBytes::u32(record, static_cast<uint32_t>(records.size()));
    SimBytes::u32(record, points);  // 4
    SimBytes::zeros(record, 48 - 8);
    for (uint32_t p = 0; p < points; ++p) SimBytes::u32(record, p + 1);
    records += record;
  }
  QByteArray block;
  SimBytes::u32(block, 0);
  SimBytes::u32(block, 1);  // 4: one item
  SimBytes::u32(block, 0);
  SimBytes::u16(block, item);  // 12
  SimBytes::u16(block, static_cast<uint32_t>(m_config.cruisePoints.size()));
  SimBytes::u16(block, static_cast<uint32_t>(records.size()));
  // The size of a record's fixed part, before its list of points.
  SimBytes::u16(block, 48);
  return SimPackets::packet(0x1000405, block + records);
}

QByteArray SimIpCamera::unmask(const QByteArray& field) const {
  QByteArray plain;
  for (int i = 0; i < field.size(); ++i) {
    // The four bytes of the parameter repeat as the key, lowest first: with 0x04030201, bytes 0 to
    // 3 use 1, 2, 3, 4 and byte 4 uses 1 again. Type 0 leaves the field as it came.
    const uint8_t key = m_config.encryptType ? static_cast<uint8_t>(m_config.encryptParam >> (8 * (i % 4))) : 0;
    const char c = static_cast<char>(static_cast<uint8_t>(field[i]) ^ key);
    // The end is looked for after unmasking, since a padding zero arrives as the key byte itself.
    if (c == '\0') break;
    plain += c;
  }
  return plain;
}

void SimIpCamera::onClientConnected() {
  // A new connection starts with no packets and no media switched on. PTZ records, talk counts,
  // faults and the stream position carry on from the one before.
  m_packets.clear();
  m_videoOn = m_audioOn = false;
  m_talkTimer.stop();
  if (m_config.sendGreeting) send(greeting());
}

void SimIpCamera::onClientBytes() {
  // An incomplete packet stays in m_pending until more bytes arrive.
  for (const QByteArray& packet : SimPackets::cut(m_pending)) {
    m_packets.append(packet);
    handle(packet);
  }
}

void SimIpCamera::handle(const QByteArray& packet) {
  // Anything shorter than the 24-byte head is answered as a heartbeat. The code below can
  // therefore rely on the head words being there.
  if (packet.size() < 24) {
    send(SimPackets::heartbeat());
    return;
  }
  const QByteArray data = SimPackets::data(packet);
  switch (SimPackets::command(packet)) {
    case 0x101: answerLogin(data); break;
    case 0x201:
    case 0x202: {
      // The first data byte picks the medium: 0 or no data means video, any other value audio.
      const bool on = SimPackets::command(packet) == 0x201;
      (data.isEmpty() || data[0] == 0 ? m_videoOn : m_audioOn) = on;
      // The timer starts once video is on. Switching video off leaves it running, but streamTick()
      // then sends nothing, and camera audio pauses as well.
      if (m_config.autoStream && m_videoOn && !m_clip.isEmpty() && !m_streamTimer.isActive()) m_streamTimer.start(kCameraTickMs);
      break;
    }
    case 0x701: startTalk(); break;
    case 0x703: stopTalk(); break;
    case 0x702: checkTalkAudio(packet); break;
    case 0x602:
    case 0x603: checkPtz(packet); break;
    case 0x407: send(cruiseReply(SimBytes::get16(data, 0))); break;
    default: break;
  }
}

void SimIpCamera::answerLogin(const QByteArray& data) {
  // The user name takes bytes 4 to 35 and the password bytes 36 to 111. Both are kept before the
  // comparison, so a test can also read rejected credentials.
  m_lastUser = unmask(data.mid(4, 32));
  m_lastPassword = unmask(data.mid(36, 76));
  if (m_lastUser != m_config.username || m_lastPassword != m_config.password) {
    send(SimPackets::packet(0x1000102));
    return;
  }
  send(SimPackets::packet(0x1000101, loginReplyData()));
}

void SimIpCamera::startTalk() {
  send(SimPackets::packet(0x1000701));
  // A repeated talk request is accepted again without restarting a running timer.
  if (m_config.streamTalk && !m_talkTimer.isActive()) m_talkTimer.start(m_config.talkPeriodMs);
}

void SimIpCamera::stopTalk() { m_talkTimer.stop(); }

void SimIpCamera::talkTick() {
  if (!hasClient()) return;
  const auto pcm = SimAudio::tone(kTalkSamples, m_config.talkToneHz, 8000, m_talkSample);
  // At 8000 Hz a sample lasts 125 microseconds, so each packet of 320 samples moves the time stamp
  // on by 40000. The sample count is not reset between talks, so the time keeps rising.
  send(audio(SimAudio::aLawFrames(pcm, kTalkSamples), static_cast<uint64_t>(m_talkSample) * 125, true));
  m_talkSample += kTalkSamples;
  ++m_talkSent;
}

void SimIpCamera::fault(const QByteArray& packet, const QString& why) {
  m_faults << QStringLiteral("command 0x%1, %2 bytes: %3")
                  .arg(SimPackets::command(packet), 0, 16)
                  .arg(packet.size())
                  .arg(why);
}

// Head with both parameters 0, 12 bytes of data: speed, type, value. A plain
// command (type 0) goes as 0x602, a preset or cruise action as 0x603.
void SimIpCamera::checkPtz(const QByteArray& packet) {
  const uint32_t command = SimPackets::command(packet);
  if (SimBytes::get32(packet, 12) != 0 || SimBytes::get32(packet, 16) != 0) return fault(packet, "parameters not 0");
  if (SimBytes::get32(packet, 20) != kPtzData || packet.size() != 24 + kPtzData) return fault(packet, "data not 12 bytes");
  // The size was checked first, so the three words at 24, 28 and 32 exist. The record is stored
  // only after the type checks pass as well.
  PtzRecord r{command, SimBytes::get32(packet, 24), SimBytes::get32(packet, 28), SimBytes::get32(packet, 32)};
  const bool typeKnown = r.type == 0 || r.type == 2 || r.type == 4 || r.type == 5;
  if (!typeKnown) return fault(packet, QStringLiteral("unknown type %1").arg(r.type));
  if ((r.type == 0) != (command == 0x602)) return fault(packet, QStringLiteral("type %1 on this command").arg(r.type));
  m_ptz.append(r);
}

// A 40-byte frame head (media 1, key flag 1, the audio length) and one
// A-law voice frame: bytes 0, 1, n words, 0 and then 2n codes.
void SimIpCamera::checkTalkAudio(const QByteArray& packet) {
  if (SimBytes::get32(packet, 12) != 0 || SimBytes::get32(packet, 16) != 0) return fault(packet, "parameters not 0");
  const QByteArray data = packet.mid(24);
  // The extra 4 bytes ensure that the voice frame's own head can be read below.
  if (SimBytes::get32(packet, 20) != static_cast<uint32_t>(data.size()) || data.size() < kFrameHead + 4)
    return fault(packet, "data length does not match");
  const QByteArray frame = data.mid(kFrameHead);
  if (static_cast<uint8_t>(data[0]) != 1 || static_cast<uint8_t>(data[3]) != 1) return fault(packet, "not a key audio head");
  if (SimBytes::get32(data, 32) != static_cast<uint32_t>(frame.size())) return fault(packet, "audio length does not match");
  // Read as unsigned, because counts above 127 would turn negative in a signed char. A count of
  // 160 calls for a frame of 4 + 320 = 324 bytes.
  const int words = static_cast<uint8_t>(frame[2]);
  if (frame[0] != 0 || frame[1] != 1 || frame[3] != 0 || frame.size() != 4 + 2 * words)
    return fault(packet, "voice frame head does not match its size");
  ++m_talkPackets;
  m_talkALaw += frame.mid(4);
}

void SimIpCamera::streamTick() {
  if (m_clip.isEmpty() || !hasClient() || !m_videoOn) return;
  // The clip repeats, while the frame counter goes on rising. Index and time stamp therefore do
  // not jump back at the loop: frame 25 is stamped 1000000 microseconds whatever the clip's
  // length.
  const SimClip::Frame& f = m_clip.frames().at(m_streamFrame % static_cast<int>(m_clip.frames().size()));
  const auto index = static_cast<uint32_t>(m_streamFrame);
  const QByteArray packet = video(f.bytes, f.key, index, static_cast<uint32_t>(m_clip.width()),
                                  static_cast<uint32_t>(m_clip.height()), index * kCameraFrameMicros);
  send(m_config.pieceSize > 0 && packet.size() > m_config.pieceSize ? SimPieces::split(packet, m_config.pieceSize)
                                                                   : packet);
  // Every second frame carries 640 samples, 80 ms of sound for two 40 ms frames. Frame 2 starts at
  // sample 640, just where the packet of frame 0 ended, so the tone has no gap.
  if (m_audioOn && m_streamFrame % 2 == 0) {
    send(audio(SimAudio::aLawFrames(SimAudio::tone(640, m_config.audioToneHz, 8000, m_streamFrame * 320)),
               index * kCameraFrameMicros));
  }
  ++m_streamFrame;
}

}  // namespace sim
