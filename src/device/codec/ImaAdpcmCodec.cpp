/*
 * Turns 16-bit samples into 4-bit codes and back by coding the difference to a running prediction,
 * with a step size that adapts after each code. A Coder is built from the caller's state, run over
 * the samples and stored back, so consecutive calls continue one stream. The voice frame functions
 * wrap this: encoding puts the state held before the block into the frame, and decoding starts
 * from that stored state, so a lost frame does not spoil the next one. The block and run functions
 * repeat this over several frames.
 */
#include "device/codec/ImaAdpcmCodec.h"

#include <algorithm>
#include <array>

#include "device/codec/DeviceVoiceFrame.h"
#include "device/codec/LittleEndian.h"

namespace device {
namespace {

// Both ends must use this same table: a different entry would make the decoder's prediction drift
// away from the encoder's.
constexpr std::array<int, 89> kStepSize = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Indexed by the code without its sign bit: small magnitudes (0 to 3) lower the step by one entry,
// large ones raise it faster, up to 8 entries.
constexpr std::array<int, 8> kIndexStep = {-1, -1, -1, -1, 2, 4, 6, 8};

// The running coder: predictor and step index, clamped as the algorithm requires.
struct Coder {
  // Wider than the 16 bits of the stored state, so a sum can pass the sample range before it is
  // clamped.
  int predicted;
  int index;

  // The index is clamped on entry because it is used to address kStepSize before apply gets to
  // limit it.
  explicit Coder(const VOICE_ADPCM_STATE& s)
      : predicted(s.valprev), index(std::clamp<int>(s.index, 0, ImaAdpcmCodec::kMaxIndex)) {}

  void store(VOICE_ADPCM_STATE& s) const {
    s.valprev = static_cast<int16_t>(predicted);
    s.index = static_cast<int8_t>(index);
  }

  // Applies a code: the magnitude bits add step, step / 2 and step / 4 to step / 8.
  void apply(int code) {
    const int step = kStepSize[index];
    int diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    predicted = std::clamp(code & 8 ? predicted - diff : predicted + diff, -32768, 32767);
    // The new index takes effect from the next code on; this one was scaled with the old step.
    index = std::clamp(index + kIndexStep[code & 7], 0, ImaAdpcmCodec::kMaxIndex);
  }

  // Finds the magnitude bits by comparing the rest with step, step / 2 and step / 4 in turn. From
  // prediction 0 and index 0 (step 7), sample 10 takes bit 4 (rest 3), then bit 2 (rest 0), giving
  // code 6; apply then adds 0 + 7 + 3, so the prediction becomes 10 and the index 6.
  int encode(int sample) {
    int step = kStepSize[index];
    int diff = sample - predicted;
    int code = 0;
    if (diff < 0) {
      code = 8;
      diff = -diff;
    }
    for (int bit = 4; bit > 0; bit >>= 1) {
      if (diff >= step) {
        code |= bit;
        diff -= step;
      }
      step >>= 1;
    }
    // The encoder follows the decoder's reconstruction, not the true sample, so rounding errors
    // are corrected by later codes and do not add up.
    apply(code);
    return code;
  }

  int16_t decode(int code) {
    apply(code);
    return static_cast<int16_t>(predicted);
  }
};

// Rounds up: 5 codes take 3 bytes, the last with an empty low nibble.
constexpr size_t codeBytes(size_t n) { return (n + 1) / 2; }

}  // namespace

void ImaAdpcmCodec::AdpcmReset(VOICE_ADPCM_STATE& state) {
  state.valprev = 0;
  state.index = 0;
}

size_t ImaAdpcmCodec::AdpcmEncode(std::span<const int16_t> pcm, std::span<uint8_t> out,
                                  VOICE_ADPCM_STATE& state) {
  const size_t bytes = codeBytes(pcm.size());
  if (out.size() < bytes) return 0;
  Coder coder(state);
  for (size_t i = 0; i < pcm.size(); ++i) {
    const int code = coder.encode(pcm[i]);
    if (i % 2 == 0) {
      // The even sample overwrites the whole byte, so old contents of out do not leak into the low
      // nibble that the odd sample fills by OR.
      out[i / 2] = static_cast<uint8_t>(code << 4);
    } else {
      out[i / 2] = static_cast<uint8_t>(out[i / 2] | code);
    }
  }
  coder.store(state);
  return bytes;
}

size_t ImaAdpcmCodec::AdpcmDecode(std::span<const uint8_t> in, std::span<int16_t> out, size_t n,
                                  VOICE_ADPCM_STATE& state) {
  if (in.size() < codeBytes(n) || out.size() < n) return 0;
  Coder coder(state);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t byte = in[i / 2];
    out[i] = coder.decode(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
  }
  coder.store(state);
  return n;
}

size_t ImaAdpcmCodec::AdpcmEncodeVoiceFrame(VOICE_ADPCM_STATE& state, std::span<const int16_t> pcm,
                                            std::span<uint8_t> frame, int32_t type) {
  const size_t length = frameLength(pcm.size());
  // These checks come before the first write, which keeps both frame and state unchanged on
  // refusal.
  if (type != kFrameType || pcm.size() > kMaxFrameSamples || frame.size() < length) return 0;
  DeviceVoiceFrame::writeHead(frame.first<DeviceVoiceFrame::kHeadSize>(),
                              static_cast<uint8_t>(length / 2 - 2));
  // The state must be written before AdpcmEncode runs, since that call moves it on to the values
  // after the block.
  LittleEndian::writeU16(frame, 4, static_cast<uint16_t>(state.valprev));
  frame[6] = static_cast<uint8_t>(std::clamp<int>(state.index, 0, kMaxIndex));
  frame[7] = 0;
  // All samples run through the coder; codes past the whole groups of four
  // are not carried by the frame.
  std::array<uint8_t, codeBytes(kMaxFrameSamples + 3)> codes{};
  // The codes go through a scratch buffer because they can exceed the frame's room: 322 samples
  // make 161 bytes, but the frame of 168 bytes carries 160.
  AdpcmEncode(pcm, codes, state);
  std::copy_n(codes.begin(), length - kFrameHeadSize, frame.begin() + kFrameHeadSize);
  return length;
}

size_t ImaAdpcmCodec::AdpcmDecodeVoiceFrame(VOICE_ADPCM_STATE& state, std::span<const uint8_t> frame,
                                            std::span<int16_t> out, int32_t type) {
  const auto head = DeviceVoiceFrame::readWholeFrame(frame);
  // Below 2 the unsigned subtraction would wrap to a huge count. With N exactly 2 the state is
  // loaded but there are no codes, so the result is 0.
  if (type != kFrameType || !head || head->words < 2) return 0;
  const size_t n = (head->words - 2u) * 4u;
  if (out.size() < n) return 0;
  uint16_t valprev = 0;
  LittleEndian::readU16(frame, 4, valprev);
  state.valprev = static_cast<int16_t>(valprev);
  // A step index past the table's end is taken as its last entry.
  state.index = static_cast<int8_t>(std::min<int>(frame[6], kMaxIndex));
  return AdpcmDecode(frame.subspan(kFrameHeadSize), out, n, state);
}

std::vector<int16_t> ImaAdpcmCodec::AdpcmDecodeVoiceFrame(VOICE_ADPCM_STATE& state,
                                                          std::span<const uint8_t> frame, int32_t type) {
  const auto head = DeviceVoiceFrame::readWholeFrame(frame);
  std::vector<int16_t> pcm(head && head->words >= 2 ? (head->words - 2u) * 4u : 0);
  // Shrinks to what was really decoded, so a refused frame or a wrong type gives an empty vector.
  pcm.resize(AdpcmDecodeVoiceFrame(state, frame, pcm, type));
  return pcm;
}

std::vector<int16_t> ImaAdpcmCodec::AdpcmDecodeFrames(VOICE_ADPCM_STATE& state,
                                                      std::span<const uint8_t> payload, size_t count) {
  std::vector<int16_t> pcm;
  const auto first = DeviceVoiceFrame::readHead(payload);
  if (!first) return pcm;
  const size_t stride = first->frameLength();
  // A refused frame still uses up one of count, and the position moves by the first frame's length
  // whatever length later frames state.
  for (size_t k = 0, pos = 0; k < count && pos < payload.size(); ++k, pos += stride) {
    const auto frame = AdpcmDecodeVoiceFrame(state, payload.subspan(pos), kFrameType);
    pcm.insert(pcm.end(), frame.begin(), frame.end());
  }
  return pcm;
}

// For 700 samples: two frames of 168 bytes and one of 38 for the remaining 60, together 374.
size_t ImaAdpcmCodec::blocksLength(size_t n) {
  const size_t whole = n / kBlockSamples;
  const size_t rest = n % kBlockSamples;
  return whole * frameLength(kBlockSamples) + (rest ? frameLength(rest) : 0);
}

size_t ImaAdpcmCodec::AdpcmEncodeBlocks(VOICE_ADPCM_STATE& state, std::span<const int16_t> pcm,
                                        std::span<uint8_t> out) {
  const size_t total = blocksLength(pcm.size());
  if (out.size() < total) return 0;
  size_t written = 0;
  for (size_t start = 0; start < pcm.size(); start += kBlockSamples) {
    const auto block = pcm.subspan(start, std::min(kBlockSamples, pcm.size() - start));
    // The state runs on from block to block, so each frame's head holds the values its predecessor
    // ended with.
    written += AdpcmEncodeVoiceFrame(state, block, out.subspan(written), kFrameType);
  }
  // Frame lengths are even, so halving is exact: 374 bytes give 187 words.
  return written / 2;
}

std::vector<uint8_t> ImaAdpcmCodec::AdpcmEncodeBlocks(VOICE_ADPCM_STATE& state, std::span<const int16_t> pcm) {
  std::vector<uint8_t> out(blocksLength(pcm.size()));
  AdpcmEncodeBlocks(state, pcm, out);
  return out;
}

}  // namespace device
