/*
 * Answers two queries with reply data built beforehand, by default from the Network and User
 * defaults. What a test sets is sent unchanged in the next answer, and the query's own data is not
 * read. The static builders lay out the bytes for both the defaults and the tests.
 */
#include "SimRov3Information.h"

#include "SimBytes.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"

namespace sim {

namespace {

// Always adds exactly four bytes, so the fields after it keep their offsets: longer input is cut,
// and c0a8 becomes c0a80000.
void address(QByteArray& out, const QByteArray& bytes) { out.append(bytes.left(4).leftJustified(4, '\0', true)); }

}  // namespace

bool SimRov3Information::handle(uint32_t command, const QByteArray& /*data*/) {
  switch (command) {
    case 0x603: m_recorder.answer(SimPackets::packet(0x60003, m_users)); return true;
    case 0x607: m_recorder.answer(SimPackets::packet(0x60007, m_network)); return true;
    default: return false;
  }
}

QByteArray SimRov3Information::networkReply(const Network& n) {
  QByteArray out;
  SimBytes::u8(out, n.dhcp ? 1 : 0);
  SimBytes::u8(out, 0);
  SimBytes::u8(out, n.ddnsConnected ? 1 : 0);
  SimBytes::u8(out, 0);
  SimBytes::u16(out, n.httpPort);
  SimBytes::u16(out, n.serverPort);
  address(out, n.address);
  address(out, n.mask);
  address(out, n.gateway);
  address(out, n.firstDns);
  address(out, n.secondDns);
  SimBytes::u32(out, n.connected ? 1 : 0);
  // The flags, ports, five addresses and connected word take 32 bytes; these 8 complete the 40.
  SimBytes::zeros(out, 8);
  return out;
}

QByteArray SimRov3Information::onlineUserReply(const QList<User>& users, int recordSize) {
  QByteArray out;
  SimBytes::u32(out, static_cast<uint32_t>(users.size()));
  for (const User& user : users) {
    QByteArray record;
    SimBytes::zeros(record, 8);
    address(record, user.address);
    SimBytes::text(record, user.name, 36);
    // The fields fill 48 bytes, so a smaller recordSize has no effect. With 64, each record gains
    // 16 zeros and two users take 4 + 2 * 64 = 132 bytes.
    if (recordSize > record.size()) SimBytes::zeros(record, recordSize - static_cast<int>(record.size()));
    out.append(record);
  }
  return out;
}

QList<SimRov3Information::User> SimRov3Information::defaultUsers() {
  return {{"admin", QByteArray::fromHex("c0a80164")},   // 192.168.1.100
          {"guard", QByteArray::fromHex("c0a80121")}};  // 192.168.1.33
}

}  // namespace sim
