#pragma once

#include "platform/DelayedCall.h"

#include <cstdint>
#include <functional>

namespace tile {

// Watches that a playing tile's pictures keep coming. While pictures are
// due (the link is up and the tile shows a live channel), kQuietMs without
// one makes the tile's pictures stalled: what it shows is the last good one,
// not live. The next picture ends that. Its checks run on the delayed calls
// of the scheduler current when it was made (tests drive them by hand).
// Main thread only.
class PictureWatch {
 public:
  static constexpr int64_t kCheckMs = 1000;
  // A device streams at least a picture a second; five seconds without one
  // is a stream that stopped, not a slow one.
  static constexpr int kQuietChecks = 5;
  static constexpr int64_t kQuietMs = kCheckMs * kQuietChecks;

  // changed: Stalled() has changed. due: whether the tile can show pictures
  // now (a hidden one is not watched).
  PictureWatch(std::function<void()> changed, std::function<bool()> due);
  PictureWatch(const PictureWatch&) = delete;
  PictureWatch& operator=(const PictureWatch&) = delete;

  // Pictures are due from now on.
  void Watch();
  // None are due any more: the pictures are not stalled.
  void Stop();
  void PictureShown();
  bool Watching() const { return m_check.isPending(); }
  bool Stalled() const { return m_stalled; }

 private:
  void Check();
  void SetStalled(bool stalled);

  std::function<void()> m_changed;
  std::function<bool()> m_due;
  platform::DelayedCall m_check;
  int m_quietChecks = 0;
  bool m_stalled = false;
};

}  // namespace tile
