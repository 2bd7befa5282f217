#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configure/records/_config_item_head.h"

namespace configure {

// Builds the configuration block a page saves: the block head {12, n, 3},
// the n item heads in the order the items were added, then their payloads.
// An item whose element count or payload length does not fit the 16-bit
// fields, or whose payload is not count x element length bytes, spoils the
// whole block: build() then gives nothing, so nothing half-made is sent.
class ConfigBlockWriter {
 public:
  // count records of elementLength bytes each, back to back in payload.
  void addRecords(int itemId, size_t count, size_t elementLength, std::span<const uint8_t> payload);
  // count elements of elementLength bytes each followed by data of their
  // own (the payload may be longer than count x element length).
  void addItem(int itemId, size_t count, size_t elementLength, std::span<const uint8_t> payload);
  // One element: the whole payload.
  void addScalar(int itemId, std::span<const uint8_t> payload);
  void addU32(int itemId, uint32_t value);

  size_t itemCount() const { return m_heads.size(); }
  bool refused() const { return m_refused; }
  // The block, or nothing when an item was refused or none was added.
  std::optional<std::vector<uint8_t>> build() const;

 private:
  std::vector<_config_item_head> m_heads;
  std::vector<uint8_t> m_payloads;
  bool m_refused = false;
};

}  // namespace configure
