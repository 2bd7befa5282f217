#pragma once

#include "SimDeviceServer.h"
#include "SimHttpResponder.h"
#include "SimPcDvrDataPort.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace sim {

// A simulated PC-DVR: the port-discovery answer (server type 4 with both
// ports), the command listener (its own first chunk, identification, login,
// state masks, PTZ) and the data listener with one link per live channel.
// Every packet is built here from the tables.
class SimPcDvr : public SimDeviceServer {
  Q_OBJECT

 public:
  // What the device sends first on the command link.
  enum class FirstChunk {
    Junk,          // bytes that are no packet, at once
    Packet,        // one complete packet, at once
    WithLoginReply // nothing until the login; then a packet and the reply in one write
  };

  struct Config {
    QByteArray username = "admin";
    QByteArray password = "secret";
    FirstChunk firstChunk = FirstChunk::Packet;
    uint8_t flags = 1;  // bit 0: talk
    int32_t softwareVersion = 40213;
    int32_t buildDate = 20130405;
    int32_t videoChannels = 4;
    int32_t audioChannels = 2;
    int32_t presets = 128;
    int32_t cruises = 8;
    QByteArray mac = QByteArray::fromHex("001a2b3c4d5e");
    int loginRecordLength = 188;
  };

  explicit SimPcDvr(QObject* parent = nullptr);

  bool start();
  quint16 httpPort() const { return m_http.port(); }
  SimHttpResponder& http() { return m_http; }
  quint16 dataPort() const { return m_data.port(); }
  Config& config() { return m_config; }
  SimPcDvrDataPort& data() { return m_data; }

  const QList<QByteArray>& packets() const { return m_packets; }
  QList<QByteArray> packetsWith(uint32_t command) const;
  QByteArray loginRecord() const;
  // A state reply: one unused byte, then 64 bytes, 1 for each channel given.
  static QByteArray maskReply(uint32_t command, const QList<int>& channels);

 protected:
  void onClientConnected() override;
  void onClientBytes() override;

 private:
  void handle(const QByteArray& packet);
  void answerLogin(const QByteArray& payload);
  static QByteArray firstPacket();

  Config m_config;
  SimHttpResponder m_http;
  SimPcDvrDataPort m_data;
  QList<QByteArray> m_packets;
};

}  // namespace sim
