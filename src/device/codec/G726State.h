#pragma once

#include <cstdint>

namespace device {

// The state variables of a G.726 coder (see CAudioG726::G726InitState for
// the reset values).
struct G726State {
  int32_t yl = 34816;  // slow quantizer scale factor
  int32_t yu = 544;    // fast quantizer scale factor
  int32_t dms = 0;     // short-term average
  int32_t dml = 0;     // long-term average
  int32_t ap = 0;      // speed control
  int32_t a[2] = {0, 0};               // pole predictor coefficients
  int32_t b[6] = {0, 0, 0, 0, 0, 0};   // zero predictor coefficients
  int32_t pk[2] = {0, 0};              // signs of previous partial signals
  int16_t dq[6] = {32, 32, 32, 32, 32, 32};  // previous quantized differences, floating format
  int32_t sr[2] = {32, 32};            // previous reconstructed signals, floating format
  int8_t td = 0;                       // tone detect

  bool operator==(const G726State&) const = default;
};

}  // namespace device
