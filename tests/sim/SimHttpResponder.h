#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

namespace sim {

// The web port of a simulated device: answers every GET with one body (the
// port-discovery reply "server.js"), or stays silent, or closes at once.
class SimHttpResponder : public QObject {
  Q_OBJECT

 public:
  enum class Mode { Answer, Silent, Close };

  explicit SimHttpResponder(QObject* parent = nullptr);
  // Listens on 127.0.0.1: at a port the system chooses, and again at that
  // port after it stopped listening; 0 on failure.
  quint16 listen();
  // The port to listen at from the next listen() on (0: one the system chooses).
  void setPort(quint16 port) { m_port = port; }
  // Stops listening: a connection to the port is refused.
  void close() { m_server.close(); }
  quint16 port() const { return m_server.serverPort(); }
  void setBody(const QByteArray& body) { m_body = body; }
  void setMode(Mode mode) { m_mode = mode; }
  int requestCount() const { return m_requests; }
  // Connections that ended, closed by either side.
  int closedCount() const { return m_closed; }
  QByteArray lastRequest() const { return m_lastRequest; }

 private:
  void onConnection();

  QTcpServer m_server;
  quint16 m_port = 0;  // the port listened at first
  QByteArray m_body;
  QByteArray m_lastRequest;
  Mode m_mode = Mode::Answer;
  int m_requests = 0;
  int m_closed = 0;
};

}  // namespace sim
