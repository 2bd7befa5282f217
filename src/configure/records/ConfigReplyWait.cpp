/*
 * Runs one restartable timer for the latest query, with serial 0 standing for no wait, so items
 * and bytes that arrive while nothing is awaited do not start it.
 */
#include "configure/records/ConfigReplyWait.h"

namespace configure {

void ConfigReplyWait::sent(uint64_t serial) {
  m_waited = serial;
  m_timer.start(kMilliseconds);
}

void ConfigReplyWait::arrived(uint64_t serial, bool end) {
  if (!m_waited) return;
  if (end && serial == m_waited) cancel();
  else m_timer.start(kMilliseconds);
}

void ConfigReplyWait::arriving() {
  if (m_waited) m_timer.start(kMilliseconds);
}

void ConfigReplyWait::cancel() {
  m_waited = 0;
  m_timer.cancel();
}

}  // namespace configure
