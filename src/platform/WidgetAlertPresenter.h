#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

#include "platform/AlertPresenter.h"

namespace platform {

// The alert window: application-modal, shown with show() (no event loop of
// its own), with a title bar but no close button; the window manager's close
// request is refused, so only a button ends it.
class AlertWindow : public QWidget {
  Q_OBJECT
 public:
  AlertWindow(const AlertRequest& request, std::function<void(int)> answer);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void addButton(QHBoxLayout* row, const QString& title, int answer, bool isDefault);
  void finish(int answer);

  std::function<void(int)> m_answer;
};

class WidgetAlertPresenter : public AlertPresenter {
 public:
  ~WidgetAlertPresenter() override;
  void present(const AlertRequest& request, std::function<void(int)> answer) override;

 private:
  QPointer<AlertWindow> m_window;
};

}  // namespace platform
