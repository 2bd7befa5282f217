#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <memory>

class GridTile;

// What a tile grid needs of the view that shows it: new tiles on screen at a
// place, and the busy overlay.
class GridTileHost {
 public:
  virtual ~GridTileHost() = default;
  virtual std::unique_ptr<GridTile> CreateTile(int32_t place, const platform::Rect& frame) = 0;
  virtual void ShowProgressControl() {}
  virtual void HideProgressControl() {}
};
