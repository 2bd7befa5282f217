/*
 * Builds the payloads of a recorder's settings and puts them in the store under their item
 * numbers. fill() goes through one helper that skips items already present, so a test must set its
 * own values before the call. Most per-channel items are arrays with one element a channel, and
 * their element count is stored beside the bytes. The values vary by channel, so that a reader
 * mixing up channels shows.
 */
#include "SimRecordItems.h"

#include "SimBytes.h"
#include "SimConfigStore.h"

namespace sim {

namespace {
// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
QByteArray words(int count, uint32_t (*value)(int)) {
  QByteArray out;
  for (int k = 0; k < count; ++k) SimBytes::u32(out, value(k));
  return out;
}
}  // namespace

QByteArray SimRecordItems::encodeRecord(uint8_t resolution, uint8_t rate, uint8_t encodeType, uint8_t quality,
                                        uint32_t bitrate) {
  QByteArray out;
  SimBytes::u8(out, resolution);
  SimBytes::u8(out, rate);
  SimBytes::u8(out, encodeType);
  SimBytes::u8(out, quality);
  SimBytes::u32(out, 0);
  SimBytes::u32(out, bitrate);
  return out;
}

QByteArray SimRecordItems::mailSender(bool ssl, uint32_t port, const QByteArray& server, const QByteArray& name,
                                      const QByteArray& password) {
  // 4 + 4 + 68 + 68 + 36 bytes make the 180.
  QByteArray out;
  SimBytes::u32(out, ssl ? 1 : 0);
  SimBytes::u32(out, port);
  SimBytes::text(out, server, 68);
  SimBytes::text(out, name, 68);
  SimBytes::text(out, password, 36);
  return out;
}

void SimRecordItems::fill(SimConfigStore& store, int channels, int audioChannels) {
  // A negative count becomes 0, which leaves the per-channel payloads empty with 0 elements.
  const int n = qMax(channels, 0);
  const int a = qMax(audioChannels, 0);
  const auto count = static_cast<uint16_t>(n);
  auto setIfAbsent = [&store](uint16_t id, const QByteArray& payload, uint16_t elements) {
    if (!store.hasItem(id)) store.setItem(id, payload, elements);
  };
  QByteArray u32One;
  SimBytes::u32(u32One, 1);
  setIfAbsent(260, u32One, 1);
  // Master: D1 at 6 frames on the first channels, CIF at 25 on the others,
  // within a 100-frame budget for four channels; sub stream CIF at 6.
  QByteArray master, sub;
  for (int c = 0; c < n; ++c) {
    // Only channel 0 takes the first record, so four channels use 6 + 3 * 25 = 81 frames of the
    // budget.
    master += c == 0 ? encodeRecord(0x08, 6, 1, 4, 1024) : encodeRecord(0x02, 25, 2, 5, 512);
    sub += encodeRecord(0x02, 6, 1, 3, 256);
  }
  setIfAbsent(1025, master, count);
  setIfAbsent(1026, sub, count);
  QByteArray spec;
  SimBytes::u32(spec, 0);
  SimBytes::u64(spec, 0);
  SimBytes::u64(spec, 0x1);
  SimBytes::zeros(spec, 32);
  setIfAbsent(1033, spec, 1);
  setIfAbsent(275, u32One, 1);
  setIfAbsent(769, words(n, [](int) { return 1u; }), count);
  // Gives 5, 10, 15 and then 5 again from channel 3.
  setIfAbsent(770, words(n, [](int c) { return static_cast<uint32_t>(5 + 5 * (c % 3)); }), count);
  setIfAbsent(771, words(n, [](int c) { return c % 2 ? 60u : 30u; }), count);
  // Gives 0, 86400, 172800, 259200 and then 0 again from channel 4.
  setIfAbsent(772, words(n, [](int c) { return static_cast<uint32_t>(86400 * (c % 4)); }), count);
  // This item alone is sized by the audio channels, which may differ in number from the video
  // channels.
  setIfAbsent(773, words(a, [](int c) { return c % 2 ? 0u : 1u; }), static_cast<uint16_t>(a));
  QByteArray stamps, names;
  for (int c = 0; c < n; ++c) {
    SimBytes::u16(stamps, 10);
    SimBytes::u16(stamps, 90);
    SimBytes::u32(stamps, 1);
    // Both overlay items take 8 bytes a channel; the names are switched by the last word, 1 on
    // even channels and 0 on odd ones.
    SimBytes::u16(names, 70);
    SimBytes::u16(names, 5);
    SimBytes::u32(names, c % 2 ? 0 : 1);
  }
  setIfAbsent(529, stamps, count);
  setIfAbsent(530, names, count);
  setIfAbsent(1546, mailSender(false, 25, "smtp.example.com", "recorder@example.com", "mailpass"), 1);
  QByteArray receivers;
  SimBytes::text(receivers, "ops@example.com", 68);
  SimBytes::text(receivers, "guard@example.com", 68);
  // The third slot is left empty but still counts among the 3 elements.
  SimBytes::zeros(receivers, 68);
  setIfAbsent(1547, receivers, 3);
  QByteArray attach;
  SimBytes::u32(attach, 0);
  setIfAbsent(1548, attach, 1);
}

}  // namespace sim
