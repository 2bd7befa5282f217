#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace device {

// Builders of the IP camera's request packets (the 24-byte packet head of
// ROV3). Every byte not named is 0.
class IpCameraPackets {
 public:
  enum Command : uint32_t {
    kLogin = 0x101,
    kStreamStart = 0x201,
    kStreamChange = 0x202,
    kPtzMove = 0x602,
    kPtzOther = 0x603,
    kTalkStart = 0x701,
    kTalkAudio = 0x702,
    kTalkStop = 0x703,
    kQueryItems = 0x407,
  };
  static constexpr uint8_t kMediaVideo = 0;
  static constexpr uint8_t kMediaAudio = 1;

  // The DVR2 login, masked with the greeting's key when its type is not 0.
  static std::vector<uint8_t> login(const QString& username, const QString& password, uint32_t encryptType,
                                    uint32_t encryptParam);
  // A stream request: data {media, stream index, 0, 0}.
  static std::vector<uint8_t> stream(uint32_t command, uint8_t media, uint8_t streamIndex);
  // Talk audio: a frame head with media 1, key flag 1 and the audio length,
  // then the encoded voice frame.
  static std::vector<uint8_t> talkAudio(std::span<const uint8_t> encoded);
  // 0x602 or 0x603 with u32 speed, type, value.
  static std::vector<uint8_t> ptz(int speed, int command, int index);
  // 0x407 with one 8-byte entry per item id.
  static std::vector<uint8_t> configureQuery(const QList<int>& items);
};

}  // namespace device
