#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace sim {

// The web port of a simulated device: answers every GET with one body (the
// port-discovery reply "server.js"), or misbehaves as a faulty web server
// does: stays silent, closes at once, sends its headers and half the body
// and then stalls (StallBody), sends the body and then filler without end
// as fast as the client takes it, with a declared length of floodBytes
// (Flood) or none (FloodUnsized), or sends the body a byte every trickle
// period (Trickle); or answers only when told (Held), as a device slow to
// answer.
class SimHttpResponder : public QObject {
  Q_OBJECT

 public:
  enum class Mode { Answer, Silent, Close, StallBody, Flood, FloodUnsized, Trickle, Held };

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
  void setTrickleMs(int ms) { m_trickleMs = ms; }
  // The status line's code and text ("200 OK" unless set).
  void setStatus(const QByteArray& status) { m_status = status; }
  void setFloodBytes(qint64 bytes) { m_floodBytes = bytes; }
  // Answers every request held so far, its bytes handed to the system at once.
  void answerHeld();
  // Body bytes written on all connections so far.
  qint64 bodyBytesSent() const { return m_bodySent; }
  int requestCount() const { return m_requests; }
  // Connections that ended, closed by either side.
  int closedCount() const { return m_closed; }
  QByteArray lastRequest() const { return m_lastRequest; }

 private:
  void onConnection();
  void answer(QTcpSocket* socket);
  QByteArray head(const QByteArray& lengthLine) const;
  void flood(QTcpSocket* socket, qint64& left);
  void trickle(QTcpSocket* socket, const QByteArray& left);

  QTcpServer m_server;
  quint16 m_port = 0;  // the port listened at first
  QByteArray m_body;
  QByteArray m_lastRequest;
  QList<QPointer<QTcpSocket>> m_held;
  Mode m_mode = Mode::Answer;
  int m_requests = 0;
  int m_closed = 0;
  QByteArray m_status = "200 OK";
  int m_trickleMs = 1000;
  qint64 m_floodBytes = 50 * 1024 * 1024;
  qint64 m_bodySent = 0;
};

}  // namespace sim
