/*
 * Drives one recorder link: packets become calls on the delegate, and requests become packets
 * built from remembered channel masks. A new link clears those masks and logs in at once, and an
 * accepted login fills the device fields, starts the heartbeat and is then reported. OnPacket
 * sends media frames to ResoluteFramData and the rest to OnCommand. An audio format frame must
 * come before the audio it describes, because it sets m_iAudioFormat, which decides how audio is
 * decoded and whether talk is sent. Live packets carry the whole wanted video mask, not a
 * difference, so m_lCurVideoChannel has to stay in step with what was sent.
 */
#include "device/ServerDVR2.h"

#include "device/DeviceLog.h"
#include "device/DeviceText.h"
#include "device/Dvr2Packets.h"
#include "device/Rov3Packets.h"
#include "device/ServerBaseProtocol.h"
#include "device/_device_hello.h"
#include "device/_frame_head.h"
#include "device/_pack_head.h"
#include "device/tWAVEFORMATEX.h"
#include "device/tagBITMAPINFOHEADER.h"
#include "platform/LocalSettings.h"

namespace device {

namespace {
// Two 32-bit words: the channel at offset 0 and its state at offset 4.
constexpr size_t kDvr2StateSize = 8;
}  // namespace

ServerDVR2::ServerDVR2(QObject* parent) : PackHeadSession(parent) {
  m_stopFollowUp.setSingleShot(true);
  m_stopFollowUp.setInterval(kStopFollowUpMs);
  connect(&m_stopFollowUp, &QTimer::timeout, this, [this] { RequestLive(0); });
}

ServerDVR2::~ServerDVR2() { m_stopFollowUp.stop(); }

// ---- link, greeting and login ----

void ServerDVR2::Base_ConnectOK() {
  // Masks kept from an earlier link would make the first RequestLive send a change instead of a
  // start. Dropping the decoder makes DecodeAudioFrame discard G.726 audio until the new link has
  // sent its format.
  m_lCurVideoChannel = 0;
  m_lCurAudioChannel = 0;
  m_AudioDecode.reset();
  Login(m_strUsername, m_strUserPassword);
}

void ServerDVR2::Login(const QString& username, const QString& password) {
  sendLogin(Dvr2Packets::login(username, password));
}

void ServerDVR2::OnGreeting(std::span<const uint8_t> greeting) {
  const auto hello = _device_hello::decode(greeting);
  // Only this pair of values switches PTZ off; a greeting that does not decode leaves it on.
  const bool noPtz = hello && hello->u32At(4) == 2 && hello->u32At(8) == 7;
  m_bPTZEnable = !noPtz;
}

void ServerDVR2::OnPacket(uint32_t command, std::span<const uint8_t> data) {
  // Any packet without a body counts as a heartbeat answer, whatever its command, so OnCommand and
  // ResoluteFramData never see empty data.
  if (data.empty()) {
    qCDebug(lcDeviceLink) << "heartbeat answered";
    return;
  }
  if (command == kMediaFrame) {
    ResoluteFramData(data);
  } else {
    OnCommand(command, data);
  }
}

// Reads fixed offsets of the reply. After the version at 64 come the build date at 68 and the ID
// at 72; the audio count at 84 is followed by a second audio word at 88, the MAC at 92 to 97 and
// the name in the remaining 130 bytes.
void ServerDVR2::ParseLoginReturn(std::span<const uint8_t> data) {
  const auto reply = DeviceText::zeroFilled<kLoginReplySize>(data);
  LittleEndian::Reader in(reply.data(), reply.size());
  in.seek(8);
  m_iVideoChannelCount = in.i32();
  in.seek(52);
  m_bTalkEnable = in.u32() == 1;
  in.seek(64);
  // The version is shown in hexadecimal, so 0x1A2B becomes "1A2B", while the build date below is
  // shown in decimal.
  m_strDeviceSoftwareVersion = QString::number(in.u32(), 16).toUpper();
  m_strDeviceBuildDate = QString::number(in.i32());
  m_strDeviceID = QString::number(in.i32());
  in.seek(84);
  m_iAudioChannelCount = in.i32();
  const uint32_t secondAudio = in.u32();
  m_bAudioEnable = m_iAudioChannelCount != 0 || secondAudio != 0;
  m_strDeviceMAC = DeviceText::mac(std::span<const uint8_t>(reply).subspan(92, 6));
  m_strDeviceName = DeviceText::cString(reply, 98, kLoginReplySize - 98);
  StartHeartTimer();
}

// ---- media ----

void ServerDVR2::ResoluteFramData(std::span<const uint8_t> frame) {
  const auto head = _frame_head::decode(frame);
  // The subtraction is unsigned, so this check depends on decode giving no head for a frame
  // shorter than kSize.
  if (!head || head->payloadLength > frame.size() - _frame_head::kSize) {
    qCWarning(lcDeviceLink) << "media frame shorter than its head says, dropped:" << frame.size();
    return;
  }
  const auto payload = frame.subspan(_frame_head::kSize, head->payloadLength);
  const int channel = static_cast<int>(head->channel);
  switch (head->frameType) {
    case _frame_head::kVideo:
      // Video is handed on whole, because FrameData takes the key flag, time stamp and frame index
      // from the head itself.
      FrameData(frame);
      break;
    // Live and talk audio share one format and one decoder, so a format frame of either kind
    // changes how both are handled.
    case _frame_head::kAudio:
    case _frame_head::kTalkAudio:
      DecodeAudioFrame(channel, payload, static_cast<int64_t>(head->timeStamp));
      break;
    case _frame_head::kVideoFormat:
      ReportVideoFormat(channel, payload);
      break;
    case _frame_head::kAudioFormat:
    case _frame_head::kTalkAudioFormat:
      reportAudioFormat(channel, payload);
      break;
    default:
      break;
  }
}

void ServerDVR2::FrameData(std::span<const uint8_t> frame) {
  const auto head = _frame_head::decode(frame);
  if (!head || head->payloadLength > frame.size() - _frame_head::kSize) {
    qCWarning(lcDeviceLink) << "video frame shorter than its head says, dropped:" << frame.size();
    return;
  }
  // The key flag is the head's first byte alone.
  ReportVideoFrame(static_cast<int>(head->channel), frame.subspan(_frame_head::kSize, head->payloadLength),
                   static_cast<int64_t>(head->timeStamp), frame[0] != 0, static_cast<int32_t>(head->frameIndex));
}

// Records the format that later audio frames and outgoing talk depend on, then reports it. An
// unknown tag is reported too, although DecodeAudioFrame drops the frames that follow it.
void ServerDVR2::reportAudioFormat(int channel, std::span<const uint8_t> payload) {
  const auto format = tWAVEFORMATEX::decode(payload);
  if (!format) {
    qCWarning(lcDeviceLink) << "audio format too short, dropped:" << payload.size();
    return;
  }
  if (format->wFormatTag == tWAVEFORMATEX::kTagG726) {
    m_iAudioFormat = kAudioG726;
    // A new format starts a new stream: the decoder starts from its reset state.
    m_AudioDecode = std::make_unique<CAudioG726>();
  } else if (format->wFormatTag == tWAVEFORMATEX::kTagPcm) {
    m_iAudioFormat = kAudioPcm;
  } else {
    m_iAudioFormat = kAudioOther;
  }
  if (delegate()) delegate()->OnAudioFormat(device::AudioFormat(channel, *format));
}

// PCM passes through unchanged; G.726 is expanded to 16-bit samples first. With no delegate it
// returns before decoding, so the decoder's state does not advance.
void ServerDVR2::DecodeAudioFrame(int channel, std::span<const uint8_t> payload, int64_t timeStamp) {
  if (payload.empty() || !delegate()) return;
  if (m_iAudioFormat == kAudioPcm) {
    delegate()->OnAudioBlock(AudioBlock::Make(channel, payload, timeStamp));
    return;
  }
  // After a reconnect m_iAudioFormat may still say G.726 while the decoder is gone, hence the null
  // check.
  if (m_iAudioFormat != kAudioG726 || !m_AudioDecode) return;
  const std::vector<int16_t> pcm = m_AudioDecode->Decode(payload);
  if (pcm.empty()) return;
  delegate()->OnAudioBlock(AudioBlock::OfSamples(channel, pcm, timeStamp));
}

// ---- replies ----

void ServerDVR2::OnCommand(uint32_t command, std::span<const uint8_t> data) {
  switch (command) {
    case kLoginAccepted:
      // The login is marked answered and the device fields are filled before the delegate hears of
      // it, so it can read them from inside the call.
      LoginAnswered();
      ParseLoginReturn(data);
      if (delegate()) delegate()->ServerBase_LoginSucceed();
      return;
    case kLoginRefused:
      LoginAnswered();
      if (delegate()) delegate()->ServerBase_LoginFailed();
      return;
    case kVideoLossState:
    case kMotionState:
    case kSensorState:
    case kRecordState:
      onStateCommand(command, data);
      return;
    default:
      return;
  }
}

void ServerDVR2::onStateCommand(uint32_t command, std::span<const uint8_t> data) {
  uint32_t channel = 0, state = 0;
  if (data.size() < kDvr2StateSize || !LittleEndian::readU32(data, 0, channel) ||
      !LittleEndian::readU32(data, 4, state)) {
    qCWarning(lcDeviceLink) << "state message too short, dropped:" << data.size();
    return;
  }
  // Channels count from zero: channel 3 with state 1 sets 0x8, and any other state clears that
  // bit. The modulo keeps the bit in the low 32, so channel 35 would also land on bit 3.
  const uint64_t bit = uint64_t{1} << (channel % 32);
  const auto apply = [bit, state](uint64_t& mask) { mask = state == 1 ? (mask | bit) : (mask & ~bit); };
  switch (command) {
    case kVideoLossState: apply(m_lVideoLossState); break;
    case kMotionState: apply(m_lMotionState); break;
    case kSensorState: apply(m_lSensorState); break;
    default:
      // One message covers every kind of recording, so the manual mask is updated and copied over
      // the other three.
      apply(m_lManualRecState);
      m_lSheduleRecState = m_lMotionRecState = m_lSensorRecState = m_lManualRecState;
      break;
  }
  ReportChannelLights();
}

// ---- requests ----

uint32_t ServerDVR2::audioMask() const {
  // The stored channel is one-based with 0 meaning off, so 3 gives mask 0x4. Without this test the
  // subtraction below would wrap.
  if (m_lCurAudioChannel == 0) return 0;
  return uint32_t{1} << ((m_lCurAudioChannel - 1) % 32);
}

void ServerDVR2::sendLive(uint32_t command, uint32_t videoMask, uint32_t audio) {
  sendPacket(Dvr2Packets::live(command, videoMask, audio));
}

// Adds channels to the running ones; it never removes single ones, which is CancelLive's work.
// With 0x1 running, a request for 0x6 sends a change with 0x7. A zero mask stops everything, and
// does nothing if no video runs.
void ServerDVR2::RequestLive(uint32_t channelMask) {
  if (channelMask == 0) {
    if (m_lCurVideoChannel == 0) return;
    const uint32_t stopped = m_lCurVideoChannel;
    // Cleared before RequestAudio, which puts this mask in its packet; the change it sends then
    // names neither video nor audio.
    m_lCurVideoChannel = 0;
    if (m_lCurAudioChannel != 0) {
      RequestAudio(0);
      m_stopFollowUp.start();
    } else {
      sendLive(Dvr2Packets::kLiveStop, stopped, 0);
    }
    return;
  }
  const uint32_t command = m_lCurVideoChannel == 0 ? Dvr2Packets::kLiveStart : Dvr2Packets::kLiveChange;
  // When all requested channels already run, no new start happens, so a key frame is asked for to
  // give a fresh viewer a point to decode from. With 0x7 running, a request for 0x3 does this; one
  // for 0x9 does not.
  if (m_lCurVideoChannel != 0 && (m_lCurVideoChannel & channelMask) == channelMask) {
    SendIFrameRequest(channelMask);
  }
  m_lCurVideoChannel |= channelMask;
  sendLive(command, m_lCurVideoChannel, audioMask());
}

// The mask names what stays: with 0x7 running and 0x5 kept, 0x2 ends and a change with 0x5 goes
// out. The audio choice is left alone and travels in either packet, unlike RequestLive(0), which
// switches audio off.
void ServerDVR2::CancelLive(uint32_t keepMask) {
  const uint32_t stopped = m_lCurVideoChannel & ~keepMask;
  m_lCurVideoChannel &= keepMask;
  if (m_lCurVideoChannel == 0) {
    // The stop names the channels it ends: a recorder stops only those.
    sendLive(Dvr2Packets::kLiveStop, stopped, audioMask());
    return;
  }
  SendIFrameRequest(keepMask);
  sendLive(Dvr2Packets::kLiveChange, m_lCurVideoChannel, audioMask());
}

// Audio has no command of its own: it is a live change that repeats the current video mask. 0
// switches it off, and n selects channel n - 1.
void ServerDVR2::RequestAudio(uint32_t channelPlusOne) {
  m_lCurAudioChannel = channelPlusOne;
  sendLive(Dvr2Packets::kLiveChange, m_lCurVideoChannel, audioMask());
}

void ServerDVR2::SendIFrameRequest(uint32_t videoMask) { sendLive(Dvr2Packets::kKeyFrame, videoMask, 0); }

void ServerDVR2::RequestTalk(bool on, int32_t channel) {
  // The channel is only remembered; the packet does not carry it.
  m_lCurTalkChannel = channel;
  sendPacket(Rov3Packets::plain(on ? Rov3Packets::kTalkStart : Rov3Packets::kTalkStop));
}

void ServerDVR2::OnGetAudioRecordData(const uint8_t* pcm, int byteLength) {
  // Talk goes out only while the audio format is PCM, which is also the value before any format
  // frame. A block above kMaxTalkBytes is dropped whole, not split.
  if (!pcm || byteLength <= 0 || byteLength > kMaxTalkBytes || m_iAudioFormat != kAudioPcm) return;
  sendHeartPacket(Rov3Packets::talkAudio({pcm, static_cast<size_t>(byteLength)}));
}

void ServerDVR2::RequestPTZ(int channel, int command, int index) {
  // The speed is read from the settings at each command, so a changed setting applies from the
  // next one.
  sendPacket(Dvr2Packets::ptz(channel, platform::LocalSettings::GetPtzSpeed(), command, index));
}

}  // namespace device
