#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace configure {

// A recorder's general settings (items 258 to 280): what a reply carried and
// the block a save sends. A reply item shorter than its field is ignored and
// the field keeps its value; longer items give only their field's bytes.
class BasicSettings {
 public:
  enum Item : int {
    DeviceId = 258,
    DeviceName = 259,
    VideoFormat = 260,
    PasswordCheck = 261,
    DateFormat = 266,
    HourFormat = 267,
    TimeZone = 269,
    TimeSync = 270,
    Unused = 271,
    SystemTime = 272,
    ScreenSave = 273,
    ScreenSaveTime = 274,
    VideoOutput = 276,
    MaxClients = 280,
  };
  static constexpr size_t kNameWidth = 36;
  static constexpr size_t kSystemTimeWidth = 8;

  // The ids a query asks, in order (the device id twice).
  static QList<int> queryList();

  // Takes one reply item; false when it is not one of these or too short.
  bool read(int item, std::span<const uint8_t> payload);

  // The block of a save: ten items, with the video standard after the name
  // and the output before the clients when asked for. The name is cut at a
  // character boundary so that its field ends in a zero.
  std::optional<std::vector<uint8_t>> saveBlock(bool withVideoFormat, bool withVideoOutput) const;

  uint32_t m_lDeviceID = 0;
  QString m_strDeviceName;
  uint32_t m_lVideoFormat = 0;
  uint32_t m_lPasswordCheck = 0;
  uint32_t m_lDateFormat = 0;
  uint32_t m_lHourFormat = 0;
  uint32_t m_lTimeZone = 0;
  uint32_t m_lTimeSync = 0;
  // The first word of item 272, sent back as it came.
  uint32_t m_lSystemTimeFirst = 0;
  uint32_t m_lOSDEnable = 0;
  uint32_t m_lScreenSave = 0;
  uint32_t m_lScreenSaveTime = 0;
  uint32_t m_lVGAResolution = 0;
  uint32_t m_lMaxClientNum = 0;
};

}  // namespace configure
