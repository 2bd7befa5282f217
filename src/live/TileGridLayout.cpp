/*
 * Computes the cell rectangles of each display mode by dividing the grid into n by n equal parts.
 * Cells picks the division, and Cell turns rows and columns into a rectangle. The order of the
 * result matters, because the grid hands cells to its tiles in that order.
 */
#include "live/TileGridLayout.h"

#include <utility>

namespace {

// A cell spanning rows [row, row + rows) and columns [column, column +
// columns) of an n by n division, rows counted from the top. Sizes are taken
// in single precision, as the layout has always done.
platform::Rect Cell(int n, int row, int column, int rows, int columns, double width, double height) {
  const float cellWidth = static_cast<float>(width) / static_cast<float>(n);
  const float cellHeight = static_cast<float>(height) / static_cast<float>(n);
  const float x = static_cast<float>(column) * cellWidth;
  // Rows count from the top but y grows upwards, so the cell's lower edge is subtracted from the
  // height. In a 400 by 400 grid with n = 4, the 2 by 2 cell at row 1, column 1 gets y = 400 - 3 *
  // 100 = 100.
  const float y = static_cast<float>(height) - static_cast<float>(row + rows) * cellHeight;
  return {x, y, static_cast<float>(columns) * cellWidth, static_cast<float>(rows) * cellHeight};
}

using Spans = std::vector<std::pair<int, int>>;  // (row, column) of single cells

void AppendCells(std::vector<platform::Rect>& out, int n, const Spans& spans, double width, double height) {
  for (const auto& [row, column] : spans) out.push_back(Cell(n, row, column, 1, 1, width, height));
}

Spans RowByRow(int n) {
  Spans spans;
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column) spans.emplace_back(row, column);
  return spans;
}

}  // namespace

// Must list the same modes as the switch in Cells.
bool TileGridLayout::IsKnownMode(int32_t mode) {
  switch (mode) {
    case 1: case 4: case 6: case 8: case 9: case 13: case 16: return true;
    default: return false;
  }
}

std::vector<platform::Rect> TileGridLayout::Cells(int32_t mode, double width, double height) {
  std::vector<platform::Rect> cells;
  switch (mode) {
    case 1: AppendCells(cells, 1, RowByRow(1), width, height); break;
    case 4: AppendCells(cells, 2, RowByRow(2), width, height); break;
    case 9: AppendCells(cells, 3, RowByRow(3), width, height); break;
    case 16: AppendCells(cells, 4, RowByRow(4), width, height); break;
    case 6:
      // The large cell comes first, so the first tile gets it.
      cells.push_back(Cell(3, 0, 0, 2, 2, width, height));
      AppendCells(cells, 3, {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, width, height);
      break;
    case 8:
      cells.push_back(Cell(4, 0, 0, 3, 3, width, height));
      AppendCells(cells, 4, {{0, 3}, {1, 3}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}, width, height);
      break;
    case 13:
      AppendCells(cells, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}, width, height);
      // Here the large cell is the sixth, after five small ones, which keeps the order from top to
      // bottom.
      cells.push_back(Cell(4, 1, 1, 2, 2, width, height));
      AppendCells(cells, 4, {{1, 3}, {2, 0}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}, width, height);
      break;
    default: break;
  }
  return cells;
}
