/*
 * Checks the texts and date parts that TimeFormat makes from seconds since 1970, mostly for fixed
 * instants in chosen time zones. TZ belongs to the whole process and takes effect through tzset,
 * so the fixture saves it before each zone test and puts it back afterwards. The address and
 * out-of-range tests need no zone and do without the fixture.
 */
#include "platform/TimeFormat.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "TestEnvironment.h"

using platform::TimeFormat;

namespace {

// Sets TZ for one test and puts the old value back afterwards.
class TimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate the pointer from getenv. An empty
    // optional means that TZ was not set, which differs from set to an empty text.
    if (const char* old = std::getenv("TZ")) m_old = old;
  }
  void TearDown() override {
    if (m_old) {
      setenv("TZ", m_old->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void useZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  std::optional<std::string> m_old;
};

struct ZoneCase {
  const char* zone;
  int64_t seconds;
  const char* text;
  int32_t secondOfDay;
  // Counted from Sunday as 1 to Saturday as 7, so Sunday 2013-04-07 gives 1 and the day before
  // gives 7.
  int weekday;
};

// In a TZ text the sign is reversed: JST-9 is nine hours ahead of UTC, so 1365325500 reads 09:05
// in UTC0 and 18:05 there. The EST5EDT rule has daylight time from March to November, so in April
// it is four hours behind and gives 05:05. The other rows try both ends of a day, a time before
// 1970, a year of three digits, which is not padded, and seconds beyond 32 bits.
const ZoneCase kZoneCases[] = {
    {"UTC0", 1365325500, "2013-04-07 09:05:00", 9 * 3600 + 5 * 60, 1},
    {"JST-9", 1365325500 - 9 * 3600, "2013-04-07 09:05:00", 9 * 3600 + 5 * 60, 1},
    {"EST5EDT,M3.2.0,M11.1.0", 1365325500 + 4 * 3600, "2013-04-07 09:05:00", 9 * 3600 + 5 * 60, 1},
    {"JST-9", 1365325500, "2013-04-07 18:05:00", 18 * 3600 + 5 * 60, 1},
    {"EST5EDT,M3.2.0,M11.1.0", 1365325500, "2013-04-07 05:05:00", 5 * 3600 + 5 * 60, 1},
    {"UTC0", 1365292800, "2013-04-07 00:00:00", 0, 1},
    {"UTC0", 1365379199, "2013-04-07 23:59:59", 24 * 3600 - 1, 1},
    {"JST-9", 1365292800 - 9 * 3600 - 1, "2013-04-06 23:59:59", 24 * 3600 - 1, 7},
    {"UTC0", -30636572277, "999-03-02 01:02:03", 3723, 7},
    {"UTC0", 0, "1970-01-01 00:00:00", 0, 5},
    {"UTC0", int64_t(1) << 33, "2242-03-16 12:56:32", 12 * 3600 + 56 * 60 + 32, 4},
};

TEST_F(TimeZoneTest, LocalTimeTextsFollowTheZone) {
  for (const ZoneCase& c : kZoneCases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
    useZone(c.zone);
    EXPECT_EQ(TimeFormat::LongTimeToString(c.seconds), QString(c.text));
    EXPECT_EQ(TimeFormat::GetLongTimeSecond(c.seconds), c.secondOfDay);
    EXPECT_EQ(TimeFormat::components(c.seconds).weekday, c.weekday);
  }
}

TEST_F(TimeZoneTest, ComponentsOfOneInstant) {
  useZone("JST-9");
  const platform::DateComponents c = TimeFormat::components(1365325500);
  EXPECT_EQ(c.year, 2013);
  EXPECT_EQ(c.month, 4);
  EXPECT_EQ(c.day, 7);
  EXPECT_EQ(c.weekday, 1);
  EXPECT_EQ(c.hour, 18);
  EXPECT_EQ(c.minute, 5);
  EXPECT_EQ(c.second, 0);
}

TEST_F(TimeZoneTest, NowTextsHaveTheirShapes) {
  useZone("UTC0");
  const QRegularExpression snapshot("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$");
  const QRegularExpression display("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
  const QString before = TimeFormat::LongTimeToString(std::time(nullptr));
  // Taken between two readings of the clock, as the second may change meanwhile; the text must
  // equal one of them.
  const QString shown = TimeFormat::GetDisplayTimeString();
  const QString after = TimeFormat::LongTimeToString(std::time(nullptr));
  EXPECT_TRUE(snapshot.match(TimeFormat::GetTimeString()).hasMatch()) << TimeFormat::GetTimeString().toStdString();
  EXPECT_TRUE(display.match(shown).hasMatch()) << shown.toStdString();
  EXPECT_TRUE(shown == before || shown == after);
}

TEST(TimeFormat, AddressTextPutsTheLowestByteFirst) {
  // 0x0100A8C0 has the bytes C0, A8, 00 and 01 from the lowest up, which read 192.168.0.1.
  // 0x80000001 shows that the top bit counts as 128, not as a sign.
  struct { uint32_t value; const char* text; } cases[] = {
      {0xFFFFFFFFu, "255.255.255.255"}, {0, "0.0.0.0"}, {0x0100A8C0u, "192.168.0.1"}, {0x80000001u, "1.0.0.128"}};
  for (const auto& c : cases) EXPECT_EQ(TimeFormat::LongToIPString(c.value), QString(c.text));
}

TEST(TimeFormat, OutOfRangeSecondsGiveEmptyComponents) {
  // The year of this instant is far too large for the int in the C library's tm. The result is
  // then all zero in the fields checked, and weekday 0 lies outside the 1 to 7 of a real date.
  const platform::DateComponents c = TimeFormat::components(INT64_MAX);
  EXPECT_EQ(c.year, 0);
  EXPECT_EQ(c.weekday, 0);
}

}  // namespace
