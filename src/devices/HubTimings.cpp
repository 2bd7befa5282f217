/*
 * One process-wide retry period; zero or a negative value selects the default.
 */
#include "devices/HubTimings.h"

namespace {
int64_t g_retryMs = 0;
}

int64_t HubTimings::retryMs() { return g_retryMs > 0 ? g_retryMs : kDefaultRetryMs; }

void HubTimings::setRetryMs(int64_t ms) { g_retryMs = ms; }
