#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/DelayedCall.h"

namespace device {

// The requests of one link that the recorder acknowledges (entering
// configure mode, saving configuration items), oldest first: the one place
// where each acknowledgement is matched with the request it answers. The
// recorder answers them in the order sent, with an acknowledgement that
// names no request. The oldest waits a bounded time for its answer; while
// the recorder is still sending configuration replies it answers in order
// behind them, so each of their bytes starts the wait again. When the wait
// runs out the request counts as unanswered and leaves the line, and an
// acknowledgement that comes with nothing waiting is dropped rather than
// given to a request it does not answer.
class AcknowledgedRequests {
 public:
  enum class Kind { Enter, Save };

  // A recorder acknowledges at once, or within a few seconds behind the
  // replies it still sends; 15 s of silence is far past that, the same
  // time a configuration query is waited for.
  static constexpr int64_t kWaitMilliseconds = 15000;

  explicit AcknowledgedRequests(std::function<void(Kind)> unanswered);

  // A request went out.
  void sent(Kind kind);
  // An acknowledgement arrived: the request it answers, none when nothing
  // waits (a late answer to a request counted as unanswered).
  std::optional<Kind> answered();
  // The recorder is sending configuration replies: the oldest request's
  // answer comes behind them.
  void recorderBusy();
  // The link is new: nothing asked on the one before is answered.
  void clear();
  size_t waiting() const { return m_requests.size(); }

 private:
  void ranOut();
  void waitForOldest();

  std::deque<Kind> m_requests;
  std::function<void(Kind)> m_unanswered;
  platform::DelayedCall m_wait;
};

}  // namespace device
