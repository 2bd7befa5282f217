#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/LittleEndian.h"

namespace configure {

// A channel's motion detection record, 648 bytes: the sensitivity (0 to 7,
// shown as 1 to 8) and the device's grid of watched cells.
//
// The grid is the device's: gridWidth cells per row, gridHeight rows, each
// row stride() = ceil(gridWidth / 8) bytes long; cell (column c, row r) is
// bit c % 8 of byte r * stride + c / 8, least significant bit first. Row 0 is
// the top of the picture. Bits beyond gridWidth and bytes behind the last row
// are never touched: they travel back to the device as they came.
struct _motion_detect_info {
  static constexpr size_t kWireSize = 648;
  static constexpr size_t kCellBytes = 640;

  uint32_t sensitivity = 0;
  uint16_t gridWidth = 0;
  uint16_t gridHeight = 0;
  std::array<uint8_t, kCellBytes> pData{};

  void encode(device::LittleEndian::Writer& out) const;
  // A record of 648 bytes (missing bytes read as 0).
  static _motion_detect_info decode(std::span<const uint8_t> record);

  size_t stride() const { return (size_t{gridWidth} + 7) / 8; }
  // Whether the grid can be shown and edited: both sizes above 0 and all its
  // rows inside the 640 cell bytes. A record that fails this is carried
  // unchanged and shows no cells.
  bool hasEditableGrid() const;
  bool inGrid(int column, int row) const;

  // Cell access in device order. Positions outside the grid (or any position
  // of a grid that is not editable) read as clear and are not written.
  bool cell(int column, int row) const;
  bool setCell(int column, int row, bool on);

  // The same record with its rows upside down: cell (c, r) and cell
  // (c, gridHeight - 1 - r) change places, for every column below gridWidth;
  // a middle row stays, and so do the bits beyond gridWidth, the bytes behind
  // the last row and the sensitivity. A grid that is not editable comes back
  // unchanged. Applying it twice gives the record back.
  _motion_detect_info rowsReversed() const;

  bool operator==(const _motion_detect_info&) const = default;
};

}  // namespace configure
