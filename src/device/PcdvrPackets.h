#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace device {

// Builders of the packets the PC-DVR session sends on its command link and
// its data links, each a 16-byte "KWZB" head and the payload.
class PcdvrPackets {
 public:
  enum Command : uint32_t {
    kIdentify = 0,
    kStartLive = 39,
    kStopLive = 40,
    kLogin = 48,
    kPtz = 5071,
    kKeyFrame = 5075,
    kAudio = 5090,
  };
  static constexpr size_t kTextField = 50;

  // Command link: identification (u8 0xFF, u32 1), login, PTZ.
  static std::vector<uint8_t> identify();
  static std::vector<uint8_t> login(const QString& username, const QString& password);
  static std::vector<uint8_t> ptz(int channel, int command, int index);
  // Data link: identification (u32 1), start and stop of a channel's stream,
  // key frame, audio on or off.
  static std::vector<uint8_t> dataIdentify();
  static std::vector<uint8_t> startLive(int channel);
  static std::vector<uint8_t> stopLive(int channel);
  static std::vector<uint8_t> keyFrame(int channel);
  static std::vector<uint8_t> audio(int channel, bool on);
};

}  // namespace device
