/*
 * Moves a recorder's general settings between item payloads and the public fields of this class.
 * queryList() names the items to ask for, read() stores one reply item at a time, and saveBlock()
 * encodes the fields through ConfigBlockWriter. A field that no reply filled keeps its earlier
 * value or its default and is saved like that, so the replies should be read before a save.
 */
#include "configure/records/BasicSettings.h"

#include "configure/records/ConfigBlockWriter.h"
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

namespace configure {

namespace {
using device::LittleEndian;

bool readU32(std::span<const uint8_t> payload, uint32_t& field) {
  if (payload.size() < 4) return false;
  LittleEndian::readU32(payload, 0, field);
  return true;
}
}  // namespace

// Unused is asked for although read() has no case for it and answers false. Order matters to
// ConfigQueryQueue, which follows a query's answer by position and reports its last id as the end
// marker.
QList<int> BasicSettings::queryList() {
  return {DeviceId, DeviceId, DeviceName, VideoFormat, PasswordCheck, DateFormat, HourFormat, TimeZone,
          TimeSync, Unused,   SystemTime, ScreenSave,  ScreenSaveTime, VideoOutput, MaxClients};
}

bool BasicSettings::read(int item, std::span<const uint8_t> payload) {
  switch (item) {
    case DeviceId: return readU32(payload, m_lDeviceID);
    case DeviceName:
      if (payload.size() < kNameWidth) return false;
      m_strDeviceName = device::DeviceText::cString(payload, 0, kNameWidth);
      return true;
    case VideoFormat: return readU32(payload, m_lVideoFormat);
    case PasswordCheck: return readU32(payload, m_lPasswordCheck);
    case DateFormat: return readU32(payload, m_lDateFormat);
    case HourFormat: return readU32(payload, m_lHourFormat);
    case TimeZone: return readU32(payload, m_lTimeZone);
    case TimeSync: return readU32(payload, m_lTimeSync);
    // One item carries two words, at offsets 0 and 4, so both are checked together and neither
    // changes when the payload is short.
    case SystemTime:
      if (payload.size() < kSystemTimeWidth) return false;
      LittleEndian::readU32(payload, 0, m_lSystemTimeFirst);
      LittleEndian::readU32(payload, 4, m_lOSDEnable);
      return true;
    case ScreenSave: return readU32(payload, m_lScreenSave);
    case ScreenSaveTime: return readU32(payload, m_lScreenSaveTime);
    case VideoOutput: return readU32(payload, m_lVGAResolution);
    case MaxClients: return readU32(payload, m_lMaxClientNum);
    default: return false;
  }
}

std::optional<std::vector<uint8_t>> BasicSettings::saveBlock(bool withVideoFormat, bool withVideoOutput) const {
  ConfigBlockWriter block;
  block.addU32(DeviceId, m_lDeviceID);
  std::vector<uint8_t> name;
  LittleEndian::Writer nameOut(name);
  // The closing zero takes one of the 36 bytes, which leaves at most 35 for the encoded name.
  device::DeviceText::writeField(nameOut, m_strDeviceName, kNameWidth, device::DeviceText::FieldEnd::Terminated);
  block.addScalar(DeviceName, name);
  // Without the flag the item is left out altogether, not sent as zero; with both flags the block
  // has twelve items.
  if (withVideoFormat) block.addU32(VideoFormat, m_lVideoFormat);
  block.addU32(PasswordCheck, m_lPasswordCheck);
  block.addU32(DateFormat, m_lDateFormat);
  block.addU32(HourFormat, m_lHourFormat);
  block.addU32(TimeZone, m_lTimeZone);
  block.addU32(TimeSync, m_lTimeSync);
  // Both words have to go back even if only the OSD switch changed, since they form a single
  // eight-byte element.
  std::vector<uint8_t> systemTime;
  LittleEndian::Writer(systemTime).u32(m_lSystemTimeFirst).u32(m_lOSDEnable);
  block.addScalar(SystemTime, systemTime);
  block.addU32(ScreenSaveTime, m_lScreenSaveTime);
  if (withVideoOutput) block.addU32(VideoOutput, m_lVGAResolution);
  block.addU32(MaxClients, m_lMaxClientNum);
  return block.build();
}

}  // namespace configure
