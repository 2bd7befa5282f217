#pragma once

#include "device/AcknowledgedRequests.h"
#include "device/PackAssembler.h"
#include "device/Rov3Voice.h"
#include "device/ServerBase.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace device {

// The session of ROV3 recorders (server type 6): login as soon as the link is
// up, the device's greeting read ahead of everything else, the heartbeat and
// the receive watchdog, packets cut from the stream (frames split into
// "PACK" pieces rebuilt), media frames, talk, and every request and reply.
class ServerROV3 : public ServerBase {
  Q_OBJECT

 public:
  // Alarm and record-state messages.
  enum StateCommand : uint32_t {
    kVideoLossState = 0x9000001,
    kMotionState = 0x9000002,
    kSensorState = 0x9000003,
    kRecordState = 0x9000004,
  };
  // Bytes of the login reply that are read.
  static constexpr size_t kLoginReplySize = 348;

  explicit ServerROV3(QObject* parent = nullptr);
  ~ServerROV3() override;

  void Login(const QString& username, const QString& password);

  void RequestLive(uint32_t channelMask) override;
  void CancelLive(uint32_t keepMask) override;
  void RequestAudio(uint32_t channelPlusOne) override;
  void RequestKeyFrame(uint32_t videoMask);
  void RequestTalk(bool on, int32_t channel) override;
  void RequestColor(int channel, uint32_t color, int operation) override;
  void RequestPTZ(int channel, int command, int index) override;
  void RequestConfigure(const QList<int>* items, bool defaults) override;
  void QuertyConfigureItem(const QList<int>* items, bool defaults) override;
  void SaveConfigureItem(const uint8_t* data, int length) override;
  void ConfigureQueryAnswered(uint64_t requestsSince) override;
  void CheckEmail(const uint8_t* data, int length) override;
  void RequestCruisePreview(int channel, const uint8_t* data, int length) override;
  void SearchPlaybackData(uint64_t channelMask, int64_t begin, int64_t end, int searchType,
                          int64_t eventMask) override;
  void RequestPlaybackData(uint64_t channelMask, int64_t begin, int64_t end) override;
  void SendPlayBackIndex(int32_t frameIndex) override;
  void RequestStopRemotePlayback() override;
  void QueryNetWorkInformation() override;
  void QueryOnlineUserInformation() override;
  void RequestEnterConfigure() override;
  void LeaveConfigure() override;
  void SendGetLastStreamError() override;
  void QueryPtzConfigure(int channel) override;
  void OnGetAudioRecordData(const uint8_t* pcm, int byteLength) override;

  uint32_t defaultColor() const { return m_lDefaultColor; }

 protected:
  void Base_ConnectOK() override;
  bool Base_OnReceiveDataPackage() override;
  // A new link: nothing asked on the one before is answered.
  void Base_ResetReceiveState() override {
    m_assembler.reset();
    m_acknowledged.clear();
    m_replyBytesSeen = 0;
  }
  void Base_HeartTimerLoop() override;

 private:
  void readGreeting(std::span<const uint8_t> bytes);
  void ParseFullPacket(std::span<const uint8_t> packet);
  void parsePiece(std::span<const uint8_t> packet);
  void ResoluteFramData(std::span<const uint8_t> frame);
  void reportAudioFormat(int channel, std::span<const uint8_t> payload, bool talk);
  void DecodeAudioFrame(int channel, std::span<const uint8_t> payload, int64_t timeStamp);
  void OnCommand(uint32_t command, std::span<const uint8_t> data);
  bool onStateCommand(uint32_t command, std::span<const uint8_t> data);
  void ParseLoginReturn(std::span<const uint8_t> data);
  void ParseLoginRefusal(std::span<const uint8_t> data);
  void ParseConfigureReply(std::span<const uint8_t> data);
  void ParsePlaybackSearchResult(std::span<const uint8_t> data);
  void ParseLastErrorCode(std::span<const uint8_t> data);
  void ParseChannelColor(std::span<const uint8_t> data);
  void sendLive(uint32_t command, uint32_t videoMask);
  uint32_t audioMask() const;
  void sendPlaybackIndexNow(int32_t frameIndex, uint32_t generation);
  void sendData(uint32_t command, const uint8_t* data, int length);
  void acknowledged(bool result);
  void acknowledgementMissing(AcknowledgedRequests::Kind kind);
  // Reads what the link holds and has not read yet.
  void readUnread();
  // Bytes of a configuration reply whose packet is not whole yet.
  void replyInProgress(std::span<const uint8_t> available);

  PackAssembler m_assembler;
  Rov3Voice m_voice;
  uint32_t m_lDefaultColor = 0;
  // Each start or stop of a remote playback; frame-index reports of an older
  // playback are dropped.
  std::atomic<uint32_t> m_playbackGeneration{0};
  bool m_bPlaybackRunning = false;
  // The requests the device acknowledges, each answer matched with its own.
  AcknowledgedRequests m_acknowledged{[this](AcknowledgedRequests::Kind kind) { acknowledgementMissing(kind); },
                                      [this] { readUnread(); }};
  // How much of the configuration reply in progress had arrived.
  size_t m_replyBytesSeen = 0;
};

}  // namespace device
