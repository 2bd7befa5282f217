#pragma once

#include "device/PackHeadSession.h"
#include "device/codec/G711Codec.h"

#include <cstdint>
#include <span>

namespace device {

struct _ipc_frame_head;

// The session of single-channel IP cameras (server type 7): the ROV3 packet
// head and heartbeat, the DVR2 pieces, a login sent only after the greeting
// (which carries the parameters that mask the credentials), media with their
// own 40-byte head, live video gated to start at a key frame, A-law camera
// and talk audio, PTZ, the cruise count and motion and sensor alarms. A head
// without the "1111" flag means the stream lost its framing: the link is
// closed and a network error reported.
class ServerIPcamera : public PackHeadSession {
  Q_OBJECT

 public:
  enum Command : uint32_t {
    kLoginAccepted = 0x1000101,
    kLoginRefused = 0x1000102,
    kConfigureReply = 0x1000405,
    kTalkAccepted = 0x1000701,
    kMotionState = 0x1000B01,
    kSensorState = 0x1000B02,
    kMedia = 0x1000C01,
    kTalkMedia = 0x1000C03,
  };
  static constexpr size_t kLoginReplySize = 200;
  // Talk blocks the encoder takes: 320 samples.
  static constexpr int kTalkBytes = 640;
  static constexpr int kStreamIndex = 2;

  explicit ServerIPcamera(QObject* parent = nullptr);
  ~ServerIPcamera() override;

  void Login(const QString& username, const QString& password);
  void RequestLive(uint32_t channelMask) override;
  void CancelLive(uint32_t keepMask) override;
  void RequestAudio(uint32_t channelPlusOne) override;
  void RequestTalk(bool on, int32_t channel) override;
  void OnGetAudioRecordData(const uint8_t* pcm, int byteLength) override;
  void RequestPTZ(int channel, int command, int index) override;
  void QuertyConfigureItem(const QList<int>* items, bool defaults) override;
  void QueryPtzConfigure(int channel) override;

 protected:
  void Base_ConnectOK() override;
  void OnGreeting(std::span<const uint8_t> greeting) override;
  void OnPacket(uint32_t command, std::span<const uint8_t> data) override;
  void FrameData(std::span<const uint8_t> data) override;
  bool ChecksHeadFlag() const override { return true; }

 private:
  void ResoluteFramData(std::span<const uint8_t> data);
  void DecodeAudioFrame(int channel, const _ipc_frame_head& head, std::span<const uint8_t> data);
  // The format of the decoded audio: 8 kHz mono 16-bit PCM.
  void reportPcmFormat(int channel);
  void OnCommand(uint32_t command, std::span<const uint8_t> data);
  void onStateCommand(uint32_t command, std::span<const uint8_t> data);
  void ParseLoginReturn(std::span<const uint8_t> data);
  void ParseConfigureReply(std::span<const uint8_t> data);

  uint32_t m_encryptType = 0;
  uint32_t m_encryptParam = 0;
  G711Codec m_AudioDecode;
  bool m_bNeedSendFrameHeader = true;
  bool m_bNeedSendAudioHeader = true;
  bool m_bNeedSendTalkHeader = true;
  int m_iCurrentStreanIndex = kStreamIndex;
};

}  // namespace device
