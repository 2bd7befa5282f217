#include "SimRov3ConfigureStore.h"

#include "SimBytes.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"

#include <QList>

namespace sim {

namespace {
// Every item answers with its id as each value; the items of this range hold
// three records, the others one.
QByteArray configureItems(const QByteArray& data) {
  QList<uint32_t> ids;
  for (int at = 0; at + 8 <= data.size(); at += 8) ids.append(SimBytes::get16(data, at));
  QByteArray heads;
  QByteArray payload;
  for (uint32_t id : ids) {
    const uint32_t count = (id >= 0xF840 && id <= 0xF880) ? 3 : 1;
    SimBytes::u16(heads, id);
    SimBytes::u16(heads, count);
    SimBytes::u16(heads, 4 * count);
    SimBytes::u16(heads, 4);
    for (uint32_t i = 0; i < count; ++i) SimBytes::u32(payload, id);
  }
  QByteArray block;
  SimBytes::u32(block, 0);
  SimBytes::u32(block, static_cast<uint32_t>(ids.size()));
  SimBytes::u32(block, 0);
  return SimPackets::packet(0x40002, block + heads + payload);
}
}  // namespace

bool SimRov3ConfigureStore::handle(uint32_t command, const QByteArray& data) {
  switch (command) {
    case 0x401:
      m_recorder.answer(SimPackets::packet(m_recorder.config().configureRefused ? 0x40004 : 0x40001));
      return true;
    case 0x402: return true;
    case 0x403:
    case 0x405: m_recorder.answer(configureItems(data)); return true;
    case 0x404: m_recorder.answer(SimPackets::packet(0x40001)); return true;
    case 0x708: m_recorder.answer(SimPackets::packet(0x7000C)); return true;
    case 0xF04:
      m_recorder.answer(SimPackets::packet(m_recorder.config().emailTestFails ? 0xF0008 : 0xF0007));
      return true;
    default: return false;
  }
}

}  // namespace sim
