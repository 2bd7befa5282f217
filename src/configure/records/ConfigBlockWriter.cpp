/*
 * Collects item heads and payload bytes in two separate buffers and joins them behind a block head
 * in build(). The add functions narrow down to addItem(), which alone appends: addU32() calls
 * addScalar(), that calls addRecords(), and that calls addItem(). A refusal is never reset, so
 * items added after it cannot make the block usable again.
 */
#include "configure/records/ConfigBlockWriter.h"

#include "configure/records/ConfigureLog.h"
#include "configure/records/_config_block_head.h"

namespace configure {

void ConfigBlockWriter::addRecords(int itemId, size_t count, size_t elementLength,
                                   std::span<const uint8_t> payload) {
  // Three records of 8 bytes need exactly 24 bytes; addItem() by itself would also accept more.
  if (payload.size() != count * elementLength) {
    qCWarning(lcConfigure) << "configuration item is not whole records, refused: id" << itemId << "count" << count
                           << "element" << elementLength << "bytes" << payload.size();
    m_refused = true;
    return;
  }
  addItem(itemId, count, elementLength, payload);
}

void ConfigBlockWriter::addItem(int itemId, size_t count, size_t elementLength, std::span<const uint8_t> payload) {
  constexpr size_t kMax = _config_item_head::kFieldMax;
  // These limits keep the 16-bit casts below from cutting values short. Dividing avoids an
  // overflowing product, and the zero test avoids dividing by zero: 3 elements of 8 bytes pass
  // with 26 bytes (26 / 8 = 3) but not with 23 (23 / 8 = 2).
  const bool fits = itemId >= 0 && itemId <= 0xFFFF && count <= kMax && elementLength <= kMax &&
                    payload.size() <= kMax && (elementLength == 0 || count <= payload.size() / elementLength);
  if (!fits) {
    qCWarning(lcConfigure) << "configuration item does not fit a block, refused: id" << itemId << "count" << count
                           << "element" << elementLength << "bytes" << payload.size();
    m_refused = true;
    return;
  }
  m_heads.push_back({static_cast<uint16_t>(itemId), static_cast<uint16_t>(count),
                     static_cast<uint16_t>(payload.size()), static_cast<uint16_t>(elementLength)});
  m_payloads.insert(m_payloads.end(), payload.begin(), payload.end());
}

void ConfigBlockWriter::addScalar(int itemId, std::span<const uint8_t> payload) {
  addRecords(itemId, 1, payload.size(), payload);
}

void ConfigBlockWriter::addU32(int itemId, uint32_t value) {
  std::vector<uint8_t> bytes;
  device::LittleEndian::Writer(bytes).u32(value);
  addScalar(itemId, bytes);
}

std::optional<std::vector<uint8_t>> ConfigBlockWriter::build() const {
  if (m_refused || m_heads.empty()) return std::nullopt;
  std::vector<uint8_t> block;
  block.reserve(_config_block_head::kWireSize + _config_item_head::kWireSize * m_heads.size() + m_payloads.size());
  device::LittleEndian::Writer out(block);
  _config_block_head head;
  head.itemCount = static_cast<uint32_t>(m_heads.size());
  head.encode(out);
  // Heads carry lengths but no offsets, so a payload is found only by adding up the lengths before
  // it; both buffers must keep the same order.
  for (const auto& item : m_heads) item.encode(out);
  out.bytes(m_payloads);
  return block;
}

}  // namespace configure
