/*
 * Runs a recorder session in which replies on the command link set the device facts and channel
 * masks, while live channels are served by separate data links. Received bytes enter at
 * SocketEngine_ReceiveData, are cut into packets by Base_OnReceiveDataPackage and go to OnCommand,
 * which hands login records and state masks to their parsers. RequestLive and CancelLive compare
 * the wanted mask with m_lCurVideoChannel and open or close links accordingly. The login reply has
 * to be parsed before live requests, because channelInRange tests against the channel count it
 * brings. RequestAudio works only through a link that live viewing has opened.
 */
#include "device/ServerPCDVR.h"

#include "device/DateSocketOperation.h"
#include "device/DeviceLog.h"
#include "device/DeviceText.h"
#include "device/PcdvrPackets.h"
#include "device/ServerBaseProtocol.h"
#include "device/_pcdvr_pack_head.h"

#include <QStringList>

#include <algorithm>

namespace device {

namespace {
constexpr int kMaskChannels = 32;

// The bytes are taken lowest first: 0x44332211 and 0x6655 give the six bytes 11 22 33 44 55 66.
QString pcdvrMac(uint32_t first4, uint16_t last2) {
  const uint8_t bytes[6] = {static_cast<uint8_t>(first4),       static_cast<uint8_t>(first4 >> 8),
                            static_cast<uint8_t>(first4 >> 16), static_cast<uint8_t>(first4 >> 24),
                            static_cast<uint8_t>(last2),        static_cast<uint8_t>(last2 >> 8)};
  return DeviceText::mac(bytes);
}
}  // namespace

void ServerPCDVR::LinkCloser::operator()(DateSocketOperation* link) const {
  // A link still open when the session goes is simply closed with it.
  if (!link) return;
  // The session is detached before the abort, so nothing the abort sets off can reach it through
  // the link's parent pointer.
  link->setM_Parent(nullptr);
  link->Abort();
  // Deletion waits for the event loop, so a link can be released while one of its own functions is
  // still on the call stack.
  link->deleteLater();
}

ServerPCDVR::ServerPCDVR(QObject* parent) : ServerBase(parent) {}

ServerPCDVR::~ServerPCDVR() = default;

// ---- command link ----

void ServerPCDVR::Base_ConnectOK() {
  m_lCurAudioChannel = 0;
  m_lCurVideoChannel = 0;
  // Clearing the list runs LinkCloser on the links left over from an earlier connection.
  m_pDataLinkList.clear();
  SendCmdId();
  Login(m_strUsername, m_strUserPassword);
}

void ServerPCDVR::SendCmdId() { sendPacket(PcdvrPackets::identify()); }

void ServerPCDVR::Login(const QString& username, const QString& password) {
  sendLogin(PcdvrPackets::login(username, password));
}

void ServerPCDVR::SocketEngine_ReceiveData(const uint8_t* data, int length) {
  if (!data || length <= 0) return;
  if (!m_bFirstCommand) {
    ServerBase::SocketEngine_ReceiveData(data, length);
    return;
  }
  // The device's first chunk is not parsed, except for what follows a
  // complete packet at its start (a login reply may come in the same read).
  m_bFirstCommand = false;
  // A first chunk of 60 bytes that opens with a complete 40-byte packet passes its last 20 bytes
  // on; with no complete packet, or nothing behind it, the chunk ends here.
  const size_t skipped = _pcdvr_pack_head::wholePacketAt({data, static_cast<size_t>(length)});
  if (skipped == 0 || skipped >= static_cast<size_t>(length)) return;
  ServerBase::SocketEngine_ReceiveData(data + skipped, length - static_cast<int>(skipped));
}

bool ServerPCDVR::Base_OnReceiveDataPackage() {
  ReceiveBuffer& buffer = receiveBuffer();
  if (buffer.size() < kReplyData) return false;
  const std::span<const uint8_t> unparsed{buffer.data(), buffer.size()};
  const auto head = _pcdvr_pack_head::decode(unparsed);
  // The sum is made in 64 bits, so a length near the 32-bit limit cannot wrap round to a small
  // total and pass the checks below.
  const uint64_t total = uint64_t{head->length} + _pcdvr_pack_head::kSize;
  if (total > buffer.capacity()) {
    Base_FramingLost("reply longer than the receive buffer");
    return false;
  }
  if (total > unparsed.size()) return false;
  const auto packet = unparsed.first(static_cast<size_t>(total));
  // A packet may be shorter than the 17 bytes before its data; the clamp then yields empty data
  // instead of a start beyond the packet's end.
  OnCommand(head->command, packet.subspan(std::min(kReplyData, packet.size())));
  // The packet is a view into the buffer, so it is consumed only after OnCommand has finished with
  // it.
  buffer.consume(packet.size());
  return true;
}

void ServerPCDVR::OnCommand(uint32_t command, std::span<const uint8_t> data) {
  switch (command) {
    case kLoginAccepted:
      LoginAnswered();
      // The record is parsed before the delegate hears of the login, so the delegate finds the new
      // device facts in place.
      ParseLoginReturn(data);
      if (delegate()) delegate()->ServerBase_LoginSucceed();
      return;
    case kLoginRefused:
      LoginAnswered();
      if (delegate()) delegate()->ServerBase_LoginFailed();
      return;
    case kIgnored51:
    case kIgnored5063:
    case kIgnored5068:
      return;
    default:
      if (!onMaskReply(command, data)) qCDebug(lcDeviceLink) << "unknown reply" << command;
      return;
  }
}

// True means the command is a state reply, even one dropped as too short, so OnCommand logs only
// the others as unknown. A dropped reply leaves the previous mask standing.
bool ServerPCDVR::onMaskReply(uint32_t command, std::span<const uint8_t> data) {
  uint64_t* mask = nullptr;
  switch (command) {
    case kVideoLossState: mask = &m_lVideoLossState; break;
    case kSwitchState: mask = &m_lSwitchState; break;
    case kScheduleRecState: mask = &m_lSheduleRecState; break;
    case kManualRecState: mask = &m_lManualRecState; break;
    case kMotionState: mask = &m_lMotionState; break;
    case kSensorState: mask = &m_lSensorState; break;
    default: return false;
  }
  if (data.size() < kMaskSize) {
    qCWarning(lcDeviceLink) << "state reply too short, dropped:" << data.size();
    return true;
  }
  *mask = ChangeCharArrayToLonglong(data.first(kMaskSize));
  if (command == kMotionState) qCDebug(lcDeviceLink) << "motion mask" << *mask;
  ReportChannelLights();
  return true;
}

// Each byte stands for one channel and only the value 1 sets its bit: bytes 1, 0, 1 give mask 5.
// Bytes past the 64th are ignored.
uint64_t ServerPCDVR::ChangeCharArrayToLonglong(std::span<const uint8_t> bytes) {
  uint64_t mask = 0;
  for (size_t i = 0; i < bytes.size() && i < 64; ++i) {
    if (bytes[i] == 1) mask |= uint64_t{1} << i;
  }
  return mask;
}

void ServerPCDVR::ParseLoginReturn(std::span<const uint8_t> data) {
  // Padding to the full record size keeps the fixed offsets below readable; fields missing from a
  // short reply come out as zero.
  const auto record = DeviceText::zeroFilled<kLoginRecordSize>(data);
  LittleEndian::Reader in(record.data(), record.size());
  m_bTalkEnable = (record[2] & 1) != 0;
  in.seek(4);
  m_strDeviceSoftwareVersion = QString::number(in.i32());
  m_strDeviceBuildDate = QString::number(in.i32());
  m_iVideoChannelCount = in.i32();
  m_iAudioChannelCount = in.i32();
  m_bAudioEnable = m_iAudioChannelCount != 0;
  in.seek(96);
  m_iPtzPresetNumber = in.i32();
  m_iPtzCruiseNumber = in.i32();
  in.seek(168);
  const uint32_t first4 = in.u32();
  const uint16_t last2 = in.u16();
  m_strDeviceMAC = pcdvrMac(first4, last2);
  // These values do not come from the record; they are the same for every device of this session
  // type.
  m_bPTZEnable = true;
  m_strDeviceID = QStringLiteral("0");
  m_strDeviceName = QStringLiteral("PCDVR");
  // Clearing the flag with each accepted login lets the next data link failure be reported again.
  m_sendError = false;
}

void ServerPCDVR::RequestPTZ(int channel, int command, int index) {
  sendPacket(PcdvrPackets::ptz(channel, command, index));
}

// ---- data links ----

bool ServerPCDVR::channelInRange(int channel) const {
  // The limit of 32 comes from the width of the live masks, since shifting a 32-bit value further
  // would be undefined.
  return channel >= 0 && channel < kMaskChannels && channel < m_iVideoChannelCount;
}

// Adds channels to those already live. With mask 0011 live, a request for 0110 asks channel 1 for
// an I-frame, opens a link for channel 2 and leaves 0111.
void ServerPCDVR::RequestLive(uint32_t channelMask) {
  const uint32_t live = m_lCurVideoChannel;
  if (channelMask == 0) {
    qCDebug(lcDeviceLink) << "live stop";
    for (int channel = 0; channel < kMaskChannels; ++channel) {
      if (live & (uint32_t{1} << channel)) RemoveDataLinkToList(channel);
    }
    m_lCurVideoChannel = 0;
    return;
  }
  for (int channel = 0; channel < kMaskChannels; ++channel) {
    const uint32_t bit = uint32_t{1} << channel;
    if (!(channelMask & bit) || !channelInRange(channel)) continue;
    if (live & bit) {
      SendIFrameRequest(channel);
    } else {
      AddDataLinkToList(channel);
    }
  }
  m_lCurVideoChannel = live | channelMask;
}

// Only takes channels away: with 0111 live, a keep mask of 1101 closes channel 1 and leaves 0101,
// and bit 3 opens nothing.
void ServerPCDVR::CancelLive(uint32_t keepMask) {
  for (int channel = 0; channel < kMaskChannels; ++channel) {
    const uint32_t bit = uint32_t{1} << channel;
    if ((m_lCurVideoChannel & bit) && !(keepMask & bit)) RemoveDataLinkToList(channel);
  }
  m_lCurVideoChannel &= keepMask;
}

void ServerPCDVR::AddDataLinkToList(int channel) {
  Link link(new DateSocketOperation);
  // Parent and channel are set before connecting, so the link knows both by the time the
  // connection comes up.
  link->setM_Parent(this);
  link->SetChannelID(channel);
  link->ConnectSevrer(m_strAddress, m_iDataPort);
  m_pDataLinkList.push_back(std::move(link));
}

void ServerPCDVR::RemoveDataLinkToList(int channel) {
  const auto it = std::find_if(m_pDataLinkList.begin(), m_pDataLinkList.end(),
                               [channel](const Link& link) { return link->GetChannelID() == channel; });
  if (it == m_pDataLinkList.end()) return;
  // The stop goes out before the link closes.
  (*it)->StopLive(channel);
  (*it)->DisconnectServer();
  // Erasing the entry destroys the owning pointer, and LinkCloser then aborts the link and
  // schedules its deletion.
  m_pDataLinkList.erase(it);
}

void ServerPCDVR::SendIFrameRequest(int channel) {
  for (const Link& link : m_pDataLinkList) {
    if (link->GetChannelID() == channel) link->SendIFrameRequest(channel);
  }
}

// The list keeps ownership; the pointer is good only until that channel's link is removed or the
// list is cleared.
DateSocketOperation* ServerPCDVR::findLink(int channel) const {
  for (const Link& link : m_pDataLinkList) {
    if (link->GetChannelID() == channel) return link.get();
  }
  return nullptr;
}

// The value is the channel plus one, so that 0 can mean off: 3 selects the link of channel 2. A
// channel without a data link leaves the current selection unchanged.
void ServerPCDVR::RequestAudio(uint32_t channelPlusOne) {
  if (channelPlusOne != 0) {
    DateSocketOperation* link = findLink(static_cast<int>(channelPlusOne) - 1);
    if (!link) return;
    m_lCurAudioChannel = channelPlusOne;
    link->SendAudioCommand(1, static_cast<int32_t>(channelPlusOne) - 1);
    return;
  }
  // If no channel was ever selected this gives -1, which matches no link, and nothing is sent.
  const int channel = static_cast<int>(m_lCurAudioChannel) - 1;
  if (DateSocketOperation* link = findLink(channel)) link->SendAudioCommand(0, channel);
}

std::vector<int> ServerPCDVR::dataLinkChannels() const {
  std::vector<int> channels;
  for (const Link& link : m_pDataLinkList) channels.push_back(link->GetChannelID());
  return channels;
}

void ServerPCDVR::OnDataLinkFailed(int error) {
  if (m_sendError) return;
  // The flag is set before reporting, so links that fail together, or during the report, produce a
  // single failure.
  m_sendError = true;
  SocketEngine_ConnectFailed(error);
}

}  // namespace device
