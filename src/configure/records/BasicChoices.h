#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace configure {

// The entries the basic settings page offers, from the device's
// capabilities: a value and its text, which is a localisation key where
// `localised` is set and shown as it stands otherwise.
struct BasicChoice {
  uint32_t value = 0;
  QString text;
  bool localised = false;

  bool operator==(const BasicChoice&) const = default;
};

class BasicChoices {
 public:
  // NTSC (mask 0x1) and PAL (0x2), as the supported-format bits offer them.
  static std::vector<BasicChoice> videoFormats(uint32_t supportedFormats);
  // The outputs whose bit the supported-output bits carry, in bit order.
  static std::vector<BasicChoice> videoOutputs(uint32_t supportedOutputs);
  // Delays in seconds shown in minutes.
  static std::vector<BasicChoice> screenSavers();
  // 1 to the device's maximum; none for 0.
  static std::vector<BasicChoice> maxClients(uint32_t maximum);
  static std::vector<BasicChoice> dateFormats();
  static std::vector<BasicChoice> hourFormats();
  // Index 0 to 33.
  static std::vector<BasicChoice> timeZones();
  // Whether an entry carries the value.
  static bool carries(const std::vector<BasicChoice>& choices, uint32_t value);

  // Far more clients than any recorder offers; a larger answer is taken as this.
  static constexpr uint32_t kClientsCap = 256;
};

}  // namespace configure
