#pragma once

#include "SimClip.h"
#include "SimDeviceServer.h"
#include "SimHttpResponder.h"

#include <QByteArray>
#include <QList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sim {

class SimG726;

// A simulated DVR2 recorder: the port-discovery answer (server type 5), the
// 64-byte greeting, the login, heartbeat answers, live video (whole or in
// pieces), G.726 or PCM audio and state messages. Every packet is built here
// from the protocol tables. While streaming, each channel that starts gets
// its video format (the clip's own picture size), the audio goes out on the
// channel its mask names with its format when it is switched on, 0x204 makes
// the next frame of the channels it names a key frame and 0x203 stops only
// the channels in its mask.
class SimDvr2Recorder : public SimDeviceServer {
  Q_OBJECT

 public:
  static constexpr uint32_t kMedia = 0xA00001;

  struct Config {
    QByteArray username = "admin";
    QByteArray password = "secret";
    // The two greeting words the client tests for PTZ (2 and 7: none).
    uint32_t greeting4 = 1;
    uint32_t greeting8 = 3;
    uint32_t videoChannels = 4;
    uint32_t talk = 1;
    uint32_t softwareVersion = 0x3020A;
    uint32_t buildDate = 20110309;
    uint32_t deviceId = 77;
    uint32_t audioChannels = 4;
    uint32_t secondAudio = 0;
    QByteArray mac = QByteArray::fromHex("001a2b0aff01");
    QByteArray name = "Sim DVR2";
    // Bytes of the login reply's data actually sent.
    int loginReplyLength = 228;
    bool answerHeartbeats = true;
    // Audio streamed by the program under tools/: 0x45 G.726, 1 PCM.
    uint16_t audioTag = 0x45;
    double toneHz = 440;
    // Video frames bigger than this go out as pieces (0: never split).
    int pieceSize = 0;
    bool autoStream = false;
  };

  explicit SimDvr2Recorder(QObject* parent = nullptr);
  ~SimDvr2Recorder() override;

  bool start();
  quint16 httpPort() const { return m_http.port(); }
  SimHttpResponder& http() { return m_http; }
  Config& config() { return m_config; }
  void setClip(const SimClip& clip) { m_clip = clip; }

  // One video frame sent while streaming: its channel, whether it was a key
  // frame, and how many key-frame requests naming its channel had come.
  struct SentFrame {
    uint32_t channel = 0;
    bool key = false;
    int keyRequests = 0;
  };
  const QList<SentFrame>& sentFrames() const { return m_sentFrames; }
  uint32_t liveMask() const { return m_liveMask; }

  const QList<QByteArray>& packets() const { return m_packets; }
  QList<QByteArray> packetsWith(uint32_t command) const;
  void clearPackets() { m_packets.clear(); }
  int heartbeats() const { return m_heartbeats; }

  QByteArray greeting() const;
  QByteArray loginReplyData() const;
  // A media packet: the 60-byte frame head and the payload.
  static QByteArray media(uint32_t type, const QByteArray& payload, uint32_t channel, uint8_t key = 0,
                          uint32_t index = 0, uint64_t timeStamp = 0);
  static QByteArray videoFormat(uint32_t channel, uint32_t width, uint32_t height);
  static QByteArray audioFormat(uint32_t channel, uint16_t tag, uint32_t type = 4);
  static QByteArray state(uint32_t command, uint32_t channel, uint32_t value);
  // The next samples of this device's tone, as G.726 codes made by the
  // device's own encoder (two codes a byte, the earlier in the high nibble),
  // or as 16-bit PCM.
  QByteArray g726Tone(int samples);
  QByteArray pcmTone(int samples);
  // What the device's tone decodes to from a fresh decoder state (the
  // reference the tests compare with).
  static std::vector<int16_t> decodeG726(const QByteArray& codes);

 protected:
  void onClientConnected() override;
  void onClientBytes() override;

 private:
  void handle(const QByteArray& packet);
  void answerLogin(const QByteArray& data);
  void changeLive(const QByteArray& data);
  void stopLive(const QByteArray& data);
  void requestKeyFrames(const QByteArray& data);
  bool streams() const { return m_config.autoStream && !m_clip.isEmpty(); }
  void streamTick();
  void sendFrame(uint32_t channel, uint32_t index);

  Config m_config;
  SimHttpResponder m_http;
  SimClip m_clip;
  QList<QByteArray> m_packets;
  std::unique_ptr<SimG726> m_encoder;
  int m_toneSample = 0;
  int m_heartbeats = 0;
  uint32_t m_liveMask = 0;
  uint32_t m_audioMask = 0;
  QTimer m_streamTimer;
  int m_streamFrame = 0;
  // Per channel: the next clip frame and the key-frame requests received.
  std::array<int, 32> m_position{};
  std::array<int, 32> m_keyRequests{};
  QList<SentFrame> m_sentFrames;
};

}  // namespace sim
