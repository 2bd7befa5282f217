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
  static void show(const AlertRequest& request, AlertReply reply = {});
  static bool isOpen();
  static int waitingCount();
  // Replaces what puts alerts on the screen (tests read and answer them);
  // null restores the window presenter. Forgets open and waiting alerts.
  static void setPresenter(std::unique_ptr<AlertPresenter> presenter);
};

}  // namespace platform
