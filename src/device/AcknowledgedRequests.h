#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "device/DeviceWait.h"

namespace device {

// The requests of one link that the recorder acknowledges (entering
// configure mode, saving configuration items), oldest first: the one place
// where each acknowledgement is matched with the request it answers. The
// recorder answers them in the order sent, with an acknowledgement that
// names no request. The oldest waits a bounded time for its answer; while
// the recorder is still sending configuration replies it answers in order
// behind them, so each of their bytes starts the wait again. When the wait
// runs out the request counts as unanswered and leaves the line, but its
// answer is still owed: a recorder that is only slow sends it later, ahead
// of the answers to the requests sent after it. While an answer is owed,
// the next acknowledgement may be that late one or the oldest waiting
// request's own, and nothing tells them apart: the waiting request is then
// told as not known. The recorder's reply to a query sent after an owed
// request shows that everything before that query is answered, which
// settles what was owed. The wait judges only what the recorder did: before
// a request counts as unanswered, what the recorder sent and the client has
// not read yet is read, and a wait that falls due while the client itself
// was held up starts again from the resume.
class AcknowledgedRequests {
 public:
  enum class Kind { Enter, Save };
  // What an acknowledgement tells of the request it is given to: its
  // answer, or (a late answer may have come first) nothing known.
  enum class Verdict { Yes, No, NotKnown };
  struct Answer {
    Kind kind;
    Verdict verdict;
  };

  // A recorder acknowledges at once, or within a few seconds behind the
  // replies it still sends; 15 s of silence is far past that, the same
  // time a configuration query is waited for.
  static constexpr int64_t kWaitMilliseconds = 15000;

  // readWaiting reads at once what the link holds unread (it may answer).
  explicit AcknowledgedRequests(std::function<void(Kind)> unanswered, std::function<void()> readWaiting = {});

  // A request went out.
  void sent(Kind kind);
  // An acknowledgement arrived (result: YES or NO): the request it is given
  // to and what it tells, none when nothing waits (a late answer to a
  // request counted as unanswered).
  std::optional<Answer> answered(bool result);
  // The recorder is sending configuration replies: the oldest request's
  // answer comes behind them.
  void recorderBusy();
  // The recorder answered a configuration query sent before the last
  // `requestsSince` requests: every answer owed by a request sent before
  // that query has come, or never will.
  void queryAnswered(uint64_t requestsSince);
  // The link is new: nothing asked on the one before is answered.
  void clear();
  size_t waiting() const { return m_requests.size(); }
  // Answers that may still come for requests no longer waited for (at most).
  size_t owed() const { return m_owed.size(); }

 private:
  struct Request {
    Kind kind;
    // Its place among the link's requests, counted from 1.
    uint64_t number;
  };
  void ranOut();
  void waitForOldest();
  // The oldest request, given an acknowledgement that may be a late one.
  Answer givenWhileOwed(bool result);

  std::deque<Request> m_requests;
  // The requests whose answer may still come after their wait, oldest first.
  std::deque<uint64_t> m_owed;
  uint64_t m_sent = 0;
  std::function<void(Kind)> m_unanswered;
  std::function<void()> m_readWaiting;
  DeviceWait m_wait;
};

}  // namespace device
