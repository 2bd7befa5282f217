/*
 * Accepts any number of links and learns a link's channel from its command 39. Links stay in
 * m_links after they close, so the tests can still read what arrived and in which state each one
 * ended. With a clip set and auto-streaming on, the first start also starts one shared timer, and
 * each tick sends the same clip frame to the links that have started and not stopped. Sending goes
 * by channel through link(), which picks the newest link.
 */
#include "SimPcDvrDataPort.h"

#include "SimAudio.h"
#include "SimBytes.h"
#include "SimFormats.h"
#include "SimKwzb.h"

namespace sim {

namespace {
constexpr int kPcDvrTickMs = 40;
constexpr uint64_t kPcDvrFrameMicros = 40000;
}  // namespace

SimPcDvrDataPort::SimPcDvrDataPort(QObject* parent) : QObject(parent) {
  connect(&m_server, &QTcpServer::newConnection, this, &SimPcDvrDataPort::onConnection);
  connect(&m_streamTimer, &QTimer::timeout, this, &SimPcDvrDataPort::streamTick);
}

SimPcDvrDataPort::~SimPcDvrDataPort() {
  for (const auto& link : m_links) {
    if (!link->socket) continue;
    // The sockets are children of m_server and outlive the links, and their handlers hold raw Link
    // pointers. Disconnecting first keeps abort() and the later deletion from calling those
    // handlers.
    link->socket->disconnect(this);
    link->socket->abort();
  }
}

quint16 SimPcDvrDataPort::listen() {
  // A repeated call keeps the port already in use; 0 means that listening failed.
  if (!m_server.isListening() && !m_server.listen(QHostAddress::LocalHost, 0)) return 0;
  return m_server.serverPort();
}

int SimPcDvrDataPort::openCount() const {
  int open = 0;
  for (const auto& link : m_links) open += link->closed ? 0 : 1;
  return open;
}

SimPcDvrDataPort::Link* SimPcDvrDataPort::link(int channel) const {
  // Searched from the newest back, so a client that reconnects on a channel hides its older link.
  // Closed links are found too.
  for (auto it = m_links.rbegin(); it != m_links.rend(); ++it) {
    if ((*it)->channel == channel) return it->get();
  }
  return nullptr;
}

void SimPcDvrDataPort::onConnection() {
  while (QTcpSocket* socket = m_server.nextPendingConnection()) {
    auto link = std::make_unique<Link>();
    link->socket = socket;
    // The Link is on the heap and is not removed before the destructor, so this pointer stays
    // valid while the vector grows.
    Link* raw = link.get();
    m_links.push_back(std::move(link));
    connect(socket, &QTcpSocket::readyRead, this, [this, raw] { onReadable(raw); });
    connect(socket, &QTcpSocket::disconnected, this, [raw, socket] {
      raw->closed = true;
      raw->stoppedBeforeClose = raw->stopReceived;
      socket->deleteLater();
    });
  }
}

void SimPcDvrDataPort::onReadable(Link* link) {
  if (!link->socket) return;
  const QByteArray bytes = link->socket->readAll();
  link->received += bytes;
  link->pending += bytes;
  for (const QByteArray& packet : SimKwzb::cut(link->pending)) handle(link, packet);
}

void SimPcDvrDataPort::handle(Link* link, const QByteArray& packet) {
  const uint32_t command = SimKwzb::command(packet);
  const QByteArray payload = SimKwzb::payload(packet);
  link->commands << command;
  switch (command) {
    case 39:
      link->channel = payload.isEmpty() ? -1 : static_cast<uint8_t>(payload[0]);
      // The two format packets go out before the timer can send a frame and before linkStarted
      // lets a test send its own.
      if (m_autoStream && !m_clip.isEmpty()) {
        send(link->channel, videoFormat(static_cast<uint32_t>(m_clip.width()), static_cast<uint32_t>(m_clip.height())) + audioFormat(m_audioBits));
        if (!m_streamTimer.isActive()) m_streamTimer.start(kPcDvrTickMs);
      }
      emit linkStarted(link->channel);
      break;
    case 40: link->stopReceived = true; break;
    case 5075: ++link->keyFrameRequests; break;
    case 5090: link->audioOn = static_cast<int>(SimBytes::get32(payload, 0)); break;
    default: break;
  }
}

void SimPcDvrDataPort::send(int channel, const QByteArray& bytes) {
  Link* l = link(channel);
  if (l && l->socket) l->socket->write(bytes);
}

void SimPcDvrDataPort::sendAndClose(int channel, const QByteArray& bytes) {
  Link* l = link(channel);
  if (!l || !l->socket) return;
  l->socket->write(bytes);
  l->socket->disconnectFromHost();
}

QByteArray SimPcDvrDataPort::video(bool key, const QByteArray& accessUnit, uint64_t timeStamp) {
  QByteArray payload = accessUnit;
  // The time stamp follows the access unit as its last 8 bytes.
  SimBytes::u64(payload, timeStamp);
  return SimKwzb::packet(key ? 1 : 2, payload);
}

QByteArray SimPcDvrDataPort::videoFormat(uint32_t width, uint32_t height) {
  return SimKwzb::packet(3, SimFormats::bitmapHeader(width, height));
}

QByteArray SimPcDvrDataPort::audio(const QByteArray& pcm) {
  QByteArray payload = pcm;
  SimBytes::zeros(payload, 16);
  return SimKwzb::packet(4, payload);
}

QByteArray SimPcDvrDataPort::audioFormat(int bits) {
  // For 16 bits this gives 2 bytes a sample and 16000 bytes a second, for 8 bits 1 and 8000.
  const auto bytes = static_cast<uint16_t>(bits / 8);
  return SimKwzb::packet(5, SimFormats::waveFormat(1, 8000u * bytes, bytes, static_cast<uint16_t>(bits)));
}

void SimPcDvrDataPort::streamTick() {
  if (m_clip.isEmpty()) return;
  // The frame index wraps at the end of the clip while the time stamp keeps rising: with a
  // 25-frame clip, tick 30 sends frame 5 stamped 1200000.
  const SimClip::Frame& f = m_clip.frames().at(m_streamFrame % static_cast<int>(m_clip.frames().size()));
  const uint64_t ts = static_cast<uint64_t>(m_streamFrame) * kPcDvrFrameMicros;
  for (const auto& l : m_links) {
    if (l->closed || l->channel < 0 || l->stopReceived) continue;
    QByteArray bytes = video(f.key, f.bytes, ts);
    if (l->audioOn == 1) {
      QByteArray pcm;
      // 320 samples at 8000 Hz last 40 ms, the length of one tick.
      for (int16_t s : SimAudio::tone(320, 440, 8000, m_streamFrame * 320)) {
        if (m_audioBits == 8) {
          // Moves the signed sample to the unsigned 8-bit range: -32768 becomes 0, 0 becomes 128
          // and 32767 becomes 255.
          SimBytes::u8(pcm, static_cast<uint32_t>((s >> 8) + 128));
        } else {
          SimBytes::u16(pcm, static_cast<uint16_t>(s));
        }
      }
      bytes += audio(pcm);
    }
    send(l->channel, bytes);
  }
  // Counted once a tick for all links, so a link that starts late joins at the current frame.
  ++m_streamFrame;
}

}  // namespace sim
