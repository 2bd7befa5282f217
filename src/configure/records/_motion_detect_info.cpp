/*
 * Carries a motion record between bytes and fields and edits single cells of its bit grid.
 * Decoding keeps grid sizes that do not fit; hasEditableGrid is the gate that cell access and row
 * reversal pass before pData is indexed.
 */
#include "configure/records/_motion_detect_info.h"

#include "device/DeviceText.h"

namespace configure {

void _motion_detect_info::encode(device::LittleEndian::Writer& out) const {
  out.u32(sensitivity).u16(gridWidth).u16(gridHeight).bytes(pData);
}

_motion_detect_info _motion_detect_info::decode(std::span<const uint8_t> record) {
  const auto bytes = device::DeviceText::zeroFilled<kWireSize>(record);
  device::LittleEndian::Reader in(bytes);
  _motion_detect_info info;
  info.sensitivity = in.u32();
  info.gridWidth = in.u16();
  info.gridHeight = in.u16();
  in.copy(info.pData.data(), info.pData.size());
  return info;
}

bool _motion_detect_info::hasEditableGrid() const {
  // At 22 cells per row the stride is 3 bytes, so 213 rows (639 bytes) pass and 214 fail.
  return gridWidth > 0 && gridHeight > 0 && stride() * gridHeight <= kCellBytes;
}

bool _motion_detect_info::inGrid(int column, int row) const {
  return hasEditableGrid() && column >= 0 && row >= 0 && column < gridWidth && row < gridHeight;
}

bool _motion_detect_info::cell(int column, int row) const {
  if (!inGrid(column, row)) return false;
  // Column 13 of row 2 at stride 3 is byte 2 * 3 + 1 = 7, bit 5.
  const size_t at = static_cast<size_t>(row) * stride() + static_cast<size_t>(column) / 8;
  return (pData[at] >> (column % 8)) & 1;
}

bool _motion_detect_info::setCell(int column, int row, bool on) {
  if (!inGrid(column, row)) return false;
  const size_t at = static_cast<size_t>(row) * stride() + static_cast<size_t>(column) / 8;
  const auto bit = static_cast<uint8_t>(1u << (column % 8));
  pData[at] = on ? static_cast<uint8_t>(pData[at] | bit) : static_cast<uint8_t>(pData[at] & ~bit);
  return true;
}

_motion_detect_info _motion_detect_info::rowsReversed() const {
  _motion_detect_info target = *this;
  if (!hasEditableGrid()) return target;
  const int rows = gridHeight;
  // Reads come from this record and writes go to the copy, so each pair swaps without a temporary;
  // with five rows, row 2 is left alone.
  for (int r = 0; r < rows / 2; ++r) {
    for (int c = 0; c < gridWidth; ++c) {
      target.setCell(c, r, cell(c, rows - 1 - r));
      target.setCell(c, rows - 1 - r, cell(c, r));
    }
  }
  return target;
}

}  // namespace configure
