#pragma once

#include <QPointer>

#include "platform/AlertPresenter.h"
#include "platform/ModalWindow.h"

class QHBoxLayout;

namespace platform {

// The alert window: the message in bold, the detail below it, the default
// button on the right, the alternate one left of it, the other one on the left.
class AlertWindow : public ModalWindow {
  Q_OBJECT
 public:
  AlertWindow(const AlertRequest& request, std::function<void(int)> answer);
  // Hides the window and lets it go without an answer.
  void withdraw();

 private:
  // The button Return presses takes the focus (and the look of the default).
  void addButton(QHBoxLayout* row, const QString& title, int answer, bool returnPresses);
  void finish(int answer);

  std::function<void(int)> m_answer;
};

class WidgetAlertPresenter : public AlertPresenter {
 public:
  ~WidgetAlertPresenter() override;
  void present(const AlertRequest& request, std::function<void(int)> answer) override;
  void withdraw() override;

 private:
  QPointer<AlertWindow> m_window;
};

}  // namespace platform
