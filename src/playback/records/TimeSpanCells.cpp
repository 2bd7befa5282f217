#include "playback/records/TimeSpanCells.h"

#include <algorithm>

#include "platform/TimeFormat.h"

namespace playback {

std::optional<TimeSpanCells> TimeSpanCells::Clip(int64_t searchBegin, int64_t searchEnd, int64_t recordStart,
                                                 int64_t recordEnd) {
  const int64_t start = std::max(searchBegin, recordStart);
  const int64_t end = std::min(searchEnd, recordEnd);
  if (end <= start) return std::nullopt;
  TimeSpanCells cells{platform::TimeFormat::GetLongTimeSecond(start), platform::TimeFormat::GetLongTimeSecond(end)};
  // Where the clock goes back within the span, its local end can read
  // before its start: nothing to mark.
  if (cells.endSecond <= cells.startSecond) return std::nullopt;
  return cells;
}

}  // namespace playback
