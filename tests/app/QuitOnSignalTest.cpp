// A Ctrl-C or a kill reaches the client as a call on its event loop.
#include <gtest/gtest.h>

#include <csignal>

#include "LinkTestSupport.h"
#include "app/QuitOnSignal.h"

namespace {

TEST(QuitOnSignalTest, InterruptAndTerminateBecomeACallOnTheEventLoop) {
  int calls = 0;
  ASSERT_TRUE(QuitOnSignal::install([&calls] { ++calls; }));
  for (int sig : {SIGINT, SIGTERM}) {
    const int before = calls;
    ASSERT_EQ(std::raise(sig), 0);
    EXPECT_EQ(calls, before) << "not from inside the handler";
    EXPECT_TRUE(linktest::spinUntil([&] { return calls == before + 1; })) << sig;
  }
  QuitOnSignal::install({});
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
