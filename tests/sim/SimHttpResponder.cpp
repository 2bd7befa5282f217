/*
 * Serves canned HTTP answers over a local TCP server and can act out several kinds of slow or
 * broken replies. Each socket collects its own request up to the blank line, then the current mode
 * decides whether it is answered, held or ignored. Close is decided earlier, when the connection
 * is taken, so a mode change does not affect both at the same moment. Flood and trickle carry on
 * from socket signals and timers after answer() has returned.
 */
#include "SimHttpResponder.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace sim {

namespace {
QByteArray httpLengthLine(qint64 bytes) { return "Content-Length: " + QByteArray::number(bytes) + "\r\n"; }
// How much of a flood waits in the socket at most.
constexpr qint64 kHttpFloodBacklog = 256 * 1024;
constexpr qint64 kHttpFloodChunk = 64 * 1024;
}  // namespace

SimHttpResponder::SimHttpResponder(QObject* parent) : QObject(parent) {
  connect(&m_server, &QTcpServer::newConnection, this, &SimHttpResponder::onConnection);
}

quint16 SimHttpResponder::listen() {
  // A port of 0 lets the system choose. The chosen port is stored below, so listening again after
  // close() asks for the same one.
  if (!m_server.isListening() && !m_server.listen(QHostAddress::LocalHost, m_port)) return 0;
  m_port = m_server.serverPort();
  return m_port;
}

void SimHttpResponder::onConnection() {
  while (QTcpSocket* socket = m_server.nextPendingConnection()) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (m_mode == Mode::Close) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_closed; });
    // Shared with the lambda, so a request arriving in several reads is gathered for this socket
    // alone.
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
      request->append(socket->readAll());
      if (!request->contains("\r\n\r\n")) return;
      ++m_requests;
      m_lastRequest = *request;
      request->clear();
      if (m_mode == Mode::Held) m_held.append(socket);
      else if (m_mode != Mode::Silent) answer(socket);
    });
  }
}


QByteArray SimHttpResponder::head(const QByteArray& lengthLine) const {
  return "HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n" + lengthLine + "\r\n";
}

void SimHttpResponder::answer(QTcpSocket* socket) {
  switch (m_mode) {
    case Mode::StallBody:
      // The declared length is the whole body: with 100 bytes, the head says 100 but 50 follow,
      // and the client is left waiting on an open connection.
      socket->write(head(httpLengthLine(m_body.size())) + m_body.left(m_body.size() / 2));
      m_bodySent += m_body.size() / 2;
      return;
    case Mode::Flood:
    case Mode::FloodUnsized:
      socket->write(head(m_mode == Mode::Flood ? httpLengthLine(m_floodBytes) : QByteArray()) + m_body);
      m_bodySent += m_body.size();
      {
        // The filler still owed after the body. It is shared because each bytesWritten signal
        // continues the same count.
        auto left = std::make_shared<qint64>(m_floodBytes - m_body.size());
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, left] { flood(socket, *left); });
        flood(socket, *left);
      }
      return;
    case Mode::Trickle:
      socket->write(head(httpLengthLine(m_body.size())));
      trickle(socket, m_body);
      return;
    default:
      socket->write(head(httpLengthLine(m_body.size())) + m_body);
      m_bodySent += m_body.size();
      socket->disconnectFromHost();
      return;
  }
}

void SimHttpResponder::answerHeld() {
  // The list is emptied before any write, so each held request is answered once.
  for (const QPointer<QTcpSocket>& socket : std::exchange(m_held, {})) {
    // The pointer is null when the socket was deleted while its request was held.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) continue;
    socket->write(head(httpLengthLine(m_body.size())) + m_body);
    socket->flush();
    m_bodySent += m_body.size();
    socket->disconnectFromHost();
  }
}

void SimHttpResponder::flood(QTcpSocket* socket, qint64& left) {
  // Stops while the client lags behind; bytesWritten calls this again once the socket has drained
  // some data.
  while (left > 0 && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kHttpFloodBacklog) {
    const qint64 chunk = std::min(left, kHttpFloodChunk);
    socket->write(QByteArray(static_cast<qsizetype>(chunk), '#'));
    left -= chunk;
    m_bodySent += chunk;
  }
}

void SimHttpResponder::trickle(QTcpSocket* socket, const QByteArray& left) {
  if (left.isEmpty()) {
    socket->disconnectFromHost();
    return;
  }
  socket->write(left.left(1));
  ++m_bodySent;
  QPointer<QTcpSocket> alive(socket);
  // One timer per byte: at 1000 ms a 3-byte body goes out at 0, 1000 and 2000 ms, and the
  // connection closes at 3000 ms. The guarded pointer covers a socket deleted during the wait.
  QTimer::singleShot(m_trickleMs, this, [this, alive, rest = left.mid(1)] {
    if (alive && alive->state() == QAbstractSocket::ConnectedState) trickle(alive, rest);
  });
}

}  // namespace sim
