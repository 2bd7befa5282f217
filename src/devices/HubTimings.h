#pragma once

#include <cstdint>

// The period after which the main view tries a failed device again, from
// one place; tests drive it with a test clock or set it short.
class HubTimings {
 public:
  static constexpr int64_t kDefaultRetryMs = 10000;
  static int64_t retryMs();
  // 0 puts the normal period back.
  static void setRetryMs(int64_t ms);
};
