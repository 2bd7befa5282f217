#pragma once

#include <cstdint>
#include <functional>

#include "platform/DelayedCall.h"

namespace configure {

// The frame's wait for the answer to its latest query. Every item the
// recorder sends meanwhile starts the wait again (an earlier reply in
// progress, or the query's own); a block of the query ends it. When it runs
// out, the recorder left the query out. A reply long on the way starts it
// again with each of its bytes that arrive.
class ConfigReplyWait {
 public:
  // A slow recorder answers within a few seconds (3 s late is ordinary and
  // still taken); 15 s of silence is far past that and still short for an
  // operator who waits under the busy overlay.
  static constexpr int64_t kMilliseconds = 15000;

  explicit ConfigReplyWait(std::function<void()> ranOut) : m_timer([this, ranOut] {
    m_waited = 0;
    ranOut();
  }) {}

  // The query (its serial) went out.
  void sent(uint64_t serial);
  // An item of a reply arrived: of the query serial (0: of none), the
  // last of its block when end.
  void arrived(uint64_t serial, bool end);
  // Bytes of a reply arrive (its items follow when it is whole).
  void arriving();
  void cancel();
  bool waiting() const { return m_waited != 0; }

 private:
  uint64_t m_waited = 0;
  platform::DelayedCall m_timer;
};

}  // namespace configure
