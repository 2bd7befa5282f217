#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace device {

// Builders of the ROV3 request packets. Each packet is built in a buffer of
// its own; every byte the layouts do not name is 0.
class Rov3Packets {
 public:
  enum Command : uint32_t {
    kLogin = 0x101,
    kLiveStart = 0x201,
    kLiveChange = 0x202,
    kLiveStop = 0x203,
    kKeyFrame = 0x204,
    kColorQuery = 0x301,
    kColorSet = 0x302,
    kColorSave = 0x304,
    kEnterConfigure = 0x401,
    kLeaveConfigure = 0x402,
    kQueryItems = 0x403,
    kSaveItems = 0x404,
    kQueryDefaults = 0x405,
    kSearch = 0x501,
    kPlayback = 0x502,
    kStopPlayback = 0x507,
    kPlaybackIndex = 0x50B,
    kLastStreamError = 0x50C,
    kOnlineUsers = 0x603,
    kNetworkInfo = 0x607,
    kPtz = 0x702,
    kCruisePreview = 0x708,
    kTalkStart = 0xB01,
    kTalkAudio = 0xB02,
    kTalkStop = 0xB03,
    kEmailTest = 0xF04,
    kMediaFrame = 0xA000001,
  };

  static constexpr size_t kNameField = 36;
  static constexpr size_t kPasswordField = 68;

  static std::vector<uint8_t> login(const QString& username, const QString& password);
  // 0x201 to 0x204: 36 bytes, the video mask at 12 and the audio mask at 28.
  static std::vector<uint8_t> live(uint32_t command, uint32_t videoMask, uint32_t audioMask);
  static std::vector<uint8_t> color(uint32_t command, int channel, uint32_t color);
  // One 8-byte entry per item id.
  static std::vector<uint8_t> configureQuery(const QList<int>& items, bool defaults);
  static std::vector<uint8_t> search(int searchType, uint64_t channelMask, int64_t begin, int64_t end,
                                     int64_t eventMask);
  static std::vector<uint8_t> playback(uint64_t channelMask, int64_t begin, int64_t end);
  static std::vector<uint8_t> stopPlayback();
  static std::vector<uint8_t> playbackIndex(int32_t frameIndex);
  static std::vector<uint8_t> ptz(int channel, int speed, int command, int index);
  // Talk audio: a frame head of type 7 and the encoded bytes.
  static std::vector<uint8_t> talkAudio(std::span<const uint8_t> encoded);
  // A command with the given bytes (or none) as its data.
  static std::vector<uint8_t> plain(uint32_t command, std::span<const uint8_t> data = {});
};

}  // namespace device
