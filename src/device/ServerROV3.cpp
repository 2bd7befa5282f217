/*
 * Carries a whole recorder session over one connection: a fixed-size greeting, then
 * length-prefixed packets for login, media, configuration, playback and states.
 * Base_OnReceiveDataPackage frames the bytes and ParseFullPacket sends each packet to the piece
 * assembler, the media path or OnCommand, from where results reach the delegate. Requests are
 * built by Rov3Packets, and live requests share m_lCurVideoChannel and m_lCurAudioChannel, so each
 * live command states both masks. Save and enter requests are noted in m_acknowledged before
 * sending, because the replies do not say which request they answer. A playback generation number
 * keeps late position reports out of a newer playback.
 */
#include "device/ServerROV3.h"

#include "device/ChannelColor.h"
#include "device/ConfigBlockReader.h"
#include "device/DeviceLog.h"
#include "device/Rov3Packets.h"
#include "device/ServerBaseProtocol.h"
#include "device/SocketEngine.h"
#include "device/_device_hello.h"
#include "device/_frame_head.h"
#include "device/_pack_head.h"
#include "device/tWAVEFORMATEX.h"
#include "device/tagBITMAPINFOHEADER.h"
#include "platform/LocalSettings.h"

#include <QMetaObject>

#include <algorithm>
#include <array>
#include <cstring>

namespace device {

namespace {
constexpr uint32_t kLoginAccepted = 0x10001;
constexpr uint32_t kLoginRefused = 0x10002;
constexpr uint32_t kColorReply = 0x30001;
constexpr uint32_t kConfigureOk = 0x40001;
constexpr uint32_t kConfigureItems = 0x40002;
constexpr uint32_t kConfigureRefused = 0x40004;
constexpr uint32_t kSearchResult = 0x50001;
constexpr uint32_t kSearchNoData = 0x50002;
constexpr uint32_t kLastError = 0x50003;
constexpr uint32_t kOnlineUsers = 0x60003;
constexpr uint32_t kNetworkInfo = 0x60007;
constexpr uint32_t kPreviewAccepted = 0x7000C;
constexpr uint32_t kPreviewRefused = 0x7000D;
constexpr uint32_t kTalkAccepted = 0xB0001;
constexpr uint32_t kTalkRefused = 0xB0002;
constexpr uint32_t kEmailSent = 0xF0007;
constexpr uint32_t kEmailFailed = 0xF0008;

// The length in a packet's lead counts from this head onwards, so a length below 16 means the head
// is incomplete. Rebuilt packets start directly with these 16 bytes.
constexpr size_t kRov3HeadAfterLead = _pack_head::kSize - _pack_head::kLeadSize;  // 16
// The item for a channel is this base plus the channel number, so channel 3 has item 0xF843.
constexpr int kRov3CruiseItemFirst = 0xF840;
constexpr int kMaxCruiseChannels = 64;
constexpr int32_t kStreamErrorReported = 1002;

// Both ends of a range belong to it: 10102 matches the range 10100 to 10102, 10103 does not.
bool inRanges(uint32_t type, std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) {
  for (const auto& [low, high] : ranges) {
    if (type >= low && type <= high) return true;
  }
  return false;
}

// Null data or a length of zero or less becomes an empty span, so callers can pass their arguments
// on unchecked.
std::span<const uint8_t> bytesOf(const uint8_t* data, int length) {
  if (!data || length <= 0) return {};
  return {data, static_cast<size_t>(length)};
}
}  // namespace

ServerROV3::ServerROV3(QObject* parent) : ServerBase(parent) {}

ServerROV3::~ServerROV3() = default;

// ---- link, greeting and login ----

void ServerROV3::Base_ConnectOK() {
  m_lCurAudioChannel = 0;
  m_lCurVideoChannel = 0;
  // The talk encoder starts afresh with each connection, so no state from an earlier one runs into
  // the new stream.
  m_voice.resetEncoder();
  Login(m_strUsername, m_strUserPassword);
}

void ServerROV3::Login(const QString& username, const QString& password) {
  sendLogin(Rov3Packets::login(username, password));
}

void ServerROV3::Base_HeartTimerLoop() { sendHeartPacket(_pack_head::heartbeat()); }

bool ServerROV3::Base_OnReceiveDataPackage() {
  ReceiveBuffer& buffer = receiveBuffer();
  const size_t available = buffer.size();
  if (available == 0) return false;
  // The greeting carries no packet lead, so it is taken by its fixed size and must be consumed
  // before a length is looked for.
  if (!m_bVersionChecked) {
    if (available < _device_hello::kSize) return false;
    readGreeting({buffer.data(), _device_hello::kSize});
    buffer.consume(_device_hello::kSize);
    m_bVersionChecked = true;
    return true;
  }
  if (available < 12) return false;
  uint32_t length = 0;
  // The length sits in bytes 4 to 7, which the check for 12 available bytes has already covered.
  LittleEndian::readU32({buffer.data(), available}, 4, length);
  const uint64_t total = uint64_t{length} + _pack_head::kLeadSize;
  // A packet larger than the whole buffer could never become complete, so waiting for more bytes
  // would stall the link.
  if (total > buffer.capacity()) {
    Base_FramingLost("packet longer than the receive buffer");
    return false;
  }
  if (available < total) {
    replyInProgress({buffer.data(), available});
    return false;
  }
  // The count belongs to one reply; without this reset the next long reply would show no progress
  // until it outgrew the previous one.
  m_replyBytesSeen = 0;
  // The packet is a view into the receive buffer, so parsing has to finish before the bytes are
  // consumed.
  ParseFullPacket({buffer.data(), static_cast<size_t>(total)});
  buffer.consume(static_cast<size_t>(total));
  return true;
}

void ServerROV3::replyInProgress(std::span<const uint8_t> available) {
  // A long reply arrives over seconds: what waits for it waits on while
  // its bytes still come.
  const auto head = _pack_head::decode(available);
  // Only growth counts as progress: after 4000 bytes seen, another call with 4000 changes nothing,
  // while 5000 renews the wait.
  if (!head || head->command != kConfigureItems || available.size() <= m_replyBytesSeen) return;
  m_replyBytesSeen = available.size();
  m_acknowledged.recorderBusy();
  if (delegate()) delegate()->OnConfigureReplyArriving();
}

void ServerROV3::readGreeting(std::span<const uint8_t> bytes) {
  const auto hello = _device_hello::decode(bytes);
  // A greeting that cannot be decoded gives type 0, which falls into the last branch below.
  m_lProductType = hello ? hello->productType() : 0;
  const uint32_t type = m_lProductType;
  if (inRanges(type, {{10100, 10102}, {10200, 10202}})) {
    m_bHDChipDevice = false;
    m_bNeedShowFrameResource = false;
  } else if (type == 10600) {
    m_bHDChipDevice = true;
    m_bNeedShowFrameResource = false;
  } else {
    m_bHDChipDevice = false;
    m_bNeedShowFrameResource = true;
  }
  // The flag goes to the voice decoder with each audio frame, so it has to be settled by the
  // greeting before media arrives.
  m_bBareAudioDevice = type == 165 || type == 166 || type == 350 || type == 351 || type == 352 || type == 726;
}

void ServerROV3::ParseFullPacket(std::span<const uint8_t> packet) {
  // The caller's total includes the lead, so this subtraction cannot go below zero.
  const size_t length = packet.size() - _pack_head::kLeadSize;
  if (length < kRov3HeadAfterLead) return;  // no complete head (the heartbeat answer)
  const auto head = _pack_head::decode(packet);
  if (!head) return;
  // Pieces of a larger packet are collected first and take their own path to the media decoder.
  if (head->command == _pack_head::kPackCommand) {
    parsePiece(packet);
    return;
  }
  // The head is known to be complete here, so the subtraction is sound. With 100 bytes after the
  // head, a data length of 120 is dropped, while 80 is accepted and the last 20 bytes are ignored.
  if (head->dataLength > packet.size() - _pack_head::kSize) {
    qCWarning(lcDeviceLink) << "packet" << Qt::hex << head->command << "data length beyond the packet, dropped";
    return;
  }
  const auto data = packet.subspan(_pack_head::kSize, head->dataLength);
  if (head->command == Rov3Packets::kMediaFrame) {
    ResoluteFramData(data);
  } else {
    OnCommand(head->command, data);
  }
}

void ServerROV3::parsePiece(std::span<const uint8_t> packet) {
  // Any result but Complete ends the call here, and the assembler keeps its own state for the next
  // piece.
  if (m_assembler.addPiece(packet) != PackAssembler::Result::Complete) return;
  // The rebuilt packet: command at 0, parameters at 4 and 8, data length at
  // 12, data from 16.
  const auto rebuilt = m_assembler.rebuilt();
  uint32_t dataLength = 0;
  // The order of the tests matters: the size is checked before 16 is subtracted from it. A rebuilt
  // packet of 1016 bytes can hold at most 1000 bytes of data.
  if (!LittleEndian::readU32(rebuilt, 12, dataLength) || rebuilt.size() < kRov3HeadAfterLead ||
      dataLength > rebuilt.size() - kRov3HeadAfterLead) {
    qCWarning(lcDeviceLink) << "rebuilt packet malformed, dropped:" << rebuilt.size();
  } else {
    ResoluteFramData(rebuilt.subspan(kRov3HeadAfterLead, dataLength));
  }
  // The reset comes last because the frame is read from the assembler's rebuilt bytes. It runs for
  // malformed packets too, so the next one starts clean.
  m_assembler.reset();
}

void ServerROV3::ParseLoginReturn(std::span<const uint8_t> data) {
  // A short reply is read as if zero-filled.
  std::array<uint8_t, kLoginReplySize> reply{};
  // The copy is limited by both sizes: a longer reply is cut at the array's end, and a shorter one
  // leaves the zeros behind it.
  std::memcpy(reply.data(), data.data(), std::min(data.size(), reply.size()));
  LittleEndian::Reader in(reply.data(), reply.size());
  m_lUserAuthority = in.u32();
  in.seek(20);
  m_lPlaybackAuthority = in.u64();
  in.seek(36);
  m_lPtzAuthority = in.u64();
  m_lLiveAuthority = in.u64();
  // A non-zero byte 62 marks an NVR and is added to the video, audio and sensor counts, but not to
  // the alarm count. With byte 52 at 4 and byte 62 at 8 there are 12 video channels, and PTZ is
  // disabled.
  const int added = reply[62];
  m_iVideoChannelCount = reply[52] + added;
  m_iAudioChannelCount = reply[53] + added;
  m_iSensorOutCount = reply[54] + added;
  m_iAlarmOutCount = reply[55];
  m_bNVRDevice = added != 0;
  m_bPTZEnable = added == 0;
  m_bAudioEnable = reply[73] != 0;
  m_bTalkEnable = reply[74] == 1;
  // The colour is stored highest byte first, unlike the integers read through LittleEndian: bytes
  // 10 20 30 40 in hex give 0x10203040. RequestColor uses it for the Default operation.
  m_lDefaultColor = uint32_t{reply[76]} << 24 | uint32_t{reply[77]} << 16 | uint32_t{reply[78]} << 8 | reply[79];
  uint16_t id = 0;
  LittleEndian::readU16(reply, 82, id);
  m_strDeviceID = QString::number(id);
  QStringList mac;
  for (size_t i = 124; i < 130; ++i) mac << QStringLiteral("%1").arg(reply[i], 2, 16, QLatin1Char('0'));
  m_strDeviceMAC = mac.join(QLatin1Char('-'));
  uint32_t built = 0;
  LittleEndian::readU32(reply, 132, built);
  // The year fills the upper 16 bits, then month and day take one byte each: 0x07DB0A05 reads as
  // 2011-10-5, without padding zeros.
  m_strDeviceBuildDate = QStringLiteral("%1-%2-%3").arg(built >> 16).arg((built >> 8) & 0xFF).arg(built & 0xFF);
  const auto text = [&reply](size_t offset, size_t width) {
    const char* field = reinterpret_cast<const char*>(reply.data() + offset);
    // A text that fills its field has no terminating zero, so the search for one stops at the
    // field's width.
    return QString::fromUtf8(field, static_cast<qsizetype>(strnlen(field, width)));
  };
  m_strDeviceName = text(140, 36);
  m_strDeviceSoftwareVersion = text(176, 36);
  m_strDeviceKernelVersion = text(212, 64);
  m_strDeviceHardVersion = text(276, 36);
  m_strDeviceMCUVersion = text(312, 36);
  m_bColorSetEnable = true;
  // The timers start only here, after an accepted login, so a refused one starts neither.
  StartHeartTimer();
  StartReconnectTimer();
}

// Reason 2 is reported as a failed login and any other as missing authority; a reply too short to
// hold a reason counts as 0 and so as missing authority.
void ServerROV3::ParseLoginRefusal(std::span<const uint8_t> data) {
  uint32_t reason = 0;
  LittleEndian::readU32(data, 0, reason);
  if (!delegate()) return;
  if (reason == 2) {
    delegate()->ServerBase_LoginFailed();
  } else {
    delegate()->ServerBase_LoginFailedNoAuthority();
  }
}

// ---- media and talk ----

void ServerROV3::ResoluteFramData(std::span<const uint8_t> frame) {
  const auto head = _frame_head::decode(frame);
  // The head must decode before its size can be subtracted. Bytes behind the stated payload are
  // allowed and cut off.
  if (!head || head->payloadLength > frame.size() - _frame_head::kSize) {
    qCWarning(lcDeviceLink) << "media frame shorter than its head says, dropped:" << frame.size();
    return;
  }
  const auto payload = frame.subspan(_frame_head::kSize, head->payloadLength);
  const int channel = static_cast<int>(head->channel);
  const auto timeStamp = static_cast<int64_t>(head->timeStamp);
  switch (head->frameType) {
    case _frame_head::kVideo:
      ReportVideoFrame(channel, payload, timeStamp, head->keyFrame != 0, static_cast<int32_t>(head->frameIndex));
      break;
    case _frame_head::kAudio:
      DecodeAudioFrame(channel, payload, timeStamp);
      break;
    case _frame_head::kTalkAudio:
      // Talk frames are filed under the channel last given to RequestTalk, not under the channel
      // in their head.
      DecodeAudioFrame(m_lCurTalkChannel, payload, timeStamp);
      break;
    case _frame_head::kVideoFormat:
      ReportVideoFormat(channel, payload);
      break;
    case _frame_head::kAudioFormat:
      reportAudioFormat(channel, payload, false);
      break;
    case _frame_head::kTalkAudioFormat:
      reportAudioFormat(m_lCurTalkChannel, payload, true);
      break;
    default:
      break;
  }
}

void ServerROV3::reportAudioFormat(int channel, std::span<const uint8_t> payload, bool talk) {
  const auto format = tWAVEFORMATEX::decode(payload);
  if (!format) {
    qCWarning(lcDeviceLink) << "audio format too short, dropped:" << payload.size();
    return;
  }
  // The voice object decides whether there is a format to report, and an empty result tells the
  // delegate nothing. The format it keeps is used again by RequestAudio.
  const auto reported = m_voice.setFormat(*format, talk);
  if (reported && delegate()) delegate()->OnAudioFormat(AudioFormat(channel, *reported));
}

void ServerROV3::DecodeAudioFrame(int channel, std::span<const uint8_t> payload, int64_t timeStamp) {
  const std::vector<int16_t> pcm = m_voice.decode(payload, m_bBareAudioDevice);
  // A frame that yields no samples is dropped here, so the delegate does not receive empty blocks.
  if (pcm.empty() || !delegate()) return;
  delegate()->OnAudioBlock(AudioBlock::OfSamples(channel, pcm, timeStamp));
}

void ServerROV3::OnGetAudioRecordData(const uint8_t* pcm, int byteLength) {
  if (!pcm || byteLength <= 0) return;
  // Samples take two bytes each and an odd last byte is left out: 641 bytes make 320 samples.
  // Copying with memcpy also spares the caller any alignment rule.
  std::vector<int16_t> samples(static_cast<size_t>(byteLength) / sizeof(int16_t));
  std::memcpy(samples.data(), pcm, samples.size() * sizeof(int16_t));
  const std::vector<uint8_t> encoded = m_voice.encodeTalk(samples, static_cast<size_t>(byteLength));
  // The encoder may have nothing to give for this block, and then no packet is sent.
  if (encoded.empty()) return;
  sendHeartPacket(Rov3Packets::talkAudio(encoded));
}

// ---- requests ----

uint32_t ServerROV3::audioMask() const {
  // The stored value is the channel plus one: 0 gives an empty mask, 3 gives bit 2. The remainder
  // keeps the shift within 32 bits, so 33 gives bit 0 again.
  if (m_lCurAudioChannel == 0) return 0;
  return uint32_t{1} << ((m_lCurAudioChannel - 1) % 32);
}

void ServerROV3::sendLive(uint32_t command, uint32_t videoMask) {
  sendPacket(Rov3Packets::live(command, videoMask, audioMask()));
}

// A zero mask stops everything, a first mask starts the stream, and a later one is added to what
// is live. With 0011 live, asking for 0001 requests a key frame for channel 0 and then sends 0011;
// asking for 0100 sends 0111 without a key frame.
void ServerROV3::RequestLive(uint32_t channelMask) {
  if (channelMask == 0) {
    // The stop names the channels being ended, so the mask is cleared only after it has been sent.
    sendLive(Rov3Packets::kLiveStop, m_lCurVideoChannel);
    m_lCurVideoChannel = 0;
    return;
  }
  if (m_lCurVideoChannel == 0) {
    m_lCurVideoChannel = channelMask;
    sendLive(Rov3Packets::kLiveStart, channelMask);
    return;
  }
  if ((m_lCurVideoChannel & channelMask) == channelMask) RequestKeyFrame(channelMask);
  m_lCurVideoChannel |= channelMask;
  sendLive(Rov3Packets::kLiveChange, m_lCurVideoChannel);
}

void ServerROV3::CancelLive(uint32_t keepMask) {
  const uint32_t kept = m_lCurVideoChannel & keepMask;
  // When nothing is taken away, a key frame is requested. With 0110 live, keeping 0111 asks for a
  // key frame and sends 0110 again, while keeping 0010 only sends 0010.
  if (kept == m_lCurVideoChannel) RequestKeyFrame(keepMask);
  m_lCurVideoChannel = kept;
  sendLive(Rov3Packets::kLiveChange, kept);
}

void ServerROV3::RequestAudio(uint32_t channelPlusOne) {
  // Must be set before sendLive, which derives the audio mask from it; the video mask is sent
  // again unchanged.
  m_lCurAudioChannel = channelPlusOne;
  sendLive(Rov3Packets::kLiveChange, m_lCurVideoChannel);
  // A recorder may have announced its audio format only once, when the
  // stream began, before any tile listened: the kept one opens the
  // listening tile's output at once (a format the recorder sends with the
  // audio reopens it alike).
  const auto& format = m_voice.reported();
  if (channelPlusOne != 0 && format && delegate())
    delegate()->OnAudioFormat(AudioFormat(static_cast<int>(channelPlusOne) - 1, *format));
}

void ServerROV3::RequestKeyFrame(uint32_t videoMask) { sendLive(Rov3Packets::kKeyFrame, videoMask); }

void ServerROV3::RequestTalk(bool on, int32_t channel) {
  // The talk command carries no channel, so it is remembered here for the talk audio and talk
  // formats that come in later.
  m_lCurTalkChannel = channel;
  sendPacket(Rov3Packets::plain(on ? Rov3Packets::kTalkStart : Rov3Packets::kTalkStop));
}

void ServerROV3::RequestColor(int channel, uint32_t color, int operation) {
  switch (operation) {
    case ChannelColor::Query: sendPacket(Rov3Packets::color(Rov3Packets::kColorQuery, channel, color)); break;
    case ChannelColor::Set: sendPacket(Rov3Packets::color(Rov3Packets::kColorSet, channel, color)); break;
    case ChannelColor::Default:
      // The delegate gets the login reply's default colour at once, without waiting for the
      // recorder to answer the set command.
      if (delegate()) delegate()->OnChannelColor(channel, m_lDefaultColor);
      sendPacket(Rov3Packets::color(Rov3Packets::kColorSet, channel, m_lDefaultColor));
      break;
    case ChannelColor::Save: sendPacket(Rov3Packets::color(Rov3Packets::kColorSave, channel, color)); break;
    default: break;
  }
}

void ServerROV3::RequestPTZ(int channel, int command, int index) {
  sendPacket(Rov3Packets::ptz(channel, platform::LocalSettings::GetPtzSpeed(), command, index));
}

void ServerROV3::RequestConfigure(const QList<int>* items, bool defaults) {
  if (!items) return;
  sendPacket(Rov3Packets::configureQuery(*items, defaults));
}

void ServerROV3::QuertyConfigureItem(const QList<int>* items, bool defaults) { RequestConfigure(items, defaults); }

void ServerROV3::QueryPtzConfigure(int channel) {
  // For channel 3 this asks for item 0xF843; ParseConfigureReply recognises the same number and
  // reports it through OnPtzResult.
  const QList<int> items{kRov3CruiseItemFirst + channel};
  RequestConfigure(&items, false);
}

void ServerROV3::sendData(uint32_t command, const uint8_t* data, int length) {
  sendPacket(Rov3Packets::plain(command, bytesOf(data, length)));
}

void ServerROV3::SaveConfigureItem(const uint8_t* data, int length) {
  // Noted before sending, so that an answer finds a waiting request to match.
  m_acknowledged.sent(AcknowledgedRequests::Kind::Save);
  sendData(Rov3Packets::kSaveItems, data, length);
}

void ServerROV3::CheckEmail(const uint8_t* data, int length) { sendData(Rov3Packets::kEmailTest, data, length); }

void ServerROV3::RequestCruisePreview(int /*channel*/, const uint8_t* data, int length) {
  sendData(Rov3Packets::kCruisePreview, data, length);
}

void ServerROV3::SearchPlaybackData(uint64_t channelMask, int64_t begin, int64_t end, int searchType,
                                    int64_t eventMask) {
  sendPacket(Rov3Packets::search(searchType, channelMask, begin, end, eventMask));
}

void ServerROV3::RequestPlaybackData(uint64_t channelMask, int64_t begin, int64_t end) {
  // Raising the generation makes position reports still queued from an earlier playback stale.
  ++m_playbackGeneration;
  m_bPlaybackRunning = true;
  sendPacket(Rov3Packets::playback(channelMask, begin, end));
}

void ServerROV3::RequestStopRemotePlayback() {
  ++m_playbackGeneration;
  m_bPlaybackRunning = false;
  sendPacket(Rov3Packets::stopPlayback());
}

void ServerROV3::SendPlayBackIndex(int32_t frameIndex) {
  // Called on the main thread (the hub's PlayBackIndexFeedback), but not
  // sent at once: the packet is built and sent from the event loop, and
  // dropped there if its playback has ended meanwhile.
  const uint32_t generation = m_playbackGeneration.load();
  // Because this object is the context of the queued call, Qt discards the call if the object is
  // destroyed first.
  QMetaObject::invokeMethod(
      this, [this, frameIndex, generation] { sendPlaybackIndexNow(frameIndex, generation); }, Qt::QueuedConnection);
}

void ServerROV3::sendPlaybackIndexNow(int32_t frameIndex, uint32_t generation) {
  // The flag alone would miss a quick restart. A position queued in generation 5 finds 7 after a
  // stop and a new start, and is dropped although a playback is running.
  if (!m_bPlaybackRunning || generation != m_playbackGeneration.load()) {
    qCDebug(lcDeviceLink) << "playback position of an ended playback dropped";
    return;
  }
  sendPacket(Rov3Packets::playbackIndex(frameIndex));
}

void ServerROV3::QueryNetWorkInformation() { sendPacket(Rov3Packets::plain(Rov3Packets::kNetworkInfo)); }

void ServerROV3::QueryOnlineUserInformation() { sendPacket(Rov3Packets::plain(Rov3Packets::kOnlineUsers)); }

void ServerROV3::RequestEnterConfigure() {
  qCInfo(lcDeviceLink) << "entering configuration mode";
  m_acknowledged.sent(AcknowledgedRequests::Kind::Enter);
  sendPacket(Rov3Packets::plain(Rov3Packets::kEnterConfigure));
}

void ServerROV3::LeaveConfigure() { sendPacket(Rov3Packets::plain(Rov3Packets::kLeaveConfigure)); }

// The recorder's yes or no does not name its request, so m_acknowledged works out whether a save
// or an enter request is meant. This happens before the delegate check, so the answer is accounted
// for even when nobody listens.
void ServerROV3::acknowledged(bool result) {
  const auto answer = m_acknowledged.answered(result);
  if (!answer) {
    qCInfo(lcDeviceLink) << "acknowledgement" << result << "answers no request that waits, dropped";
    return;
  }
  SERVER_BASE_PROTOCOL* d = delegate();
  if (!d) return;
  const bool save = answer->kind == AcknowledgedRequests::Kind::Save;
  // An answer whose outcome cannot be told is reported as such and not turned into a success or a
  // failure.
  if (answer->verdict == AcknowledgedRequests::Verdict::NotKnown) d->OnConfigureAnswerNotKnown(save);
  else if (save) d->OnSaveConfigureResult(answer->verdict == AcknowledgedRequests::Verdict::Yes);
  else d->OnEnterConfigureResult(answer->verdict == AcknowledgedRequests::Verdict::Yes);
}

void ServerROV3::ConfigureQueryAnswered(uint64_t requestsSince) { m_acknowledged.queryAnswered(requestsSince); }

void ServerROV3::acknowledgementMissing(AcknowledgedRequests::Kind kind) {
  if (delegate()) delegate()->OnConfigureRequestUnanswered(kind == AcknowledgedRequests::Kind::Save);
}

void ServerROV3::readUnread() {
  if (engine()) engine()->readWaiting();
}

void ServerROV3::SendGetLastStreamError() { sendPacket(Rov3Packets::plain(Rov3Packets::kLastStreamError)); }

// ---- replies ----

void ServerROV3::OnCommand(uint32_t command, std::span<const uint8_t> data) {
  SERVER_BASE_PROTOCOL* d = delegate();
  const auto size = static_cast<int>(data.size());
  switch (command) {
    case kLoginAccepted:
      LoginAnswered();
      // The delegate is told only after parsing, so it can rely on the channel counts and
      // authorities of this login.
      ParseLoginReturn(data);
      if (d) d->ServerBase_LoginSucceed();
      return;
    case kLoginRefused:
      LoginAnswered();
      ParseLoginRefusal(data);
      return;
    case kColorReply: ParseChannelColor(data); return;
    case kConfigureOk: acknowledged(true); return;
    case kConfigureRefused: acknowledged(false); return;
    case kConfigureItems: ParseConfigureReply(data); return;
    case kSearchResult: ParsePlaybackSearchResult(data); return;
    case kSearchNoData: if (d) d->SearchNoDataResult(); return;
    case kLastError: ParseLastErrorCode(data); return;
    // The pointer leads into the receive buffer and holds only during the call, because the packet
    // is consumed once dispatch returns.
    case kOnlineUsers: if (d) d->OnGetOnlineClientInformation(data.data(), size); return;
    case kNetworkInfo: if (d) d->OnGetNetworkInformation(data.data(), size); return;
    case kPreviewAccepted: if (d) d->OnRequesetPreviewResult(true); return;
    case kPreviewRefused: if (d) d->OnRequesetPreviewResult(false); return;
    case kTalkAccepted: qCInfo(lcDeviceLink) << "talk accepted"; return;
    case kTalkRefused:
      qCInfo(lcDeviceLink) << "talk refused";
      if (d) d->OnTalkRequestFailed();
      return;
    case kEmailSent: if (d) d->OnCheckEmailResult(true); return;
    case kEmailFailed: if (d) d->OnCheckEmailResult(false); return;
    default: onStateCommand(command, data); return;
  }
}

bool ServerROV3::onStateCommand(uint32_t command, std::span<const uint8_t> data) {
  // Four bytes are skipped before the masks, so one 64-bit mask needs 12 bytes and the four record
  // masks need 36.
  const size_t needed = command == kRecordState ? 36 : 12;
  if (command < kVideoLossState || command > kRecordState) return false;
  if (data.size() < needed) {
    qCWarning(lcDeviceLink) << "state message too short, dropped:" << data.size();
    return true;
  }
  LittleEndian::Reader in(data);
  in.skip(4);
  switch (command) {
    case kVideoLossState: m_lVideoLossState = in.u64(); break;
    case kMotionState: m_lMotionState = in.u64(); break;
    case kSensorState: m_lSensorState = in.u64(); break;
    default:
      m_lManualRecState = in.u64();
      m_lSheduleRecState = in.u64();
      m_lMotionRecState = in.u64();
      m_lSensorRecState = in.u64();
      break;
  }
  ReportChannelLights();
  return true;
}

void ServerROV3::ParseChannelColor(std::span<const uint8_t> data) {
  uint16_t channel = 0;
  uint32_t color = 0;
  // The channel takes bytes 0 and 1 and the colour bytes 4 to 7, so a usable reply has at least 8
  // bytes.
  if (!LittleEndian::readU16(data, 0, channel) || !LittleEndian::readU32(data, 4, color)) {
    qCWarning(lcDeviceLink) << "colour reply too short, dropped:" << data.size();
    return;
  }
  if (delegate()) delegate()->OnChannelColor(channel, color);
}

void ServerROV3::ParseConfigureReply(std::span<const uint8_t> data) {
  // An acknowledgement still to come follows the replies the recorder sends.
  m_acknowledged.recorderBusy();
  // An empty reply delivers no items, but it has already counted above as a sign that the recorder
  // is at work.
  if (data.empty()) return;
  if (data.size() < ConfigBlockReader::kBlockHead) {
    qCWarning(lcDeviceLink) << "configuration block too short, dropped:" << data.size();
    return;
  }
  // Items are delivered while their data lies inside the block.
  const ConfigBlockReader block(data);
  const auto& items = block.items();
  if (items.size() < block.claimedCount()) {
    qCWarning(lcDeviceLink) << "configuration block holds" << items.size() << "of the" << block.claimedCount()
                            << "items it claims; the rest dropped";
  }
  // Cruise lists are items base + channel for the device's channels.
  const int cruiseChannels = std::min(m_iVideoChannelCount, kMaxCruiseChannels);
  // The delegate is looked up again for each item and between the two calls below, since a
  // callback may remove it.
  for (size_t i = 0; i < items.size() && delegate(); ++i) {
    const ConfigBlockItem& item = items[i];
    const int cruiseChannel = item.itemId - kRov3CruiseItemFirst;
    // With 8 channels, item 0xF845 is the cruise list of channel 5, while 0xF848 is past the end
    // and not a cruise list. Cruise items are also passed to OnConfigureCommand like the others.
    if (cruiseChannel >= 0 && cruiseChannel < cruiseChannels) delegate()->OnPtzResult(cruiseChannel, item.elementCount);
    if (!delegate()) break;
    // The last argument is true only for the final item held, so the receiver can tell when the
    // block is finished.
    delegate()->OnConfigureCommand(item.itemId, item.payload.data(), static_cast<int>(item.payload.size()),
                                   item.elementCount, item.elementLength, i + 1 == items.size());
  }
}

void ServerROV3::ParsePlaybackSearchResult(std::span<const uint8_t> data) {
  constexpr size_t kHead = 16;
  if (data.size() < kHead || !delegate()) return;
  // Exactly 16 bytes is a head without records and means nothing was found; anything shorter is
  // ignored without a report.
  if (data.size() == kHead) {
    delegate()->SearchNoDataResult();
    return;
  }
  uint32_t type = 0;
  LittleEndian::readU32(data, 0, type);
  // Type 1 records have 12 bytes and types 2 and 3 have 24; other types are ignored. A type 1
  // reply of 50 bytes leaves 34 after the head, which makes 2 records, and the last 10 bytes are
  // not read.
  const size_t recordSize = type == 1 ? 12 : (type == 2 || type == 3) ? 24 : 0;
  if (recordSize == 0) return;
  const size_t n = (data.size() - kHead) / recordSize;
  LittleEndian::Reader in(data.subspan(kHead, n * recordSize));
  for (size_t i = 0; i < n && delegate(); ++i) {
    const bool last = i + 1 == n;
    if (type == 1) {
      const int channel = static_cast<int>(in.u32());
      // Times are read as unsigned and then widened, so values above 0x7FFFFFFF stay positive.
      const int64_t start = in.u32();
      const int64_t end = in.u32();
      delegate()->SearchTimeResult(channel, start, end, last);
      continue;
    }
    // Both longer record types share one layout: 8 bytes skipped, then kind, channel, start and
    // end. They differ only in the delegate call.
    in.skip(8);
    const int kind = static_cast<int>(in.u32());
    const int channel = static_cast<int>(in.u32());
    const int64_t start = in.u32();
    const int64_t end = in.u32();
    if (type == 2) {
      delegate()->SearchEventResult(channel, start, end, kind, last);
    } else {
      delegate()->SearchFileResult(channel, start, end, kind, last);
    }
  }
}

void ServerROV3::ParseLastErrorCode(std::span<const uint8_t> data) {
  int32_t code = 0;
  if (!LittleEndian::readI32(data, 0, code)) {
    qCWarning(lcDeviceLink) << "stream error reply too short, dropped";
    return;
  }
  // Only code 1002 reaches the delegate; other codes are dropped silently.
  if (code == kStreamErrorReported && delegate()) delegate()->OnQuertyLastError(code);
}

}  // namespace device
