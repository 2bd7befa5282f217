/*
 * Fits a grid of cells into a view in whole points and maps points to cells and cells to
 * rectangles. CellSize is the base: the editability test and the hit test both go through it, so
 * they agree on when a grid has cells.
 */
#include "configure/records/MotionAreaGeometry.h"

#include <cmath>

namespace configure {

double MotionAreaGeometry::RoundDown(double room, int cells) {
  // The negated comparison also catches NaN, which a plain test for room <= 0 would let through.
  if (!(room > 0)) return 0;
  if (cells <= 0) return room;
  const double perCell = std::floor(room / cells);
  // For a room of 710 and 22 cells, each cell gets 32 points and the side becomes 704; for a room
  // of 15 it stays 15.
  return perCell >= 1 ? perCell * cells : room;
}

MotionAreaGeometry::Size MotionAreaGeometry::PreviewSize(double roomWidth, double roomHeight,
                                                         const _motion_detect_info& grid) {
  if (!grid.hasEditableGrid()) return {roomWidth > 0 ? roomWidth : 0, roomHeight > 0 ? roomHeight : 0};
  return {RoundDown(roomWidth, grid.gridWidth), RoundDown(roomHeight, grid.gridHeight)};
}

MotionAreaGeometry::Size MotionAreaGeometry::CellSize(double viewWidth, double viewHeight,
                                                      const _motion_detect_info& grid) {
  if (!grid.hasEditableGrid() || !(viewWidth > 0) || !(viewHeight > 0)) return {};
  const double width = std::floor(viewWidth / grid.gridWidth);
  const double height = std::floor(viewHeight / grid.gridHeight);
  // One side too small voids both, so callers need to test only the width.
  if (width < 1 || height < 1) return {};
  return {width, height};
}

bool MotionAreaGeometry::Editable(double viewWidth, double viewHeight, const _motion_detect_info& grid) {
  return CellSize(viewWidth, viewHeight, grid).width >= 1;
}

std::optional<MotionAreaGeometry::Cell> MotionAreaGeometry::CellAt(double x, double y, double viewWidth,
                                                                   double viewHeight,
                                                                   const _motion_detect_info& grid) {
  const Size cell = CellSize(viewWidth, viewHeight, grid);
  if (cell.width < 1 || !(x >= 0) || !(y >= 0)) return std::nullopt;
  const double column = std::floor(x / cell.width);
  const double row = std::floor(y / cell.height);
  // Flooring can leave a strip past the last cell: in a view 710 wide with 22 columns of 32
  // points, x = 705 gives column 22 and so no cell. The comparison is made on doubles, before the
  // casts, so a huge coordinate never reaches an int.
  if (column >= grid.gridWidth || row >= grid.gridHeight) return std::nullopt;
  return Cell{static_cast<int>(column), static_cast<int>(row)};
}

MotionAreaGeometry::Rect MotionAreaGeometry::CellRect(const Cell& cell, const Size& cellSize) {
  return {cell.column * cellSize.width, cell.row * cellSize.height, cellSize.width, cellSize.height};
}

MotionAreaGeometry::Rect MotionAreaGeometry::CellBox(const Cell& cell, const Size& cellSize) {
  // With cells of 32 x 24, column 2 and row 1 give a box at 65, 25 of size 30 x 22.
  return {1 + cell.column * cellSize.width, 1 + cell.row * cellSize.height, cellSize.width - 2, cellSize.height - 2};
}

}  // namespace configure
