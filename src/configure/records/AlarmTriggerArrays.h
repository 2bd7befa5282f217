#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "configure/records/_to_ptz.h"
#include "device/codec/LittleEndian.h"

namespace configure {

// What each alarm source sets off: e-mail, alarm outputs, recorded channels,
// the full-screen channel, the buzzer and per channel a PTZ action. One slot
// per source (a channel, a sensor or an other-alarm type); the PTZ entry of
// source s and channel c is m_lAlarmToPTZ[s * n + c], n being the video
// channel count. The motion, sensor, video-loss and other-alarm sub-pages
// share one set: whichever is shown refills it from its reply.
struct AlarmTriggerArrays {
  static constexpr size_t kSources = 32;
  static constexpr size_t kPtzEntries = 1024;

  std::array<int32_t, kSources> m_lAlarmToEmail{};
  std::array<uint64_t, kSources> m_lAlarmToOutput{};    // bit k: output k + 1
  std::array<uint64_t, kSources> m_lAlarmToRecord{};    // bit k: channel k + 1
  std::array<uint64_t, kSources> m_lAlarmToBigview{};   // a single bit k: channel k + 1, 0 none
  std::array<int32_t, kSources> m_lAlarmToBuzz{};
  std::array<_to_ptz, kPtzEntries> m_lAlarmToPTZ{};

  // The PTZ entry of a source and channel with n channels (n above 32 taken
  // as 32); null when the source or the channel has no slot.
  _to_ptz* ptz(size_t source, size_t channel, size_t n);
  const _to_ptz* ptz(size_t source, size_t channel, size_t n) const;

  // Copies a PTZ actions reply from the first entry on: the whole 8-byte
  // entries of the payload, at most 1024 of them (a trailing partial entry
  // is dropped). Returns the number of entries copied.
  size_t storePtz(std::span<const uint8_t> payload);
  // Writes the first count entries (at most 1024) as a save carries them.
  void encodePtz(device::LittleEndian::Writer& out, size_t count) const;

  bool operator==(const AlarmTriggerArrays&) const = default;
};

}  // namespace configure
