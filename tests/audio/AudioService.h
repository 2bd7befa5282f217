#pragma once

#include "TestEnvironment.h"

#include <QtGlobal>
#include <gtest/gtest.h>

// The sound server is started for the run by the test services script,
// which announces it. Without it a test skips, or fails under CI.
#define REQUIRE_SOUND_SERVER()                                                       \
  do {                                                                               \
    if (qEnvironmentVariableIsEmpty("CMS_AUDIO_AVAILABLE")) {                        \
      if (testenv::servicesRequired()) FAIL() << "no sound server for this run";     \
      GTEST_SKIP() << "no sound server (run the tests through scripts/with-services)"; \
    }                                                                                \
  } while (0)
