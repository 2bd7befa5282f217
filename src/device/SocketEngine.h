#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>

class QTcpSocket;

namespace device {

class SOCKET_ENGINE_PROTOCOL;

// The TCP client of every device session. Bytes are handed to the socket only
// while the socket's own buffer is empty, so that the send queue (gathered into
// one buffer per write) and the one-packet heart buffer keep their order: the
// heart packet waits until the queue has drained, and an unsent heart packet
// is replaced by a newer one. One engine serves one connection, all of it on
// the main thread, so its send queue takes no lock.
class SocketEngine : public QObject {
  Q_OBJECT

 public:
  // Largest read handed to the delegate at once.
  static constexpr int kReadChunk = 202400;
  // Most bytes gathered from the queue into one write.
  static constexpr int kGatherLimit = 1048575;
  // Failure code of a link given up because its send queue passed the limit
  // of LinkTimings::sendQueueLimitBytes (the peer stopped reading).
  static constexpr int kSendQueueFull = 1000;

  explicit SocketEngine(QObject* parent = nullptr);
  ~SocketEngine() override;

  // Starts connecting; false when the host or port cannot be used. A failed
  // connect arrives later as SocketEngine_ConnectFailed.
  bool ConnectServer(const QString& host, int port);
  // Closes the connection; the socket is deleted later.
  void DisConnectServer();
  // Queues a copy of one packet and writes at once if the socket is idle.
  void SendData(const uint8_t* data, int length);
  void SendData(const QByteArray& packet);
  // Replaces the heart buffer with a copy of the packet (heartbeat, talk).
  void SendHeartData(const uint8_t* data, int length);
  void SendHeartData(const QByteArray& packet);
  // Stops all event handling and writing for good. Never waits.
  void waitHandleOver();
  // Closes without losing what is queued: reports nothing from now on,
  // writes the queue, ends its sending side, discards what still arrives and
  // deletes itself once the peer has closed (or after kFlushTimeoutMs). The
  // caller gives up its ownership. An engine not connected closes at once.
  void DisConnectAfterFlush();
  static constexpr int kFlushTimeoutMs = 3000;
  bool GetConnectState() const { return m_bConnected; }
  // Asks the system, not the notices delivered so far: true when the connect
  // has completed, though its notice may still be on its way (a client held
  // up sees the two in either order).
  bool connectCompleted() const;
  // Reads at once what has arrived and is not yet read (bytes the system
  // holds whose notice is still on its way) and hands it to the delegate as
  // any read. Nothing before the connect's notice.
  void readWaiting();

  SOCKET_ENGINE_PROTOCOL* delegate() const { return m_pDelegate; }
  void setDelegate(SOCKET_ENGINE_PROTOCOL* d) { m_pDelegate = d; }

  // Number of writes handed to the socket so far (for tests of gathering).
  int writeCount() const { return m_writeCount; }
  // Bytes waiting in the send queue (not yet gathered).
  qint64 queuedBytes();
  // Bytes queued with SendData since the connect; the delegate hears of
  // them as they go to the system (SocketEngine_DataSent).
  qint64 queuedTotal() const { return m_queuedTotal; }

 private:
  void onConnected();
  void onReadyRead();
  void onBytesWritten();
  void onSocketError();
  void onDisconnected();
  void fail(int code);
  void failSendQueueFull();
  void pump();
  bool writeGathered();
  void gather();
  void writeHeart();
  bool queueEmpty();
  bool socketIdle() const;
  void endSending();
  void closeFlushed();

  QTcpSocket* m_socket = nullptr;
  SOCKET_ENGINE_PROTOCOL* m_pDelegate = nullptr;
  QByteArray _sendData;
  int HeartbyteIndex = 0;
  std::deque<QByteArray> m_pSendDataArray;
  qint64 m_queuedBytes = 0;
  QByteArray m_senfBuff;
  int byteIndex = 0;
  int m_totalBufferLen = 0;
  QByteArray m_readBuffer;
  bool m_bConnected = false;
  bool m_bSocketClose = true;
  int m_writeCount = 0;
  bool m_bCloseAfterFlush = false;
  bool m_bSendingEnded = false;
  // Of the bytes queued since the connect: all of them, those handed to the
  // socket, those the system took.
  qint64 m_queuedTotal = 0;
  qint64 m_handedTotal = 0;
  qint64 m_sentTotal = 0;
};

}  // namespace device
