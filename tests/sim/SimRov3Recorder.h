#pragma once

#include "SimClip.h"
#include "SimDeviceServer.h"
#include "SimHttpResponder.h"
#include "SimRov3ConfigureStore.h"
#include "SimRov3Information.h"
#include "SimRov3Playback.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTimer>

#include <cstdint>

namespace sim {

// A simulated ROV3 recorder: the port-discovery answer on its web port, the
// 64-byte greeting, the login, heartbeat answers, live video (whole frames or
// "PACK" pieces) with A-law or ADPCM audio, and answers to the configuration,
// search, playback, information, e-mail, cruise, colour (set and saved
// per channel), PTZ and talk requests. Every packet is built here from the protocol tables. The
// configuration store, the search and playback and the information answers
// are parts of their own, each handed the commands this class does not take.
class SimRov3Recorder : public SimDeviceServer {
  Q_OBJECT

 public:
  struct Config {
    QByteArray username = "admin";
    QByteArray password = "secret";
    // Refusal reason sent for every login (0: accept a matching password,
    // refuse others with 2).
    uint32_t refuseReason = 0;
    uint32_t productType = 0;
    bool sendGreeting = true;
    bool answerHeartbeats = true;
    uint32_t rights = 0x7FF;
    uint64_t playbackMask = 0x0F;
    uint64_t ptzMask = 0x03;
    uint64_t liveMask = 0xFF;
    uint8_t videoInputs = 4;
    uint8_t audioInputs = 4;
    uint8_t sensorInputs = 4;
    uint8_t alarmOutputs = 2;
    uint8_t addedChannels = 0;
    uint8_t audio = 1;
    uint8_t talk = 1;
    // The factory colour as sent: brightness first.
    uint8_t colour[4] = {0x80, 0x40, 0x20, 0x10};
    uint16_t deviceId = 4242;
    QByteArray mac = QByteArray::fromHex("001a2b0aff01");
    uint32_t buildDate = (2011u << 16) | (3u << 8) | 9u;
    // The device's name, in its login reply and its basic settings (a name
    // saved there is the one the next login reports).
    QByteArray name = "Simulated recorder";
    QByteArray software = "V3.2.1";
    QByteArray kernel = "kernel 2.6";
    QByteArray hardware = "HW-A";
    QByteArray mcu = "MCU-7";
    // Bytes of the login reply's data actually sent (shorter replies test
    // the client's bounds).
    int loginReplyLength = 400;
    uint16_t audioTag = 6;
    uint16_t talkTag = 6;
    bool talkRefused = false;
    bool configureRefused = false;
    // The e-mail test is answered as failed (0xF0008) instead of sent.
    bool emailTestFails = false;
    // The cruise preview (0x708) is refused (0x7000D) instead of accepted (0x7000C).
    bool cruisePreviewRefused = false;
    // Every channel's colour until one is set or saved.
    uint32_t channelColour = 0x11223344;
    // Video frames bigger than this go out as pieces (0: never split).
    int pieceSize = 0;
    // Stream the clip in a loop on live requests (the program under tools/).
    bool autoStream = false;
    // Answers are held back until releaseAnswers() (the greeting is then
    // sent by the test).
    bool holdAnswers = false;
    // Configuration replies of two or more items come as two blocks, the
    // second this many milliseconds after the first (0: one block, at once),
    // as a recorder slow with the rest of a reply; later answers wait behind.
    int lateSecondBlockMs = 0;
    // Each configuration reply goes out a piece at a time, its last piece
    // this many milliseconds after its first (0: whole, at once), as over a
    // link that barely moves; later answers wait behind it.
    int trickleRepliesMs = 0;
    // The replies the configuration store holds back for their items
    // (heldReplies), and the acknowledgements of its late saves
    // (lateSaves), go out this many milliseconds later (0: when the test
    // takes them).
    int heldRepliesMs = 0;
    // The device clock set while it streams (by hand or by time sync): from
    // stream frame atFrame on, every timestamp is moved by deltaMicros
    // (negative: back), on top of the steps before. A step back by one
    // frame interval repeats a stamp.
    struct ClockStep {
      uint32_t atFrame = 0;
      int64_t deltaMicros = 0;
    };
    QList<ClockStep> clockSteps;
    // While set, every video frame's head claims more bytes than the frame
    // holds (media built wrong): the link goes on, no picture arrives whole.
    bool brokenVideo = false;
    // A faulty recorder: it sends its channel's video format before every
    // live frame, the same one each time or (Changing) with a picture size
    // that changes from frame to frame.
    enum class FormatFlood { None, Same, Changing };
    FormatFlood formatBeforeEveryFrame = FormatFlood::None;
  };

  // The time between two stream frames, 25 a second.
  static constexpr uint64_t kFrameMicros = 40000;

  explicit SimRov3Recorder(QObject* parent = nullptr);

  // Listens on both ports (after a stop, on the ports it had before); false on failure.
  bool start();
  // Switched off: the link breaks, the stream stops and both ports refuse
  // connections until start().
  void stop();
  quint16 httpPort() const { return m_http.port(); }
  SimHttpResponder& http() { return m_http; }
  SimConfigStore& configStore() { return m_configureStore.items(); }
  Config& config() { return m_config; }
  void setClip(const SimClip& clip) { m_clip = clip; }
  const SimClip& clip() const { return m_clip; }
  // The search and playback part: its records, answers and what it was told.
  SimRov3Playback& playback() { return m_playback; }

  // The packets the client has sent, in order (heartbeats included).
  const QList<QByteArray>& packets() const { return m_packets; }
  QList<QByteArray> packetsWith(uint32_t command) const;
  void clearPackets() { m_packets.clear(); }
  bool loggedIn() const { return m_loggedIn; }
  uint32_t liveMask() const { return m_liveMask; }

  QByteArray greeting() const;
  QByteArray loginReplyData() const;
  // Media, each as one or more packets (video split by pieceSize).
  QByteArray videoFormatPacket(uint32_t channel) const;
  QByteArray videoFormatPacket(uint32_t channel, uint32_t width, uint32_t height) const;
  QByteArray videoPacket(uint32_t channel, int frame, uint32_t index) const;
  QByteArray audioFormatPacket(uint32_t channel, uint16_t tag, bool talk) const;
  QByteArray audioPacket(uint32_t channel, const QByteArray& payload, bool talk, uint64_t timeStamp) const;
  // Channel audio of one packet in the configured format (a 1,600-sample
  // tone block starting at startSample).
  QByteArray audioPayload(int startSample) const;
  QByteArray statePacket(uint32_t command, uint64_t mask) const;
  // The device clock's timestamp of stream frame index (us): 40 ms a frame
  // from 0, moved by the clock steps up to it.
  uint64_t clockMicros(uint32_t index) const;
  void sendClip(uint32_t channel);
  // Sends the answers held back so far and stops holding them.
  void releaseAnswers();
  // The answers held back so far (the test sends them as it likes).
  QByteArray takeHeldAnswers();
  // Sends an answer to the client, or holds it back while holdAnswers is set.
  void answer(const QByteArray& bytes);
  SimRov3Information& information() { return m_information; }

 protected:
  void onClientConnected() override;
  void onClientBytes() override;

 private:
  void handle(const QByteArray& packet);
  void answerLogin(const QByteArray& data);
  void answerLive(const QByteArray& data);
  void answerTalk(bool on);
  void answerColour(uint32_t command, const QByteArray& data);
  void streamTick();
  // The next piece of the replies that trickle.
  void trickleTick();

  Config m_config;
  SimHttpResponder m_http;
  SimClip m_clip;
  QList<QByteArray> m_packets;
  QByteArray m_held;
  bool m_loggedIn = false;
  uint32_t m_liveMask = 0;
  uint32_t m_audioMask = 0;
  // Channel colours set (shown) and saved; channelColour for the others.
  QHash<uint16_t, uint32_t> m_colours;
  QHash<uint16_t, uint32_t> m_savedColours;
  QTimer m_streamTimer;
  QTimer m_trickleTimer;
  // What trickles: the bytes still to go, and how many go each time.
  QByteArray m_trickle;
  qsizetype m_tricklePiece = 1;
  int m_streamFrame = 0;
  int m_audioSample = 0;
  SimRov3ConfigureStore m_configureStore{*this};
  SimRov3Playback m_playback{*this};
  SimRov3Information m_information{*this};
};

}  // namespace sim
