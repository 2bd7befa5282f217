/*
 * Carries one channel's live stream over a socket of its own. When the socket connects, the buffer
 * is emptied and the identify and start-live packets go out. Received chunks are then collected in
 * the buffer, cut into packets by the length in each head, and passed by type to the owning
 * session or its delegate under the stored channel. Closing and failing both set m_bStopped, which
 * ends the parsing, and a new connection clears it.
 */
#include "device/DateSocketOperation.h"

#include "device/DeviceLog.h"
#include "device/PcdvrPackets.h"
#include "device/ServerBaseProtocol.h"
#include "device/ServerPCDVR.h"
#include "device/SocketEngine.h"
#include "device/_pcdvr_pack_head.h"
#include "device/tagBITMAPINFOHEADER.h"

namespace device {

namespace {
// Unparsed bytes needed before a packet is looked at (a head and one byte).
constexpr size_t kMinUnparsed = _pcdvr_pack_head::kSize + 1;
}  // namespace

// Deletion is left to the event loop because the engine may be dropped from inside one of its own
// callbacks, as fail does.
void DateSocketOperation::EngineCloser::operator()(SocketEngine* engine) const {
  if (!engine) return;
  engine->waitHandleOver();
  engine->DisConnectServer();
  engine->setDelegate(nullptr);
  engine->deleteLater();
}

DateSocketOperation::DateSocketOperation(QObject* parent) : QObject(parent) {}

DateSocketOperation::~DateSocketOperation() = default;

// An earlier link is dropped first. The new engine is kept only once its connection has started;
// until then the local pointer owns it, so a failed start disposes of it.
bool DateSocketOperation::ConnectSevrer(const QString& address, int port) {
  m_DataSocket.reset();
  std::unique_ptr<SocketEngine, EngineCloser> engine(new SocketEngine);
  engine->setDelegate(this);
  if (!engine->ConnectServer(address, port)) {
    qCWarning(lcDeviceLink) << "data link could not start its connection";
    return false;
  }
  m_DataSocket = std::move(engine);
  m_bStopped = false;
  return true;
}

void DateSocketOperation::DisconnectServer() {
  m_bStopped = true;
  // Released rather than reset: the closer would disconnect at once, before the queued packets are
  // sent.
  SocketEngine* engine = m_DataSocket.release();
  if (!engine) return;
  engine->DisConnectAfterFlush();
}

void DateSocketOperation::Abort() {
  m_bStopped = true;
  m_DataSocket.reset();
}

void DateSocketOperation::send(const std::vector<uint8_t>& packet) {
  if (m_DataSocket) m_DataSocket->SendData(packet.data(), static_cast<int>(packet.size()));
}

void DateSocketOperation::SendDataId() { send(PcdvrPackets::dataIdentify()); }

void DateSocketOperation::RequesetLive(int32_t channel) {
  SendDataId();
  // Remembered because received packets are reported under this channel, and because a new
  // connection asks for it again.
  m_iChannel = channel;
  send(PcdvrPackets::startLive(channel));
}

void DateSocketOperation::StopLive(int32_t channel) { send(PcdvrPackets::stopLive(channel)); }

void DateSocketOperation::SendIFrameRequest(int32_t channel) { send(PcdvrPackets::keyFrame(channel)); }

void DateSocketOperation::SendAudioCommand(int32_t on, int32_t channel) {
  qCDebug(lcDeviceLink) << "data link audio" << on << "channel" << channel;
  send(PcdvrPackets::audio(channel, on != 0));
  // The kept format lets the tile open its audio output at once.
  if (on && m_parent && m_parent->delegate())
    m_parent->delegate()->OnAudioFormat(AudioFormat(m_iChannel, m_audioFormat));
}

void DateSocketOperation::SocketEngine_ConnectOK() {
  // Bytes left from an earlier link would be read as the head of the first packet.
  m_buffer.clear();
  RequesetLive(m_iChannel);
}

void DateSocketOperation::SocketEngine_ConnectFailed(int error) { fail(error); }

void DateSocketOperation::fail(int error) {
  m_bStopped = true;
  m_DataSocket.reset();
  m_buffer.clear();
  // The session is told last, when the link is already stopped and its buffer empty, as it may
  // react from inside this call.
  if (m_parent) m_parent->OnDataLinkFailed(error);
}

void DateSocketOperation::SocketEngine_ReceiveData(const uint8_t* data, int length) {
  if (!data || length <= 0 || m_bStopped) return;
  if (m_parent) ++m_parent->m_ReconnectCount;
  if (!m_buffer.append(data, static_cast<size_t>(length))) {
    qCWarning(lcDeviceLink) << "data link backlog exceeds its buffer, framing lost, link closed";
    fail(0);
    return;
  }
  // A chunk may end several packets or none. The flag is tested before each one because handling a
  // packet can close the link.
  while (!m_bStopped && OnReceiveDataPackage()) {
  }
}

bool DateSocketOperation::OnReceiveDataPackage() {
  if (m_buffer.size() < kMinUnparsed) return false;
  const std::span<const uint8_t> unparsed{m_buffer.data(), m_buffer.size()};
  const auto head = _pcdvr_pack_head::decode(unparsed);
  // Added in 64 bits, so a length near the 32-bit limit cannot wrap round to a small total.
  const uint64_t total = uint64_t{head->length} + _pcdvr_pack_head::kSize;
  // Such a packet could never become complete in the buffer, so waiting for the rest would stall
  // the link.
  if (total > m_buffer.capacity()) {
    qCWarning(lcDeviceLink) << "data link packet longer than its buffer, link closed";
    fail(0);
    return false;
  }
  if (total > unparsed.size()) return false;
  ReceivePack(head->command, unparsed.subspan(_pcdvr_pack_head::kSize, head->length));
  // Consumed only after the handling, since the payload points into the buffer.
  m_buffer.consume(static_cast<size_t>(total));
  return true;
}

void DateSocketOperation::ReceivePack(uint32_t type, std::span<const uint8_t> payload) {
  SERVER_BASE_PROTOCOL* d = m_parent ? m_parent->delegate() : nullptr;
  switch (type) {
    case kKeyFrame:
    case kFrame:
      DecodeFrame(payload, type == kKeyFrame);
      return;
    case kVideoFormat:
      if (m_parent) m_parent->ReportVideoFormat(m_iChannel, payload);
      return;
    case kAudio:
      // With a 16-byte trailer, a payload of 20 bytes yields 4 bytes of audio, while one of 16 or
      // fewer holds none.
      if (payload.size() <= kAudioTrailer) {
        qCWarning(lcDeviceLink) << "data link audio too short, dropped:" << payload.size();
      } else if (d) {
        d->OnAudioBlock(AudioBlock::Make(m_iChannel, payload.first(payload.size() - kAudioTrailer), 0));
      }
      return;
    case kAudioFormat: {
      const auto format = tWAVEFORMATEX::decode(payload);
      if (!format) {
        qCWarning(lcDeviceLink) << "data link audio format too short, dropped:" << payload.size();
        return;
      }
      m_audioFormat = *format;
      if (d) d->OnAudioFormat(AudioFormat(m_iChannel, m_audioFormat));
      return;
    }
    // Other types are skipped, yet their bytes are still consumed, so the next head is found.
    default:
      return;
  }
}

void DateSocketOperation::DecodeFrame(std::span<const uint8_t> payload, bool iFrame) {
  if (payload.empty()) return;
  uint64_t timeStamp = 0;
  // The stamp is the last 8 bytes: a payload of 108 is read from offset 100. A shorter one is read
  // from offset 0, where the read fails and the frame is dropped.
  if (!LittleEndian::readU64(payload, payload.size() - std::min(payload.size(), kVideoTimeStamp), timeStamp)) {
    qCWarning(lcDeviceLink) << "data link frame without its time stamp, dropped:" << payload.size();
    return;
  }
  if (m_parent) m_parent->ReportVideoFrame(m_iChannel, payload, static_cast<int64_t>(timeStamp), iFrame, 0);
}

}  // namespace device
