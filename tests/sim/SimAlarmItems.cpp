/*
 * Fills a simulated recorder's store with alarm settings, each as a packed block of current values
 * and one of factory values. Small builders make the blocks: numbers of one width, fixed-width
 * names, weekly schedules, detection grids and PTZ actions. The fill step joins them per sensor,
 * channel or output and hands them to a helper that skips items already stored, so a test that
 * wants its own value must set it before filling. The current values follow simple index patterns,
 * so a client that mixes up two entries is likely to show it.
 */
#include "SimAlarmItems.h"

#include "SimBytes.h"
#include "SimConfigStore.h"

namespace sim {

namespace {
constexpr uint16_t kSensorEnable = 2049, kSensorType = 2050, kSensorName = 2051, kSensorHold = 2052,
                   kSensorBuzz = 2053, kSensorOut = 2054, kSensorRecord = 2055, kSensorBig = 2056,
                   kSensorMail = 2057, kSensorPtz = 2061, kSensorAskOnly = 2062;
constexpr uint16_t kMotionEnable = 2305, kMotionArea = 2306, kMotionHold = 2307, kMotionOut = 2308,
                   kMotionRecord = 2309, kMotionBig = 2310, kMotionMail = 2311, kMotionPtz = 2313,
                   kMotionBuzz = 2316, kMotionAskOnly = 2317;
constexpr uint16_t kLossOut = 2561, kLossBig = 2563, kLossMail = 2564, kLossPtz = 2566, kLossBuzz = 2569,
                   kLossAskOnly = 2570;
constexpr uint16_t kDiskSize = 283, kOtherFirst = 3841;
constexpr uint16_t kSensorSchedule = 1284, kOutSchedule = 1285, kMotionSchedule = 1286;
constexpr uint16_t kBuzzer = 1793, kBuzzerTime = 1794, kOutName = 1795, kOutHold = 1796;
// Bytes in one weekly schedule: 7 days of 24 hours, each hour a 64-bit word.
constexpr int kWeek = 1344;

// The -1 is stored in four bytes as 0xFFFFFFFF, so a reader has to treat the field as signed to
// get it back.
const int32_t kHolds[] = {5, 10, 20, 30, 60, 120, -1};

// count values of one width made by value(k).
template <typename Value>
QByteArray values(int count, int width, Value value) {
  QByteArray out;
  for (int k = 0; k < count; ++k) {
    // Widening first lets one template take callbacks that return bool, int or a 64-bit mask; for
    // width 4 the upper half is then cut off.
    const uint64_t v = static_cast<uint64_t>(value(k));
    if (width == 8) SimBytes::u64(out, v);
    else SimBytes::u32(out, static_cast<uint32_t>(v));
  }
  return out;
}

// Numbers the names from 1 and pads each to 36 bytes, so entry k starts at byte 36 * k.
QByteArray texts(int count, const char* prefix) {
  QByteArray out;
  for (int k = 0; k < count; ++k) SimBytes::text(out, QByteArray(prefix) + QByteArray::number(k + 1), 36);
  return out;
}

// Every day from fromHour to toHour, each hour's 60 minute bits.
QByteArray week(int fromHour, int toHour) {
  QByteArray record;
  for (int d = 0; d < 7; ++d) {
    // The end hour is excluded: week(8, 18) sets hours 8 to 17. A full hour is the low 60 bits of
    // its word; the top four stay clear.
    for (int h = 0; h < 24; ++h) SimBytes::u64(record, h >= fromHour && h < toHour ? 0x0FFFFFFFFFFFFFFFull : 0);
  }
  return record;
}

// Returns 0 outside 0 to 63, where the shift would be undefined. The masks written as bit(n) - 1
// rely on this: 4 channels give 15, and 64 channels give 0 - 1, which wraps to all 64 bits set.
uint64_t bit(int k) { return k >= 0 && k < 64 ? uint64_t{1} << k : 0; }
// Spreads entries over the m outputs in turn: entry 5 of 4 outputs gets bit 1. Without outputs the
// mask is 0, and k % m is never evaluated.
uint64_t outputs(int k, int m) { return m > 0 ? bit(k % m) : 0; }

class Filler {
 public:
  Filler(SimConfigStore& store) : m_store(store) {}
  void set(uint16_t id, int count, const QByteArray& current, const QByteArray& factory) {
    // Returns before both writes, so an item that was set up beforehand keeps its own factory
    // state as well as its current value.
    if (m_store.hasItem(id)) return;
    m_store.setItem(id, current, static_cast<uint16_t>(count));
    m_store.setFactory(id, factory);
  }

 private:
  SimConfigStore& m_store;
};

// Lays out one 8-byte action per pair of source and channel, all channels of source 0 first, so
// the pair (s, c) starts at byte 8 * (s * n + c). Factory entries alternate between cruise on even
// channels and track on odd ones.
QByteArray ptzTable(int sources, int n, bool factory) {
  QByteArray out;
  for (int s = 0; s < sources; ++s) {
    for (int c = 0; c < n; ++c) {
      if (factory) {
        out += SimAlarmItems::ptz(0, false, 1, c % 2 == 0, c % 2 == 1);
      } else {
        // Just one channel per source goes to its preset, the one after the source's own number,
        // wrapping around: with 4 channels, source 3 picks channel 0. With n at 0 the loop body
        // never runs, so there is no division by zero.
        const bool preset = c == (s + 1) % n;
        out += SimAlarmItems::ptz(static_cast<uint8_t>(1 + c % 4), preset, 0, false, false);
      }
    }
  }
  return out;
}
}  // namespace

// Writes an 8-byte head (sensitivity, width, height) and then the 640-byte grid, which makes
// kAreaSize. Rows take 3 bytes each, since 22 bits round up to 24, and the lowest bit of a byte is
// its leftmost cell.
QByteArray SimAlarmItems::area(uint32_t sensitivity, bool full, int channel) {
  QByteArray out;
  SimBytes::u32(out, sensitivity);
  SimBytes::u16(out, kGridWidth);
  SimBytes::u16(out, kGridHeight);
  constexpr int stride = (kGridWidth + 7) / 8;
  QByteArray grid(kGridBytes, '\0');
  for (int r = 0; r < kGridHeight; ++r) {
    for (int c = 0; c < kGridWidth; ++c) {
      // The channel shifts the diagonal pattern, so neighbouring channels differ. On channel 2 the
      // cell at row 1, column 9 sums to 12 and is on: byte 1 * 3 + 1 = 4, bit 1.
      const bool on = full || (r + c + channel) % 3 == 0;
      if (on) grid[r * stride + c / 8] = static_cast<char>(grid[r * stride + c / 8] | (1 << (c % 8)));
    }
    // Bits 6 and 7 of the row's last byte lie beyond the grid.
    grid[r * stride + stride - 1] = static_cast<char>(grid[r * stride + stride - 1] | 0xC0);
  }
  // kTrailerOffset counts from the start of the record, while grid starts after the 8-byte head.
  // The result is index 54, the first byte behind 18 rows of 3.
  grid[kTrailerOffset - 8] = static_cast<char>(kTrailer);
  return out + grid;
}

// The order and the closing zero byte are the record layout; ptzTable joins these records without
// separators, so the length must stay 8.
QByteArray SimAlarmItems::ptz(uint8_t preset, bool toPreset, uint8_t cruise, bool toCruise, bool toTrack) {
  QByteArray out;
  SimBytes::u8(out, preset);
  SimBytes::u8(out, 2);  // back preset
  SimBytes::u8(out, toPreset ? 1 : 0);
  SimBytes::u8(out, 1);  // back enabled
  SimBytes::u8(out, cruise);
  SimBytes::u8(out, toCruise ? 1 : 0);
  SimBytes::u8(out, toTrack ? 1 : 0);
  SimBytes::u8(out, 0);
  return out;
}

void SimAlarmItems::fill(SimConfigStore& store, int channels, int sensors, int alarmOutputs) {
  // Negative counts become 0, which leaves the per-entry items as empty blocks with a count of 0.
  const int n = qMax(channels, 0);
  const int s = qMax(sensors, 0);
  const int m = qMax(alarmOutputs, 0);
  Filler f(store);
  // Cycles through the seven hold times, so an entry with index 6 gets the -1.
  auto hold = [](int k) { return kHolds[k % 7]; };

  // Sensors.
  f.set(kSensorEnable, s, values(s, 4, [](int k) { return k % 2 == 0; }), values(s, 4, [](int) { return 0; }));
  f.set(kSensorType, s, values(s, 4, [](int k) { return k % 2; }), values(s, 4, [](int) { return 0; }));
  f.set(kSensorName, s, texts(s, "Door "), texts(s, "Sensor "));
  f.set(kSensorHold, s, values(s, 4, hold), values(s, 4, [](int) { return 10; }));
  f.set(kSensorBuzz, s, values(s, 4, [](int k) { return k % 3 == 0; }), values(s, 4, [](int) { return 1; }));
  f.set(kSensorOut, s, values(s, 8, [m](int k) { return outputs(k, m); }), values(s, 8, [](int) { return 0; }));
  // Ties each sensor to one channel, wrapping when there are more sensors than channels; the test
  // of n avoids a modulo by zero.
  f.set(kSensorRecord, s, values(s, 8, [n](int k) { return n ? bit(k % n) : 0; }),
        values(s, 8, [n](int) { return n ? bit(n) - 1 : 0; }));
  f.set(kSensorBig, s, values(s, 8, [n](int k) { return n ? bit(k % n) : 0; }), values(s, 8, [](int) { return 0; }));
  f.set(kSensorMail, s, values(s, 4, [](int k) { return k % 2; }), values(s, 4, [](int) { return 1; }));
  // The count is the number of pairs, not of sensors, to match the s * n records in the table.
  f.set(kSensorPtz, s * n, ptzTable(s, n, false), ptzTable(s, n, true));
  f.set(kSensorAskOnly, 1, values(1, 4, [](int) { return 7; }), values(1, 4, [](int) { return 7; }));

  // Motion.
  QByteArray areas, factoryAreas;
  for (int c = 0; c < n; ++c) {
    // Sensitivity runs from 0 to 7 and starts again, while the factory grids use 3 with every cell
    // on.
    areas += area(static_cast<uint32_t>(c % 8), false, c);
    factoryAreas += area(3, true, c);
  }
  f.set(kMotionEnable, n, values(n, 4, [](int k) { return k % 2 == 0; }), values(n, 4, [](int) { return 1; }));
  f.set(kMotionArea, n, areas, factoryAreas);
  f.set(kMotionHold, n, values(n, 4, hold), values(n, 4, [](int) { return 10; }));
  f.set(kMotionOut, n, values(n, 8, [m](int k) { return outputs(k, m); }),
        values(n, 8, [m](int) { return m ? bit(m) - 1 : 0; }));
  f.set(kMotionRecord, n, values(n, 8, [](int k) { return bit(k); }),
        values(n, 8, [n](int) { return bit(n) - 1; }));
  f.set(kMotionBig, n, values(n, 8, [](int k) { return bit(k); }), values(n, 8, [](int) { return 0; }));
  f.set(kMotionMail, n, values(n, 4, [](int k) { return k % 2; }), values(n, 4, [](int) { return 1; }));
  f.set(kMotionPtz, n * n, ptzTable(n, n, false), ptzTable(n, n, true));
  f.set(kMotionBuzz, n, values(n, 4, [](int k) { return k % 3 == 0; }), values(n, 4, [](int) { return 1; }));
  f.set(kMotionAskOnly, 1, values(1, 4, [](int) { return 3; }), values(1, 4, [](int) { return 3; }));

  // Video loss.
  f.set(kLossOut, n, values(n, 8, [m](int k) { return outputs(k + 1, m); }), values(n, 8, [](int) { return 0; }));
  // Points each channel at the next one, the last back at the first. With no channels the callback
  // is never called, so n is at least 1 here.
  f.set(kLossBig, n, values(n, 8, [n](int k) { return bit((k + 1) % n); }), values(n, 8, [](int) { return 0; }));
  f.set(kLossMail, n, values(n, 4, [](int k) { return k % 2 == 0; }), values(n, 4, [](int) { return 0; }));
  f.set(kLossPtz, n * n, ptzTable(n, n, false), ptzTable(n, n, true));
  f.set(kLossBuzz, n, values(n, 4, [](int) { return 1; }), values(n, 4, [](int) { return 0; }));
  f.set(kLossAskOnly, 1, values(1, 4, [](int) { return 5; }), values(1, 4, [](int) { return 5; }));

  // Other alarms: disk shortage, IP conflict, network down, disk warning.
  f.set(kDiskSize, 1, values(1, 4, [](int) { return 512; }), values(1, 4, [](int) { return 128; }));
  // Each alarm owns three ids in a row: a 4-byte flag, an 8-byte output mask and another 4-byte
  // flag. The groups start at 3841, 3844, 3847 and 3850.
  for (int t = 0; t < 4; ++t) {
    const auto id = static_cast<uint16_t>(kOtherFirst + 3 * t);
    f.set(id, 1, values(1, 4, [t](int) { return t % 2 == 0; }), values(1, 4, [](int) { return 1; }));
    f.set(static_cast<uint16_t>(id + 1), 1, values(1, 8, [m, t](int) { return outputs(t, m); }),
          values(1, 8, [](int) { return 0; }));
    f.set(static_cast<uint16_t>(id + 2), 1, values(1, 4, [t](int) { return t != 1; }),
          values(1, 4, [](int) { return 0; }));
  }

  // Schedules: motion by night, sensors by day, outputs in the evening.
  f.set(kMotionSchedule, n, week(0, 6).repeated(n), week(0, 24).repeated(n));
  f.set(kSensorSchedule, s, week(8, 18).repeated(s), week(0, 24).repeated(s));
  f.set(kOutSchedule, m, week(18, 22).repeated(m), week(0, 24).repeated(m));
  // Keeps the constant in step with the 7 * 24 words of 8 bytes that week() writes.
  static_assert(kWeek == 7 * 24 * 8);

  // Buzzer and outputs.
  f.set(kBuzzer, 1, values(1, 4, [](int) { return 1; }), values(1, 4, [](int) { return 0; }));
  f.set(kBuzzerTime, 1, values(1, 4, [](int) { return 20; }), values(1, 4, [](int) { return 10; }));
  f.set(kOutName, m, texts(m, "Siren "), texts(m, "Alarm out "));
  f.set(kOutHold, m, values(m, 4, hold), values(m, 4, [](int) { return 10; }));
}

}  // namespace sim
