// A Ctrl-C or a kill reaches the client as a call on its event loop, and
// quits it whatever alert is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>

#include "LinkTestSupport.h"
#include "ProcessStateGuard.h"
#include "app/QuitOnSignal.h"
#include "platform/AlertService.h"
#include "platform/RecordingAlertPresenter.h"

namespace {

class QuitOnSignalTest : public ::testing::Test {
 protected:
  void TearDown() override {
    QuitOnSignal::install({});
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
  ProcessStateGuard state{{.manualClock = false, .recordAlerts = false}};
};

TEST_F(QuitOnSignalTest, InterruptAndTerminateBecomeACallOnTheEventLoop) {
  int calls = 0;
  for (int sig : {SIGINT, SIGTERM}) {
    ASSERT_TRUE(QuitOnSignal::install([&calls] { ++calls; }));
    const int before = calls;
    ASSERT_EQ(std::raise(sig), 0);
    EXPECT_EQ(calls, before) << "not from inside the handler";
    EXPECT_TRUE(linktest::spinUntil([&] { return calls == before + 1; })) << sig;
  }
}

// The handler interrupts code at any point, also between a failed call and
// its look at errno: once the pipe is full its write fails, and errno must
// still be what the interrupted code left there.
TEST_F(QuitOnSignalTest, TheHandlerLeavesErrnoAsItWas) {
  ASSERT_TRUE(QuitOnSignal::install([] {}));
  // A few hundred one-byte writes fill the socket pair's buffer; these go far past that.
  for (int i = 0; i < 20000; ++i) {
    errno = ERANGE;
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(errno, ERANGE) << "after signal " << i + 1;
  }
  linktest::spinUntil([] { return false; }, 100);  // the notifier empties the pipe
}

// An alert with a Cancel button is answered as its Cancel; one with its OK
// button only is withdrawn unanswered: OK is its action, which is not for a
// client that is quitting.
TEST_F(QuitOnSignalTest, TheFirstSignalTakesTheAlertsDownWithoutTheirActionsAndQuitsOnce) {
  const struct {
    const char* what;
    QString alternate;
    std::vector<int> answers;
  } cases[] = {
      {"an alert with a Cancel button", QStringLiteral("Cancel"), {platform::kAlertAlternate}},
      {"an alert with its OK button only", QString(), {}},
  };
  for (const auto& c : cases) {
    auto presenter = std::make_unique<platform::RecordingAlertPresenter>();
    platform::RecordingAlertPresenter* alerts = presenter.get();
    platform::AlertService::setPresenter(std::move(presenter));
    int calls = 0;
    ASSERT_TRUE(QuitOnSignal::install([&calls] { ++calls; }));
    std::vector<int> answers;
    platform::AlertRequest open;
    open.message = "open";
    open.alternateButton = c.alternate;
    platform::AlertService::show(open, platform::AlertReply::unguarded([&answers](int a) { answers.push_back(a); }));
    platform::AlertRequest waiting;
    waiting.message = "waiting";
    bool waitingAnswered = false;
    platform::AlertService::show(waiting,
                                 platform::AlertReply::unguarded([&waitingAnswered](int) { waitingAnswered = true; }));
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(linktest::spinUntil([&] { return calls == 1; })) << c.what;
    EXPECT_EQ(answers, c.answers) << c.what;
    EXPECT_FALSE(platform::AlertService::isOpen()) << c.what;
    EXPECT_EQ(platform::AlertService::waitingCount(), 0) << c.what;
    EXPECT_FALSE(alerts->isShowing()) << c.what;
    EXPECT_EQ(alerts->shown().size(), 1) << c.what << ": the waiting alert never shows";
    EXPECT_FALSE(waitingAnswered) << c.what;
    // Once: a second signal runs nothing more.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    linktest::spinUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 1) << c.what;
  }
}

// The real event loop with the real alert window: a modal alert open when the
// signal comes, and another shown while the windows close (as when the
// layout cannot be saved at the end), do not keep the loop running.
TEST_F(QuitOnSignalTest, TheEventLoopEndsWhateverAlertIsOpen) {
  platform::AlertService::setPresenter(nullptr);
  ASSERT_TRUE(QuitOnSignal::install());
  QWidget window;
  window.resize(200, 100);
  window.show();
  std::vector<int> answers;
  platform::AlertRequest open;
  open.message = "open";
  open.alternateButton = "Cancel";
  platform::AlertService::show(open, platform::AlertReply::unguarded([&answers](int a) { answers.push_back(a); }));
  const auto closing = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [] {
    platform::AlertRequest failed;
    failed.message = "could not save";
    platform::AlertService::show(failed);
  });
  QTimer::singleShot(0, [] { std::raise(SIGTERM); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(qApp->exec(), 0);
  QObject::disconnect(closing);
  EXPECT_EQ(answers, std::vector<int>{platform::kAlertAlternate});
  linktest::flushDeferredDeletes();
}

}  // namespace
