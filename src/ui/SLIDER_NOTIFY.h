#pragma once

#include <cstdint>

class BaseNSSlider;

// The owner of a slider: press, every value update and release.
class SLIDER_NOTIFY {
 public:
  virtual ~SLIDER_NOTIFY() = default;
  virtual void Slider_TouchBegin() {}
  virtual void Slider_Change(int32_t /*value*/) {}
  virtual void Slider_Release(int32_t /*value*/, BaseNSSlider* /*View*/) {}
};
