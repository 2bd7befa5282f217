#include "SimIpCamera.h"

#include "SimAudio.h"
#include "SimBytes.h"
#include "SimPackets.h"
#include "SimPieces.h"

namespace sim {

namespace {
constexpr int kTickMs = 40;
constexpr uint64_t kFrameMicros = 40000;
}  // namespace

SimIpCamera::SimIpCamera(QObject* parent) : SimDeviceServer(parent) {
  connect(&m_streamTimer, &QTimer::timeout, this, &SimIpCamera::streamTick);
  connect(this, &SimDeviceServer::clientGone, &m_streamTimer, &QTimer::stop);
}

bool SimIpCamera::start() {
  if (listen() == 0 || m_http.listen() == 0) return false;
  m_http.setBody(QByteArray("DataPort=") + QByteArray::number(port()) + "\nCmdPort=0\nServerType=7\n");
  return true;
}

QList<QByteArray> SimIpCamera::packetsWith(uint32_t command) const {
  QList<QByteArray> found;
  for (const QByteArray& p : m_packets) {
    if (p.size() >= 24 && SimPackets::command(p) == command) found.append(p);
  }
  return found;
}

QByteArray SimIpCamera::greeting() const {
  QByteArray hello;
  SimBytes::u32(hello, 0x49504321);
  SimBytes::u32(hello, m_config.greeting4);
  SimBytes::u32(hello, m_config.productType);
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
  if (c.loginReplyLength > d.size()) SimBytes::zeros(d, c.loginReplyLength - static_cast<int>(d.size()));
  return d.left(c.loginReplyLength);
}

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
  SimBytes::u16(block, 48);
  return SimPackets::packet(0x1000405, block + records);
}

QByteArray SimIpCamera::unmask(const QByteArray& field) const {
  QByteArray plain;
  for (int i = 0; i < field.size(); ++i) {
    const uint8_t key = m_config.encryptType ? static_cast<uint8_t>(m_config.encryptParam >> (8 * (i % 4))) : 0;
    const char c = static_cast<char>(static_cast<uint8_t>(field[i]) ^ key);
    if (c == '\0') break;
    plain += c;
  }
  return plain;
}

void SimIpCamera::onClientConnected() {
  m_packets.clear();
  m_videoOn = m_audioOn = false;
  if (m_config.sendGreeting) send(greeting());
}

void SimIpCamera::onClientBytes() {
  for (const QByteArray& packet : SimPackets::cut(m_pending)) {
    m_packets.append(packet);
    handle(packet);
  }
}

void SimIpCamera::handle(const QByteArray& packet) {
  if (packet.size() < 24) {
    send(SimPackets::heartbeat());
    return;
  }
  const QByteArray data = SimPackets::data(packet);
  switch (SimPackets::command(packet)) {
    case 0x101: answerLogin(data); break;
    case 0x201:
    case 0x202: {
      const bool on = SimPackets::command(packet) == 0x201;
      (data.isEmpty() || data[0] == 0 ? m_videoOn : m_audioOn) = on;
      if (m_config.autoStream && m_videoOn && !m_clip.isEmpty() && !m_streamTimer.isActive()) m_streamTimer.start(kTickMs);
      break;
    }
    case 0x701: send(SimPackets::packet(0x1000701)); break;
    case 0x407: send(cruiseReply(SimBytes::get16(data, 0))); break;
    default: break;
  }
}

void SimIpCamera::answerLogin(const QByteArray& data) {
  m_lastUser = unmask(data.mid(4, 32));
  m_lastPassword = unmask(data.mid(36, 76));
  if (m_lastUser != m_config.username || m_lastPassword != m_config.password) {
    send(SimPackets::packet(0x1000102));
    return;
  }
  send(SimPackets::packet(0x1000101, loginReplyData()));
}

void SimIpCamera::streamTick() {
  if (m_clip.isEmpty() || !hasClient() || !m_videoOn) return;
  const SimClip::Frame& f = m_clip.frames().at(m_streamFrame % static_cast<int>(m_clip.frames().size()));
  const auto index = static_cast<uint32_t>(m_streamFrame);
  const QByteArray packet = video(f.bytes, f.key, index, 352, 288, index * kFrameMicros);
  send(m_config.pieceSize > 0 && packet.size() > m_config.pieceSize ? SimPieces::split(packet, m_config.pieceSize)
                                                                   : packet);
  if (m_audioOn && m_streamFrame % 2 == 0) {
    send(audio(SimAudio::aLawFrames(SimAudio::tone(640, 440, 8000, m_streamFrame * 320)), index * kFrameMicros));
  }
  ++m_streamFrame;
}

}  // namespace sim
