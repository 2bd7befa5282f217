#include "device/Rov3Voice.h"

#include "device/DeviceLog.h"
#include "device/codec/DeviceVoiceFrame.h"
#include "device/codec/ImaAdpcmCodec.h"

#include <algorithm>

namespace device {

std::optional<tWAVEFORMATEX> Rov3Voice::setFormat(const tWAVEFORMATEX& format, bool talk) {
  audioFormat = format;
  m_reported.reset();
  if (format.wFormatTag != tWAVEFORMATEX::kTagALaw && format.wFormatTag != tWAVEFORMATEX::kTagImaAdpcm)
    return std::nullopt;
  if (format.wFormatTag == tWAVEFORMATEX::kTagImaAdpcm) {
    ImaAdpcmCodec::AdpcmReset(m_AdpcmDecodeState);
    if (talk) ImaAdpcmCodec::AdpcmReset(m_AdpcmEncodeState);
  }
  // Both decode to 16-bit PCM: that is what the tile plays (an ADPCM rate as
  // announced, 4,055 bytes a second say, would open 8-bit output).
  audioFormat.nChannels = 1;
  audioFormat.nSamplesPerSec = 8000;
  audioFormat.nAvgBytesPerSec = 16000;
  audioFormat.wBitsPerSample = 16;
  m_reported = audioFormat;
  return audioFormat;
}

void Rov3Voice::resetEncoder() { ImaAdpcmCodec::AdpcmReset(m_AdpcmEncodeState); }

std::vector<int16_t> Rov3Voice::decode(std::span<const uint8_t> payload, bool bareAudio) {
  switch (audioFormat.wFormatTag) {
    case tWAVEFORMATEX::kTagALaw:
      if (bareAudio) return decodeBareALaw(payload);
      return m_AudioDecode.DecodeRun(payload, DeviceVoiceFrame::kTypeALaw);
    case tWAVEFORMATEX::kTagImaAdpcm:
      return ImaAdpcmCodec::AdpcmDecodeFrames(m_AdpcmDecodeState, payload, kAdpcmFramesPerPacket);
    default:
      return {};
  }
}

std::vector<int16_t> Rov3Voice::decodeBareALaw(std::span<const uint8_t> payload) const {
  // Bare A-law carries no frame heads: it is wrapped into frames (the first
  // of 320 codes, then at most 255 words each) and decoded as a run.
  std::vector<uint8_t> frames;
  frames.reserve(payload.size() + payload.size() / 256 * DeviceVoiceFrame::kHeadSize + 8);
  LittleEndian::Writer out(frames);
  size_t at = 0;
  size_t limit = kBareFirstFrameBytes;
  while (payload.size() - at >= 2) {
    const size_t words = std::min((payload.size() - at) / 2, limit / 2);
    DeviceVoiceFrame::writeHead(out, static_cast<uint8_t>(words));
    out.bytes(payload.subspan(at, 2 * words));
    at += 2 * words;
    limit = 2 * DeviceVoiceFrame::kMaxWords;
  }
  return m_AudioDecode.DecodeRun(frames, DeviceVoiceFrame::kTypeALaw);
}

std::vector<uint8_t> Rov3Voice::encodeTalk(std::span<const int16_t> pcm, size_t byteLength) {
  if (audioFormat.wFormatTag == tWAVEFORMATEX::kTagImaAdpcm && byteLength == kAdpcmTalkBytes) {
    return ImaAdpcmCodec::AdpcmEncodeBlocks(m_AdpcmEncodeState, pcm);
  }
  if (audioFormat.wFormatTag == tWAVEFORMATEX::kTagALaw && byteLength == kALawTalkBytes) {
    return G711Codec().Encode(pcm, DeviceVoiceFrame::kTypeALaw);
  }
  return {};
}

}  // namespace device
