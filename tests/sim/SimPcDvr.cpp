/*
 * Runs three listeners and publishes the ports of two of them in the body that m_http serves.
 * Bytes on the command link are cut into packets, kept in m_packets for the tests and passed to
 * handle(), which answers command 48 alone. The configured first chunk goes out either on
 * connection or joined to the login reply.
 */
#include "SimPcDvr.h"

#include "SimBytes.h"
#include "SimKwzb.h"

namespace sim {

SimPcDvr::SimPcDvr(QObject* parent) : SimDeviceServer(parent) {}

bool SimPcDvr::start() {
  // The listeners must be up before the body is set, because the body carries their port numbers.
  if (listen() == 0 || m_data.listen() == 0 || m_http.listen() == 0) return false;
  m_http.setBody(QByteArray("DataPort=") + QByteArray::number(m_data.port()) + "\nCmdPort=" +
                 QByteArray::number(port()) + "\nServerType=4\n");
  return true;
}

QList<QByteArray> SimPcDvr::packetsWith(uint32_t command) const {
  QList<QByteArray> found;
  for (const QByteArray& p : m_packets) {
    if (SimKwzb::command(p) == command) found.append(p);
  }
  return found;
}

QByteArray SimPcDvr::loginRecord() const {
  const Config& c = m_config;
  QByteArray r;
  SimBytes::zeros(r, 2);
  SimBytes::u8(r, c.flags);  // 2
  SimBytes::u8(r, 0);
  for (int32_t v : {c.softwareVersion, c.buildDate, c.videoChannels, c.audioChannels}) {
    SimBytes::u32(r, static_cast<uint32_t>(v));  // 4, 8, 12, 16
  }
  SimBytes::zeros(r, 96 - 20);
  SimBytes::u32(r, static_cast<uint32_t>(c.presets));  // 96
  SimBytes::u32(r, static_cast<uint32_t>(c.cruises));  // 100
  SimBytes::zeros(r, 168 - 104);
  r += c.mac.left(6);  // 168: bytes 1 to 4, then 5 and 6, low byte first
  // The record is 188 bytes here; a shorter configured length cuts it and a longer one adds zeros.
  SimBytes::zeros(r, 188 - 174);
  if (c.loginRecordLength > r.size()) SimBytes::zeros(r, c.loginRecordLength - static_cast<int>(r.size()));
  return r.left(c.loginRecordLength);
}

QByteArray SimPcDvr::maskReply(uint32_t command, const QList<int>& channels) {
  // Channels must be 0 to 63: channel 0 sets byte 1 and channel 63 sets byte 64, the last.
  QByteArray payload(1 + 64, '\0');
  for (int ch : channels) payload[1 + ch] = 1;
  return SimKwzb::packet(command, payload);
}

QByteArray SimPcDvr::firstPacket() { return SimKwzb::packet(51, QByteArray("\x01\x02\x03\x04", 4)); }

void SimPcDvr::onClientConnected() {
  // Keeps m_packets to the packets of the current connection.
  m_packets.clear();
  if (m_config.firstChunk == FirstChunk::Junk) send(QByteArray("hello from the recorder\r\n"));
  if (m_config.firstChunk == FirstChunk::Packet) send(firstPacket());
}

void SimPcDvr::onClientBytes() {
  for (const QByteArray& packet : SimKwzb::cut(m_pending)) {
    m_packets.append(packet);
    handle(packet);
  }
}

void SimPcDvr::handle(const QByteArray& packet) {
  if (SimKwzb::command(packet) == 48) answerLogin(SimKwzb::payload(packet));
}

void SimPcDvr::answerLogin(const QByteArray& payload) {
  // Byte 0 is skipped, and each 50-byte field ends at its first zero byte or, without one, at its
  // full width.
  const QByteArray user = payload.mid(1, 50).split('\0').first();
  const QByteArray password = payload.mid(51, 50).split('\0').first();
  const bool accepted = user == m_config.username && password == m_config.password;
  const QByteArray reply =
      accepted ? SimKwzb::packet(48, QByteArray(1, '\0') + loginRecord()) : SimKwzb::packet(58, QByteArray(1, '\0'));
  send(m_config.firstChunk == FirstChunk::WithLoginReply ? firstPacket() + reply : reply);
}

}  // namespace sim
