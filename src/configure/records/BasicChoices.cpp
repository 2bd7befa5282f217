/*
 * Builds the lists of values and texts that the basic settings offer. Every function is static and
 * returns a fresh vector, so calls share no state and may come in any order. Lists made from
 * capability bits or a maximum hold just what the argument allows and can be empty. The value is
 * the number to be stored, the text only what is shown.
 */
#include "configure/records/BasicChoices.h"

#include <algorithm>

namespace configure {

// The values are 0 and 1, not the mask bits: a mask of 0x2 gives the single entry with value 1.
std::vector<BasicChoice> BasicChoices::videoFormats(uint32_t supportedFormats) {
  std::vector<BasicChoice> out;
  if (supportedFormats & 0x1) out.push_back({0, QStringLiteral("NTSC"), false});
  if (supportedFormats & 0x2) out.push_back({1, QStringLiteral("PAL"), false});
  return out;
}

std::vector<BasicChoice> BasicChoices::videoOutputs(uint32_t supportedOutputs) {
  static const char* const kTexts[8] = {"CVBS",          "720*480",       "720*576",       "VGA 800*600",
                                        "VGA 1024*768",  "VGA 1280*960",  "VGA 1280*1024", "HDMI"};
  std::vector<BasicChoice> out;
  for (int bit = 0; bit < 8; ++bit) {
    // Here the value is the bit itself: 0x81 gives CVBS with value 1 and HDMI with value 128. Bits
    // above the eighth are ignored.
    const uint32_t value = 1u << bit;
    if (supportedOutputs & value) out.push_back({value, QString::fromLatin1(kTexts[bit]), false});
  }
  return out;
}

std::vector<BasicChoice> BasicChoices::screenSavers() {
  std::vector<BasicChoice> out{{0, QStringLiteral("Configure_Basic_Never"), true},
                               {30, QString::asprintf("%.1f", 0.5), false}};
  for (uint32_t seconds : {60u, 180u, 300u}) out.push_back({seconds, QString::number(seconds / 60), false});
  return out;
}

std::vector<BasicChoice> BasicChoices::maxClients(uint32_t maximum) {
  std::vector<BasicChoice> out;
  // The cap also ends the loop: with a top of 0xFFFFFFFF, n would wrap to 0 and never pass it.
  const uint32_t top = std::min(maximum, kClientsCap);
  for (uint32_t n = 1; n <= top; ++n) out.push_back({n, QString::number(n), false});
  return out;
}

std::vector<BasicChoice> BasicChoices::dateFormats() {
  return {{1, QStringLiteral("Configure_Basic_DateFormat_Y_M_D"), true},
          {2, QStringLiteral("Configure_Basic_DateFormat_M_D_Y"), true},
          {3, QStringLiteral("Configure_Basic_DateFormat_D_M_Y"), true}};
}

std::vector<BasicChoice> BasicChoices::hourFormats() {
  return {{1, QStringLiteral("Configure_Basic_TimeFormat_12"), true},
          {2, QStringLiteral("Configure_Basic_TimeFormat_24"), true}};
}

std::vector<BasicChoice> BasicChoices::timeZones() {
  static const char* const kZones[34] = {
      "GMT-12",   "GMT-11", "GMT-10",   "GMT-9",    "GMT-8",    "GMT-7",    "GMT-6",    "GMT-5",    "GMT-4-30",
      "GMT-4",    "GMT-3-30", "GMT-3",  "GMT-2",    "GMT-1",    "GMT-0",    "GMT+1",    "GMT+2",    "GMT+3",
      "GMT+3-30", "GMT+4",  "GMT+4-30", "GMT+5",    "GMT+5-30", "GMT+5-45", "GMT+6",    "GMT+6-30", "GMT+7",
      "GMT+8",    "GMT+9",  "GMT+9-30", "GMT+10",   "GMT+11",   "GMT+12",   "GMT+13"};
  std::vector<BasicChoice> out;
  // The value is the position in kZones, so inserting or reordering zones changes what a stored
  // number means: 14 is GMT-0 and 27 is GMT+8.
  for (uint32_t i = 0; i < 34; ++i) {
    out.push_back({i, QStringLiteral("Configure_Basic_TimeZone_") + QString::fromLatin1(kZones[i]), true});
  }
  return out;
}

bool BasicChoices::carries(const std::vector<BasicChoice>& choices, uint32_t value) {
  return std::any_of(choices.begin(), choices.end(), [value](const BasicChoice& c) { return c.value == value; });
}

}  // namespace configure
