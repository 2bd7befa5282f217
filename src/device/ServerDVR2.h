#pragma once

#include "device/PackHeadSession.h"
#include "device/codec/CAudioG726.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <span>

namespace device {

// The session of DVR2 recorders (server type 5): the ROV3 packet head,
// greeting and heartbeat, frames split into pieces of their own layout, live
// video and audio (G.726 or plain PCM), PTZ, alarm and record states, and
// talk audio in plain PCM. No receive watchdog runs for this family.
class ServerDVR2 : public PackHeadSession {
  Q_OBJECT

 public:
  enum AudioFormat { kAudioPcm = 0, kAudioG726 = 1, kAudioOther = 3 };
  enum Command : uint32_t {
    kLoginAccepted = 0x10001,
    kLoginRefused = 0x10002,
    kVideoLossState = 0x900001,
    kMotionState = 0x900002,
    kSensorState = 0x900003,
    kRecordState = 0x900004,
    kMediaFrame = 0xA00001,
  };
  // Bytes of the login reply that are read.
  static constexpr size_t kLoginReplySize = 228;
  // The most PCM bytes one talk packet carries.
  static constexpr int kMaxTalkBytes = 2916;
  // Delay of the follow-up stop after the audio was switched off.
  static constexpr int kStopFollowUpMs = 10;

  explicit ServerDVR2(QObject* parent = nullptr);
  ~ServerDVR2() override;

  void Login(const QString& username, const QString& password);
  void RequestLive(uint32_t channelMask) override;
  void CancelLive(uint32_t keepMask) override;
  void RequestAudio(uint32_t channelPlusOne) override;
  void RequestTalk(bool on, int32_t channel) override;
  void OnGetAudioRecordData(const uint8_t* pcm, int byteLength) override;
  void RequestPTZ(int channel, int command, int index) override;
  void SendIFrameRequest(uint32_t videoMask);

  int audioFormat() const { return m_iAudioFormat; }
  // The session's own G.726 decoder (null before a G.726 format arrived).
  const CAudioG726* audioDecoder() const { return m_AudioDecode.get(); }

 protected:
  void Base_ConnectOK() override;
  void OnGreeting(std::span<const uint8_t> greeting) override;
  void OnPacket(uint32_t command, std::span<const uint8_t> data) override;
  void FrameData(std::span<const uint8_t> frame) override;

 private:
  void ResoluteFramData(std::span<const uint8_t> frame);
  void reportAudioFormat(int channel, std::span<const uint8_t> payload);
  void DecodeAudioFrame(int channel, std::span<const uint8_t> payload, int64_t timeStamp);
  void OnCommand(uint32_t command, std::span<const uint8_t> data);
  void onStateCommand(uint32_t command, std::span<const uint8_t> data);
  void ParseLoginReturn(std::span<const uint8_t> data);
  void sendLive(uint32_t command, uint32_t videoMask, uint32_t audioMask);
  uint32_t audioMask() const;

  int m_iAudioFormat = kAudioPcm;
  std::unique_ptr<CAudioG726> m_AudioDecode;
  QTimer m_stopFollowUp;
};

}  // namespace device
