#pragma once

#include "SimClip.h"
#include "SimDeviceServer.h"
#include "SimHttpResponder.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <cstdint>

namespace sim {

// A simulated single-channel IP camera: the port-discovery answer (server
// type 7), the greeting with the login masking parameters, the masked or
// plain login, heartbeat answers, video with its 40-byte frame head (whole
// or in pieces), A-law camera and talk audio, talk, the cruise list and
// motion and sensor messages. After an accepted talk request it streams talk
// audio (a tone) until talk is stopped. The PTZ and talk packets it receives
// are checked against their layout and kept. Every packet is built here from
// the tables.
class SimIpCamera : public SimDeviceServer {
  Q_OBJECT

 public:
  static constexpr uint32_t kMedia = 0x1000C01;
  static constexpr uint32_t kTalkMedia = 0x1000C03;

  struct Config {
    QByteArray username = "admin";
    QByteArray password = "secret";
    uint32_t greeting4 = 2;
    uint32_t productType = 1200;
    uint32_t encryptType = 0;
    uint32_t encryptParam = 0;
    uint8_t audio = 1;
    uint8_t talk = 1;
    uint32_t softwareVersion = 0x1A2B;
    uint32_t buildDate = 20120601;
    QByteArray mac = QByteArray::fromHex("00112233aabb");
    QByteArray name = "Sim camera";
    int loginReplyLength = 200;
    // Points of each cruise in the cruise list.
    QList<uint32_t> cruisePoints = {3, 0};
    int pieceSize = 0;
    bool autoStream = false;
    // Tones of the camera audio and of the talk audio it streams back.
    double audioToneHz = 440;
    double talkToneHz = 660;
    // Stream talk audio after an accepted talk request, until it is stopped.
    bool streamTalk = true;
    int talkPeriodMs = 40;
    // Send the greeting at once (else the test sends it).
    bool sendGreeting = true;
  };

  // One PTZ packet as received: its command and its three words.
  struct PtzRecord {
    uint32_t command = 0;
    uint32_t speed = 0;
    uint32_t type = 0;
    uint32_t value = 0;
    bool operator==(const PtzRecord&) const = default;
  };

  explicit SimIpCamera(QObject* parent = nullptr);

  bool start();
  quint16 httpPort() const { return m_http.port(); }
  SimHttpResponder& http() { return m_http; }
  Config& config() { return m_config; }
  void setClip(const SimClip& clip) { m_clip = clip; }

  const QList<QByteArray>& packets() const { return m_packets; }
  QList<QByteArray> packetsWith(uint32_t command) const;
  void clearPackets() { m_packets.clear(); }
  // The well-formed PTZ packets in arrival order.
  const QList<PtzRecord>& ptzCommands() const { return m_ptz; }
  // Well-formed talk audio packets received, and the A-law codes they carried.
  int talkPacketsReceived() const { return m_talkPackets; }
  const QByteArray& talkALaw() const { return m_talkALaw; }
  // One line for every PTZ or talk packet that broke its layout.
  const QStringList& layoutFaults() const { return m_faults; }
  // Whether talk audio is streaming back, and how many packets went out.
  bool talkStreaming() const { return m_talkTimer.isActive(); }
  int talkPacketsSent() const { return m_talkSent; }
  // The credentials as the camera read them from the last login.
  QByteArray lastUser() const { return m_lastUser; }
  QByteArray lastPassword() const { return m_lastPassword; }

  QByteArray greeting() const;
  QByteArray loginReplyData() const;
  // A media packet: the 40-byte frame head and the payload.
  static QByteArray video(const QByteArray& payload, bool key, uint32_t index, uint32_t width, uint32_t height,
                          uint64_t timeStamp, uint8_t stream = 0);
  static QByteArray audio(const QByteArray& aLawFrames, uint64_t timeStamp, bool talk = false);
  static QByteArray state(uint32_t command, uint8_t channel, uint32_t value);
  QByteArray cruiseReply(uint32_t item) const;

 protected:
  void onClientConnected() override;
  void onClientBytes() override;

 private:
  static QByteArray frameHead(uint8_t media, uint8_t stream, bool key, uint32_t index, uint32_t width,
                              uint32_t height, uint64_t timeStamp, uint32_t audioLength);
  QByteArray unmask(const QByteArray& field) const;
  void handle(const QByteArray& packet);
  void answerLogin(const QByteArray& data);
  void startTalk();
  void stopTalk();
  void checkPtz(const QByteArray& packet);
  void checkTalkAudio(const QByteArray& packet);
  void fault(const QByteArray& packet, const QString& why);
  void streamTick();
  void talkTick();

  Config m_config;
  SimHttpResponder m_http;
  SimClip m_clip;
  QList<QByteArray> m_packets;
  QByteArray m_lastUser;
  QByteArray m_lastPassword;
  bool m_videoOn = false;
  bool m_audioOn = false;
  QTimer m_streamTimer;
  int m_streamFrame = 0;
  QTimer m_talkTimer;
  int m_talkSample = 0;
  int m_talkSent = 0;
  QList<PtzRecord> m_ptz;
  int m_talkPackets = 0;
  QByteArray m_talkALaw;
  QStringList m_faults;
};

}  // namespace sim
