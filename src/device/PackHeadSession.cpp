/*
 * Cuts the receive buffer into the greeting, packets and frame pieces and hands each to the
 * subclass. Each call of Base_OnReceiveDataPackage takes at most one unit: true means it was
 * consumed and another call may find more, false that bytes are missing or the framing is lost.
 * Packets reach OnPacket through ParseFullFrame, pieces reach FrameData once the assembler has a
 * whole frame.
 */
#include "device/PackHeadSession.h"

#include "device/DeviceLog.h"
#include "device/Dvr2StreamCutter.h"
#include "device/_device_hello.h"
#include "device/_pack_head.h"

namespace device {

namespace {
constexpr size_t kPackHeadAfterLead = _pack_head::kSize - _pack_head::kLeadSize;  // 16
}  // namespace

void PackHeadSession::Base_HeartTimerLoop() { sendHeartPacket(_pack_head::heartbeat()); }

bool PackHeadSession::Base_OnReceiveDataPackage() {
  ReceiveBuffer& buffer = receiveBuffer();
  if (buffer.size() == 0) return false;
  // A view into the receive buffer, so consume() must wait until the handlers are done with it.
  const std::span<const uint8_t> unparsed{buffer.data(), buffer.size()};
  if (!m_bVersionChecked) {
    // The greeting is taken by its size alone, before any head or length is looked at.
    if (unparsed.size() < _device_hello::kSize) return false;
    m_bVersionChecked = true;
    OnGreeting(unparsed.first(_device_hello::kSize));
    buffer.consume(_device_hello::kSize);
    return true;
  }
  uint32_t flag = 0;
  if (unparsed.size() < _pack_head::kLeadSize) return false;
  LittleEndian::readU32(unparsed, 0, flag);
  // Checked ahead of the length, which means nothing once the framing is lost.
  if (ChecksHeadFlag() && flag != _pack_head::kFlag) {
    Base_FramingLost("packet without the head flag");
    return false;
  }
  const auto unit = Dvr2StreamCutter::next(unparsed, buffer.capacity());
  if (unit.kind == Dvr2StreamCutter::Kind::TooLong) {
    Base_FramingLost("packet longer than the receive buffer");
    return false;
  }
  if (unit.kind == Dvr2StreamCutter::Kind::NeedMore) return false;
  if (unit.kind == Dvr2StreamCutter::Kind::Piece) {
    parsePiece(unparsed.first(unit.size));
  } else {
    ParseFullFrame(unparsed.first(unit.size));
  }
  buffer.consume(unit.size);
  return true;
}

void PackHeadSession::parsePiece(std::span<const uint8_t> packet) {
  if (m_assembler.addPiece(packet) != SplitFrameAssembler::Result::Complete) return;
  // The frame is handed on before reset() empties the assembler.
  FrameData(m_assembler.frame());
  m_assembler.reset();
}

// The cutter gives at least the 8 lead bytes, so the subtraction can't wrap.
void PackHeadSession::ParseFullFrame(std::span<const uint8_t> packet) {
  // Shorter than a full head: the device's answer to the heartbeat.
  if (packet.size() - _pack_head::kLeadSize < kPackHeadAfterLead) return;
  const auto head = _pack_head::decode(packet);
  if (!head) return;
  // A 40-byte packet has room for 16 data bytes; a head that claims 17 drops the packet but keeps
  // the link, as its outer length still holds.
  if (head->dataLength > packet.size() - _pack_head::kSize) {
    qCWarning(lcDeviceLink) << "packet" << Qt::hex << head->command << "data length beyond the packet, dropped";
    return;
  }
  OnPacket(head->command, packet.subspan(_pack_head::kSize, head->dataLength));
}

}  // namespace device
