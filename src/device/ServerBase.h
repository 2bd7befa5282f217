#pragma once

#include "device/ReceiveBuffer.h"
#include "device/SocketEngineProtocol.h"
#include "platform/DelayedCall.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace device {

class SERVER_BASE_PROTOCOL;
class SocketEngine;

// Closes a socket engine and deletes it later, so that an engine can be let
// go of from inside its own callbacks.
struct SocketEngineCloser {
  void operator()(SocketEngine* engine) const;
};

// The base of the device sessions: the socket engine, the receive buffer and
// its parse loop, the heartbeat timer and the receive watchdog,
// and the device's identity, counts, capabilities, rights and states. The
// request operations are empty here; each family fills in its own.
class ServerBase : public QObject, public SOCKET_ENGINE_PROTOCOL {
  Q_OBJECT

 public:
  explicit ServerBase(QObject* parent = nullptr);
  ~ServerBase() override;

  bool ConnectServer(const QString& address, int dataPort, int cmdPort, const QString& username,
                     const QString& password, bool pcDvr);
  void DisConnectServer();

  QString GetDeviceName() const { return m_strDeviceName; }
  QString GetDeviceID() const { return m_strDeviceID; }
  QString GetDeviceMAC() const { return m_strDeviceMAC; }
  QString GetDeviceSoftwareVersion() const { return m_strDeviceSoftwareVersion; }
  QString GetDeviceBuildDate() const { return m_strDeviceBuildDate; }
  QString GetDeviceHardVersion() const { return m_strDeviceHardVersion; }
  QString GetDeviceMCUVersion() const { return m_strDeviceMCUVersion; }
  QString GetDeviceKernelVersion() const { return m_strDeviceKernelVersion; }
  int GetVideoChannelCount() const { return m_iVideoChannelCount; }
  int GetAudioChannelCount() const { return m_iAudioChannelCount; }
  int GetAlarmOutCount() const { return m_iAlarmOutCount; }
  int GetSensorOutCount() const { return m_iSensorOutCount; }
  uint64_t GetChannelState(int selector) const;
  uint32_t GetUserAuthority() const { return m_lUserAuthority; }
  uint64_t GetPlaybackAuthority() const { return m_lPlaybackAuthority; }
  uint64_t GetPtzAuthority() const { return m_lPtzAuthority; }
  uint64_t GetLiveAuthority() const { return m_lLiveAuthority; }
  bool GetAudioEnable() const { return m_bAudioEnable; }
  bool GetTalkEnable() const { return m_bTalkEnable; }
  bool GetPTZEnable() const { return m_bPTZEnable; }
  bool GetColorSetEnable() const { return m_bColorSetEnable; }
  bool GetNeedShowFrameResouce() const { return m_bNeedShowFrameResource; }
  bool GetIsHDChipDevice() const { return m_bHDChipDevice; }
  bool GetIsNVRDevice() const { return m_bNVRDevice; }
  bool GetBareAudioDevice() const { return m_bBareAudioDevice; }
  int GetPresetNumber() const { return m_iPtzPresetNumber; }
  int GetCruiseNumber() const { return m_iPtzCruiseNumber; }
  bool GetCopyEnable() const { return m_bCanCopy; }
  uint32_t GetDeviceType() const { return m_lProductType; }
  void SetNetHaveEnvodeAndMaxbit(int32_t value) { m_lNetHaveEnvodeAndMaxbit = value; }
  int32_t GetNetHaveEnvodeAndMaxbit() const { return m_lNetHaveEnvodeAndMaxbit; }
  void SetRecordHaveEncodeAndMaxbit(int32_t value) { m_lRecordHaveEncodeAndMaxbit = value; }
  int32_t GetRecordHaveEncodeAndMaxbit() const { return m_lRecordHaveEncodeAndMaxbit; }

  void StartHeartTimer();
  void StopHeartTimer();
  void StartReconnectTimer();
  void StopReconnectTimer();
  void Base_ReconnectTimerLoop();

  // Requests; empty here, filled in by the families.
  virtual void RequestLive(uint32_t /*channelMask*/) {}
  virtual void CancelLive(uint32_t /*keepMask*/) {}
  virtual void RequestAudio(uint32_t /*channelPlusOne*/) {}
  virtual void RequestTalk(bool /*on*/, int32_t /*channel*/) {}
  virtual void RequestColor(int /*channel*/, uint32_t /*color*/, int /*operation*/) {}
  virtual void RequestPTZ(int /*channel*/, int /*command*/, int /*index*/) {}
  // A null list sends nothing.
  virtual void RequestConfigure(const QList<int>* /*items*/, bool /*defaults*/) {}
  virtual void SearchPlaybackData(uint64_t /*channelMask*/, int64_t /*begin*/, int64_t /*end*/, int /*searchType*/,
                                  int64_t /*eventMask*/) {}
  virtual void RequestPlaybackData(uint64_t /*channelMask*/, int64_t /*begin*/, int64_t /*end*/) {}
  // Called on the main thread; a family may defer the send (ROV3 does).
  virtual void SendPlayBackIndex(int32_t /*frameIndex*/) {}
  virtual void RequestStopRemotePlayback() {}
  virtual void QueryNetWorkInformation() {}
  virtual void QueryOnlineUserInformation() {}
  virtual void RequestEnterConfigure() {}
  virtual void LeaveConfigure() {}
  virtual void QuertyConfigureItem(const QList<int>* /*items*/, bool /*defaults*/) {}
  virtual void SaveConfigureItem(const uint8_t* /*data*/, int /*length*/) {}
  // The recorder answered a configuration query sent before the link's last
  // `requestsSince` requests to enter or save.
  virtual void ConfigureQueryAnswered(uint64_t /*requestsSince*/) {}
  virtual void CheckEmail(const uint8_t* /*data*/, int /*length*/) {}
  virtual void OnGetAudioRecordData(const uint8_t* /*pcm*/, int /*byteLength*/) {}
  virtual void RequestCruisePreview(int /*channel*/, const uint8_t* /*data*/, int /*length*/) {}
  virtual void SendGetLastStreamError() {}
  virtual void QueryPtzConfigure(int /*channel*/) {}

  // Socket engine events.
  void SocketEngine_ConnectOK() override;
  void SocketEngine_ConnectFailed(int error) override;
  void SocketEngine_ReceiveData(const uint8_t* data, int length) override;
  void SocketEngine_DataSent(int64_t sentTotal) override;

  SERVER_BASE_PROTOCOL* delegate() const { return m_pDelegate; }
  void setDelegate(SERVER_BASE_PROTOCOL* d) { m_pDelegate = d; }
  // Forgets what the link received so far: the unparsed bytes, the greeting
  // check and a packet half rebuilt from its pieces, so that the next bytes
  // are read as a new connection's. Done at every connect; the fuzz targets
  // also use it to read many streams with one session.
  void ResetReceiveState();
  int m_ReconnectCount = 0;

  // Decodes a channel's video format record and tells the delegate; a record
  // too short to read is dropped with one log line.
  void ReportVideoFormat(int channel, std::span<const uint8_t> payload);
  // Makes the frame's value (its one copy of the bytes) and tells the
  // delegate; an empty frame is dropped.
  void ReportVideoFrame(int channel, std::span<const uint8_t> payload, int64_t timeStamp, bool key, int32_t index);

  // True once the link was closed (by the owner, a failure or lost framing);
  // the parse loop stops then.
  bool linkClosed() const { return m_bLinkClosed; }
  // The device's turn: the link is up (and the login written, where the
  // client speaks first) and its first answer is awaited.
  bool awaitsFirstAnswer() const { return m_firstAnswerWait.isPending(); }

 protected:
  virtual void Base_ConnectOK() {}
  // Consumes at most one unit (greeting or packet) from the receive buffer;
  // true when it consumed something and more may follow.
  virtual bool Base_OnReceiveDataPackage() { return false; }
  virtual void Base_HeartTimerLoop() {}
  // The family's part of ResetReceiveState (never from inside the parse loop).
  virtual void Base_ResetReceiveState() {}

  // The stream cannot be parsed any further: log once, close the link and
  // report a network error, so that the owner's retry starts afresh.
  void Base_FramingLost(const char* reason);
  // Sends the login. The wait for the device's answer starts once its bytes
  // have gone to the system.
  void sendLogin(const std::vector<uint8_t>& packet);
  // The device answered the login (taken or refused): the wait for its
  // first answer is over.
  void LoginAnswered();
  // Tells the delegate that a state message changed the masks.
  void ReportChannelLights();
  void sendPacket(const std::vector<uint8_t>& packet);
  void sendHeartPacket(const std::vector<uint8_t>& packet);
  ReceiveBuffer& receiveBuffer() { return m_receive; }
  SocketEngine* engine() const { return m_DataSocket.get(); }

  uint32_t m_lCurVideoChannel = 0;
  uint32_t m_lCurAudioChannel = 0;
  int32_t m_lCurTalkChannel = 0;
  bool m_bVersionChecked = false;
  bool m_bFirstCommand = false;

  int m_iVideoChannelCount = 0;
  int m_iAudioChannelCount = 0;
  int m_iAlarmOutCount = 0;
  int m_iSensorOutCount = 0;
  int m_iPtzPresetNumber = 0;
  int m_iPtzCruiseNumber = 0;

  bool m_bAudioEnable = true;
  bool m_bTalkEnable = true;
  bool m_bPTZEnable = true;
  bool m_bColorSetEnable = false;
  bool m_bNeedShowFrameResource = true;
  bool m_bHDChipDevice = false;
  bool m_bNVRDevice = false;
  bool m_bBareAudioDevice = false;
  bool m_bCanCopy = true;

  QString m_strDeviceName;
  QString m_strDeviceID;
  QString m_strDeviceMAC;
  QString m_strDeviceSoftwareVersion;
  QString m_strDeviceBuildDate;
  QString m_strDeviceHardVersion;
  QString m_strDeviceMCUVersion;
  QString m_strDeviceKernelVersion;

  QString m_strAddress;
  int m_iDataPort = 0;
  int m_iCommandPort = 0;
  QString m_strUsername;
  QString m_strUserPassword;

  uint64_t m_lVideoLossState = 0;
  uint64_t m_lMotionState = 0;
  uint64_t m_lSensorState = 0;
  uint64_t m_lSwitchState = 0;
  uint64_t m_lManualRecState = 0;
  uint64_t m_lSensorRecState = 0;
  uint64_t m_lMotionRecState = 0;
  uint64_t m_lSheduleRecState = 0;

  uint32_t m_lUserAuthority = 0xFFFF;
  uint64_t m_lPlaybackAuthority = ~uint64_t{0};
  uint64_t m_lPtzAuthority = ~uint64_t{0};
  uint64_t m_lLiveAuthority = ~uint64_t{0};
  int32_t m_lRecordHaveEncodeAndMaxbit = 0;
  int32_t m_lNetHaveEnvodeAndMaxbit = 0;
  uint32_t m_lProductType = 0;

 private:
  void closeLink();
  void reportNetworkError();
  void parseReceived();
  void resetReceiveNow();
  void firstAnswerMissed();
  void devicesTurn();
  void clientsTurn();
  void connectWaitOver();
  void heartTick();
  void armHeart();
  void armWatchdog();
  // True when a tick due at dueMs comes so late that the client itself was
  // held up (stopped, suspended, swapped out) for more than a heartbeat.
  bool heldUpSince(int64_t dueMs) const;
  // After such a gap: a heartbeat now, and a whole watchdog period from now
  // (for the timers that were running).
  void resumedAfterGap(int64_t dueMs, bool heartRunning, bool watchdogRunning);

  SERVER_BASE_PROTOCOL* m_pDelegate = nullptr;
  std::unique_ptr<SocketEngine, SocketEngineCloser> m_DataSocket;
  ReceiveBuffer m_receive;
  // Main thread only, so no lock: a guard against a callback of the parse
  // loop reaching back into it (bytes or a reset asked meanwhile wait for
  // the loop to stop).
  bool m_bParsing = false;
  bool m_bResetPending = false;
  std::vector<uint8_t> m_reentered;
  platform::Scheduler& m_clock = platform::Scheduler::current();
  // The heartbeat and the receive watchdog, each re-armed at its tick, with
  // the time on the scheduler's clock its next tick is due.
  platform::DelayedCall m_HeartTimer{[this] { heartTick(); }, m_clock};
  platform::DelayedCall m_ReconnectTimer{[this] { Base_ReconnectTimerLoop(); }, m_clock};
  int64_t m_heartDueMs = 0;
  int64_t m_watchdogDueMs = 0;
  // A connect the device does not take within a watchdog period ends as a
  // lost link; one the system has completed is not the device's fault,
  // though its notice has not come yet (a client held up sees the notice and
  // this wait in either order).
  platform::DelayedCall m_connectWait{[this] { connectWaitOver(); }, m_clock};
  // The wait for the device's first answer counts the device's own time
  // only, one watchdog period for each thing it is to send: its greeting,
  // where it speaks first (from the link up; the login waits for it), and
  // the answer to the login (from the login gone to the system). The
  // client's own delays (a connect it has not yet seen complete, a login not
  // yet written) do not count, and bytes that came before the end of a
  // period are read before the device is blamed.
  platform::DelayedCall m_firstAnswerWait{[this] { firstAnswerMissed(); }, m_clock};
  // The send queue's total at the end of the login; -1 before it is sent.
  int64_t m_loginEnd = -1;
  bool m_bLoginWritten = false;
  bool m_bLoginAnswered = false;
  bool m_bLinkClosed = false;
};

}  // namespace device
