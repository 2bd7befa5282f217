#include "tile/FramePacer.h"

namespace tile {

int64_t FramePacer::Schedule(int64_t frameTimeStamp, int64_t now) {
  if (m_lLastFrameTimeStamp == 0) {
    m_lastShowTime = now;
    return 0;
  }
  // Wrapping arithmetic: timestamps come from the device as they are.
  const auto diff = static_cast<int64_t>(static_cast<uint64_t>(frameTimeStamp) - static_cast<uint64_t>(m_lLastFrameTimeStamp));
  const auto wait = static_cast<int64_t>(static_cast<uint64_t>(m_lastShowTime) - static_cast<uint64_t>(now) + static_cast<uint64_t>(diff));
  if (wait > kMaxWait) return 0;  // a jump is not slept through
  m_lastShowTime = static_cast<int64_t>(static_cast<uint64_t>(m_lastShowTime) + static_cast<uint64_t>(diff));
  return wait > 0 ? wait : 0;
}

}  // namespace tile
