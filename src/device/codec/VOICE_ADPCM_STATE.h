#pragma once

#include <cstdint>

namespace device {

// IMA ADPCM coder state: the predicted sample and the step index (0 to 88).
struct VOICE_ADPCM_STATE {
  int16_t coder = 0;  // not used
  int16_t valprev = 0;
  int8_t index = 0;

  bool operator==(const VOICE_ADPCM_STATE&) const = default;
};

}  // namespace device
