#pragma once

#include <cstdint>
#include <optional>

namespace playback {

// A time search record cut to the search range and turned into seconds of
// the local day, as the day bar marks them (cells start / 60 up to, not
// including, end / 60).
struct TimeSpanCells {
  int32_t startSecond = 0;
  int32_t endSecond = 0;

  // Nothing when the cut record is empty (its end not after its start).
  static std::optional<TimeSpanCells> Clip(int64_t searchBegin, int64_t searchEnd, int64_t recordStart,
                                           int64_t recordEnd);
  int firstCell() const { return startSecond / 60; }
  // The last cell marked, or firstCell() - 1 when the span covers no cell.
  int lastCell() const { return endSecond / 60 - 1; }
};

}  // namespace playback
