#pragma once

#include "device/ServerBase.h"
#include "device/SplitFrameAssembler.h"

#include <cstdint>
#include <span>

namespace device {

// The common ground of the DVR2 and IP-camera sessions: the 64-byte greeting
// read ahead of everything else, packets with the 24-byte "1111" head (the
// length after the first 8 bytes at offset 4), media frames split into
// pieces, and the 8-byte heartbeat. A length that could never fit into the
// receive buffer closes the link with a network error.
class PackHeadSession : public ServerBase {
  Q_OBJECT

 public:
  using ServerBase::ServerBase;

 protected:
  bool Base_OnReceiveDataPackage() final;
  void Base_ResetReceiveState() override { m_assembler.reset(); }
  void Base_HeartTimerLoop() override;

  // The greeting, 64 bytes.
  virtual void OnGreeting(std::span<const uint8_t> greeting) = 0;
  // One packet with its head complete and its data inside it (possibly
  // empty), from the command on.
  virtual void OnPacket(uint32_t command, std::span<const uint8_t> data) = 0;
  // A frame rebuilt from its pieces.
  virtual void FrameData(std::span<const uint8_t> frame) = 0;
  // True where a packet without the "1111" flag means lost framing.
  virtual bool ChecksHeadFlag() const { return false; }

 private:
  void ParseFullFrame(std::span<const uint8_t> packet);
  void parsePiece(std::span<const uint8_t> packet);

  SplitFrameAssembler m_assembler;
};

}  // namespace device
