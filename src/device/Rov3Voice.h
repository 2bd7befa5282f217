#pragma once

#include "device/codec/G711Codec.h"
#include "device/codec/VOICE_ADPCM_STATE.h"
#include "device/tWAVEFORMATEX.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace device {

// The audio of a ROV3 session: the last format the device announced, which
// selects both the decoder of its audio and the encoder of the talk audio
// (A-law or IMA ADPCM), with the coder states.
class Rov3Voice {
 public:
  // Talk blocks the encoders take: 320 samples of A-law, 1,600 of ADPCM.
  static constexpr size_t kALawTalkBytes = 640;
  static constexpr size_t kAdpcmTalkBytes = 3200;
  // Channel audio of ADPCM devices: frames per packet.
  static constexpr size_t kAdpcmFramesPerPacket = 5;
  // Bare A-law: the first frame of a packet carries this many samples.
  static constexpr size_t kBareFirstFrameBytes = 320;

  // Keeps the announced format; the format to report to the owner, or
  // nothing when the format is not reported (an unknown tag). A-law and
  // IMA ADPCM are reported as the 16-bit PCM they decode to.
  std::optional<tWAVEFORMATEX> setFormat(const tWAVEFORMATEX& format, bool talk);
  const tWAVEFORMATEX& format() const { return audioFormat; }
  // The last format reported, as setFormat gave it (nothing before the first
  // and after one of an unknown tag).
  const std::optional<tWAVEFORMATEX>& reported() const { return m_reported; }

  // Decodes one audio payload into 16-bit PCM; empty for an unknown format.
  std::vector<int16_t> decode(std::span<const uint8_t> payload, bool bareAudio);
  // Encodes one talk block (byteLength bytes of captured PCM); empty when the
  // format and the length do not match.
  std::vector<uint8_t> encodeTalk(std::span<const int16_t> pcm, size_t byteLength);
  void resetEncoder();

 private:
  std::vector<int16_t> decodeBareALaw(std::span<const uint8_t> payload) const;

  tWAVEFORMATEX audioFormat;
  std::optional<tWAVEFORMATEX> m_reported;
  G711Codec m_AudioDecode;
  VOICE_ADPCM_STATE m_AdpcmEncodeState;
  VOICE_ADPCM_STATE m_AdpcmDecodeState;
};

}  // namespace device
