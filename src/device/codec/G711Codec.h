#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace device {

// G.711 A-law and u-law companding and the device voice frames that carry it.
class G711Codec {
 public:
  // The most samples one frame carries (N is one byte).
  static constexpr size_t kMaxSamples = 510;

  static uint8_t linearToALaw(int16_t sample);
  static uint8_t linearToULaw(int16_t sample);
  static int16_t aLawToLinear(uint8_t code);
  static int16_t uLawToLinear(uint8_t code);

  // Compands the samples by the type (see DeviceVoiceFrame) into one frame
  // with mode 1 and N = n / 2; at most kMaxSamples are taken and an odd last
  // sample is left out. Returns the frame length 4 + 2N, or 0 (nothing
  // written) when the frame does not fit into out.
  size_t Encode(std::span<const int16_t> pcm, std::span<uint8_t> frame, int32_t type) const;
  std::vector<uint8_t> Encode(std::span<const int16_t> pcm, int32_t type) const;

  // Expands one frame into 2N samples when its mode is 1 and N is not 0 and
  // the whole frame lies inside the bytes given; otherwise, or when out holds
  // fewer than 2N samples, writes nothing. Returns the samples written.
  size_t Decode(std::span<const uint8_t> frame, std::span<int16_t> out, int32_t type) const;
  std::vector<int16_t> Decode(std::span<const uint8_t> frame, int32_t type) const;

  // Decodes a run of frames that follow each other, each found from the
  // previous one by its length, and joins their samples. Stops at a frame
  // that does not lie wholly inside the payload.
  std::vector<int16_t> DecodeRun(std::span<const uint8_t> payload, int32_t type) const;

  int32_t m_iDeviceVoiceState = 0;
};

}  // namespace device
