/*
 * Parses sample discovery replies and checks that the values are found wherever they stand, with 0
 * for an absent one.
 */
#include "device/DiscoveryReply.h"

#include <gtest/gtest.h>

TEST(DiscoveryReply, ValuesAreFoundAnywhereAndReadUpToTheFirstNonDigit) {
  struct Case {
    const char* text;
    int data, cmd, type;
  };
  // NetPort stands in for an absent DataPort; with both, as in NetPort=1 and DataPort=2, the
  // result is 2. A number too large for an int is held at 2147483647.
  const Case cases[] = {
      {"DataPort=554\nCmdPort=555\nServerType=6\n", 554, 555, 6},
      {"NetPort=880\nServerType=7", 880, 0, 7},
      {"ServerType=6\nDataPort=880", 880, 0, 6},
      {"DataPort= 81\r\nServerType=5\r\n", 81, 0, 5},
      {"var x;\nNetPort=1\nDataPort=2\n", 2, 0, 0},
      {"DataPort=\nServerType=abc\n", 0, 0, 0},
      {"DataPort=99999999999999\n", 2147483647, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto r = device::DiscoveryReply::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(r.dataPort, c.data) << c.text;
    EXPECT_EQ(r.cmdPort, c.cmd) << c.text;
    EXPECT_EQ(r.serverType, c.type) << c.text;
  }
}
