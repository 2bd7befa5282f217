#pragma once

#include "device/DataLinkBuffer.h"
#include "device/SocketEngineProtocol.h"
#include "device/tWAVEFORMATEX.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace device {

class ServerPCDVR;
class SocketEngine;

// One PC-DVR data link: a TCP link of its own to the device's data port for
// one live channel. It starts the channel's stream once connected, asks for
// key frames, switches the channel's audio, and hands the received video,
// audio and formats to the owning session's delegate with its channel.
class DateSocketOperation : public QObject, public SOCKET_ENGINE_PROTOCOL {
  Q_OBJECT

 public:
  enum MediaType : uint32_t {
    kKeyFrame = 1,
    kFrame = 2,
    kVideoFormat = 3,
    kAudio = 4,
    kAudioFormat = 5,
  };
  // Bytes behind an audio payload and behind a video payload's data.
  static constexpr size_t kAudioTrailer = 16;
  static constexpr size_t kVideoTimeStamp = 8;

  explicit DateSocketOperation(QObject* parent = nullptr);
  ~DateSocketOperation() override;

  ServerPCDVR* m_Parent() const { return m_parent; }
  void setM_Parent(ServerPCDVR* parent) { m_parent = parent; }
  int32_t GetChannelID() const { return m_iChannel; }
  void SetChannelID(int32_t channel) { m_iChannel = channel; }

  bool ConnectSevrer(const QString& address, int port);
  // Closes the link. A link that is up first sends what it has queued (the
  // stop-live packet) and then closes; one still connecting is dropped.
  void DisconnectServer();
  void SendDataId();
  void RequesetLive(int32_t channel);
  void StopLive(int32_t channel);
  void SendIFrameRequest(int32_t channel);
  void SendAudioCommand(int32_t on, int32_t channel);
  const tWAVEFORMATEX& audioFormat() const { return m_audioFormat; }
  bool isConnected() const;

  // SOCKET_ENGINE_PROTOCOL
  void SocketEngine_ConnectOK() override;
  void SocketEngine_ConnectFailed(int error) override;
  void SocketEngine_ReceiveData(const uint8_t* data, int length) override;

 private:
  bool OnReceiveDataPackage();
  void ReceivePack(uint32_t type, std::span<const uint8_t> payload);
  void DecodeFrame(std::span<const uint8_t> payload, bool iFrame);
  void send(const std::vector<uint8_t>& packet);
  void fail(int error);

  struct EngineCloser {
    void operator()(SocketEngine* engine) const;
  };

  DataLinkBuffer m_buffer;
  int32_t m_iChannel = 0;
  tWAVEFORMATEX m_audioFormat;
  std::unique_ptr<SocketEngine, EngineCloser> m_DataSocket;
  ServerPCDVR* m_parent = nullptr;
  // Closed by its owner or after a failure: nothing more is parsed.
  bool m_bStopped = false;
};

}  // namespace device
