#pragma once

#include "device/ServerBase.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace device {

class DateSocketOperation;

// The session of PC-based recorders (server type 4): a command link to the
// device's command port (identification, login, device facts, alarm and
// record states, PTZ) and one data link per live channel to its data port,
// which carries that channel's video and audio. No heartbeat, no watchdog.
class ServerPCDVR : public ServerBase {
  Q_OBJECT

 public:
  enum Command : uint32_t {
    kLoginAccepted = 48,
    kIgnored51 = 51,
    kLoginRefused = 58,
    kIgnored5063 = 5063,
    kVideoLossState = 5064,
    kSwitchState = 5065,
    kIgnored5068 = 5068,
    kScheduleRecState = 5069,
    kManualRecState = 5070,
    kMotionState = 5079,
    kSensorState = 5080,
  };
  // Where the data of a command-link reply begins.
  static constexpr size_t kReplyData = 17;
  static constexpr size_t kLoginRecordSize = 188;
  static constexpr size_t kMaskSize = 64;

  explicit ServerPCDVR(QObject* parent = nullptr);
  ~ServerPCDVR() override;

  void SendCmdId();
  void Login(const QString& username, const QString& password);
  void RequestLive(uint32_t channelMask) override;
  void CancelLive(uint32_t keepMask) override;
  void RequestAudio(uint32_t channelPlusOne) override;
  void RequestPTZ(int channel, int command, int index) override;
  void AddDataLinkToList(int channel);
  void RemoveDataLinkToList(int channel);
  void SendIFrameRequest(int channel);
  static uint64_t ChangeCharArrayToLonglong(std::span<const uint8_t> bytes);

  bool m_bSendError() const { return m_sendError; }
  void setM_bSendError(bool on) { m_sendError = on; }
  // A data link failed: the first failure after a login is reported as a
  // link failure of the session.
  void OnDataLinkFailed(int error);
  // The live data links, in the order they were opened.
  std::vector<int> dataLinkChannels() const;

  void SocketEngine_ReceiveData(const uint8_t* data, int length) override;

 protected:
  void Base_ConnectOK() override;
  bool Base_OnReceiveDataPackage() override;

 private:
  struct LinkCloser {
    void operator()(DateSocketOperation* link) const;
  };
  using Link = std::unique_ptr<DateSocketOperation, LinkCloser>;

  void OnCommand(uint32_t command, std::span<const uint8_t> data);
  void ParseLoginReturn(std::span<const uint8_t> data);
  bool onMaskReply(uint32_t command, std::span<const uint8_t> data);
  DateSocketOperation* findLink(int channel) const;
  bool channelInRange(int channel) const;

  std::vector<Link> m_pDataLinkList;
  bool m_sendError = false;
};

}  // namespace device
