/*
 * Acts out the recorder's side of the link: onClientBytes() cuts the received bytes into packets,
 * handle() picks the reply by command, and answer() sends it, holds it back or trickles it out.
 * Commands without a case in handle() go to the configuration store, then the playback part, then
 * the information part, until one takes them. A live request sets the channel masks; with
 * autoStream on, streamTick() then loops the clip to those channels through send(), past any
 * holding or trickling. A new connection clears the last link's packets, masks and waiting
 * replies, while settings, clip and colours stay.
 */
#include "SimRov3Recorder.h"

#include "SimAudio.h"
#include "SimBytes.h"
#include "SimFormats.h"
#include "SimPackets.h"

namespace sim {

namespace {
constexpr uint32_t kHeartbeat = 0;  // no command: an 8-byte packet
// Has to agree with kFrameMicros (40 ms is 40,000 us), or the timestamps would run faster or
// slower than the frames are sent.
constexpr int kRov3TickMs = 40;

// Picks the A-law packing in audioPayload(): these product types get bareALaw(), the others
// aLawFrames(). It plays no part when audioTag is 0x11.
bool isBareAudio(uint32_t productType) {
  for (uint32_t t : {165u, 166u, 350u, 351u, 352u, 726u}) {
    if (t == productType) return true;
  }
  return false;
}
}  // namespace

SimRov3Recorder::SimRov3Recorder(QObject* parent) : SimDeviceServer(parent) {
  connect(&m_streamTimer, &QTimer::timeout, this, &SimRov3Recorder::streamTick);
  connect(&m_trickleTimer, &QTimer::timeout, this, &SimRov3Recorder::trickleTick);
  // Replies still trickling are not dropped here: trickleTick() clears them when it finds no
  // client, or onClientConnected() does.
  connect(this, &SimDeviceServer::clientGone, this, [this] {
    m_streamTimer.stop();
    m_playback.reset();
    m_loggedIn = false;
  });
}

bool SimRov3Recorder::start() {
  if (listen() == 0 || m_http.listen() == 0) return false;
  // Built after both listen() calls because the body has to name the data port actually in use.
  m_http.setBody(QByteArray("DataPort=") + QByteArray::number(port()) + "\nCmdPort=0\nServerType=6\n");
  return true;
}

void SimRov3Recorder::stop() {
  m_streamTimer.stop();
  // Colours that were set but not saved are lost here, as in a power cut; the next 0x301 query
  // reports the saved one, or channelColour if there is none.
  m_colours = m_savedColours;
  m_http.close();
  powerOff();
}

QList<QByteArray> SimRov3Recorder::packetsWith(uint32_t command) const {
  QList<QByteArray> found;
  for (const QByteArray& p : m_packets) {
    // Packets under 24 bytes, such as the 8-byte heartbeat, are passed over before a command is
    // read from them.
    if (p.size() >= 24 && SimPackets::command(p) == command) found.append(p);
  }
  return found;
}

QByteArray SimRov3Recorder::greeting() const {
  QByteArray hello;
  SimBytes::u32(hello, 0x12345678);
  SimBytes::u32(hello, 3);
  SimBytes::u32(hello, m_config.productType);
  SimBytes::zeros(hello, 64 - 12);
  return hello;
}

// The numbers at the line ends are byte offsets in the reply, and each zero fill is written as
// next offset minus current one, so a changed field width shifts all that follows. Device id and
// name come from the configuration store, not from Config, so a saved name shows at the next
// login. The fields end at 348; the default length of 400 adds 52 zeros, and a length of 100 cuts
// the reply inside the zeros before the MAC.
QByteArray SimRov3Recorder::loginReplyData() const {
  const Config& c = m_config;
  QByteArray d;
  SimBytes::u32(d, c.rights);
  SimBytes::u64(d, 0x1111);         // 4: live
  SimBytes::u64(d, 0x2222);         // 12: record
  SimBytes::u64(d, c.playbackMask); // 20
  SimBytes::u64(d, 0x3333);         // 28: backup
  SimBytes::u64(d, c.ptzMask);      // 36
  SimBytes::u64(d, c.liveMask);     // 44: remote view
  for (uint8_t v : {c.videoInputs, c.audioInputs, c.sensorInputs, c.alarmOutputs}) SimBytes::u8(d, v);
  SimBytes::zeros(d, 62 - 56);
  SimBytes::u8(d, c.addedChannels);  // 62
  SimBytes::zeros(d, 73 - 63);
  SimBytes::u8(d, c.audio);  // 73
  SimBytes::u8(d, c.talk);   // 74
  SimBytes::u8(d, 0);
  for (uint8_t b : c.colour) SimBytes::u8(d, b);  // 76
  SimBytes::zeros(d, 82 - 80);
  SimBytes::u16(d, m_configureStore.deviceId());  // 82
  SimBytes::zeros(d, 124 - 84);
  SimBytes::text(d, c.mac, 6);  // 124
  SimBytes::zeros(d, 132 - 130);
  SimBytes::u32(d, c.buildDate);  // 132
  SimBytes::zeros(d, 140 - 136);
  SimBytes::text(d, m_configureStore.deviceName(), 36);  // 140
  SimBytes::text(d, c.software, 36);  // 176
  SimBytes::text(d, c.kernel, 64);    // 212
  SimBytes::text(d, c.hardware, 36);  // 276
  SimBytes::text(d, c.mcu, 36);       // 312
  if (c.loginReplyLength > d.size()) SimBytes::zeros(d, c.loginReplyLength - static_cast<int>(d.size()));
  return d.left(c.loginReplyLength);
}

QByteArray SimRov3Recorder::videoFormatPacket(uint32_t channel) const {
  return videoFormatPacket(channel, static_cast<uint32_t>(m_clip.width()), static_cast<uint32_t>(m_clip.height()));
}

QByteArray SimRov3Recorder::videoFormatPacket(uint32_t channel, uint32_t width, uint32_t height) const {
  return SimPackets::media(SimPackets::frame(3, SimFormats::bitmapHeader(width, height), channel));
}

QByteArray SimRov3Recorder::videoPacket(uint32_t channel, int frame, uint32_t index) const {
  const SimClip::Frame& f = m_clip.frames().at(frame);
  QByteArray frameBytes = SimPackets::frame(1, f.bytes, channel, f.key, index, clockMicros(index));
  // The false length is written before media() wraps the frame, low byte first. A frame of 1,000
  // bytes claims 5,096.
  if (m_config.brokenVideo) {
    constexpr int kLengthAt = 8;  // the frame head's length field
    const auto claimed = static_cast<uint32_t>(f.bytes.size()) + 4096;
    for (int b = 0; b < 4; ++b) frameBytes[kLengthAt + b] = static_cast<char>((claimed >> (8 * b)) & 0xFF);
  }
  const QByteArray packet = SimPackets::media(frameBytes);
  // The limit is compared with the whole packet, heads included, not with the frame's bytes alone.
  if (m_config.pieceSize > 0 && packet.size() > m_config.pieceSize) return SimPackets::pieces(packet, m_config.pieceSize);
  return packet;
}

// The format fields take 18 bytes and two zeros bring them to 20. Any tag other than 6 gets the
// ADPCM figures: blocks of 256 bytes and 4 bits a sample.
QByteArray SimRov3Recorder::audioFormatPacket(uint32_t channel, uint16_t tag, bool talk) const {
  QByteArray format;
  SimBytes::u16(format, tag);
  SimBytes::u16(format, 1);
  SimBytes::u32(format, 8000);
  SimBytes::u32(format, tag == 6 ? 8000 : 4055);
  SimBytes::u16(format, tag == 6 ? 1 : 256);
  SimBytes::u16(format, tag == 6 ? 8 : 4);
  SimBytes::u16(format, 0);
  SimBytes::zeros(format, 2);
  return SimPackets::media(SimPackets::frame(talk ? 8 : 4, format, channel));
}

QByteArray SimRov3Recorder::audioPacket(uint32_t channel, const QByteArray& payload, bool talk,
                                        uint64_t timeStamp) const {
  return SimPackets::media(SimPackets::frame(talk ? 7 : 2, payload, channel, false, 0, timeStamp));
}

// The sample counts, 1,600 for tag 0x11 and 640 otherwise, must match samplesPerPacket in
// streamTick(), which moves startSample on by that much; a mismatch would make the tone jump
// between packets.
QByteArray SimRov3Recorder::audioPayload(int startSample) const {
  if (m_config.audioTag == 0x11) return SimAudio::adpcmFrames(SimAudio::tone(1600, 440, 8000, startSample));
  const auto pcm = SimAudio::tone(640, 440, 8000, startSample);
  return isBareAudio(m_config.productType) ? SimAudio::bareALaw(pcm) : SimAudio::aLawFrames(pcm);
}

uint64_t SimRov3Recorder::clockMicros(uint32_t index) const {
  uint64_t micros = index * kFrameMicros;
  for (const Config::ClockStep& step : m_config.clockSteps) {
    // A negative step becomes a huge unsigned number, and the addition wraps round to the right
    // result. With a step of -40,000 at frame 3, frame 2 gives 80,000 and frame 3 gives 120,000 -
    // 40,000 = 80,000, a repeated stamp.
    if (index >= step.atFrame) micros += static_cast<uint64_t>(step.deltaMicros);  // wraps as the device's does
  }
  return micros;
}

QByteArray SimRov3Recorder::statePacket(uint32_t command, uint64_t mask) const {
  QByteArray d;
  SimBytes::u32(d, 0);
  SimBytes::u64(d, mask);
  return SimPackets::packet(command, d);
}

void SimRov3Recorder::sendClip(uint32_t channel) {
  QByteArray all = videoFormatPacket(channel);
  for (int i = 0; i < m_clip.frames().size(); ++i) all += videoPacket(channel, i, static_cast<uint32_t>(i));
  send(all);
}

// Holding comes before trickling. Only a packet with 0x40002 at offset 8 starts a trickle, but
// while one is under way every later answer joins its end, so the order is kept.
void SimRov3Recorder::answer(const QByteArray& bytes) {
  if (m_config.holdAnswers) {
    m_held += bytes;
    return;
  }
  const bool reply = bytes.size() >= 12 && SimBytes::get32(bytes, 8) == 0x40002;
  if (m_config.trickleRepliesMs > 0 && (reply || !m_trickle.isEmpty())) {
    constexpr int kPieces = 20;
    // The piece size is fixed by the reply that starts the trickle and rounded up, so that reply
    // needs at most 20 pieces. With 1,000 bytes and 2,000 ms, 50 bytes go every 100 ms; answers
    // that join later go at the same 50 bytes a time.
    if (m_trickle.isEmpty()) m_tricklePiece = qMax<qsizetype>(1, (bytes.size() + kPieces - 1) / kPieces);
    m_trickle += bytes;
    if (!m_trickleTimer.isActive()) m_trickleTimer.start(qMax(1, m_config.trickleRepliesMs / kPieces));
    return;
  }
  send(bytes);
}

void SimRov3Recorder::trickleTick() {
  if (m_trickle.isEmpty() || !hasClient()) {
    m_trickle.clear();
    m_trickleTimer.stop();
    return;
  }
  send(m_trickle.left(m_tricklePiece));
  m_trickle.remove(0, m_tricklePiece);
  // Stopping as soon as the last piece is out lets the next reply start the timer afresh with its
  // own piece size.
  if (m_trickle.isEmpty()) m_trickleTimer.stop();
}

// Empties the store but leaves holdAnswers set, so later answers are still collected.
QByteArray SimRov3Recorder::takeHeldAnswers() {
  QByteArray held;
  held.swap(m_held);
  return held;
}

void SimRov3Recorder::releaseAnswers() {
  m_config.holdAnswers = false;
  send(m_held);
  m_held.clear();
}

// Leftovers of the old link must go before the greeting, or the new client would get replies it
// never asked for. m_streamFrame and m_audioSample are not reset, so frame indexes, timestamps and
// the tone run on from one link to the next.
void SimRov3Recorder::onClientConnected() {
  m_held.clear();
  m_trickle.clear();
  m_trickleTimer.stop();
  m_packets.clear();
  m_loggedIn = false;
  m_liveMask = 0;
  m_audioMask = 0;
  m_configureStore.items().linkClosed();  // a new link starts outside configure mode
  if (m_config.sendGreeting) send(greeting());
}

void SimRov3Recorder::onClientBytes() {
  for (const QByteArray& packet : SimPackets::cut(m_pending)) {
    // Recorded before it is handled, so a test also sees packets that get no answer.
    m_packets.append(packet);
    handle(packet);
  }
}

void SimRov3Recorder::handle(const QByteArray& packet) {
  if (packet.size() < 24) {
    if (SimBytes::get32(packet, 4) == kHeartbeat && m_config.answerHeartbeats) answer(SimPackets::heartbeat());
    return;
  }
  const QByteArray data = SimPackets::data(packet);
  const uint32_t command = SimPackets::command(packet);
  switch (command) {
    case 0x101: answerLogin(data); return;
    case 0x201:
    case 0x202: answerLive(data); return;
    case 0x203:
      // With the mask at zero, the next live request counts each channel as newly started and
      // sends its format header again.
      m_liveMask = 0;
      m_streamTimer.stop();
      return;
    case 0x301:
    case 0x302:
    case 0x304: answerColour(command, data); return;
    case 0xB01: answerTalk(true); return;
    default: break;
  }
  if (m_configureStore.handle(command, data)) return;
  if (m_playback.handle(command, data)) return;
  m_information.handle(command, data);
}

void SimRov3Recorder::answerLive(const QByteArray& data) {
  const uint32_t video = SimBytes::get32(data, 12);
  // Only channels not already streaming get a header: with mask 01 and a request for 11, started
  // is 10. The masks are stored even without autoStream, so liveMask() still tells what the client
  // asked for.
  const uint32_t started = video & ~m_liveMask;
  const uint32_t audio = SimBytes::get32(data, 28);
  const bool audioStarted = audio != 0 && audio != m_audioMask;
  m_liveMask = video;
  m_audioMask = audio;
  if (!m_config.autoStream || m_clip.isEmpty()) return;
  // Every channel's stream begins with its format, also one added later;
  // so does the audio of a channel, whenever it is switched on.
  for (uint32_t ch = 0; ch < 32; ++ch) {
    if (started & (1u << ch)) answer(videoFormatPacket(ch));
  }
  if (audioStarted) answer(audioFormatPacket(static_cast<uint32_t>(__builtin_ctz(audio)), m_config.audioTag, false));
  if (m_liveMask && !m_streamTimer.isActive()) m_streamTimer.start(kRov3TickMs);
}

// Only the query 0x301 is answered; a set (0x302) or a save (0x304) changes the stored colours
// without a reply.
void SimRov3Recorder::answerColour(uint32_t command, const QByteArray& data) {
  const uint16_t channel = SimBytes::get16(data, 0);
  if (command == 0x301) {
    QByteArray d;
    SimBytes::u16(d, channel);
    SimBytes::u16(d, 0);
    SimBytes::u32(d, m_colours.value(channel, m_config.channelColour));
    answer(SimPackets::packet(0x30001, d));
    return;
  }
  // A set shows at once; a save also outlasts a power cut.
  const uint32_t colour = SimBytes::get32(data, 4);
  m_colours[channel] = colour;
  if (command == 0x304) m_savedColours[channel] = colour;
}

void SimRov3Recorder::answerLogin(const QByteArray& data) {
  // Name and password sit in fixed fields of 36 and 68 bytes, so each is cut at its first zero
  // byte before it is compared.
  const QByteArray user = data.mid(8, 36).split('\0').first();
  const QByteArray password = data.mid(44, 68).split('\0').first();
  uint32_t reason = m_config.refuseReason;
  // A configured refuseReason wins even over a matching password.
  if (reason == 0 && (user != m_config.username || password != m_config.password)) reason = 2;
  if (reason != 0) {
    QByteArray d;
    SimBytes::u32(d, reason);
    answer(SimPackets::packet(0x10002, d));
    return;
  }
  m_loggedIn = true;
  answer(SimPackets::packet(0x10001, loginReplyData()));
}

void SimRov3Recorder::answerTalk(bool on) {
  if (!on) return;
  if (m_config.talkRefused) {
    answer(SimPackets::packet(0xB0002));
    return;
  }
  // The acceptance and the talk format go as one answer, so holding keeps them together.
  answer(SimPackets::packet(0xB0001) + audioFormatPacket(0, m_config.talkTag, true));
}

void SimRov3Recorder::streamTick() {
  if (m_clip.isEmpty() || !hasClient()) return;
  const int frame = m_streamFrame % static_cast<int>(m_clip.frames().size());
  using Flood = Config::FormatFlood;
  // With Changing, odd frames announce a picture 16 pixels larger each way, for example 176x112
  // after 160x96.
  const uint32_t grow = m_config.formatBeforeEveryFrame == Flood::Changing && m_streamFrame % 2 ? 16 : 0;
  for (uint32_t ch = 0; ch < 32; ++ch) {
    if (!(m_liveMask & (1u << ch))) continue;
    if (m_config.formatBeforeEveryFrame != Flood::None) {
      send(videoFormatPacket(ch, static_cast<uint32_t>(m_clip.width()) + grow,
                             static_cast<uint32_t>(m_clip.height()) + grow));
    }
    send(videoPacket(ch, frame, static_cast<uint32_t>(m_streamFrame)));
  }
  const int samplesPerPacket = m_config.audioTag == 0x11 ? 1600 : 640;
  // At 8 samples a millisecond, a tick covers 320 samples: ADPCM audio goes out every 5th tick
  // (1,600 samples), A-law every 2nd (640).
  const int ticksPerPacket = samplesPerPacket / (8 * kRov3TickMs);
  if (m_audioMask && m_streamFrame % ticksPerPacket == 0) {
    // Only the lowest channel in the mask gets audio. The test for a nonzero mask has to come
    // first, as __builtin_ctz(0) is undefined.
    const uint32_t channel = static_cast<uint32_t>(__builtin_ctz(m_audioMask));
    send(audioPacket(channel, audioPayload(m_audioSample), false, clockMicros(static_cast<uint32_t>(m_streamFrame))));
    m_audioSample += samplesPerPacket;
  }
  ++m_streamFrame;
}

}  // namespace sim
