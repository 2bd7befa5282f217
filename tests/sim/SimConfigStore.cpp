/*
 * Keeps a map from item id to payload and answers configuration commands from it. Tests fill the
 * map with the set and fill methods; handle() then turns a query into packets by way of
 * answerQuery() and block(), and a save into new map entries by way of takeSave(). Answers to
 * queries, saves and enter requests pass through deliver(), which either hands them out or queues
 * them in m_held, so their order holds whatever is delayed. The public switches are read at each
 * command, so a test can change them between two requests.
 */
#include "SimConfigStore.h"

#include "SimAlarmItems.h"
#include "SimBytes.h"
#include "SimPackets.h"
#include "SimRecordItems.h"

namespace sim {

namespace {
constexpr uint32_t kEnter = 0x401, kLeave = 0x402, kQuery = 0x403, kSave = 0x404, kFactory = 0x405;
constexpr uint32_t kReply = 0x40002, kYes = 0x40001, kNo = 0x40004;

QByteArray u32s(std::initializer_list<uint32_t> values) {
  QByteArray out;
  for (uint32_t v : values) SimBytes::u32(out, v);
  return out;
}
}  // namespace

void SimConfigStore::setItem(uint16_t id, const QByteArray& current, uint16_t elementCount,
                             uint16_t elementLength) {
  // Replaces the whole item, the factory value included, so setFactory() has to come after
  // setItem() for the same id or its value is lost.
  m_items[id] = {current, current, elementCount, elementLength};
}

void SimConfigStore::setFactory(uint16_t id, const QByteArray& factory) {
  // For an id not yet held this creates an item with an empty current payload and a count of 1,
  // and hasItem() is true from then on.
  m_items[id].factory = factory;
}

void SimConfigStore::setU32(uint16_t id, uint32_t value) { setItem(id, u32s({value})); }

// Keep channel below 64: 0xF800 + 64 is 0xF840, the id that holds the cruises of channel 0. A
// preset record takes 40 bytes (2 + 1 + 1 + 36).
void SimConfigStore::setPtz(int channel, int presetCount, int cruiseCount) {
  QByteArray presets;
  for (int p = 1; p <= presetCount; ++p) {
    SimBytes::u16(presets, static_cast<uint32_t>(p));
    SimBytes::u8(presets, 1);
    SimBytes::u8(presets, 0);
    SimBytes::text(presets, QByteArray("Preset ") + QByteArray::number(p), 36);
  }
  setItem(static_cast<uint16_t>(0xF800 + channel), presets, static_cast<uint16_t>(presetCount));
  constexpr int kPoints = 3;
  QByteArray heads;
  QByteArray points;
  for (int c = 0; c < cruiseCount; ++c) {
    SimBytes::u32(heads, static_cast<uint32_t>(c + 1));
    SimBytes::u32(heads, kPoints);
    SimBytes::text(heads, QByteArray("Cruise ") + QByteArray::number(c + 1), 36);
    // Where this cruise's points start, counted from the start of the payload: all the 48-byte
    // heads come first, then 12 bytes of points per cruise. With two cruises the offsets are 96
    // and 108. A change to the size of a head or a point must be made here too.
    SimBytes::u32(heads, static_cast<uint32_t>(48 * cruiseCount + 4 * kPoints * c));
    for (int p = 0; p < kPoints; ++p) {
      // Cycles through the presets that exist: with 2 presets, cruise index 1 visits 2, 1, 2. The
      // qMax keeps the remainder from dividing by zero when there are no presets.
      SimBytes::u8(points, static_cast<uint32_t>(1 + (c + p) % qMax(presetCount, 1)));
      SimBytes::u8(points, 4);
      SimBytes::u16(points, 5);
    }
  }
  // The count is the number of cruises, so the derived element length covers a head and its
  // points: two cruises make 120 bytes, 60 each.
  setItem(static_cast<uint16_t>(0xF840 + channel), heads + points, static_cast<uint16_t>(cruiseCount));
}

// Writes every item first and puts the earlier ones back at the end, so the fill steps need not
// check what is set. A second call with more channels therefore adds only ids not held yet; an
// item such as 515 keeps its old size.
void SimConfigStore::fillPlausible(int channels, int sensors, int alarmOutputs) {
  // Items already set keep their payloads.
  const QMap<uint16_t, Item> existing = m_items;
  // Name and password limits, video standards, clients, outputs.
  for (auto [id, v] : {std::pair<uint16_t, uint32_t>{0xFC01, 32}, {0xFC02, 64}, {0xFC04, 32}, {0xFC05, 32},
                       {0xFC06, 32}, {0xFC0E, 1}, {0xFC0F, 3}, {0xFC11, 16}, {0xFC12, 0}, {0xFC13, 10},
                       {0xFC15, 16}, {0xFC16, 16}, {0xFC17, 0x1F}, {0xFC1A, 30}, {0xFC23, 0}, {0xFC24, 0},
                       {0xFC25, 1}, {0xFC27, 16}, {0xFC28, 128}, {0xFC29, 8}, {0xFC2D, 0}, {0xFC34, 0},
                       {0xFC35, 0}, {0xFC31, 1}, {0xFC32, 1}}) {
    setU32(id, v);
  }
  // Master stream: CIF, HD1, D1; 100 / 25 PAL, 120 / 30 NTSC; D1 default;
  // VBR and CBR, VBR first.
  setItem(0xFC1B, u32s({0x0E, 100, 25, 120, 30, 0x08, 25, 30}), 8);
  setItem(0xFC1C, u32s({1, 2, 3, 4, 5, 6}), 6);
  setItem(0xFC1D, u32s({3, 1}), 2);
  setItem(0xFC1E, u32s({256, 512, 768, 1024, 1536, 2048}), 6);
  setItem(0xFC1F, u32s({0x03, 100, 25, 120, 30, 0x02, 15, 15}), 8);
  setItem(0xFC20, u32s({1, 2, 3, 4, 5, 6}), 6);
  setItem(0xFC21, u32s({3, 1}), 2);
  setItem(0xFC22, u32s({64, 128, 256, 384, 512}), 5);
  QByteArray ddns;
  int ddnsCount = 0;
  for (const char* name : {"dyndns.org", "no-ip.com"}) {
    // These entries are numbered from 1, the protocols below from 0. Each record is 68 bytes,
    // which block() derives as 136 / 2.
    SimBytes::u8(ddns, static_cast<uint32_t>(++ddnsCount));
    SimBytes::zeros(ddns, 3);
    SimBytes::text(ddns, name, 64);
  }
  setItem(0xFC19, ddns, static_cast<uint16_t>(ddnsCount));
  QByteArray protocols;
  int protocolCount = 0;
  for (const char* name : {"PELCO-D", "PELCO-P"}) {
    SimBytes::u32(protocols, static_cast<uint32_t>(protocolCount++));
    SimBytes::u32(protocols, 1);
    SimBytes::text(protocols, name, 64);
  }
  setItem(0xFC2A, protocols, static_cast<uint16_t>(protocolCount));
  for (int c = 0; c < channels; ++c) setPtz(c, c == 0 ? 4 : 2, c == 0 ? 2 : 3);
  // Serial lines: PTZ on at 9600 bit/s, address c + 1, protocols alternating.
  QByteArray serial;
  for (int c = 0; c < channels; ++c) {
    SimBytes::u8(serial, 6);
    // 0 or 1, the numbers given to the two protocols in item 0xFC2A.
    SimBytes::u8(serial, static_cast<uint32_t>(c % 2));
    SimBytes::u8(serial, static_cast<uint32_t>(c + 1));
    SimBytes::u8(serial, 1);
  }
  // The qMax matters for a negative channel count: cast to 16 bits, -1 would become a count of
  // 65535.
  setItem(515, serial, static_cast<uint16_t>(qMax(channels, 0)));
  setFactory(515, QByteArray(4 * qMax(channels, 0), '\0'));
  SimRecordItems::fill(*this, channels, channels);
  // Record schedules: every day 08:00 to 18:00; motion: nights; sensor: empty.
  auto week = [](int fromHour, int toHour) {
    QByteArray record;
    for (int d = 0; d < 7; ++d) {
      // One 64-bit mask per hour, its low 60 bits set when the hour is recorded. The end hour is
      // excluded, so week(8, 18) fills hours 8 to 17 and week(0, 0) none. A week takes 7 * 24 * 8
      // = 1344 bytes.
      for (int h = 0; h < 24; ++h) SimBytes::u64(record, h >= fromHour && h < toHour ? 0x0FFFFFFFFFFFFFFFull : 0);
    }
    return record;
  };
  const QByteArray kinds[3] = {week(8, 18), week(0, 6), week(0, 0)};
  for (int k = 0; k < 3; ++k) {
    const uint16_t id = static_cast<uint16_t>(1281 + k);
    setItem(id, kinds[k].repeated(qMax(channels, 0)), static_cast<uint16_t>(qMax(channels, 0)));
    // All three kinds share one factory value, the full week, unlike their current ones.
    setFactory(id, week(0, 24).repeated(qMax(channels, 0)));
  }
  fillGeneral(channels);
  SimAlarmItems::fill(*this, channels, sensors, alarmOutputs);
  // Puts back whole items, factory values and element lengths included. It has to stay last, after
  // every step that writes to m_items.
  for (auto it = existing.constBegin(); it != existing.constEnd(); ++it) m_items[it.key()] = it.value();
}

void SimConfigStore::fillGeneral(int channels) {
  // Basic settings: ID 1, name, PAL, password check on, Y-M-D, 24 hours,
  // GMT+1, system time shown, 5 minutes of screen saver, VGA 1024*768, 4 clients.
  for (auto [id, v] : {std::pair<uint16_t, uint32_t>{258, 1}, {260, 1}, {261, 1}, {266, 1}, {267, 2}, {269, 15},
                       {270, 0}, {271, 0}, {273, 1}, {274, 300}, {276, 16}, {280, 4}}) {
    setU32(id, v);
  }
  QByteArray name;
  SimBytes::text(name, "Simulated recorder", 36);
  QByteArray factoryName;
  SimBytes::text(factoryName, "DVR", 36);
  setItem(259, name);
  setFactory(259, factoryName);
  setItem(272, u32s({0x12, 1}));
  // Follows the loop above because setU32() has already made 300 the factory value too; here the
  // two are meant to differ.
  setFactory(274, u32s({0}));
  // Live settings: "Camera n", names shown on every channel but the last.
  const int shown = qBound(0, channels, 64);
  QByteArray names;
  QByteArray factoryNames;
  QByteArray flags;
  for (int c = 0; c < shown; ++c) {
    SimBytes::text(names, "Camera " + QByteArray::number(c + 1), 36);
    SimBytes::text(factoryNames, "CH" + QByteArray::number(c + 1), 36);
    // With four channels the flags are 1, 1, 1, 0; a single channel gets 0.
    SimBytes::u32(flags, c + 1 < shown ? 1 : 0);
  }
  setItem(513, names, static_cast<uint16_t>(shown));
  setFactory(513, factoryNames);
  setItem(514, flags, static_cast<uint16_t>(shown));
  // Users: the administrator "admin" in slot 0 and "guest", a normal user, in slot 3.
  QByteArray users;
  // All 64 slots are written, used or not, as a slot's position is its number. Each record takes
  // 140 bytes (3 * 4 + 6 * 8 + 36 + 36 + 8), 8960 in total.
  for (int slot = 0; slot < 64; ++slot) {
    const bool admin = slot == 0;
    const bool guest = slot == 3;
    SimBytes::u32(users, 0);
    SimBytes::u32(users, admin ? 0x3FFF : guest ? 0x2443 : 0);
    SimBytes::u32(users, admin ? 1 : guest ? 4 : 0);
    for (int m = 0; m < 6; ++m) SimBytes::u64(users, admin || guest ? 0xFFFFFFFFFFFFFFFFull : 0);
    SimBytes::text(users, admin ? "admin" : guest ? "guest" : "", 36);
    SimBytes::text(users, guest ? "guest" : "", 36);
    SimBytes::zeros(users, 8);
  }
  setItem(278, users, 64);
}

// Lays out a 12-byte start, one 8-byte head per id and then the payloads in the order of the
// heads. Two items of 4 bytes each give 12 + 16 + 8 = 36 bytes. An id listed twice gets two heads
// and two payloads.
QByteArray SimConfigStore::block(const QList<uint16_t>& ids, const QMap<uint16_t, Item>& items, bool factory) {
  QByteArray out;
  SimBytes::u32(out, 12);
  SimBytes::u32(out, static_cast<uint32_t>(ids.size()));
  SimBytes::u32(out, 3);
  QByteArray payloads;
  for (uint16_t id : ids) {
    const auto found = items.constFind(id);
    const Item item = found != items.constEnd() ? *found : Item{u32s({0}), u32s({0}), 1};
    const QByteArray& payload = factory ? item.factory : item.current;
    const uint32_t count = item.elementCount;
    SimBytes::u16(out, id);
    SimBytes::u16(out, count);
    // The length field has 16 bits, so a payload must stay under 65536 bytes: weekly schedules of
    // 1344 bytes per channel fit for up to 48 channels.
    SimBytes::u16(out, static_cast<uint32_t>(payload.size()));
    // A count of 0, as for a recorder without channels, gives length 0 instead of a division by
    // zero.
    const uint32_t derived = count ? static_cast<uint32_t>(payload.size()) / count : 0;
    SimBytes::u16(out, item.elementLength ? item.elementLength : derived);
    payloads += payload;
  }
  return out + payloads;
}

// Checks in a fixed order: a command outside configure mode is noted first, then a lost one is
// dropped, and only then is the command carried out. A lost command can thus appear in
// outsideMode() but not in the counters, queries() or saves(). Any number in lostCommands returns
// true, even one the switch does not know.
bool SimConfigStore::handle(uint32_t command, const QByteArray& data, QList<QByteArray>* answers) {
  const bool modeCommand = command == kLeave || command == kQuery || command == kSave || command == kFactory;
  if (modeCommand && !m_inside) {
    qWarning("simulated recorder: command 0x%x outside configure mode", command);
    m_outside.append(command);
  }
  if (lostCommands.contains(command) || ((command == kQuery || command == kFactory) && lostQuery(data))) {
    qWarning("simulated recorder: command 0x%x lost", command);
    return true;
  }
  switch (command) {
    case kEnter:
      ++m_enters;
      // A refusal leaves the mode as it was, so a link already inside stays inside.
      if (!enterRefused) m_inside = true;
      deliver({SimPackets::packet(enterRefused ? kNo : kYes)}, 1, answers);
      return true;
    case kLeave:
      ++m_leaves;
      m_inside = false;
      return true;
    case kQuery:
    case kFactory: {
      const QList<QByteArray> blocks = answerQuery(data, command == kFactory);
      bool held = false;
      // One held id is enough to hold back the whole reply, not just the block that carries it.
      for (int at = 0; at + 8 <= data.size(); at += 8) held = held || heldReplies.contains(static_cast<uint16_t>(SimBytes::get16(data, at)));
      // The 1 also suits a reply of a single block, which then goes out whole.
      deliver(blocks, held ? 0 : holdSecondBlocks ? 1 : blocks.size(), answers);
      return true;
    }
    case kSave: {
      // Taken before takeSave() appends to m_saves, so the first save is number 1. Refused saves
      // count as well.
      const int number = static_cast<int>(m_saves.size()) + 1;
      const bool refused = saveRefused || refusedSaves.contains(number);
      takeSave(data, refused);
      deliver({SimPackets::packet(refused ? kNo : kYes)}, holdSaveAnswers || lateSaves.contains(number) ? 0 : 1, answers);
      return true;
    }
    default: return false;
  }
}

// Reads the request as 8-byte records that begin with an id; a shorter rest at the end is ignored.
// The ids are noted as asked, before omitted and repeated change the list to answer.
QList<QByteArray> SimConfigStore::answerQuery(const QByteArray& data, bool factory) {
  QList<uint16_t> asked;
  for (int at = 0; at + 8 <= data.size(); at += 8) asked.append(static_cast<uint16_t>(SimBytes::get16(data, at)));
  m_queries.append(asked);
  QList<uint16_t> ids;
  for (uint16_t id : asked) {
    if (omitted.contains(id)) continue;
    ids.append(id);
    if (repeated.contains(id)) ids.append(id);
  }
  if (ids.isEmpty()) return {};
  // Only the first matching id splits the reply, and it takes precedence over splitReplies. With
  // ids 5, 6, 7 and 6 in repeatedAtSplit, the blocks are 5, 6 and 6, 7.
  for (qsizetype k = 0; k < ids.size(); ++k) {
    if (!repeatedAtSplit.contains(ids[k])) continue;
    return {SimPackets::packet(kReply, block(ids.mid(0, k + 1), m_items, factory)),
            SimPackets::packet(kReply, block(ids.mid(k), m_items, factory))};
  }
  if (!splitReplies || ids.size() < 2) return {SimPackets::packet(kReply, block(ids, m_items, factory))};
  // Rounds down: five items split into two and three.
  const int half = static_cast<int>(ids.size()) / 2;
  const QByteArray first = SimPackets::packet(kReply, block(ids.mid(0, half), m_items, factory));
  const QByteArray second = SimPackets::packet(kReply, block(ids.mid(half), m_items, factory));
  return {first, second};
}

void SimConfigStore::deliver(const QList<QByteArray>& answers, qsizetype now, QList<QByteArray>* out) {
  // Sending anything now would let it overtake the answers that wait, so the new ones all join the
  // queue.
  if (!m_held.isEmpty()) now = 0;
  *out += answers.mid(0, now);
  m_held += answers.mid(now);
}

QList<QByteArray> SimConfigStore::takeHeldBlocks() {
  QList<QByteArray> held;
  // Emptying the queue also lets later answers go out directly again; the caller takes over
  // sending the ones returned.
  held.swap(m_held);
  return held;
}

bool SimConfigStore::lostQuery(const QByteArray& data) const {
  for (int at = 0; at + 8 <= data.size(); at += 8) {
    if (lostQueries.contains(static_cast<uint16_t>(SimBytes::get16(data, at)))) return true;
  }
  return false;
}

// Keeps the raw data in every case, then stores the items unless the save is refused. The reply
// depends on the refusal alone, not on how much could be read.
void SimConfigStore::takeSave(const QByteArray& data, bool refused) {
  m_saves.append(data);
  if (refused) return;
  const uint32_t n = SimBytes::get32(data, 4);
  // Checks the count by division, so a huge n cannot overflow 8 * n. With 36 bytes there is room
  // for (36 - 12) / 8 = 3 heads.
  if (data.size() < 12 || n > static_cast<uint32_t>((data.size() - 12) / 8)) return;
  // Payloads start after the last head: at byte 28 for two items.
  int payloadAt = 12 + 8 * static_cast<int>(n);
  for (uint32_t i = 0; i < n; ++i) {
    const int head = 12 + 8 * static_cast<int>(i);
    const auto id = static_cast<uint16_t>(SimBytes::get16(data, head));
    const auto count = static_cast<uint16_t>(SimBytes::get16(data, head + 2));
    const int length = static_cast<int>(SimBytes::get16(data, head + 4));
    const auto elementLength = static_cast<uint16_t>(SimBytes::get16(data, head + 6));
    // Stops at the first payload that runs past the end; the items before it stay stored.
    if (payloadAt + length > data.size()) return;
    // A save changes the current value only. An id new to the store takes the saved payload as its
    // factory value too.
    const QByteArray factory = m_items.contains(id) ? m_items[id].factory : data.mid(payloadAt, length);
    m_items[id] = {data.mid(payloadAt, length), factory, count, elementLength};
    payloadAt += length;
  }
}

}  // namespace sim
