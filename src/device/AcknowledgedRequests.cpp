#include "device/AcknowledgedRequests.h"

#include "device/DeviceLog.h"

#include <utility>

namespace device {

AcknowledgedRequests::AcknowledgedRequests(std::function<void(Kind)> unanswered)
    : m_unanswered(std::move(unanswered)), m_wait([this] { ranOut(); }) {}

void AcknowledgedRequests::sent(Kind kind) {
  m_requests.push_back(kind);
  if (m_requests.size() == 1) waitForOldest();
}

std::optional<AcknowledgedRequests::Kind> AcknowledgedRequests::answered() {
  if (m_requests.empty()) {
    m_wait.cancel();
    return std::nullopt;
  }
  const Kind kind = m_requests.front();
  m_requests.pop_front();
  waitForOldest();
  return kind;
}

void AcknowledgedRequests::recorderBusy() {
  if (!m_requests.empty()) m_wait.start(kWaitMilliseconds);
}

void AcknowledgedRequests::clear() {
  m_requests.clear();
  m_wait.cancel();
}

void AcknowledgedRequests::waitForOldest() {
  if (m_requests.empty()) m_wait.cancel();
  else m_wait.start(kWaitMilliseconds);
}

void AcknowledgedRequests::ranOut() {
  if (m_requests.empty()) return;
  const Kind kind = m_requests.front();
  m_requests.pop_front();
  qCWarning(lcDeviceLink) << (kind == Kind::Save ? "save" : "request to enter configure mode") << "not acknowledged within"
                          << kWaitMilliseconds << "ms: counted as unanswered";
  waitForOldest();
  if (m_unanswered) m_unanswered(kind);
}

}  // namespace device
