#pragma once

#include <QList>
#include <QStringList>

#include <cstdint>
#include <set>
#include <span>
#include <vector>

namespace configure {

// What one capability item asks of the frame besides storing it: the two
// stream flags go on to the main view's current device.
struct CapabilityEffect {
  enum class Kind { None, RecordEncodeAndMaxbit, NetEncodeAndMaxbit };
  Kind kind = Kind::None;
  int value = 0;
  bool operator==(const CapabilityEffect&) const = default;
};

// The limits and choice lists a device reports in its capability items
// (0xFC01 to 0xFC3A), read within each payload: a scalar or eight-word item
// shorter than its size is dropped, lists and records count whole entries
// only. Everything is 0 or empty until read, and reset() clears it all when
// the frame is built for another device.
class DeviceCapabilities {
 public:
  // The 35 capability ids the frame asks, in the order asked.
  static const std::vector<int>& queryIds();
  // The whole query the frame sends on entering configure mode: unless the
  // device is an NVR, the preset then the cruise id of every channel (at most
  // 64), then the capability ids, so that 0xFC32 ends it.
  static QList<int> queryList(long channelCount, bool nvr);

  CapabilityEffect parse(int itemId, std::span<const uint8_t> payload);
  void reset() { *this = DeviceCapabilities(); }
  // The device told the item (whole) since the last reset: its field or
  // list is the device's, not the empty start.
  bool isKnown(int itemId) const { return m_known.contains(itemId); }

  uint32_t m_lDeviceNameMaxLen() const { return m_deviceNameMaxLen; }
  uint32_t m_lTimeServerMaxLen() const { return m_timeServerMaxLen; }
  uint32_t m_lChannelNameMaxLen() const { return m_channelNameMaxLen; }
  uint32_t m_lSensorNameMaxLen() const { return m_sensorNameMaxLen; }
  uint32_t m_lArarmOutNameMaxLen() const { return m_alarmOutNameMaxLen; }
  uint32_t m_lTimeStampSupportPos() const { return m_timeStampSupportPos; }
  uint32_t m_lSupportVideoFormat() const { return m_supportVideoFormat; }
  uint32_t m_lSupportMaxUserNum() const { return m_supportMaxUserNum; }
  uint32_t m_lSupportMaxClientNum() const { return m_supportMaxClientNum; }
  uint32_t m_lDeviceUserNameMaxLen() const { return m_deviceUserNameMaxLen; }
  uint32_t m_lDevicePasswordMaxLen() const { return m_devicePasswordMaxLen; }
  uint32_t m_lDeviceSuppportResolution() const { return m_deviceSupportResolution; }
  uint32_t m_lPreRecordMaxTime() const { return m_preRecordMaxTime; }
  uint32_t m_lMasterStreamConfigureALL() const { return m_masterStreamConfigureAll; }
  uint32_t m_lSubStreamConfigureALL() const { return m_subStreamConfigureAll; }
  uint32_t m_lPhoneStreamConfigureALL() const { return m_phoneStreamConfigureAll; }
  uint32_t m_lMaxPresetNumPerCruise() const { return m_maxPresetNumPerCruise; }
  uint32_t m_lMaxPresetNumPerChannel() const { return m_maxPresetNumPerChannel; }
  uint32_t m_lMaxCruiseNumPerChannel() const { return m_maxCruiseNumPerChannel; }

  // Master stream (0xFC1B).
  uint32_t m_lSupportVideoResolution() const { return m_major[0]; }
  uint32_t m_lTotalRatePalOnCif() const { return m_major[1]; }
  uint32_t m_lChnnRatePalOnCif() const { return m_major[2]; }
  uint32_t m_lTotalRateNtscOnCif() const { return m_major[3]; }
  uint32_t m_lChnnRateNtscOnCif() const { return m_major[4]; }
  uint32_t m_lDefaResolution() const { return m_major[5]; }
  uint32_t m_lDefauChnnRateNumPal() const { return m_major[6]; }
  uint32_t m_lDefauChnnRateNumNtsc() const { return m_major[7]; }
  // Sub stream (0xFC1F).
  uint32_t m_lMinorSupportVideoResolution() const { return m_minor[0]; }
  uint32_t m_lMinorTotalRatePalOnCif() const { return m_minor[1]; }
  uint32_t m_lMinorChnnRatePalOnCif() const { return m_minor[2]; }
  uint32_t m_lMinorTotalRateNtscOnCif() const { return m_minor[3]; }
  uint32_t m_lMinorChnnRateNtscOnCif() const { return m_minor[4]; }
  uint32_t m_lMinorDefaResolution() const { return m_minor[5]; }
  uint32_t m_lMinorDefauChnnRateNumPal() const { return m_minor[6]; }
  uint32_t m_lMinorDefauChnnRateNumNtsc() const { return m_minor[7]; }

  const std::vector<uint32_t>& m_MajorQulityLevel() const { return m_majorQuality; }
  const std::vector<uint32_t>& m_MajorEncodeMode() const { return m_majorEncode; }
  const std::vector<uint32_t>& m_MajorBitrateRange() const { return m_majorBitrate; }
  const std::vector<uint32_t>& m_MinorQulityLevel() const { return m_minorQuality; }
  const std::vector<uint32_t>& m_MinorEncodeMode() const { return m_minorEncode; }
  const std::vector<uint32_t>& m_MinorBitrateRange() const { return m_minorBitrate; }

  // DDNS providers (0xFC19) and PTZ protocols (0xFC2A): parallel arrays.
  const QStringList& m_DDNSArray() const { return m_ddnsNames; }
  const std::vector<int>& m_DDNSIDArray() const { return m_ddnsIds; }
  const QStringList& m_PtzProtocolNameArray() const { return m_protocolNames; }
  const std::vector<int>& m_PtzProtocolIDArray() const { return m_protocolIds; }
  const std::vector<uint32_t>& m_PtzProtocolSupportArray() const { return m_protocolSupport; }

  bool operator==(const DeviceCapabilities&) const = default;

 private:
  uint32_t* scalarField(int itemId);
  // The item is one read here and its payload is long enough for its kind.
  bool whole(int itemId, size_t length);
  void readList(std::vector<uint32_t>& list, std::span<const uint8_t> payload);
  void readEight(uint32_t (&fields)[8], int itemId, std::span<const uint8_t> payload);
  void readDdns(std::span<const uint8_t> payload);
  void readProtocols(std::span<const uint8_t> payload);

  std::set<int> m_known;
  uint32_t m_deviceNameMaxLen = 0;
  uint32_t m_timeServerMaxLen = 0;
  uint32_t m_channelNameMaxLen = 0;
  uint32_t m_sensorNameMaxLen = 0;
  uint32_t m_alarmOutNameMaxLen = 0;
  uint32_t m_timeStampSupportPos = 0;
  uint32_t m_supportVideoFormat = 0;
  uint32_t m_supportMaxUserNum = 0;
  uint32_t m_supportMaxClientNum = 0;
  uint32_t m_deviceUserNameMaxLen = 0;
  uint32_t m_devicePasswordMaxLen = 0;
  uint32_t m_deviceSupportResolution = 0;
  uint32_t m_preRecordMaxTime = 0;
  uint32_t m_masterStreamConfigureAll = 0;
  uint32_t m_subStreamConfigureAll = 0;
  uint32_t m_phoneStreamConfigureAll = 0;
  uint32_t m_maxPresetNumPerCruise = 0;
  uint32_t m_maxPresetNumPerChannel = 0;
  uint32_t m_maxCruiseNumPerChannel = 0;
  uint32_t m_major[8] = {};
  uint32_t m_minor[8] = {};
  std::vector<uint32_t> m_majorQuality, m_majorEncode, m_majorBitrate;
  std::vector<uint32_t> m_minorQuality, m_minorEncode, m_minorBitrate;
  QStringList m_ddnsNames;
  std::vector<int> m_ddnsIds;
  QStringList m_protocolNames;
  std::vector<int> m_protocolIds;
  std::vector<uint32_t> m_protocolSupport;
};

}  // namespace configure
