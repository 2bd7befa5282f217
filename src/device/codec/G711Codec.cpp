/*
 * Converts between 16-bit linear samples and G.711 A-law or u-law codes, and packs the codes into
 * voice frames. Decoding looks samples up in tables built at compile time, while encoding computes
 * each code from the sample's segment. The type picks both the companding and the byte order in
 * the data, so both directions need the same one. The vector overloads size a buffer, call the
 * span versions and trim it to the count returned, 0 meaning failure or no audio.
 */
#include "device/codec/G711Codec.h"

#include <algorithm>
#include <array>

#include "device/codec/DeviceVoiceFrame.h"

namespace device {
namespace {

// Segment of a magnitude: the first of the eight end points it does not exceed (8 if none).
int segmentOf(int value, const std::array<int, 8>& ends) {
  for (int seg = 0; seg < 8; ++seg) {
    if (value <= ends[seg]) return seg;
  }
  return 8;
}

constexpr std::array<int, 8> kALawEnds = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
constexpr std::array<int, 8> kULawEnds = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
constexpr int kULawBias = 33;   // on the 14-bit scale
constexpr int kULawClip = 8159;

// Undoes the 0x55 inversion, then rebuilds the magnitude at the middle of its step. Above segment
// 0 an implied leading bit (0x100) is added before shifting. For example 0xFA becomes 0xAF:
// segment 2, (0xF0 + 0x108) << 1 = 1008.
constexpr int16_t expandALaw(uint8_t code) {
  const int a = code ^ 0x55;
  const int seg = (a & 0x70) >> 4;
  int t = (a & 0x0F) << 4;
  if (seg == 0) {
    t += 8;
  } else {
    t = (t + 0x108) << (seg - 1);
  }
  return static_cast<int16_t>((a & 0x80) ? t : -t);
}

constexpr int16_t expandULaw(uint8_t code) {
  const int u = ~code & 0xFF;
  // 0x84 is the encoder's bias of 33 on the 16-bit scale (33 * 4 = 132) and is taken off again
  // below, so code 0xFF gives exactly 0.
  const int t = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
  return static_cast<int16_t>((u & 0x80) ? 0x84 - t : t - 0x84);
}

template <int16_t (*Expand)(uint8_t)>
constexpr std::array<int16_t, 256> expansionTable() {
  std::array<int16_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = Expand(static_cast<uint8_t>(i));
  return table;
}

constexpr auto kALawTable = expansionTable<expandALaw>();
constexpr auto kULawTable = expansionTable<expandULaw>();

}  // namespace

uint8_t G711Codec::linearToALaw(int16_t sample) {
  int value = sample >> 3;  // the top 13 bits
  int mask = 0xD5;
  if (value < 0) {
    mask = 0x55;
    // Maps -1 to 0 and -4096 to 4095, so the lowest sample still fits the last segment.
    value = -value - 1;
  }
  const int seg = segmentOf(value, kALawEnds);
  if (seg >= 8) return static_cast<uint8_t>(0x7F ^ mask);
  int code = seg << 4;
  // Segments 0 and 1 share the same step size, hence the same shift. Sample 1000 gives value 125,
  // segment 2, code 0x2F and, after the mask, 0xFA.
  code |= (seg < 2) ? (value >> 1) & 0x0F : (value >> seg) & 0x0F;
  return static_cast<uint8_t>(code ^ mask);
}

uint8_t G711Codec::linearToULaw(int16_t sample) {
  int value = sample >> 2;  // the top 14 bits
  int mask = 0xFF;
  if (value < 0) {
    value = -value;
    mask = 0x7F;
  }
  if (value > kULawClip) value = kULawClip;
  value += kULawBias;
  const int seg = segmentOf(value, kULawEnds);
  // Reached at the clip level: 8159 + 33 = 8192 lies just past the last end point, so 32767 gives
  // 0x80 and -32768 gives 0x00.
  if (seg >= 8) return static_cast<uint8_t>(0x7F ^ mask);
  const int code = (seg << 4) | ((value >> (seg + 1)) & 0x0F);
  return static_cast<uint8_t>(code ^ mask);
}

int16_t G711Codec::aLawToLinear(uint8_t code) { return kALawTable[code]; }

int16_t G711Codec::uLawToLinear(uint8_t code) { return kULawTable[code]; }

size_t G711Codec::Encode(std::span<const int16_t> pcm, std::span<uint8_t> frame, int32_t type) const {
  // Rounded down to even because the head counts 16-bit words; an odd last sample is dropped. This
  // also keeps the swapped index, which exchanges 0 and 1, 2 and 3, inside the data.
  const size_t n = std::min(pcm.size(), kMaxSamples) & ~size_t{1};
  const size_t length = DeviceVoiceFrame::kHeadSize + n;
  if (frame.size() < length) return 0;
  DeviceVoiceFrame::writeHead(frame.first<DeviceVoiceFrame::kHeadSize>(), static_cast<uint8_t>(n / 2));
  const bool aLaw = DeviceVoiceFrame::isALaw(type);
  const bool swapped = DeviceVoiceFrame::swapsPairs(type);
  uint8_t* codes = frame.data() + DeviceVoiceFrame::kHeadSize;
  for (size_t i = 0; i < n; ++i) {
    codes[DeviceVoiceFrame::codeIndex(i, swapped)] = aLaw ? linearToALaw(pcm[i]) : linearToULaw(pcm[i]);
  }
  return length;
}

std::vector<uint8_t> G711Codec::Encode(std::span<const int16_t> pcm, int32_t type) const {
  std::vector<uint8_t> frame(DeviceVoiceFrame::kHeadSize + std::min(pcm.size(), kMaxSamples));
  frame.resize(Encode(pcm, frame, type));
  return frame;
}

size_t G711Codec::Decode(std::span<const uint8_t> frame, std::span<int16_t> out, int32_t type) const {
  const auto head = DeviceVoiceFrame::readWholeFrame(frame);
  if (!head || !head->carriesAudio()) return 0;
  const size_t n = head->dataLength();
  if (out.size() < n) return 0;
  const auto& table = DeviceVoiceFrame::isALaw(type) ? kALawTable : kULawTable;
  const bool swapped = DeviceVoiceFrame::swapsPairs(type);
  const uint8_t* codes = frame.data() + DeviceVoiceFrame::kHeadSize;
  for (size_t i = 0; i < n; ++i) out[i] = table[codes[DeviceVoiceFrame::codeIndex(i, swapped)]];
  return n;
}

std::vector<int16_t> G711Codec::Decode(std::span<const uint8_t> frame, int32_t type) const {
  const auto head = DeviceVoiceFrame::readWholeFrame(frame);
  std::vector<int16_t> pcm(head ? head->dataLength() : 0);
  pcm.resize(Decode(frame, pcm, type));
  return pcm;
}

// Joins the samples of consecutive frames, stopping at the first one that is cut off. Frames
// without audio add nothing but are stepped over. Two frames of 80 words take 328 bytes and give
// 320 samples.
std::vector<int16_t> G711Codec::DecodeRun(std::span<const uint8_t> payload, int32_t type) const {
  std::vector<int16_t> pcm;
  size_t pos = 0;
  while (pos < payload.size()) {
    const auto rest = payload.subspan(pos);
    const auto head = DeviceVoiceFrame::readWholeFrame(rest);
    if (!head) break;
    const size_t start = pcm.size();
    pcm.resize(start + head->dataLength());
    // Trims the room just added to what was decoded, 0 for a frame without audio.
    pcm.resize(start + Decode(rest, std::span<int16_t>(pcm).subspan(start), type));
    pos += head->frameLength();
  }
  return pcm;
}

}  // namespace device
