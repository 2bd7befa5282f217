#pragma once

#include <cstdint>

namespace device {

// The periods of the device link's timers, from one place. Tests drive them
// short with the setters; 0 (the default) means "use the normal period".
class LinkTimings {
 public:
  // Heartbeat of a logged-in session: 5 s.
  static int heartbeatMs();
  // Receive watchdog: the AutoConnectTime setting, in seconds.
  static int watchdogMs();
  // Time-out of one port-discovery request: 5 s.
  static int discoveryTimeoutMs();
  // Most bytes a link's send queue may hold before the link is given up as
  // failed (a device that keeps the link open but stops reading): 8 MB.
  static int sendQueueLimitBytes();
  // A timer call that came lateMs after it was due: true when that shows
  // the client itself was held up meanwhile (stopped, suspended, swapped
  // out), late by more than a heartbeat period, far past a busy loop's lag.
  static bool clientHeldUp(int64_t lateMs);

  static void setHeartbeatMs(int ms);
  static void setWatchdogMs(int ms);
  static void setDiscoveryTimeoutMs(int ms);
  static void setSendQueueLimitBytes(int bytes);
  // Back to the normal periods and limits.
  static void reset();
};

}  // namespace device
