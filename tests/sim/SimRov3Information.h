#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace sim {

class SimRov3Recorder;

// The simulated ROV3 recorder's answers about its network settings (0x607,
// answered with 0x60007) and the users logged in to it (0x603, answered with
// 0x60003). The recorder hands every packet it does not answer itself to
// handle(); it answers through the recorder. Each reply's data is built byte
// by byte from the reply tables, and tests may set either as they like; the
// defaults are a recorder on a home network with two users logged in.
class SimRov3Information {
 public:
  struct Network {
    bool dhcp = true;
    bool ddnsConnected = false;
    uint16_t httpPort = 80;
    uint16_t serverPort = 9000;
    // Addresses as written on the wire, first byte first.
    QByteArray address = QByteArray::fromHex("c0a8010a");  // 192.168.1.10
    QByteArray mask = QByteArray::fromHex("ffffff00");     // 255.255.255.0
    QByteArray gateway = QByteArray::fromHex("c0a80101");  // 192.168.1.1
    QByteArray firstDns = QByteArray::fromHex("c0a80101");
    QByteArray secondDns = QByteArray::fromHex("08080808");
    bool connected = true;
  };
  struct User {
    QByteArray name;
    QByteArray address;  // four bytes, first byte first
  };

  explicit SimRov3Information(SimRov3Recorder& recorder) : m_recorder(recorder) {}

  // False when the command is not one of this part's.
  bool handle(uint32_t command, const QByteArray& data);

  // The data sent after the reply heads, as given (any bytes at all).
  void setNetworkReply(const QByteArray& data) { m_network = data; }
  void setOnlineUserReply(const QByteArray& data) { m_users = data; }
  const QByteArray& networkReplyData() const { return m_network; }
  const QByteArray& onlineUserReplyData() const { return m_users; }

  // The 40 bytes of a network reply.
  static QByteArray networkReply(const Network& network);
  // The count, then one record of recordSize bytes (48 or more) per user:
  // 8 bytes left zero, the address, the name in 36 zero-padded bytes.
  static QByteArray onlineUserReply(const QList<User>& users, int recordSize = 48);
  static QList<User> defaultUsers();

 private:
  SimRov3Recorder& m_recorder;
  QByteArray m_network = networkReply(Network{});
  QByteArray m_users = onlineUserReply(defaultUsers());
};

}  // namespace sim
