#pragma once

#include <QList>
#include <functional>

#include "platform/AlertPresenter.h"

namespace platform {

// An alert presenter for tests: it keeps every alert it was given, and the
// test answers the open one.
class RecordingAlertPresenter : public AlertPresenter {
 public:
  void present(const AlertRequest& request, std::function<void(int)> answer) override;
  void withdraw() override { m_answer = nullptr; }

  const QList<AlertRequest>& shown() const { return m_shown; }
  bool isShowing() const { return bool(m_answer); }
  // The alert on screen now (the last one shown).
  const AlertRequest& current() const { return m_shown.back(); }
  // Presses the button with that answer on the open alert; false when none is open.
  bool answer(int answer);

 private:
  QList<AlertRequest> m_shown;
  std::function<void(int)> m_answer;
};

}  // namespace platform
