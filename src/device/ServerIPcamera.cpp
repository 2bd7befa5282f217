/*
 * Drives the link to a camera with one video channel, turning its packets into delegate calls and
 * the owner's requests into packets. The greeting supplies the values Login needs, and an accepted
 * login fills the device fields and starts the heartbeat. Media and talk packets carry a frame
 * head that is decoded before use, while other commands go to OnCommand. Three flags make sure a
 * format is reported before the first video, audio or talk data that needs it; connecting and new
 * requests set them again. Cruise queries and their replies are matched by item number alone.
 */
#include "device/ServerIPcamera.h"

#include "device/DeviceLog.h"
#include "device/DeviceText.h"
#include "device/IpCameraPackets.h"
#include "device/ServerBaseProtocol.h"
#include "device/_device_hello.h"
#include "device/_ipc_frame_head.h"
#include "device/_pack_head.h"
#include "device/codec/DeviceVoiceFrame.h"
#include "device/tWAVEFORMATEX.h"
#include "platform/LocalSettings.h"

#include <cstring>

namespace device {

namespace {
// The channel is the first byte and the state a 32-bit word at offset 4.
constexpr size_t kCameraStateSize = 8;
// The item number carries the channel: QueryPtzConfigure adds it to this base and
// ParseConfigureReply subtracts it again, so both must use the same value.
constexpr int kCameraCruiseItemFirst = 0x850;
constexpr int kCruiseItemLast = 0x890;
// A cruise is a 48-byte record followed by 4 bytes for each of its points, so one with 3 points
// takes 60 bytes.
constexpr size_t kCruiseRecord = 48;
constexpr size_t kCruisePoint = 4;

// Product types without PTZ. OnGreeting asks this only when the greeting's word at offset 4 is 2.
bool noPtzProduct(uint32_t type) { return type == 1103 || type == 1105 || type == 1603 || type == 1605; }
}  // namespace

ServerIPcamera::ServerIPcamera(QObject* parent) : PackHeadSession(parent) {}

ServerIPcamera::~ServerIPcamera() = default;

// ---- link, greeting and login ----

void ServerIPcamera::Base_ConnectOK() {
  // Nothing is sent before the greeting, which carries the login masking.
  m_lCurVideoChannel = 0;
  m_lCurAudioChannel = 0;
  // A new link may deliver another picture size, so each format is reported afresh before its
  // first data.
  m_bNeedSendFrameHeader = m_bNeedSendAudioHeader = m_bNeedSendTalkHeader = true;
}

// Reads m_encryptType and m_encryptParam as they stand, so it must run after OnGreeting has stored
// the values of the current link.
void ServerIPcamera::Login(const QString& username, const QString& password) {
  sendLogin(IpCameraPackets::login(username, password, m_encryptType, m_encryptParam));
}

void ServerIPcamera::OnGreeting(std::span<const uint8_t> greeting) {
  const auto hello = _device_hello::decode(greeting);
  if (hello) {
    // For other values of this word, m_bCanCopy and m_bPTZEnable keep what they had.
    if (hello->u32At(4) == 2) {
      m_bCanCopy = false;
      m_bPTZEnable = !noPtzProduct(hello->u32At(8));
    }
    // Stored before the Login call below, which builds its packet from them.
    m_encryptType = hello->u32At(24);
    m_encryptParam = hello->u32At(28);
  }
  Login(m_strUsername, m_strUserPassword);
}

void ServerIPcamera::OnPacket(uint32_t command, std::span<const uint8_t> data) {
  if (command == kMedia) {
    ResoluteFramData(data);
    return;
  }
  if (command != kTalkMedia) {
    OnCommand(command, data);
    return;
  }
  // Talk audio has the same head as camera audio but is reported under the channel given to
  // RequestTalk instead of channel 0.
  const auto media = _ipc_frame_head::decode(data);
  if (!media) {
    qCWarning(lcDeviceLink) << "talk audio without its frame head, dropped";
    return;
  }
  // RequestTalk sets this flag when talk starts, so the format comes ahead of the first block of
  // each talk.
  if (m_bNeedSendTalkHeader) {
    reportPcmFormat(m_lCurTalkChannel);
    m_bNeedSendTalkHeader = false;
  }
  DecodeAudioFrame(m_lCurTalkChannel, *media, data);
}

// Takes the fields from fixed offsets: audio and talk flags at 31 and 32, version at 44, build
// date at 48, MAC at 52 to 57 and the name in the last 142 bytes. Channel counts and the ID are
// not taken from the reply but set to constants.
void ServerIPcamera::ParseLoginReturn(std::span<const uint8_t> data) {
  const auto reply = DeviceText::zeroFilled<kLoginReplySize>(data);
  m_bAudioEnable = reply[31] != 0;
  m_bTalkEnable = reply[32] != 0;
  uint32_t version = 0, built = 0;
  LittleEndian::readU32(reply, 44, version);
  LittleEndian::readU32(reply, 48, built);
  m_strDeviceSoftwareVersion = QString::number(version, 16).toUpper();
  m_strDeviceBuildDate = QString::number(static_cast<int32_t>(built));
  m_strDeviceMAC = DeviceText::mac(std::span<const uint8_t>(reply).subspan(52, 6));
  m_strDeviceName = DeviceText::cString(reply, 58, kLoginReplySize - 58);
  m_iVideoChannelCount = 1;
  m_iAudioChannelCount = 1;
  m_strDeviceID = QStringLiteral("0");
  StartHeartTimer();
}

// ---- media ----

void ServerIPcamera::reportPcmFormat(int channel) {
  // The numbers belong together: 8000 samples of 2 bytes on one channel make 16000 bytes a second.
  // Changing one means changing the others, and they must match what DecodeAudioFrame produces.
  tWAVEFORMATEX format;
  format.nChannels = 1;
  format.nSamplesPerSec = 8000;
  format.nAvgBytesPerSec = 16000;
  format.wBitsPerSample = 16;
  if (delegate()) delegate()->OnAudioFormat(AudioFormat(channel, format));
}

void ServerIPcamera::ResoluteFramData(std::span<const uint8_t> data) {
  const auto head = _ipc_frame_head::decode(data);
  if (!head) {
    qCWarning(lcDeviceLink) << "media without its frame head, dropped:" << data.size();
    return;
  }
  // Audio is always reported as channel 0. Video of a stream other than 0, and other kinds of
  // media, are dropped without a log line.
  if (head->media == _ipc_frame_head::kMediaAudio) {
    if (m_bNeedSendAudioHeader) {
      reportPcmFormat(0);
      m_bNeedSendAudioHeader = false;
    }
    DecodeAudioFrame(0, *head, data);
  } else if (head->media == _ipc_frame_head::kMediaVideo && head->stream == 0) {
    FrameData(data);
  }
}

// Holds video back until a key frame arrives after each live request, reports the picture size
// from that frame's head, and then lets all frames through.
void ServerIPcamera::FrameData(std::span<const uint8_t> data) {
  const auto head = _ipc_frame_head::decode(data);
  if (!head) {
    qCWarning(lcDeviceLink) << "video without its frame head, dropped:" << data.size();
    return;
  }
  if (m_bNeedSendFrameHeader) {
    // Frames between key frames build on earlier ones, so a decoder that has just started could
    // not use them.
    if (!head->keyFrame) return;  // the stream starts at a key frame
    qCDebug(lcDeviceLink) << "first key frame after a live request";
    // The format has to reach the delegate before the frame itself, which is reported below in the
    // same call.
    if (delegate())
      delegate()->OnVideoFormat(VideoFormat(0, static_cast<int32_t>(head->width), static_cast<int32_t>(head->height)));
    m_bNeedSendFrameHeader = false;
  }
  ReportVideoFrame(0, data.subspan(_ipc_frame_head::kSize), static_cast<int64_t>(head->timeStamp),
                   head->keyFrame != 0, static_cast<int32_t>(head->frameIndex));
}

void ServerIPcamera::DecodeAudioFrame(int channel, const _ipc_frame_head& head, std::span<const uint8_t> data) {
  const auto payload = data.subspan(_ipc_frame_head::kSize);
  // Must come before first(), whose behaviour is undefined for a count beyond the span. Bytes
  // after audioLength are ignored.
  if (head.audioLength > payload.size()) {
    qCWarning(lcDeviceLink) << "audio shorter than its head says, dropped:" << payload.size();
    return;
  }
  // Camera and talk audio go through this one decoder.
  const std::vector<int16_t> pcm = m_AudioDecode.DecodeRun(payload.first(head.audioLength), DeviceVoiceFrame::kTypeALaw);
  if (pcm.empty() || !delegate()) return;
  delegate()->OnAudioBlock(AudioBlock::OfSamples(channel, pcm, static_cast<int64_t>(head.timeStamp)));
}

// ---- replies ----

void ServerIPcamera::OnCommand(uint32_t command, std::span<const uint8_t> data) {
  switch (command) {
    case kLoginAccepted:
      // The delegate is called last, so the device fields are already filled when it hears of the
      // login.
      LoginAnswered();
      ParseLoginReturn(data);
      if (delegate()) delegate()->ServerBase_LoginSucceed();
      return;
    case kLoginRefused:
      LoginAnswered();
      if (delegate()) delegate()->ServerBase_LoginFailed();
      return;
    case kConfigureReply: ParseConfigureReply(data); return;
    // This leaves m_bNeedSendTalkHeader set, so the first talk block reports the format again
    // under its own channel; a receiver must accept the repeat.
    case kTalkAccepted: reportPcmFormat(0); return;
    case kMotionState:
    case kSensorState: onStateCommand(command, data); return;
    default: return;
  }
}

void ServerIPcamera::onStateCommand(uint32_t command, std::span<const uint8_t> data) {
  uint32_t state = 0;
  if (data.size() < kCameraStateSize || !LittleEndian::readU32(data, 4, state)) {
    qCWarning(lcDeviceLink) << "state message too short, dropped:" << data.size();
    return;
  }
  // Only the first byte gives the channel: 0 with state 1 sets bit 0, and any state other than 1
  // clears it.
  const uint64_t bit = uint64_t{1} << (data[0] % 32);
  uint64_t& mask = command == kMotionState ? m_lMotionState : m_lSensorState;
  mask = state == 1 ? (mask | bit) : (mask & ~bit);
  ReportChannelLights();
}

// Counts the cruises in the first item of the block; further items are not looked at, and the item
// count serves only to reject an empty block. The item's number is at offset 12, its length at 16
// and its data start at 20.
void ServerIPcamera::ParseConfigureReply(std::span<const uint8_t> data) {
  constexpr size_t kFirstItemData = 20;
  uint32_t count = 0;
  uint16_t id = 0, length = 0;
  if (!LittleEndian::readU32(data, 4, count) || count == 0 || !LittleEndian::readU16(data, 12, id) ||
      !LittleEndian::readU16(data, 16, length)) {
    return;
  }
  // Replies to other items asked for through QuertyConfigureItem end here without a result.
  if (id < kCameraCruiseItemFirst || id > kCruiseItemLast) return;
  // The first comparison keeps the unsigned subtraction in the second from wrapping on a short
  // block.
  if (kFirstItemData > data.size() || length > data.size() - kFirstItemData) {
    qCWarning(lcDeviceLink) << "cruise item beyond its block, dropped";
    return;
  }
  const auto item = data.subspan(kFirstItemData, length);
  int cruises = 0;
  // Walks from record to record. In an item of 112 bytes with two cruises of 2 points each, the
  // position goes 0, 56, 112 and the count ends at 2. Leaving by break skips the increment, so a
  // cut-off record is not counted.
  for (size_t at = 0; at + kCruiseRecord <= item.size(); ++cruises) {
    uint32_t points = 0;
    LittleEndian::readU32(item, at + 4, points);
    // Computed in 64 bits, because the point count comes from the device and four times a large
    // one would not fit in 32.
    const uint64_t next = at + kCruiseRecord + uint64_t{points} * kCruisePoint;
    if (next > item.size()) {
      qCWarning(lcDeviceLink) << "cruise record beyond its item, not counted";
      break;
    }
    at = static_cast<size_t>(next);
  }
  // Item 0x853 is reported as channel 3. The call is made for zero cruises too, so the query still
  // gets its answer.
  if (delegate()) delegate()->OnPtzResult(id - kCameraCruiseItemFirst, cruises);
}

// ---- requests ----

void ServerIPcamera::RequestLive(uint32_t channelMask) {
  // The mask replaces the old one instead of being added to it, as there is a single channel.
  // Setting the header flag again makes FrameData wait for the next key frame and report the
  // format anew.
  m_iCurrentStreanIndex = kStreamIndex;
  m_bNeedSendFrameHeader = true;
  m_lCurVideoChannel = channelMask;
  const uint32_t command = channelMask != 0 ? IpCameraPackets::kStreamStart : IpCameraPackets::kStreamChange;
  sendPacket(IpCameraPackets::stream(command, IpCameraPackets::kMediaVideo, kStreamIndex));
}

void ServerIPcamera::CancelLive(uint32_t keepMask) {
  // Video that still arrives is held back until a key frame, just as after RequestLive.
  m_bNeedSendFrameHeader = true;
  m_lCurVideoChannel = keepMask;
  sendPacket(IpCameraPackets::stream(IpCameraPackets::kStreamChange, IpCameraPackets::kMediaVideo,
                                     static_cast<uint8_t>(m_iCurrentStreanIndex)));
}

void ServerIPcamera::RequestAudio(uint32_t channelPlusOne) {
  m_lCurAudioChannel = channelPlusOne;
  const uint32_t command = channelPlusOne != 0 ? IpCameraPackets::kStreamStart : IpCameraPackets::kStreamChange;
  sendPacket(IpCameraPackets::stream(command, IpCameraPackets::kMediaAudio, 0));
  // Set on every call, also when audio is switched off, so the format precedes the next audio
  // block whenever it comes.
  m_bNeedSendAudioHeader = true;
}

void ServerIPcamera::RequestTalk(bool on, int32_t channel) {
  m_lCurTalkChannel = channel;
  sendPacket(_pack_head::packet(on ? IpCameraPackets::kTalkStart : IpCameraPackets::kTalkStop));
  // Set only when talk starts; a stop clears it, so late talk blocks do not report a format.
  m_bNeedSendTalkHeader = on;
}

void ServerIPcamera::OnGetAudioRecordData(const uint8_t* pcm, int byteLength) {
  // Only whole blocks are taken; a shorter or longer one is dropped, not padded or split.
  if (!pcm || byteLength != kTalkBytes) return;
  // Copied because the byte pointer need not be aligned for 16-bit samples.
  std::vector<int16_t> samples(kTalkBytes / sizeof(int16_t));
  std::memcpy(samples.data(), pcm, kTalkBytes);
  // A separate codec object encodes, so m_AudioDecode is not touched by outgoing talk.
  const std::vector<uint8_t> frame = G711Codec().Encode(samples, DeviceVoiceFrame::kTypeALaw);
  if (frame.empty()) return;
  sendHeartPacket(IpCameraPackets::talkAudio(frame));
}

// The camera has one channel, so the channel is ignored; the speed is read from the settings at
// each command.
void ServerIPcamera::RequestPTZ(int /*channel*/, int command, int index) {
  sendPacket(IpCameraPackets::ptz(platform::LocalSettings::GetPtzSpeed(), command, index));
}

// The defaults flag has no effect here, and a null list sends nothing.
void ServerIPcamera::QuertyConfigureItem(const QList<int>* items, bool /*defaults*/) {
  if (!items) return;
  sendPacket(IpCameraPackets::configureQuery(*items));
}

void ServerIPcamera::QueryPtzConfigure(int channel) {
  // Channel 3 asks for item 0x853; the answer comes back later through ParseConfigureReply as
  // OnPtzResult.
  const QList<int> items{kCameraCruiseItemFirst + channel};
  QuertyConfigureItem(&items, false);
}

}  // namespace device
