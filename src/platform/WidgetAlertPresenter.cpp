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
  auto* row = new QHBoxLayout;
  addButton(row, request.otherButton, kAlertOther, false);
  row->addStretch(1);
  addButton(row, request.alternateButton, kAlertAlternate, false);
  addButton(row, request.defaultButton.isEmpty() ? QStringLiteral("OK") : request.defaultButton, kAlertDefault, true);
  column->addLayout(row);
  setMinimumWidth(360);
  // Return answers as the default button; Escape as the cancel (alternate)
  // button, or as the only button when there is no other.
  std::function<void()> onEscape;
  if (!request.alternateButton.isEmpty()) onEscape = [this] { finish(kAlertAlternate); };
  else if (request.otherButton.isEmpty()) onEscape = [this] { finish(kAlertDefault); };
  setKeyAnswers([this] { finish(kAlertDefault); }, std::move(onEscape));
}

void AlertWindow::addButton(QHBoxLayout* row, const QString& title, int answer, bool isDefault) {
  if (title.isEmpty()) return;
  auto* button = new QPushButton(title, this);
  button->setDefault(isDefault);
  button->setAutoDefault(isDefault);
  if (isDefault) button->setFocus();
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
