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

  static void setHeartbeatMs(int ms);
  static void setWatchdogMs(int ms);
  static void setDiscoveryTimeoutMs(int ms);
  // Back to the normal periods.
  static void reset();
};

}  // namespace device
