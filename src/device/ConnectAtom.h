#pragma once

#include "device/HttpDownloadProtocol.h"
#include "device/ServerBaseProtocol.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace device {

class CONNECT_ATOM_PROTOCOL;
class HttpDownload;
class ServerBase;

// Closes a session and deletes it later, so that a session can be let go of
// while one of its callbacks is still on the stack.
struct ServerBaseCloser {
  void operator()(ServerBase* session) const;
};

// One device's connection as the rest of the client sees it: port discovery,
// then the session of the device's family, whose events it forwards to the
// main view with the device UUID, turning login and link results into the
// message codes (MessageCode) and alarm-mask changes into alarm texts.
class ConnectAtom : public QObject, public HTTP_DOWNLOAD_PROTOCOL, public SERVER_BASE_PROTOCOL {
  Q_OBJECT

 public:
  // The widest alarm masks: channels beyond this are never announced.
  static constexpr int kMaxAlarmChannels = 64;

  explicit ConnectAtom(const QString& deviceUUID, QObject* parent = nullptr);
  ~ConnectAtom() override;

  bool ConnectServer(const QString& address, int httpPort, const QString& account, const QString& password);
  bool HttpDownload(const QString& address, int port);
  bool ConnectServer(const QString& address, int dataPort, int cmdPort, int serverType);
  void DisConnectServer();
  void ReleaseDownload();

  QString GetDeviceName() const;
  QString GetDeviceID() const;
  QString GetDeviceMAC() const;
  QString GetDeviceSoftwareVersion() const;
  QString GetDeviceBuildDate() const;
  QString GetDeviceHardVersion() const;
  QString GetDeviceMCUVersion() const;
  QString GetDeviceKernelVersion() const;
  uint32_t GetUserAuthority() const;
  uint64_t GetPlaybackAuthority() const;
  uint64_t GetPtzAuthority() const;
  uint64_t GetLiveAuthority() const;
  int GetVideoChannelCount() const;
  int GetAudioChannelCount() const;
  int GetAlarmOutCount() const;
  int GetSensorOutCount() const;
  int GetPresetNumber() const;
  int GetCruiseNumber() const;
  uint64_t GetChannelState(int selector) const;
  bool GetAudioEnable() const;
  bool GetTalkEnable() const;
  bool GetPTZEnable() const;
  bool GetColorSetEnable() const;
  int GetServerType() const { return m_iServerType; }

  CONNECT_ATOM_PROTOCOL* m_pDelegate() const { return m_delegate; }
  void setM_pDelegate(CONNECT_ATOM_PROTOCOL* d) { m_delegate = d; }
  // The session, for its request operations; null before discovery.
  ServerBase* m_Camera() const { return m_camera.get(); }
  QString deviceUUID() const { return m_strAtomGUID; }

  // HTTP_DOWNLOAD_PROTOCOL
  void Download_Failed() override;
  void Download_HostNotFound() override;
  void Download_Succeed(int dataPort, int cmdPort, int serverType) override;

  // SERVER_BASE_PROTOCOL
  void ServerBase_LoginSucceed() override;
  void ServerBase_LoginFailed() override;
  void ServerBase_LoginFailedNoAuthority() override;
  void OnNetworkError() override;
  void OnUpdateChannelLight(const ChannelLights& lights) override;
  void OnVideoFrame(const VideoFrame& frame) override;
  void OnVideoFormat(const VideoFormat& format) override;
  void OnAudioFormat(const AudioFormat& format) override;
  void OnAudioBlock(const AudioBlock& block) override;
  void OnChannelColor(int channel, uint32_t color) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number, int elementLength,
                          bool end) override;
  void OnEnterConfigureResult(bool result) override;
  void OnSaveConfigureResult(bool result) override;
  void OnConfigureRequestUnanswered(bool save) override;
  void OnConfigureAnswerNotKnown(bool save) override;
  void OnConfigureReplyArriving() override;
  void OnCheckEmailResult(bool result) override;
  void OnRequesetPreviewResult(bool result) override;
  void OnPtzResult(int channel, int count) override;
  void OnQuertyLastError(int32_t errorCode) override;
  void OnTalkRequestFailed() override;
  void SearchTimeResult(int channel, int64_t start, int64_t end, bool endFlag) override;
  void SearchEventResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) override;
  void SearchFileResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) override;
  void SearchNoDataResult() override;
  void OnGetNetworkInformation(const uint8_t* data, int length) override;
  void OnGetOnlineClientInformation(const uint8_t* data, int length) override;

 private:
  void sendMessageCode(int code);
  void closeRefusedSession();
  void announceRisingBits(uint64_t now, uint64_t& known, int channel, const char* formatKey);

  std::unique_ptr<device::HttpDownload> m_pDownload;
  std::unique_ptr<ServerBase, ServerBaseCloser> m_camera;
  uint64_t m_lVideoLossState = 0;
  uint64_t m_lMotionState = 0;
  uint64_t m_lSensorState = 0;
  QString m_strAddress;
  QString m_strAccount;
  QString m_strPassword;
  QString m_strAtomGUID;
  int m_iServerType = 0;
  CONNECT_ATOM_PROTOCOL* m_delegate = nullptr;
  // The session refused the login; its link ending is not a network error.
  bool m_bLoginRefused = false;
};

}  // namespace device
