// Device voice frames as a device sends them: G.711 runs and ADPCM frames.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/G711Codec.h"
#include "device/codec/ImaAdpcmCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the codec type; the rest is the payload.
  const int32_t types[] = {1, 2, 65, 7, 3};
  const int32_t type = types[data[0] % 5];
  const std::span<const uint8_t> payload(data + 1, size - 1);

  device::G711Codec g711;
  const auto run = g711.DecodeRun(payload, type);
  if (run.size() > payload.size()) __builtin_trap();  // never more samples than code bytes
  g711.Decode(payload, type);

  device::VOICE_ADPCM_STATE state;
  const auto frames = device::ImaAdpcmCodec::AdpcmDecodeFrames(state, payload, 5);
  if (frames.size() > 5 * 2 * payload.size()) __builtin_trap();  // frames may overlap, each stays inside
  device::ImaAdpcmCodec::AdpcmDecodeVoiceFrame(state, payload, type);
  return 0;
}
