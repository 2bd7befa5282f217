#pragma once

#include <memory>

#include "platform/AlertPresenter.h"
#include "platform/AlertReply.h"

namespace platform {

// Application-modal alerts without a nested event loop: show() returns at
// once and the answer (1 default, 0 alternate, -1 other) reaches the reply
// later. At most one alert is open; later ones wait in arrival order and the
// next opens when the open one is answered.
class AlertService {
 public:
  // Names one alert shown, for withdraw(); never 0.
  using Ticket = quint64;

  static Ticket show(const AlertRequest& request, AlertReply reply = {});
  // Takes that alert away unanswered, as one that no longer holds true: off
  // the screen when it is open (the next one opens), out of the queue when
  // it waits. An alert already answered or withdrawn is left alone.
  static void withdraw(Ticket ticket);
  static bool isOpen();
  static int waitingCount();
  // Takes every alert down, as when the application quits: the waiting
  // ones are dropped unanswered, the open one is closed and answered as its
  // Cancel would be (the alternate answer) when it has that button; an
  // alert with only its OK button is dropped unanswered, so its action does
  // not run.
  static void cancelAll();
  // Replaces what puts alerts on the screen (tests read and answer them);
  // null restores the window presenter. Forgets open and waiting alerts.
  static void setPresenter(std::unique_ptr<AlertPresenter> presenter);
};

}  // namespace platform
