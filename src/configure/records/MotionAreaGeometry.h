#pragma once

#include <optional>

#include "configure/records/_motion_detect_info.h"

namespace configure {

// The arithmetic of the motion grid over the preview: how large the preview
// is made so every cell is a whole number of points, how large a cell is in
// a view, and which cell a point of the view lies in. Views are unflipped:
// y points up, so display row 0 is the bottom row of the view.
class MotionAreaGeometry {
 public:
  struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
  };
  struct Cell {
    int column = 0;
    int row = 0;  // display row, counted from the bottom
    bool operator==(const Cell&) const = default;
  };
  struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };

  // The preview's size for the room left in the dialog: each side rounded
  // down to a whole multiple of the grid's cells. A side that would hold no
  // whole point per cell, or a grid that cannot be edited, keeps the room as
  // it is (the grid then shows no cells). Negative room counts as none.
  static Size PreviewSize(double roomWidth, double roomHeight, const _motion_detect_info& grid);

  // Whole points per cell in a view of the given size; 0 x 0 when the grid
  // cannot be edited or a cell would be less than one point wide or high.
  static Size CellSize(double viewWidth, double viewHeight, const _motion_detect_info& grid);
  // Whether the grid shows cells in a view of the given size.
  static bool Editable(double viewWidth, double viewHeight, const _motion_detect_info& grid);

  // The cell under a point of the view, or none for a point outside the grid
  // (left of or below the view, or past its last column or top row).
  static std::optional<Cell> CellAt(double x, double y, double viewWidth, double viewHeight,
                                    const _motion_detect_info& grid);

  // A cell's whole rectangle (what is redrawn after it changed) and the box
  // drawn for it, one point inside.
  static Rect CellRect(const Cell& cell, const Size& cellSize);
  static Rect CellBox(const Cell& cell, const Size& cellSize);

 private:
  static double RoundDown(double room, int cells);
};

}  // namespace configure
