#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace sim {

// The data port of a simulated device: one client at a time on 127.0.0.1 at
// a port the system chooses, every received byte kept for the tests, and the
// misbehaviours a test needs (stop reading, close in the middle of a packet).
// The device families build their protocols on it.
class SimDeviceServer : public QObject {
  Q_OBJECT

 public:
  // How a faulty device answers on this port: at once (Normal); never,
  // though it takes the link and reads every byte (Silent); or a byte at a
  // time, one every trickle period (Trickle).
  enum class Answering { Normal, Silent, Trickle };

  explicit SimDeviceServer(QObject* parent = nullptr);
  ~SimDeviceServer() override;

  // Listens on 127.0.0.1: at a port the system chooses, and again at that
  // port after it stopped listening; 0 on failure.
  quint16 listen();
  // The device goes away as one switched off does: the link breaks without
  // a word and a connection to the port is refused until it listens again.
  void powerOff();
  quint16 port() const { return m_server.serverPort(); }

  void send(const QByteArray& bytes);
  // Hands what was written so far to the system at once, whatever the
  // client is doing (a device sends while its client is held up).
  void flush();
  // Sends bytes and then closes the connection (a packet cut short).
  void sendAndClose(const QByteArray& bytes);
  void closeClient();
  // Stops or resumes reading what the client sends (its send backlog grows).
  void setReading(bool on);
  // For what is sent from now on.
  void setAnswering(Answering answering, int trickleMs = 1000);
  // Bytes written to the client so far, on this connection.
  qint64 sentCount() const { return m_sent; }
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
  void write(const QByteArray& bytes);
  void trickleOne();

  QTcpServer m_server;
  quint16 m_port = 0;  // the port listened at first
  QPointer<QTcpSocket> m_client;
  QByteArray m_received;
  bool m_reading = true;
  int m_connections = 0;
  Answering m_answering = Answering::Normal;
  QTimer m_trickle;
  QByteArray m_trickling;  // bytes still to trickle out
  bool m_closeAfterTrickle = false;
  qint64 m_sent = 0;
};

}  // namespace sim
