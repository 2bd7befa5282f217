#include "SimHttpResponder.h"

#include <QTcpSocket>

namespace sim {

SimHttpResponder::SimHttpResponder(QObject* parent) : QObject(parent) {
  connect(&m_server, &QTcpServer::newConnection, this, &SimHttpResponder::onConnection);
}

quint16 SimHttpResponder::listen() {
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
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
      request->append(socket->readAll());
      if (!request->contains("\r\n\r\n")) return;
      ++m_requests;
      m_lastRequest = *request;
      request->clear();
      if (m_mode == Mode::Silent) return;
      QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: ";
      answer += QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body;
      socket->write(answer);
      socket->disconnectFromHost();
    });
  }
}

}  // namespace sim
