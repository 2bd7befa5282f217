/*
 * Maps the alarm sub-pages to the item ids they ask for, and copies each reply into the matching
 * buffer. queryList() picks the ids; take() then receives one reply item at a time and routes it
 * by id to a reader that copies whole elements only. The e-mail, buzzer, output, record,
 * full-screen and PTZ arrays are shared by several sub-pages, so the last reply taken decides what
 * they hold. The disk-warning flag links the two methods: a normal query clears it, a reply sets
 * it, and a later defaults query relies on it.
 */
#include "configure/records/AlarmPageBuffers.h"

#include <algorithm>

#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

namespace configure {

namespace {

// Forces a count into 0 to 32, so -1 becomes 0 and 40 becomes 32; code that indexes the 32-slot
// arrays by these counts relies on it.
int clampAlarmCount(long count) { return static_cast<int>(std::clamp<long>(count, 0, AlarmCounts::kMax)); }

void tooShort(int itemId, size_t bytes) {
  qCWarning(lcConfigure) << "alarm item too short, ignored: id" << itemId << "bytes" << bytes;
}

// Copies as many whole elements as both the payload and the array have: 10 bytes of 4-byte
// elements fill two slots and drop the last two bytes. Slots past the reply keep their earlier
// values.
template <typename T, size_t N>
void readArray(std::array<T, N>& into, int itemId, std::span<const uint8_t> payload) {
  constexpr size_t width = sizeof(T);
  const size_t count = payload.size() / width;
  if (count == 0) {
    tooShort(itemId, payload.size());
    return;
  }
  device::LittleEndian::Reader in(payload);
  for (size_t k = 0; k < count && k < N; ++k) {
    // The element width picks the read: the trigger masks are 64-bit, the other arrays 32-bit.
    if constexpr (width == 8) into[k] = static_cast<T>(in.u64());
    else into[k] = static_cast<T>(in.u32());
  }
}

template <typename T>
void readOne(T& into, int itemId, std::span<const uint8_t> payload) {
  // Starts from the current value, so a payload too short for one element writes that same value
  // back.
  std::array<T, 1> one{into};
  readArray(one, itemId, payload);
  into = one[0];
}

template <size_t N>
void readNames(std::array<QString, N>& into, int itemId, std::span<const uint8_t> payload) {
  // Names lie in fixed 36-byte fields, so name k starts at byte k * 36 whatever the length of the
  // names before it.
  constexpr size_t width = AlarmPageBuffers::kNameWidth;
  const size_t count = payload.size() / width;
  if (count == 0) {
    tooShort(itemId, payload.size());
    return;
  }
  for (size_t k = 0; k < count && k < N; ++k) into[k] = device::DeviceText::cString(payload, k * width, width);
}

}  // namespace

AlarmCounts AlarmCounts::clamped(long channels, long sensors, long outputs, bool nvr) {
  return {clampAlarmCount(channels), clampAlarmCount(sensors), clampAlarmCount(outputs), nvr};
}

// The three schedule ids do not follow the order n, s, m: 1284 counts sensors, 1285 outputs and
// 1286 channels. Any other id gives 0.
int AlarmCounts::scheduleSources(int itemId) const {
  switch (itemId) {
    case AlarmPageBuffers::kMotionSchedule: return n;
    case AlarmPageBuffers::kSensorSchedule: return s;
    case AlarmPageBuffers::kOutSchedule: return m;
    default: return 0;
  }
}

QList<int> AlarmPageBuffers::queryList(int subPage, bool defaults) {
  switch (subPage) {
    case ConfigPageTag::AlarmMotion: return {2305, 2306, 2307, 2308, 2309, 2310, 2311, 2313, 2316, 2317};
    case ConfigPageTag::AlarmMotionSchedule: return {kMotionSchedule};
    case ConfigPageTag::AlarmSensor: return {2049, 2050, 2051, 2052, 2053, 2054, 2055, 2056, 2057, 2061, 2062};
    case ConfigPageTag::AlarmSensorSchedule: return {kSensorSchedule};
    case ConfigPageTag::AlarmVideoLoss: return {2561, 2563, 2564, 2566, 2569, 2570};
    case ConfigPageTag::AlarmOther: {
      // Once cleared, the flag is set again only when take() gets an item from 3850 to 3852; until
      // then otherTypes() stays at 3. A defaults query leaves it alone and so depends on an
      // earlier normal query.
      if (!defaults) m_bSupportDiskWarning = false;
      QList<int> items{kDiskSize};
      for (int id = kOtherFirst; id < kDiskWarningFirst; ++id) items.append(id);
      // A normal query lists 13 ids, 283 and 3841 to 3852; a defaults query with the flag clear
      // stops at 3849 and lists 10.
      if (!defaults || m_bSupportDiskWarning) {
        for (int id = kDiskWarningFirst; id <= kOtherLast; ++id) items.append(id);
      }
      return items;
    }
    case ConfigPageTag::AlarmOut: return {kBuzzerEnable, kBuzzerTime, kOutName, kOutHold};
    case ConfigPageTag::AlarmOutSchedule: return {kOutSchedule};
    default: return {};
  }
}

bool AlarmPageBuffers::take(int itemId, std::span<const uint8_t> payload, const AlarmCounts& counts) {
  if (itemId >= kOtherFirst && itemId <= kOtherLast) {
    // The ids run in threes per alarm type: 3848 is 7 past the first, so 7 / 3 gives type 2 and 7
    // % 3 gives 1, its output mask.
    const auto t = static_cast<size_t>((itemId - kOtherFirst) / 3);
    switch ((itemId - kOtherFirst) % 3) {
      case 0: readOne(m_lAlarmToBuzz[t], itemId, payload); break;
      case 1: readOne(m_lAlarmToOutput[t], itemId, payload); break;
      default: readOne(m_lAlarmToEmail[t], itemId, payload); break;
    }
    // The arrival of the item is what counts, so even a payload too short to read marks the alarm
    // as present.
    if (itemId >= kDiskWarningFirst) m_bSupportDiskWarning = true;
    return true;
  }
  switch (itemId) {
    case kMotionEnable: readArray(m_lMotionEnable, itemId, payload); return true;
    case kMotionHold: readArray(m_lMotionHoldTime, itemId, payload); return true;
    case kSensorEnable: readArray(m_lSensorEnable, itemId, payload); return true;
    case kSensorType: readArray(m_lSensorType, itemId, payload); return true;
    case kSensorHold: readArray(m_lSensorHoldTime, itemId, payload); return true;
    case kMotionEmail:
    case kSensorEmail:
    case kLossEmail: readArray(m_lAlarmToEmail, itemId, payload); return true;
    case kMotionBuzz:
    case kSensorBuzz:
    case kLossBuzz: readArray(m_lAlarmToBuzz, itemId, payload); return true;
    case kMotionOutput:
    case kSensorOutput:
    case kLossOutput: readArray(m_lAlarmToOutput, itemId, payload); return true;
    case kMotionRecord:
    case kSensorRecord: readArray(m_lAlarmToRecord, itemId, payload); return true;
    case kMotionBigview:
    case kSensorBigview:
    case kLossBigview: readArray(m_lAlarmToBigview, itemId, payload); return true;
    case kMotionArea: {
      const size_t count = payload.size() / _motion_detect_info::kWireSize;
      if (count == 0) {
        tooShort(itemId, payload.size());
        return true;
      }
      for (size_t k = 0; k < count && k < kSlots; ++k) {
        m_lAlarmArea[k] = _motion_detect_info::decode(
            payload.subspan(k * _motion_detect_info::kWireSize, _motion_detect_info::kWireSize));
      }
      return true;
    }
    case kSensorName: readNames(m_lSensorName, itemId, payload); return true;
    case kOutName: readNames(m_lAlarmOutName, itemId, payload); return true;
    case kMotionPtz:
    case kSensorPtz:
    case kLossPtz:
      // The size is checked here only to log a short reply; storePtz() itself would copy nothing
      // from it.
      if (payload.size() < _to_ptz::kWireSize) tooShort(itemId, payload.size());
      else storePtz(payload);
      return true;
    case kDiskSize: readOne(m_lTriggerDiskSize, itemId, payload); return true;
    case kBuzzerEnable: readOne(m_lBuzzerEnable, itemId, payload); return true;
    case kBuzzerTime: readOne(m_lBuzzerHoldTime, itemId, payload); return true;
    case kOutHold: readArray(m_lAlarmOutHoldTime, itemId, payload); return true;
    case kMotionSchedule:
    case kSensorSchedule:
    case kOutSchedule:
      // The record count comes from the counts at the time of the reply. The item id is noted
      // beside it because all three schedules share this one held copy, and a save must be able to
      // tell whose it is.
      m_schedule.replace(payload, counts.scheduleSources(itemId));
      m_iScheduleItem = itemId;
      return true;
    case kMotionAskOnly:
    case kSensorAskOnly:
    case kLossAskOnly: return true;
    default: return false;
  }
}

}  // namespace configure
