/*
 * Accepts TCP clients, keeps the newest one and passes its bytes to a derived class. Incoming
 * bytes go from onReadable() into m_received, the full record, and m_pending, the derived class's
 * work buffer, and then onClientBytes() runs. Outgoing bytes pass through write(), where the
 * answering mode sends, drops or queues them for the trickle timer.
 */
#include "SimDeviceServer.h"

namespace sim {

SimDeviceServer::SimDeviceServer(QObject* parent) : QObject(parent) {
  connect(&m_server, &QTcpServer::newConnection, this, &SimDeviceServer::onConnection);
  m_trickle.setInterval(1000);
  connect(&m_trickle, &QTimer::timeout, this, &SimDeviceServer::trickleOne);
}

SimDeviceServer::~SimDeviceServer() {
  // The families' parts are gone already: nothing may reach them now.
  if (!m_client) return;
  // This cuts the signal connections, not the link; abort() would otherwise emit disconnected and,
  // through the lambda, clientGone.
  m_client->disconnect();
  m_client->abort();
}

quint16 SimDeviceServer::listen() {
  if (!m_server.isListening() && !m_server.listen(QHostAddress::LocalHost, m_port)) return 0;
  m_port = m_server.serverPort();
  return m_port;
}

void SimDeviceServer::powerOff() {
  m_server.close();
  if (m_client) m_client->abort();
}

void SimDeviceServer::onConnection() {
  while (QTcpSocket* socket = m_server.nextPendingConnection()) {
    if (m_client) {
      // Aborted while m_client still points to it, so clientGone for the old link comes before
      // clientConnected for the new one.
      m_client->abort();
      m_client->deleteLater();
    }
    m_client = socket;
    ++m_connections;
    m_received.clear();
    m_pending.clear();
    m_reading = true;
    m_trickling.clear();
    m_closeAfterTrickle = false;
    m_sent = 0;
    connect(socket, &QTcpSocket::readyRead, this, &SimDeviceServer::onReadable);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      // A replaced socket that reports its end late must not pass for the current client.
      if (socket == m_client) emit clientGone();
      socket->deleteLater();
    });
    // Runs after the reset above, so what a derived class sends here counts in m_sent.
    onClientConnected();
    emit clientConnected();
  }
}

void SimDeviceServer::onReadable() {
  if (!m_client || !m_reading) return;
  const QByteArray bytes = m_client->readAll();
  if (bytes.isEmpty()) return;
  m_received.append(bytes);
  m_pending.append(bytes);
  onClientBytes();
}

void SimDeviceServer::setReading(bool on) {
  m_reading = on;
  if (!m_client) return;
  // A full read buffer makes the socket stop taking bytes from the system,
  // whose buffers then fill, and the client's writes back up.
  m_client->setReadBufferSize(on ? 0 : 1);
  // Bytes that arrived during the pause may bring no further readyRead, so they are fetched here.
  if (on) onReadable();
}

void SimDeviceServer::setAnswering(Answering answering, int trickleMs) {
  m_answering = answering;
  m_trickle.setInterval(trickleMs);
}

void SimDeviceServer::send(const QByteArray& bytes) {
  if (m_client) write(bytes);
}

void SimDeviceServer::flush() {
  if (m_client) m_client->flush();
}

void SimDeviceServer::sendAndClose(const QByteArray& bytes) {
  if (!m_client) return;
  write(bytes);
  // Closing now would cut off the queued bytes; trickleOne() closes after the last one.
  if (m_answering == Answering::Trickle && !m_trickling.isEmpty()) {
    m_closeAfterTrickle = true;
    return;
  }
  m_client->disconnectFromHost();
}

void SimDeviceServer::write(const QByteArray& bytes) {
  switch (m_answering) {
    case Answering::Normal:
      m_sent += m_client->write(bytes);
      return;
    case Answering::Silent:
      return;
    case Answering::Trickle:
      m_trickling.append(bytes);
      if (!m_trickle.isActive()) m_trickle.start();
      return;
  }
}

// The first byte leaves one period after the start, so three bytes at 1000 ms take about three
// seconds. The timer stops at the first tick that finds nothing queued.
void SimDeviceServer::trickleOne() {
  if (!m_client || m_trickling.isEmpty()) {
    m_trickle.stop();
    return;
  }
  m_sent += m_client->write(m_trickling.left(1));
  m_trickling.remove(0, 1);
  if (m_trickling.isEmpty() && m_closeAfterTrickle) m_client->disconnectFromHost();
}

void SimDeviceServer::closeClient() {
  if (m_client) m_client->disconnectFromHost();
}

}  // namespace sim
