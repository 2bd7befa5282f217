#include "device/AcknowledgedRequests.h"

#include "device/DeviceLog.h"

#include <utility>

namespace device {

namespace {
const char* nameOf(AcknowledgedRequests::Kind kind) {
  return kind == AcknowledgedRequests::Kind::Save ? "save" : "request to enter configure mode";
}
}  // namespace

AcknowledgedRequests::AcknowledgedRequests(std::function<void(Kind)> unanswered, std::function<void()> readWaiting)
    : m_unanswered(std::move(unanswered)),
      m_readWaiting(std::move(readWaiting)),
      m_wait("acknowledgement", [this] { ranOut(); }) {}

void AcknowledgedRequests::sent(Kind kind) {
  m_requests.push_back({kind, ++m_sent});
  if (m_requests.size() == 1) waitForOldest();
}

std::optional<AcknowledgedRequests::Answer> AcknowledgedRequests::answered(bool result) {
  if (m_requests.empty()) {
    m_wait.cancel();
    // The late answer of the oldest request that may still be answered.
    if (!m_owed.empty()) m_owed.pop_front();
    return std::nullopt;
  }
  Answer answer{m_requests.front().kind, result ? Verdict::Yes : Verdict::No};
  if (m_owed.empty()) m_requests.pop_front();
  else answer = givenWhileOwed(result);
  waitForOldest();
  return answer;
}

AcknowledgedRequests::Answer AcknowledgedRequests::givenWhileOwed(bool result) {
  // Either the late answer of the oldest owed request (the waiting one's
  // own still to come) or the waiting one's (nothing older will come): one
  // answer may still come, the waiting request's, and it is no longer
  // waited for.
  const Request request = m_requests.front();
  m_requests.pop_front();
  m_owed.pop_front();
  m_owed.push_back(request.number);
  // An entry's YES is taken all the same: the query the frame sends once
  // inside is answered after every owed answer and settles them, where an
  // entry told as not known would leave nothing to settle them with. A NO
  // may be a refused save's and is not told as the entry's.
  if (request.kind == Kind::Enter && result) {
    qCInfo(lcDeviceLink) << "acknowledgement YES taken for the request to enter configure mode; it may be a late one";
    return {request.kind, Verdict::Yes};
  }
  qCWarning(lcDeviceLink) << "acknowledgement" << result << "may be the late answer of a request no longer waited for:"
                          << nameOf(request.kind) << "told as not known";
  return {request.kind, Verdict::NotKnown};
}

void AcknowledgedRequests::recorderBusy() {
  if (!m_requests.empty()) m_wait.start(kWaitMilliseconds);
}

void AcknowledgedRequests::queryAnswered(uint64_t requestsSince) {
  const uint64_t before = requestsSince < m_sent ? m_sent - requestsSince : 0;
  size_t settled = 0;
  for (; !m_owed.empty() && m_owed.front() <= before; ++settled) m_owed.pop_front();
  if (settled > 0) qCInfo(lcDeviceLink) << "a later query answered:" << settled << "owed acknowledgements settled";
}

void AcknowledgedRequests::clear() {
  m_requests.clear();
  m_owed.clear();
  m_wait.cancel();
}

void AcknowledgedRequests::waitForOldest() {
  if (m_requests.empty()) m_wait.cancel();
  else m_wait.start(kWaitMilliseconds);
}

void AcknowledgedRequests::ranOut() {
  // An answer or a reply that came in time may not have been read yet: read
  // it first. What it read has moved the wait on.
  if (m_readWaiting) m_readWaiting();
  if (m_requests.empty() || m_wait.isPending()) return;
  const Request request = m_requests.front();
  m_requests.pop_front();
  m_owed.push_back(request.number);
  qCWarning(lcDeviceLink) << nameOf(request.kind) << "not acknowledged within" << kWaitMilliseconds
                          << "ms: counted as unanswered";
  waitForOldest();
  if (m_unanswered) m_unanswered(request.kind);
}

}  // namespace device
