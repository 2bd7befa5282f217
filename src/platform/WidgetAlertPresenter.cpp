#include "platform/WidgetAlertPresenter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Fonts.h"

namespace platform {

AlertWindow::AlertWindow(const AlertRequest& request, std::function<void(int)> answer)
    : m_answer(std::move(answer)) {
  setWindowTitle(QApplication::applicationDisplayName());
  auto* column = new QVBoxLayout(this);
  auto* message = new QLabel(request.message, this);
  message->setFont(Fonts::boldSystemFont());
  message->setWordWrap(true);
  column->addWidget(message);
  if (!request.detail.isEmpty()) {
    auto* detail = new QLabel(request.detail, this);
    detail->setFont(Fonts::systemFont(0.85));
    detail->setWordWrap(true);
    column->addWidget(detail);
  }
  const bool cancelOnReturn = request.destructive && !request.alternateButton.isEmpty();
  auto* row = new QHBoxLayout;
  addButton(row, request.otherButton, kAlertOther, false);
  row->addStretch(1);
  addButton(row, request.alternateButton, kAlertAlternate, cancelOnReturn);
  addButton(row, request.defaultButton.isEmpty() ? QStringLiteral("OK") : request.defaultButton, kAlertDefault,
            !cancelOnReturn);
  column->addLayout(row);
  setMinimumWidth(360);
  // Return answers as the default button (as the cancel button when the
  // default is destructive); Escape as the cancel (alternate) button, or as
  // the only button when there is no other.
  std::function<void()> onEscape;
  if (!request.alternateButton.isEmpty()) onEscape = [this] { finish(kAlertAlternate); };
  else if (request.otherButton.isEmpty()) onEscape = [this] { finish(kAlertDefault); };
  const int onReturn = cancelOnReturn ? kAlertAlternate : kAlertDefault;
  setKeyAnswers([this, onReturn] { finish(onReturn); }, std::move(onEscape));
}

void AlertWindow::addButton(QHBoxLayout* row, const QString& title, int answer, bool returnPresses) {
  if (title.isEmpty()) return;
  auto* button = new QPushButton(title, this);
  // A button Return does not press ignores Return with the focus on it too;
  // Space presses it.
  button->setDefault(returnPresses);
  button->setAutoDefault(returnPresses);
  if (returnPresses) button->setFocus();
  connect(button, &QPushButton::clicked, this, [this, answer] { finish(answer); });
  row->addWidget(button);
}

void AlertWindow::finish(int answer) {
  auto report = std::move(m_answer);
  m_answer = nullptr;
  hide();
  deleteLater();
  if (report) report(answer);
}

void AlertWindow::withdraw() {
  m_answer = nullptr;
  hide();
  deleteLater();
}

WidgetAlertPresenter::~WidgetAlertPresenter() {
  if (m_window && QCoreApplication::instance()) delete m_window;
}

void WidgetAlertPresenter::present(const AlertRequest& request, std::function<void(int)> answer) {
  m_window = new AlertWindow(request, std::move(answer));
  m_window->adjustSize();
  m_window->centreOnMainWindow();
  m_window->open();
}

void WidgetAlertPresenter::withdraw() {
  if (m_window) m_window->withdraw();
  m_window = nullptr;
}

}  // namespace platform
