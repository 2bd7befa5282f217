/*
 * Builds the capability query and decodes the device's answers into limits, choice lists and
 * parallel arrays. parse takes one item at a time: whole decides whether it counts as known,
 * scalarField finds the target of a one-word item, and the read helpers handle the other layouts.
 * Scalar and eight-word fields keep their last value when a short item is dropped, whereas lists
 * and arrays are replaced by each of their items. The two stream flags are not stored but returned
 * to the caller as an effect.
 */
#include "configure/records/DeviceCapabilities.h"

#include "configure/records/ConfigReplyRouter.h"
#include "configure/records/ConfigureLog.h"
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

#include <algorithm>

namespace configure {

namespace {
// A DDNS record has 4 bytes ahead of its 64-byte name, which makes 68; a protocol record has two
// words ahead of it, 8 + 64 = 72. These sizes and the name offsets in readDdns and readProtocols
// have to change together.
constexpr size_t kDdnsRecord = 68;
constexpr size_t kDdnsName = 64;
constexpr size_t kProtocolRecord = 72;
constexpr size_t kProtocolName = 64;
}  // namespace

const std::vector<int>& DeviceCapabilities::queryIds() {
  // The last id becomes the marker once the list goes through ConfigReplyRouter::noteQuery, and
  // its reply then yields ShowDetail, so an id appended after 0xFC32 would take over that role.
  static const std::vector<int> ids = {
      0xFC01, 0xFC02, 0xFC04, 0xFC05, 0xFC06, 0xFC0E, 0xFC0F, 0xFC11, 0xFC12, 0xFC13, 0xFC15, 0xFC16,
      0xFC17, 0xFC19, 0xFC2D, 0xFC1A, 0xFC1B, 0xFC1C, 0xFC1D, 0xFC1E, 0xFC1F, 0xFC20, 0xFC21, 0xFC22,
      0xFC23, 0xFC24, 0xFC25, 0xFC27, 0xFC28, 0xFC29, 0xFC2A, 0xFC34, 0xFC35, 0xFC31, 0xFC32};
  return ids;
}

QList<int> DeviceCapabilities::queryList(long channelCount, bool nvr) {
  QList<int> ids;
  // The same bound as the router's, so each preset and cruise id asked for here is routed back as
  // one if the router has the same channel count. With 16 channels the query holds 16 + 16 + 35 =
  // 67 ids, and on an NVR only the 35.
  const int channels = static_cast<int>(std::clamp<long>(channelCount, 0, ConfigReplyRouter::kMaxPtzChannels));
  if (!nvr) {
    for (int c = 0; c < channels; ++c) ids.append(ConfigReplyRouter::kPresetBase + c);
    for (int c = 0; c < channels; ++c) ids.append(ConfigReplyRouter::kCruiseBase + c);
  }
  for (int id : queryIds()) ids.append(id);
  return ids;
}

// Both whole and parse rely on this mapping, so a one-word item added here gets its length check
// and its storage at once. nullptr means that the id is not a one-word item.
uint32_t* DeviceCapabilities::scalarField(int itemId) {
  switch (itemId) {
    case 0xFC01: return &m_deviceNameMaxLen;
    case 0xFC02: return &m_timeServerMaxLen;
    case 0xFC04: return &m_channelNameMaxLen;
    case 0xFC05: return &m_sensorNameMaxLen;
    case 0xFC06: return &m_alarmOutNameMaxLen;
    case 0xFC0E: return &m_timeStampSupportPos;
    case 0xFC0F: return &m_supportVideoFormat;
    case 0xFC11: return &m_supportMaxUserNum;
    case 0xFC13: return &m_supportMaxClientNum;
    case 0xFC15: return &m_deviceUserNameMaxLen;
    case 0xFC16: return &m_devicePasswordMaxLen;
    case 0xFC17: return &m_deviceSupportResolution;
    case 0xFC1A: return &m_preRecordMaxTime;
    case 0xFC23: return &m_masterStreamConfigureAll;
    case 0xFC24: return &m_subStreamConfigureAll;
    case 0xFC25: return &m_phoneStreamConfigureAll;
    case 0xFC27: return &m_maxPresetNumPerCruise;
    case 0xFC28: return &m_maxPresetNumPerChannel;
    case 0xFC29: return &m_maxCruiseNumPerChannel;
    default: return nullptr;
  }
}

bool DeviceCapabilities::whole(int itemId, size_t length) {
  if (scalarField(itemId)) return length >= 4;
  switch (itemId) {
    case 0xFC1B:
    case 0xFC1F: return length >= 32;
    case 0xFC1C:
    case 0xFC1D:
    case 0xFC1E:
    case 0xFC20:
    case 0xFC21:
    case 0xFC22:
    case 0xFC19:
    // Lists and record arrays count as whole at any length: an empty payload makes the item known
    // with an empty list, which isKnown tells apart from an item that was not received.
    case 0xFC2A: return true;
    // Asked and dropped, passed on to the main view (0xFC31, 0xFC32), or
    // not one the frame reads.
    default: return false;
  }
}

CapabilityEffect DeviceCapabilities::parse(int itemId, std::span<const uint8_t> payload) {
  // Marks are only added here, so a short item after a whole one leaves the mark in place, in line
  // with the earlier value that stays in the field.
  if (whole(itemId, payload.size())) m_known.insert(itemId);
  if (uint32_t* field = scalarField(itemId)) {
    uint32_t value = 0;
    if (device::LittleEndian::readU32(payload, 0, value)) {
      *field = value;
    } else {
      qCWarning(lcConfigure) << "capability item too short, dropped: id" << itemId << "bytes" << payload.size();
    }
    return {};
  }
  switch (itemId) {
    case 0xFC1B: readEight(m_major, itemId, payload); return {};
    case 0xFC1F: readEight(m_minor, itemId, payload); return {};
    case 0xFC1C: readList(m_majorQuality, payload); return {};
    case 0xFC1D: readList(m_majorEncode, payload); return {};
    case 0xFC1E: readList(m_majorBitrate, payload); return {};
    case 0xFC20: readList(m_minorQuality, payload); return {};
    case 0xFC21: readList(m_minorEncode, payload); return {};
    case 0xFC22: readList(m_minorBitrate, payload); return {};
    case 0xFC19: readDdns(payload); return {};
    case 0xFC2A: readProtocols(payload); return {};
    // These ids do not enter m_known, because whole is false for them; the value lives only in the
    // returned effect, and a short payload returns no effect.
    case 0xFC31:
    case 0xFC32: {
      uint32_t value = 0;
      if (!device::LittleEndian::readU32(payload, 0, value)) {
        qCWarning(lcConfigure) << "capability item too short, dropped: id" << itemId << "bytes" << payload.size();
        return {};
      }
      const auto kind = itemId == 0xFC31 ? CapabilityEffect::Kind::RecordEncodeAndMaxbit
                                         : CapabilityEffect::Kind::NetEncodeAndMaxbit;
      return {kind, static_cast<int>(value)};
    }
    default: return {};
  }
}

void DeviceCapabilities::readList(std::vector<uint32_t>& list, std::span<const uint8_t> payload) {
  // Clearing first makes a repeated item replace the list instead of extending it. A payload of 10
  // bytes gives two entries, and the last 2 bytes are ignored.
  list.clear();
  device::LittleEndian::Reader in(payload);
  while (in.remaining() >= 4) list.push_back(in.u32());
}

void DeviceCapabilities::readEight(uint32_t (&fields)[8], int itemId, std::span<const uint8_t> payload) {
  // Checked up front so that the eight fields change together or not at all.
  if (payload.size() < 32) {
    qCWarning(lcConfigure) << "capability item too short, dropped: id" << itemId << "bytes" << payload.size();
    return;
  }
  device::LittleEndian::Reader in(payload);
  for (auto& field : fields) field = in.u32();
}

void DeviceCapabilities::readDdns(std::span<const uint8_t> payload) {
  m_ddnsNames.clear();
  m_ddnsIds.clear();
  // The offset moves on only after a whole record was found, so it cannot pass the size and the
  // unsigned subtraction cannot wrap. With 150 bytes it takes the records at 0 and 68, then stops
  // at 136 with 14 bytes left.
  for (size_t at = 0; payload.size() - at >= kDdnsRecord; at += kDdnsRecord) {
    const auto record = payload.subspan(at, kDdnsRecord);
    // The id is the first byte alone; bytes 1 to 3 are not read.
    m_ddnsIds.push_back(record[0]);
    m_ddnsNames.append(device::DeviceText::cString(record, 4, kDdnsName));
  }
}

void DeviceCapabilities::readProtocols(std::span<const uint8_t> payload) {
  m_protocolNames.clear();
  m_protocolIds.clear();
  m_protocolSupport.clear();
  for (size_t at = 0; payload.size() - at >= kProtocolRecord; at += kProtocolRecord) {
    const auto record = payload.subspan(at, kProtocolRecord);
    device::LittleEndian::Reader in(record);
    // Each record adds one entry to all three arrays, so one index fits the id, the support word
    // and the name.
    m_protocolIds.push_back(static_cast<int>(in.u32()));
    m_protocolSupport.push_back(in.u32());
    m_protocolNames.append(device::DeviceText::cString(record, 8, kProtocolName));
  }
}

}  // namespace configure
