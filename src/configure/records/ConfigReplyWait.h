#pragma once

#include <cstdint>
#include <functional>

#include "device/DeviceWait.h"

namespace configure {

// The frame's wait for the answer to its latest query. Every item the
// recorder sends meanwhile starts the wait again (an earlier reply in
// progress, or the query's own); a block of the query ends it. When it runs
// out, the recorder left the query out. A reply long on the way starts it
// again with each of its bytes that arrive. Only the time the client was
// there to read counts: a wait that falls due while the client itself was
// held up starts again from the resume, so what the recorder sent meanwhile
// is still taken and a recorder that stays silent is told one wait later.
class ConfigReplyWait {
 public:
  // A slow recorder answers within a few seconds (3 s late is ordinary and
  // still taken); 15 s of silence is far past that and still short for an
  // operator who waits under the busy overlay.
  static constexpr int64_t kMilliseconds = 15000;

  explicit ConfigReplyWait(std::function<void()> ranOut) : m_timer("configuration reply", [this, ranOut] {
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
  device::DeviceWait m_timer;
};

}  // namespace configure
