// G.726 code bytes of any content and length, in every output coding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/CAudioG726.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  device::CAudioG726 decoder;
  const auto pcm = decoder.Decode(std::span(data, size));
  if (pcm.size() != 2 * size) __builtin_trap();
  device::G726State state;
  for (size_t i = 0; i < size; ++i) {
    const int32_t coding = data[i] >> 6;  // 0 to 3: other, u-law, A-law, linear
    const int v = device::CAudioG726::G726Decode32(data[i], coding, state);
    if (coding == 0 && v != -1) __builtin_trap();
    if ((coding == 1 || coding == 2) && (v < 0 || v > 255)) __builtin_trap();
    device::CAudioG726::G726Encode32(data[i] * 257, device::CAudioG726::kCodingLinear, state);
  }
  return 0;
}
