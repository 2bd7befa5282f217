/*
 * Checks that TextFormat fills %d and %@ from its arguments in order, makes one percent sign of %%
 * and leaves other text as it is.
 */
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"

using platform::TextFormat;

TEST(TextFormat, FillsOnlyTheExpectedMarkers) {
  struct Case {
    const char* format;
    std::initializer_list<QVariant> args;
    const char* expected;
  };
  // A filled-in text is not searched for markers again, a marker without an argument stays, and
  // text that is no number gives 0 for %d. The value 1 << 40 shows that numbers wider than 32 bits
  // are not cut.
  const Case cases[] = {
      {"%d MB", {64}, "64 MB"},
      {"%d s", {-5}, "-5 s"},
      {"Channel %d of %@", {3, QString("Hall")}, "Channel 3 of Hall"},
      {"%@ and %@", {QString("a")}, "a and %@"},
      {"%d%%", {50}, "50%"},
      {"%%d stays", {7}, "%d stays"},
      {"%s %x %n %02d %", {1}, "%s %x %n %02d %"},
      {"no markers", {1, 2}, "no markers"},
      {"%@", {QString("%d %@ %n")}, "%d %@ %n"},
      {"%d", {QString("12")}, "12"},
      {"%d", {QString("abc")}, "0"},
      {"%d", {qint64(1) << 40}, "1099511627776"},
      {"trailing %", {}, "trailing %"},
      {"", {1}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFormat::fill(c.format, c.args), QString(c.expected)) << c.format;
}
