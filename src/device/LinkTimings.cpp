/*
 * Answers each question about a link's periods and limits from an override if one is set, and
 * otherwise from a constant or, for the watchdog, the user's setting. Overrides are process-wide
 * atomics, shared by all links, and any value of 0 or less counts as not set.
 */
#include "device/LinkTimings.h"

#include "platform/LocalSettings.h"

#include <atomic>

namespace device {

namespace {
std::atomic<int> g_heartbeatMs{0};
std::atomic<int> g_watchdogMs{0};
std::atomic<int> g_discoveryMs{0};
std::atomic<int> g_sendQueueBytes{0};

constexpr int kHeartbeatMs = 5000;
constexpr int kDiscoveryMs = 5000;
constexpr int kSendQueueBytes = 8 * 1024 * 1024;
}  // namespace

int LinkTimings::heartbeatMs() {
  // Read once into a local, so the value tested is the value returned even if a setter runs in
  // between.
  const int ms = g_heartbeatMs.load();
  return ms > 0 ? ms : kHeartbeatMs;
}

int LinkTimings::watchdogMs() {
  const int ms = g_watchdogMs.load();
  if (ms > 0) return ms;
  return static_cast<int>(platform::LocalSettings::TimerMilliseconds(platform::LocalSettings::GetAutoConnectTime()));
}

int LinkTimings::discoveryTimeoutMs() {
  const int ms = g_discoveryMs.load();
  return ms > 0 ? ms : kDiscoveryMs;
}

int LinkTimings::sendQueueLimitBytes() {
  const int bytes = g_sendQueueBytes.load();
  return bytes > 0 ? bytes : kSendQueueBytes;
}

// With the normal period 5000 is not yet held up, 5001 is; a shortened heartbeat lowers this limit
// too.
bool LinkTimings::clientHeldUp(int64_t lateMs) { return lateMs > heartbeatMs(); }

void LinkTimings::setHeartbeatMs(int ms) { g_heartbeatMs = ms; }
void LinkTimings::setWatchdogMs(int ms) { g_watchdogMs = ms; }
void LinkTimings::setDiscoveryTimeoutMs(int ms) { g_discoveryMs = ms; }
void LinkTimings::setSendQueueLimitBytes(int bytes) { g_sendQueueBytes = bytes; }

void LinkTimings::reset() {
  g_heartbeatMs = 0;
  g_watchdogMs = 0;
  g_discoveryMs = 0;
  g_sendQueueBytes = 0;
}

}  // namespace device
