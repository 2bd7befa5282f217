#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace device {

// Builders of the request packets of DVR2 recorders and IP cameras, which
// share the 24-byte packet head with ROV3. Every byte not named is 0.
class Dvr2Packets {
 public:
  enum Command : uint32_t {
    kLogin = 0x101,
    kLiveStart = 0x201,
    kLiveChange = 0x202,
    kLiveStop = 0x203,
    kKeyFrame = 0x204,
    kPtz = 0x702,
  };

  static constexpr size_t kNameField = 32;
  static constexpr size_t kPasswordField = 76;
  static constexpr size_t kLoginDataSize = 116;

  // The 116 bytes of login data: u32 0, the user name at 4, the password at
  // 36, u32 3 at 112. A non-zero key masks the name and the password, each
  // with its terminating zero, byte by byte with the key's bytes (low first).
  static std::vector<uint8_t> loginData(const QString& username, const QString& password, uint32_t key = 0);
  static std::vector<uint8_t> login(const QString& username, const QString& password);
  // 0x201 to 0x204: 28 bytes, the video mask at 12 and the audio mask at 20.
  static std::vector<uint8_t> live(uint32_t command, uint32_t videoMask, uint32_t audioMask);
  // 0x702: u32 channel, speed, type, value.
  static std::vector<uint8_t> ptz(int channel, int speed, int command, int index);
};

}  // namespace device
