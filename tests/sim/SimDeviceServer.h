#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace sim {

// The data port of a simulated device: one client at a time on 127.0.0.1 at
// a port the system chooses, every received byte kept for the tests, and the
// misbehaviours a test needs (stop reading, close in the middle of a packet).
// The device families build their protocols on it.
class SimDeviceServer : public QObject {
  Q_OBJECT

 public:
  explicit SimDeviceServer(QObject* parent = nullptr);
  ~SimDeviceServer() override;

  // Listens on 127.0.0.1: at a port the system chooses, and again at that
  // port after it stopped listening; 0 on failure.
  quint16 listen();
  // The port to listen at first instead of one the system chooses.
  void setFirstPort(quint16 port) { m_port = port; }
  // The device goes away as one switched off does: the link breaks without
  // a word and a connection to the port is refused until it listens again.
  void powerOff();
  quint16 port() const { return m_server.serverPort(); }

  void send(const QByteArray& bytes);
  // Sends bytes and then closes the connection (a packet cut short).
  void sendAndClose(const QByteArray& bytes);
  void closeClient();
  // Stops or resumes reading what the client sends (its send backlog grows).
  void setReading(bool on);
  bool hasClient() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }
  int connectionCount() const { return m_connections; }
  // Everything the current client has sent so far.
  const QByteArray& received() const { return m_received; }

 signals:
  void clientConnected();
  void clientGone();

 protected:
  virtual void onClientConnected() {}
  // New bytes were appended to m_pending.
  virtual void onClientBytes() {}

  QByteArray m_pending;

 private:
  void onConnection();
  void onReadable();

  QTcpServer m_server;
  quint16 m_port = 0;  // the port listened at first
  QPointer<QTcpSocket> m_client;
  QByteArray m_received;
  bool m_reading = true;
  int m_connections = 0;
};

}  // namespace sim
