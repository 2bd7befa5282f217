/*
 * Runs one device link from connect to close. Socket events feed the receive buffer, and the parse
 * loop hands it to the family's Base_OnReceiveDataPackage until that reports nothing more. Four
 * timers watch the connect, the first answer, the heartbeat and the device's silence. When the
 * link fails, it is closed before the delegate hears of it. Flags rather than locks guard against
 * calls that come back in from a callback.
 */
#include "device/ServerBase.h"

#include "device/DeviceLog.h"
#include "device/LinkTimings.h"
#include "device/ServerBaseProtocol.h"
#include "device/SocketEngine.h"
#include "device/tagBITMAPINFOHEADER.h"

namespace device {

void SocketEngineCloser::operator()(SocketEngine* engine) const {
  if (!engine) return;
  engine->waitHandleOver();
  engine->DisConnectServer();
  // The engine outlives this call until its deferred deletion, by which time the session may be
  // gone, so it must not keep a pointer to it.
  engine->setDelegate(nullptr);
  engine->deleteLater();
}

ServerBase::ServerBase(QObject* parent) : QObject(parent) {
  const QString unknown = QStringLiteral("Unknown");
  m_strDeviceName = m_strDeviceID = m_strDeviceMAC = m_strDeviceSoftwareVersion = unknown;
  m_strDeviceBuildDate = m_strDeviceHardVersion = m_strDeviceMCUVersion = m_strDeviceKernelVersion = unknown;
}

ServerBase::~ServerBase() {
  StopHeartTimer();
  StopReconnectTimer();
  m_DataSocket.reset();
}

bool ServerBase::ConnectServer(const QString& address, int dataPort, int cmdPort, const QString& username,
                               const QString& password, bool pcDvr) {
  m_DataSocket.reset();
  // The engine stays local until its connect has started. On failure it is closed on leaving the
  // scope, and the session has no socket but keeps its earlier address and login.
  std::unique_ptr<SocketEngine, SocketEngineCloser> engine(new SocketEngine);
  engine->setDelegate(this);
  if (!engine->ConnectServer(address, pcDvr ? cmdPort : dataPort)) {
    qCWarning(lcDeviceLink) << "session could not start its connection";
    return false;
  }
  m_DataSocket = std::move(engine);
  m_connectWait.start(LinkTimings::watchdogMs());
  m_firstAnswerWait.cancel();
  // -1 tells the wait for a greeting from the wait for a login answer.
  m_loginEnd = -1;
  m_bLoginWritten = m_bLoginAnswered = false;
  ResetReceiveState();
  m_iDataPort = dataPort;
  m_iCommandPort = cmdPort;
  m_bFirstCommand = pcDvr;
  m_strAddress = address;
  m_strUsername = username;
  m_strUserPassword = password;
  return true;
}

void ServerBase::ResetReceiveState() {
  if (m_bParsing) {
    // Clearing now would pull the bytes from under the packet being parsed. The loop sees the
    // flag, stops and does the reset itself.
    m_bResetPending = true;
    return;
  }
  resetReceiveNow();
}

void ServerBase::resetReceiveNow() {
  m_bResetPending = false;
  m_reentered.clear();
  m_bLinkClosed = false;
  m_receive.clear();
  m_bVersionChecked = false;
  Base_ResetReceiveState();
}

// Cancels all four timers, so none fires for a closed link. The unparsed bytes stay, since a
// parser may be calling this from inside the loop.
void ServerBase::DisConnectServer() {
  StopHeartTimer();
  StopReconnectTimer();
  m_connectWait.cancel();
  m_firstAnswerWait.cancel();
  closeLink();
}

void ServerBase::LoginAnswered() {
  m_bLoginAnswered = true;
  m_firstAnswerWait.cancel();
}

void ServerBase::sendLogin(const std::vector<uint8_t>& packet) {
  clientsTurn();
  sendPacket(packet);
  // Read after queueing, so the total includes the login. If it is 200, a sent total of 150
  // changes nothing and 200 starts the wait for the answer.
  if (m_DataSocket) m_loginEnd = m_DataSocket->queuedTotal();
}

void ServerBase::SocketEngine_DataSent(int64_t sentTotal) {
  if (m_loginEnd < 0 || m_bLoginWritten || sentTotal < m_loginEnd) return;
  m_bLoginWritten = true;
  devicesTurn();
}

void ServerBase::devicesTurn() {
  // The answer can be handled before the notice that the login was written; no wait may start
  // then.
  if (!m_bLoginAnswered) m_firstAnswerWait.start(LinkTimings::watchdogMs());
}

void ServerBase::clientsTurn() { m_firstAnswerWait.cancel(); }

void ServerBase::firstAnswerMissed() {
  // Noted before reading, because a greeting read below can make the family send its login and so
  // change m_loginEnd.
  const bool greeting = m_loginEnd < 0;
  // What came in time may not have been read yet: read it first.
  if (m_DataSocket) m_DataSocket->readWaiting();
  // Reading may have closed the link, brought the answer or begun a new wait. A login just queued
  // but not yet written is the client's turn, so that ends this wait too.
  if (m_bLinkClosed || m_bLoginAnswered || m_firstAnswerWait.isPending() || (greeting && m_loginEnd >= 0)) return;
  if (greeting) {
    qCWarning(lcDeviceLink) << "device sent no greeting within a watchdog period, closing the link";
  } else {
    qCWarning(lcDeviceLink) << "device gave no answer to the login within a watchdog period, closing the link";
  }
  // Close first: the delegate may connect again from inside its callback, and a later close would
  // take down the new link.
  DisConnectServer();
  reportNetworkError();
}

void ServerBase::connectWaitOver() {
  if (m_DataSocket && m_DataSocket->connectCompleted()) {
    qCInfo(lcDeviceLink) << "device took the link, its notice still on its way";
    m_connectWait.start(LinkTimings::watchdogMs());
    return;
  }
  qCWarning(lcDeviceLink) << "device did not take the link within a watchdog period, closing it";
  DisConnectServer();
  reportNetworkError();
}

void ServerBase::closeLink() {
  // Set before the engine goes, so that bytes it still delivers while closing are dropped by
  // SocketEngine_ReceiveData.
  m_bLinkClosed = true;
  m_DataSocket.reset();
}

uint64_t ServerBase::GetChannelState(int selector) const {
  switch (selector) {
    case ChannelState::kVideoLoss: return m_lVideoLossState;
    case ChannelState::kMotion: return m_lMotionState;
    case ChannelState::kSensor: return m_lSensorState;
    case ChannelState::kAlarmOut: return m_lSwitchState;
    case ChannelState::kScheduleRecord: return m_lSheduleRecState;
    case ChannelState::kManualRecord: return m_lManualRecState;
    case ChannelState::kSensorRecord: return m_lSensorRecState;
    case ChannelState::kMotionRecord: return m_lMotionRecState;
    default: return 0;
  }
}

void ServerBase::ReportChannelLights() {
  if (!m_pDelegate) return;
  // Only three of the eight masks are passed on; GetChannelState gives the others.
  m_pDelegate->OnUpdateChannelLight({m_lVideoLossState, m_lMotionState, m_lSensorState, m_iVideoChannelCount});
}

void ServerBase::StartHeartTimer() { armHeart(); }

void ServerBase::StopHeartTimer() { m_HeartTimer.cancel(); }

void ServerBase::StartReconnectTimer() {
  m_ReconnectCount = 0;
  armWatchdog();
}

void ServerBase::StopReconnectTimer() { m_ReconnectTimer.cancel(); }

void ServerBase::armHeart() {
  // The due time is kept beside the timer so that the tick can tell how late it runs.
  m_heartDueMs = m_clock.nowMs() + LinkTimings::heartbeatMs();
  m_HeartTimer.start(LinkTimings::heartbeatMs());
}

void ServerBase::armWatchdog() {
  m_watchdogDueMs = m_clock.nowMs() + LinkTimings::watchdogMs();
  m_ReconnectTimer.start(LinkTimings::watchdogMs());
}

bool ServerBase::heldUpSince(int64_t dueMs) const {
  return LinkTimings::clientHeldUp(m_clock.nowMs() - dueMs);
}

void ServerBase::resumedAfterGap(int64_t dueMs, bool heartRunning, bool watchdogRunning) {
  // The client could neither send its heartbeats nor read its socket: that
  // time is not the device's silence.
  qCInfo(lcDeviceLink) << "client was held up for" << m_clock.nowMs() - dueMs
                       << "ms: heartbeat now, a whole watchdog period from now";
  if (watchdogRunning) StartReconnectTimer();
  if (!heartRunning) return;
  armHeart();
  Base_HeartTimerLoop();
}

void ServerBase::heartTick() {
  if (heldUpSince(m_heartDueMs)) {
    // The other timer is asked whether it is running, so that one stopped on purpose is not
    // started again.
    resumedAfterGap(m_heartDueMs, true, m_ReconnectTimer.isPending());
    return;
  }
  // Armed before the hook runs, so a StopHeartTimer called from the hook still holds.
  armHeart();
  Base_HeartTimerLoop();
}

void ServerBase::Base_ReconnectTimerLoop() {
  if (heldUpSince(m_watchdogDueMs)) {
    resumedAfterGap(m_watchdogDueMs, m_HeartTimer.isPending(), true);
    return;
  }
  armWatchdog();
  // Bytes that came in the period count, read or not.
  if (m_ReconnectCount == 0 && m_DataSocket) m_DataSocket->readWaiting();
  if (m_bLinkClosed) return;
  if (m_ReconnectCount == 0) {
    qCWarning(lcDeviceLink) << "device silent for a whole watchdog period, closing the link";
    DisConnectServer();
    reportNetworkError();
  }
  // Each period counts afresh: three chunks in one period keep the link for that period only, and
  // a following period with none closes it.
  m_ReconnectCount = 0;
}

void ServerBase::SocketEngine_ConnectOK() {
  m_connectWait.cancel();
  Base_ConnectOK();
  // A family that logs in only once the device has greeted has sent
  // nothing: the device's turn from now on.
  if (m_loginEnd < 0) devicesTurn();
}

void ServerBase::SocketEngine_ConnectFailed(int error) {
  qCInfo(lcDeviceLink) << "link ended, code" << error;
  DisConnectServer();
  reportNetworkError();
}

void ServerBase::reportNetworkError() {
  if (m_pDelegate) m_pDelegate->OnNetworkError();
}

void ServerBase::SocketEngine_ReceiveData(const uint8_t* data, int length) {
  if (!data || length <= 0 || m_bLinkClosed) return;
  // Counted before parsing, so even a piece of an unfinished packet shows that the device is
  // alive.
  ++m_ReconnectCount;
  if (m_bParsing) {  // from inside a callback of the loop below: read once it is done
    // The side buffer has the same limit as the main one, so a long callback cannot let it grow
    // without bound.
    if (m_reentered.size() + static_cast<size_t>(length) > m_receive.capacity()) {
      Base_FramingLost("receive backlog exceeds the buffer");
      return;
    }
    m_reentered.insert(m_reentered.end(), data, data + length);
    return;
  }
  if (!m_receive.append(data, static_cast<size_t>(length))) {
    Base_FramingLost("receive backlog exceeds the buffer");
    return;
  }
  parseReceived();
}

void ServerBase::parseReceived() {
  m_bParsing = true;
  for (;;) {
    while (!m_bLinkClosed && !m_bResetPending && Base_OnReceiveDataPackage()) {
    }
    // A pending reset or a closed link leaves m_reentered unread; resetReceiveNow discards it.
    if (m_bResetPending || m_bLinkClosed || m_reentered.empty()) break;
    std::vector<uint8_t> more;
    more.swap(m_reentered);
    if (!m_receive.append(more.data(), more.size())) {
      // Cleared before the failure is reported: a reconnect from the delegate would otherwise
      // leave its reset pending with no loop left to do it.
      m_bParsing = false;
      Base_FramingLost("receive backlog exceeds the buffer");
      return;
    }
  }
  m_bParsing = false;
  if (m_bResetPending) resetReceiveNow();
}

void ServerBase::Base_FramingLost(const char* reason) {
  // A link already closed is not reported a second time.
  if (m_bLinkClosed) return;
  qCWarning(lcDeviceLink) << "stream framing lost:" << reason;
  DisConnectServer();
  m_receive.clear();
  reportNetworkError();
}

void ServerBase::sendPacket(const std::vector<uint8_t>& packet) {
  // Without a socket the packet is dropped and the caller is not told.
  if (m_DataSocket) m_DataSocket->SendData(packet.data(), static_cast<int>(packet.size()));
}

void ServerBase::sendHeartPacket(const std::vector<uint8_t>& packet) {
  if (m_DataSocket) m_DataSocket->SendHeartData(packet.data(), static_cast<int>(packet.size()));
}

void ServerBase::ReportVideoFormat(int channel, std::span<const uint8_t> payload) {
  const auto format = tagBITMAPINFOHEADER::decode(payload);
  if (!format) {
    qCWarning(lcDeviceLink) << "video format too short, dropped:" << payload.size();
  } else if (m_pDelegate) {
    m_pDelegate->OnVideoFormat(VideoFormat::Of(channel, *format));
  }
}

void ServerBase::ReportVideoFrame(int channel, std::span<const uint8_t> payload, int64_t timeStamp, bool key,
                                  int32_t index) {
  // Tested before the frame is made, so no bytes are copied when nobody listens.
  if (!m_pDelegate || payload.empty()) return;
  const VideoFrame frame =
      VideoFrame::Make(channel, payload.data(), static_cast<int>(payload.size()), timeStamp, key, index);
  if (frame.IsNull()) {
    qCWarning(lcDeviceLink) << "video frame could not be kept, dropped:" << payload.size();
    return;
  }
  m_pDelegate->OnVideoFrame(frame);
}

}  // namespace device
