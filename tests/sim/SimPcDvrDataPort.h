#pragma once

#include "SimClip.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

namespace sim {

// The data port of a simulated PC-DVR: any number of links at once, one per
// live channel. Each link is identified by the start-live packet it sends;
// what each link received, and whether its stop-live arrived before it
// closed, is kept for the tests.
class SimPcDvrDataPort : public QObject {
  Q_OBJECT

 public:
  struct Link {
    QPointer<QTcpSocket> socket;
    QByteArray received;
    QByteArray pending;
    QList<uint32_t> commands;
    int channel = -1;
    int keyFrameRequests = 0;
    int audioOn = -1;
    bool stopReceived = false;
    bool closed = false;
    // The stop-live packet had arrived when the client closed the link.
    bool stoppedBeforeClose = false;
  };

  explicit SimPcDvrDataPort(QObject* parent = nullptr);
  ~SimPcDvrDataPort() override;

  quint16 listen();
  quint16 port() const { return m_server.serverPort(); }
  int connectionCount() const { return static_cast<int>(m_links.size()); }
  int openCount() const;
  // The latest link of a channel, or null.
  Link* link(int channel) const;
  const std::vector<std::unique_ptr<Link>>& links() const { return m_links; }
  void send(int channel, const QByteArray& bytes);
  // Sends bytes and closes the link (a frame cut short).
  void sendAndClose(int channel, const QByteArray& bytes);

  // Media packets (type, payload).
  static QByteArray video(bool key, const QByteArray& accessUnit, uint64_t timeStamp);
  static QByteArray videoFormat(uint32_t width, uint32_t height);
  static QByteArray audio(const QByteArray& pcm);
  // PCM of 16-bit signed or 8-bit unsigned samples.
  static QByteArray audioFormat(int bits = 16);

  // Streams the clip on every started link (the program under tools/).
  void setClip(const SimClip& clip) { m_clip = clip; }
  void setAutoStream(bool on) { m_autoStream = on; }
  // The sample width of the streamed audio, 16 or 8 bits.
  void setAudioBits(int bits) { m_audioBits = bits == 8 ? 8 : 16; }

 signals:
  void linkStarted(int channel);

 private:
  void onConnection();
  void onReadable(Link* link);
  void handle(Link* link, const QByteArray& packet);
  void streamTick();

  QTcpServer m_server;
  std::vector<std::unique_ptr<Link>> m_links;
  SimClip m_clip;
  bool m_autoStream = false;
  int m_audioBits = 16;
  QTimer m_streamTimer;
  int m_streamFrame = 0;
};

}  // namespace sim
