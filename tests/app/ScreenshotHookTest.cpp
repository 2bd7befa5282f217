/*
 * Runs a table of file names through the hook's name check, without a window or a timer.
 */
#include "ScreenshotHook.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"

// The name ending in a newline needs whole-string anchors: a plain $ would match before it.
TEST(ScreenshotHook, TakesOnlyAPlainPngName) {
  const struct {
    const char* value;
    bool accepted;
  } cases[] = {
      {"window.png", true},      {"cms-client_1.png", true}, {"../window.png", false}, {"/tmp/window.png", false},
      {"dir/window.png", false}, {".hidden.png", false},     {"window.txt", false},    {"window.png\n", false},
      {"", false},               {"win dow.png", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!ScreenshotHook::acceptedName(c.value).isEmpty(), c.accepted) << c.value;
}
