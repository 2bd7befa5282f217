#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/codec/VOICE_ADPCM_STATE.h"

namespace device {

// IMA/DVI 4-bit ADPCM and its device voice frames. Two codes per byte, the
// earlier sample in the high nibble.
//
// Voice frame (type 3): 00 01, u16 N = n / 4 + 2, i16 valprev and u8 index
// before the block, a zero byte, then the codes of the block; 4 + 2N bytes.
class ImaAdpcmCodec {
 public:
  static constexpr int32_t kFrameType = 3;
  static constexpr size_t kBlockSamples = 320;
  static constexpr size_t kFrameHeadSize = 8;  // voice frame head and coder state
  // The most samples one frame can carry (N is one byte).
  static constexpr size_t kMaxFrameSamples = (255 - 2) * 4;
  static constexpr int kMaxIndex = 88;

  static void AdpcmReset(VOICE_ADPCM_STATE& state);

  // Encodes the samples into (n + 1) / 2 bytes, carrying the state along.
  // Returns the bytes written; 0 and nothing changed when out is too small.
  static size_t AdpcmEncode(std::span<const int16_t> pcm, std::span<uint8_t> out, VOICE_ADPCM_STATE& state);
  // Decodes n codes from (n + 1) / 2 bytes. Returns the samples written; 0 and
  // nothing changed when the codes or the room for the samples are missing.
  static size_t AdpcmDecode(std::span<const uint8_t> in, std::span<int16_t> out, size_t n,
                            VOICE_ADPCM_STATE& state);

  // Frame length for a block of n samples: 4 + 2N with N = n / 4 + 2 (only
  // whole groups of four samples are carried).
  static size_t frameLength(size_t n) { return 4 + 2 * (n / 4 + 2); }

  // Writes one frame of the block (at most kMaxFrameSamples samples) with the
  // state held before it; the state then holds the values after the block.
  // Returns the frame length, or 0 (nothing written, state unchanged) when the
  // type is not 3, the block is too long or the frame does not fit into out.
  static size_t AdpcmEncodeVoiceFrame(VOICE_ADPCM_STATE& state, std::span<const int16_t> pcm,
                                      std::span<uint8_t> frame, int32_t type);

  // Loads the state from the frame and decodes its (N - 2) x 4 codes. Returns
  // the sample count; 0 and nothing changed when the type is not 3, N is
  // below 2, the frame does not lie wholly inside the bytes given or out is
  // too small.
  static size_t AdpcmDecodeVoiceFrame(VOICE_ADPCM_STATE& state, std::span<const uint8_t> frame,
                                      std::span<int16_t> out, int32_t type);
  static std::vector<int16_t> AdpcmDecodeVoiceFrame(VOICE_ADPCM_STATE& state, std::span<const uint8_t> frame,
                                                    int32_t type);

  // Decodes up to count frames that stand at steps of the first frame's
  // length, each from its own state, and joins their samples. Frames that do
  // not lie wholly inside the payload give nothing.
  static std::vector<int16_t> AdpcmDecodeFrames(VOICE_ADPCM_STATE& state, std::span<const uint8_t> payload,
                                                size_t count);

  // Cuts the samples into blocks of 320 and a last block of the rest and
  // encodes each into consecutive frames. Returns the total length in 16-bit
  // words (the sum of N + 2), or 0 (nothing written, state unchanged) when
  // the frames do not fit into out.
  static size_t AdpcmEncodeBlocks(VOICE_ADPCM_STATE& state, std::span<const int16_t> pcm,
                                  std::span<uint8_t> out);
  static std::vector<uint8_t> AdpcmEncodeBlocks(VOICE_ADPCM_STATE& state, std::span<const int16_t> pcm);
  // Bytes AdpcmEncodeBlocks writes for n samples.
  static size_t blocksLength(size_t n);
};

}  // namespace device
