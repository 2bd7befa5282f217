#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The keys of the live page's PTZ pad: tag, image, command, where the index
// comes from, and how the key acts.
class PtzKeys {
 public:
  enum class IndexSource { None, PresetSlider, CruiseSlider };

  struct Key {
    int32_t tag;
    const char* image;
    int32_t command;
    IndexSource index;
    bool pressAndHold;  // command on press, command 0 index 0 on release
    bool rov3Only;      // the diagonal keys
  };

  static const std::vector<Key>& All();
  static const Key* Find(int32_t tag);
  // The index a press sends: -1, or the slider's value less one.
  static int32_t Index(const Key& key, int32_t presetValue, int32_t cruiseValue);
  // The slider value written to the log line (0 for keys without a slider).
  static int32_t SliderValue(const Key& key, int32_t presetValue, int32_t cruiseValue);
};
