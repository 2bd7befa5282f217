/*
 * Stores each alert with its answer callback; answering clears the callback before running it, so
 * the callback may present another alert.
 */
#include "platform/RecordingAlertPresenter.h"

namespace platform {

void RecordingAlertPresenter::present(const AlertRequest& request, std::function<void(int)> answer) {
  m_shown.append(request);
  m_answer = std::move(answer);
}

bool RecordingAlertPresenter::answer(int value) {
  if (!m_answer) return false;
  auto report = std::move(m_answer);
  m_answer = nullptr;
  report(value);
  return true;
}

}  // namespace platform
