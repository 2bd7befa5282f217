/*
 * Counts repeating checks that pass without a picture and reports a stall at the fifth; a shown
 * picture or Stop clears both.
 */
#include "tile/PictureWatch.h"

namespace tile {

PictureWatch::PictureWatch(std::function<void()> changed, std::function<bool()> due)
    : m_changed(std::move(changed)), m_due(std::move(due)), m_check([this] { Check(); }) {}

void PictureWatch::Watch() {
  m_quietChecks = 0;
  if (!m_check.isPending()) m_check.startRepeating(kCheckMs);
}

void PictureWatch::Stop() {
  m_check.cancel();
  m_quietChecks = 0;
  SetStalled(false);
}

void PictureWatch::PictureShown() {
  m_quietChecks = 0;
  SetStalled(false);
}

void PictureWatch::Check() {
  // Time when none is due restarts the count, but a stall already reported stands.
  if (m_due && !m_due()) {
    m_quietChecks = 0;
    return;
  }
  if (++m_quietChecks >= kQuietChecks) SetStalled(true);
}

void PictureWatch::SetStalled(bool stalled) {
  if (stalled == m_stalled) return;
  m_stalled = stalled;
  if (m_changed) m_changed();
}

}  // namespace tile
