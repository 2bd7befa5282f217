#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/codec/G726State.h"

namespace device {

// G.726 at 32 kbit/s: 4-bit codes of 8 kHz samples, two per byte with the
// earlier sample in the high nibble. Each object holds its own coder state,
// so several streams can be decoded at once.
class CAudioG726 {
 public:
  // Sample codings of the single-sample calls.
  static constexpr int32_t kCodingULaw = 1;
  static constexpr int32_t kCodingALaw = 2;
  static constexpr int32_t kCodingLinear = 3;

  CAudioG726();
  virtual ~CAudioG726() = default;

  static void G726InitState(G726State& state);
  // Encodes one sample (a u-law or A-law byte, or 16-bit linear taken as its
  // top 14 bits) into a 4-bit code; -1 for another coding (state unchanged).
  static int G726Encode32(int sample, int32_t inCoding, G726State& state);
  // Decodes the low 4 bits of code into a 16-bit linear sample, or a u-law or
  // A-law byte with the synchronous coding adjustment; -1 for another coding
  // (the state is still updated).
  static int G726Decode32(int code, int32_t outCoding, G726State& state);

  // Decodes every input byte, high nibble first, into two linear samples,
  // carrying this object's state from call to call. Only whole bytes whose
  // two samples fit into out are decoded; returns the samples written.
  size_t Decode(std::span<const uint8_t> in, std::span<int16_t> out);
  std::vector<int16_t> Decode(std::span<const uint8_t> in);

  const G726State& state() const { return m_state; }
  void reset() { G726InitState(m_state); }

 private:
  G726State m_state;
};

}  // namespace device
