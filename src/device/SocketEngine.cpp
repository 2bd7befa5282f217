#include "device/SocketEngine.h"

#include "device/DeviceLog.h"
#include "device/LinkTimings.h"
#include "device/SocketEngineProtocol.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <cerrno>

namespace device {

namespace {
// Code reported for a link failure: 0 for a plain end of stream, else the
// socket error number plus one (so that no real error reads as 0).
int failureCode(QAbstractSocket::SocketError error) {
  if (error == QAbstractSocket::RemoteHostClosedError) return 0;
  return static_cast<int>(error) + 1;
}
}  // namespace

SocketEngine::SocketEngine(QObject* parent) : QObject(parent) {
  m_senfBuff.reserve(kGatherLimit + 1);
  m_readBuffer.resize(kReadChunk);
}

SocketEngine::~SocketEngine() {
  DisConnectServer();
  m_pSendDataArray.clear();
  m_queuedBytes = 0;
}

bool SocketEngine::ConnectServer(const QString& host, int port) {
  m_bConnected = false;
  if (host.isEmpty() || port < 1 || port > 65535) {
    qCWarning(lcDeviceLink) << "cannot connect: bad host or port" << port;
    return false;
  }
  DisConnectServer();
  m_queuedTotal = m_handedTotal = m_sentTotal = 0;
  m_socket = new QTcpSocket(this);
  connect(m_socket, &QTcpSocket::connected, this, &SocketEngine::onConnected);
  connect(m_socket, &QTcpSocket::readyRead, this, &SocketEngine::onReadyRead);
  connect(m_socket, &QTcpSocket::bytesWritten, this, &SocketEngine::onBytesWritten);
  connect(m_socket, &QTcpSocket::errorOccurred, this, &SocketEngine::onSocketError);
  connect(m_socket, &QTcpSocket::disconnected, this, &SocketEngine::onDisconnected);
  m_bSocketClose = false;
  m_socket->connectToHost(host, static_cast<quint16>(port));
  return true;
}

void SocketEngine::DisConnectServer() {
  m_bConnected = false;
  if (!m_socket) return;
  QTcpSocket* socket = m_socket;
  m_socket = nullptr;
  socket->disconnect(this);
  socket->abort();
  // The socket may be the sender of the signal being handled right now.
  socket->deleteLater();
}

void SocketEngine::SendData(const uint8_t* data, int length) {
  if (!data || length <= 0) return;
  SendData(QByteArray(reinterpret_cast<const char*>(data), length));
}

void SocketEngine::SendData(const QByteArray& packet) {
  if (m_bSocketClose || packet.isEmpty()) return;
  const bool full = m_queuedBytes + packet.size() > LinkTimings::sendQueueLimitBytes();
  if (full) {
    m_pSendDataArray.clear();
    m_queuedBytes = 0;
  } else {
    m_pSendDataArray.push_back(packet);
    m_queuedBytes += packet.size();
    m_queuedTotal += packet.size();
  }
  if (full) {
    failSendQueueFull();
    return;
  }
  pump();
}

void SocketEngine::failSendQueueFull() {
  qCWarning(lcDeviceLink) << "device stopped reading: send queue past" << LinkTimings::sendQueueLimitBytes()
                          << "bytes, link closed";
  // The caller may be the owner's own code in the middle of its work: the
  // failure is reported from the event loop, once, the link being closed now.
  m_bSocketClose = true;
  DisConnectServer();
  if (m_bCloseAfterFlush) {
    closeFlushed();
    return;
  }
  QMetaObject::invokeMethod(
      this, [this] {
        if (m_pDelegate) m_pDelegate->SocketEngine_ConnectFailed(kSendQueueFull);
      },
      Qt::QueuedConnection);
}

qint64 SocketEngine::queuedBytes() {
  return m_queuedBytes;
}

void SocketEngine::SendHeartData(const uint8_t* data, int length) {
  if (!data || length <= 0) return;
  SendHeartData(QByteArray(reinterpret_cast<const char*>(data), length));
}

void SocketEngine::SendHeartData(const QByteArray& packet) {
  if (m_bSocketClose) return;
  // A heart packet is handed to the socket whole (writeHeart), so one that
  // has started going out is always finished: only an unsent one is replaced.
  _sendData = packet;
  HeartbyteIndex = 0;
  pump();
}

void SocketEngine::waitHandleOver() {
  // Everything runs on one thread: a handler in progress is either this
  // caller's own (and ends after it) or none, so nothing is waited for.
  m_bSocketClose = true;
}

void SocketEngine::DisConnectAfterFlush() {
  m_pDelegate = nullptr;
  if (!m_socket || !m_bConnected || m_bSocketClose) {
    closeFlushed();
    return;
  }
  m_bCloseAfterFlush = true;
  // From now on input is discarded and the end of the link only deletes the
  // engine.
  m_socket->disconnect(this);
  connect(m_socket, &QTcpSocket::readyRead, this, [this] {
    if (m_socket) m_socket->readAll();
  });
  connect(m_socket, &QTcpSocket::bytesWritten, this, &SocketEngine::pump);
  connect(m_socket, &QTcpSocket::errorOccurred, this, &SocketEngine::closeFlushed);
  connect(m_socket, &QTcpSocket::disconnected, this, &SocketEngine::closeFlushed);
  QTimer::singleShot(kFlushTimeoutMs, this, &SocketEngine::closeFlushed);
  pump();
}

void SocketEngine::endSending() {
  // Everything queued has been handed to the system: end the sending side
  // only, so that the data goes out before the end of stream, and wait for
  // the peer to close (closing at once with unread input would reset the
  // link and could lose the data still in flight).
  m_bSendingEnded = true;
  const qintptr fd = m_socket->socketDescriptor();
  if (fd < 0 || ::shutdown(static_cast<int>(fd), SHUT_WR) != 0) closeFlushed();
}

void SocketEngine::closeFlushed() {
  m_bCloseAfterFlush = false;
  m_bSocketClose = true;
  DisConnectServer();
  deleteLater();
}

void SocketEngine::onConnected() {
  if (m_bSocketClose) return;
  m_bConnected = true;
  if (m_pDelegate) m_pDelegate->SocketEngine_ConnectOK();
  pump();
}

void SocketEngine::onReadyRead() {
  if (m_bSocketClose || !m_socket) return;
  while (!m_bSocketClose && m_socket && m_socket->bytesAvailable() > 0 && m_pDelegate) {
    const qint64 n = m_socket->read(m_readBuffer.data(), kReadChunk);
    if (n < 1) break;
    m_pDelegate->SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(m_readBuffer.constData()),
                                          static_cast<int>(n));
  }
}

bool SocketEngine::connectCompleted() const {
  if (m_bConnected) return true;
  if (!m_socket || m_bSocketClose) return false;
  // The socket names its descriptor only once it has seen the connect
  // complete; while connecting, the notifier watching for that completion
  // holds it.
  qintptr fd = m_socket->socketDescriptor();
  if (fd < 0) {
    const QList<QSocketNotifier*> notifiers = m_socket->findChildren<QSocketNotifier*>();
    for (const QSocketNotifier* notifier : notifiers)
      if (notifier->type() == QSocketNotifier::Write) fd = notifier->socket();
  }
  if (fd < 0) return false;
  // Only a connected socket has a peer; asking leaves the socket's pending
  // state (and error) for its own notice.
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  return ::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

void SocketEngine::readWaiting() {
  if (m_bSocketClose || !m_socket || !m_bConnected) return;
  onReadyRead();  // what the socket has taken from the system already
  // Then what the system holds: newer than the socket's, so the order stays.
  while (!m_bSocketClose && m_socket && m_pDelegate) {
    const qintptr fd = m_socket->socketDescriptor();
    if (fd < 0) return;
    ssize_t n;
    do {
      n = ::recv(static_cast<int>(fd), m_readBuffer.data(), kReadChunk, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    // Nothing more, or the end of the stream, which the socket's own notice
    // reports.
    if (n < 1) return;
    m_pDelegate->SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(m_readBuffer.constData()),
                                          static_cast<int>(n));
  }
}

void SocketEngine::onBytesWritten() {
  if (m_bSocketClose || !m_socket) return;
  // Bytes are handed over only while the socket holds none, so once it holds
  // none again everything handed so far has gone.
  if (m_socket->bytesToWrite() == 0 && m_sentTotal < m_handedTotal) {
    m_sentTotal = m_handedTotal;
    if (m_pDelegate) m_pDelegate->SocketEngine_DataSent(m_sentTotal);
    if (m_bSocketClose || !m_socket) return;
  }
  pump();
}

void SocketEngine::onSocketError() {
  if (m_bSocketClose || !m_socket) return;
  fail(failureCode(m_socket->error()));
}

void SocketEngine::onDisconnected() {
  if (m_bSocketClose || !m_socket) return;
  fail(0);
}

void SocketEngine::fail(int code) {
  m_bConnected = false;
  DisConnectServer();
  if (m_pDelegate) m_pDelegate->SocketEngine_ConnectFailed(code);
}

bool SocketEngine::socketIdle() const {
  return m_socket && m_bConnected && m_socket->state() == QAbstractSocket::ConnectedState &&
         m_socket->bytesToWrite() == 0;
}

bool SocketEngine::queueEmpty() {
  return m_pSendDataArray.empty();
}

void SocketEngine::pump() {
  if (m_bSocketClose || m_bSendingEnded || !socketIdle()) return;
  if (m_totalBufferLen > byteIndex || !queueEmpty()) {
    if (m_totalBufferLen <= byteIndex) gather();
    writeGathered();
    return;  // the heart buffer waits while ordinary packets are pending
  }
  if (m_bCloseAfterFlush) {
    endSending();
    return;
  }
  writeHeart();
}

void SocketEngine::gather() {
  m_senfBuff.clear();
  byteIndex = 0;
  while (!m_pSendDataArray.empty()) {
    const QByteArray& head = m_pSendDataArray.front();
    const qint64 total = static_cast<qint64>(m_senfBuff.size()) + head.size();
    if (total > kGatherLimit && !m_senfBuff.isEmpty()) break;
    // A packet larger than the whole gather limit goes out on its own.
    m_senfBuff.append(head);
    m_queuedBytes -= head.size();
    m_pSendDataArray.pop_front();
    if (total > kGatherLimit) break;
  }
  m_totalBufferLen = static_cast<int>(m_senfBuff.size());
}

bool SocketEngine::writeGathered() {
  if (m_totalBufferLen <= byteIndex) return false;
  const qint64 n = m_socket->write(m_senfBuff.constData() + byteIndex, m_totalBufferLen - byteIndex);
  if (n <= 0) return false;
  ++m_writeCount;
  byteIndex += static_cast<int>(n);
  m_handedTotal += n;
  if (byteIndex >= m_totalBufferLen) {
    byteIndex = 0;
    m_totalBufferLen = 0;
    m_senfBuff.clear();
  }
  return true;
}

void SocketEngine::writeHeart() {
  if (_sendData.size() <= HeartbyteIndex) return;
  const qint64 n = m_socket->write(_sendData.constData() + HeartbyteIndex, _sendData.size() - HeartbyteIndex);
  if (n <= 0) return;
  ++m_writeCount;
  HeartbyteIndex += static_cast<int>(n);
}

}  // namespace device
