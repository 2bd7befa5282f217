/*
 * Checks that a root set through Paths moves the config, documents and home folders to it, and
 * that an empty root ends the redirection, as other tests' cleanup needs.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"

TEST(Paths, RootRedirectsEveryFolder) {
  const QString root = testenv::scratchDir("paths");
  platform::Paths::setRoot(root);
  EXPECT_EQ(platform::Paths::preferencesDir(), root + "/config");
  EXPECT_EQ(platform::Paths::documentsDir(), root + "/Documents");
  EXPECT_EQ(platform::Paths::homeDir(), root);
  platform::Paths::setRoot(QString());
  EXPECT_NE(platform::Paths::preferencesDir(), root + "/config");
}
