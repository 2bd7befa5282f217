#pragma once

#include <QString>
#include <functional>

namespace platform {

// What an alert shows. Buttons with an empty title are left out; the default
// button always shows ("OK" when no title is given).
struct AlertRequest {
  QString message;
  QString detail;
  QString defaultButton = QStringLiteral("OK");
  QString alternateButton;
  QString otherButton;
  // The default button does what cannot be undone (a reset): Return and
  // Escape answer the alternate button, which has the focus, and the default
  // button answers only its own press (a click, or Space once Tab has taken
  // the focus to it). Without an alternate button it changes nothing.
  bool destructive = false;
};

// The answers of the three buttons.
enum AlertAnswer : int { kAlertDefault = 1, kAlertAlternate = 0, kAlertOther = -1 };

// Puts an alert on the screen. present() returns at once; the presenter
// calls answer exactly once, when the operator has pressed a button.
class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  virtual void present(const AlertRequest& request, std::function<void(int)> answer) = 0;
  // Takes the alert shown last off the screen without an answer.
  virtual void withdraw() = 0;
};

}  // namespace platform
