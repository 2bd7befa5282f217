#include "platform/CredentialStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "LogCapture.h"

using platform::CredentialStore;

// A program of its own: the keyring connection, once made, lasts for the
// process, so the missing service must be the first thing it sees.
TEST(CredentialStoreNoService, UnreachableBusFallsBackToMemory) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/cms-test-bus", 1);
  unsetenv("DISPLAY");
  LogCapture log;
  EXPECT_FALSE(CredentialStore::store("device-uuid", "hunter2"));
  EXPECT_EQ(CredentialStore::read("device-uuid"), QString("hunter2"));
  EXPECT_FALSE(CredentialStore::store("device-uuid", "hunter3"));
  EXPECT_EQ(CredentialStore::read("device-uuid"), QString("hunter3"));
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_FALSE(log.lines().front().contains("hunter"));
}
