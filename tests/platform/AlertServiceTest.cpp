/*
 * Checks the alert queue behind AlertService at two levels. The fixture tests install a recording
 * presenter and answer alerts through it, so only the order and the fate of replies matter. The
 * AlertWindow tests set the presenter to null, after which show() opens real windows; these are
 * found among the top-level widgets and answered by button or key. The service is static and
 * shared by the whole program, so a test has to answer or withdraw what it showed, or the next one
 * would start with an alert already open.
 */
#include "platform/AlertService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ModalWindow.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/WidgetAlertPresenter.h"
#include "TestEnvironment.h"

using platform::AlertReply;
using platform::AlertRequest;
using platform::AlertService;

namespace {

// Runs the event loop until done() or a generous guard time passes.
bool spinUntil(const std::function<bool()>& done) {
  // processEvents() returns as soon as nothing is pending, so this polls without sleeping, for up
  // to 5000 ms. The condition runs many times and must therefore bear repetition.
  QElapsedTimer guard;
  guard.start();
  while (!done() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more after the loop, so that a timeout comes back as false and the caller can
  // assert on it.
  return done();
}

// Filters by visibility because a window that is closed but still waits for its deferred deletion
// remains a top-level widget. Without the filter, a count taken after an answer could include the
// old alert.
QList<platform::AlertWindow*> openAlertWindows() {
  QList<platform::AlertWindow*> open;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* alert = qobject_cast<platform::AlertWindow*>(w); alert && alert->isVisible()) open.append(alert);
  }
  return open;
}

// Matches the exact button text. click() emits its signal directly, so the reply has run and the
// next waiting alert has opened by the time this returns; callers check both without spinning the
// event loop. False means that no button has the title.
bool pressButton(platform::AlertWindow* window, const QString& title) {
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->text() == title) {
      button->click();
      return true;
    }
  }
  return false;
}

// Sets the message alone and leaves the other fields at their defaults; the tests below answer
// such an alert through a button reading "OK".
AlertRequest request(const QString& message) {
  AlertRequest r;
  r.message = message;
  return r;
}

// Gives each test a fresh recording presenter. The service takes ownership of it and m_presenter
// only observes, so the raw pointer must be taken before the move and not be used once TearDown
// has replaced the presenter.
class AlertServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto presenter = std::make_unique<platform::RecordingAlertPresenter>();
    m_presenter = presenter.get();
    AlertService::setPresenter(std::move(presenter));
  }
  void TearDown() override { AlertService::setPresenter(nullptr); }
  platform::RecordingAlertPresenter* m_presenter = nullptr;
};

}  // namespace

TEST_F(AlertServiceTest, AlertsWaitInArrivalOrder) {
  QStringList answered;
  QObject owner;
  // The name is captured by value because the loop variable changes on each round; it points to a
  // string literal, so it is still valid when the reply runs later.
  for (const char* name : {"first", "second", "third"})
    AlertService::show(request(name), AlertReply(&owner, [&answered, name](int) { answered << name; }));
  // "first" opens at once and does not count as waiting: three shown gives one open and two
  // waiting.
  EXPECT_EQ(m_presenter->shown().size(), 1);
  EXPECT_EQ(AlertService::waitingCount(), 2);
  ASSERT_TRUE(m_presenter->answer(1));
  EXPECT_EQ(m_presenter->current().message, "second");
  // An alert shown while an answer is handled waits behind the others.
  AlertService::show(request("fourth"), AlertReply(&owner, [&answered](int) { answered << "fourth"; }));
  // answer() opens the next alert before it returns and gives false when none is open, so this
  // runs for "second", "third" and "fourth" and then stops.
  while (m_presenter->answer(1)) {
  }
  EXPECT_EQ(answered, (QStringList{"first", "second", "third", "fourth"}));
  EXPECT_FALSE(AlertService::isOpen());
}

// A reply is bound to an owner object and, optionally, to a condition. Both are judged when the
// answer comes, not when the alert is shown; an answer that fails either one still closes its
// alert and moves the queue on.
TEST_F(AlertServiceTest, AnswerIsDroppedWhenItsViewOrSubjectIsGone) {
  int calls = 0;
  auto owner = std::make_unique<QObject>();
  QObject keeper;
  // The conditions capture this by reference, so changing it between two answers changes what they
  // return.
  QString device = "A";
  AlertService::show(request("view gone"), AlertReply(owner.get(), [&calls](int) { ++calls; }));
  AlertService::show(request("device changed"), AlertReply(&keeper, [&calls](int) { ++calls; }, [&device] { return device == "A"; }));
  // This condition is false while the alert is being shown, as the device is still "A". The alert
  // has to be queued all the same, and its answer counts once the device is "B".
  AlertService::show(request("still meant"), AlertReply(&keeper, [&calls](int) { ++calls; }, [&device] { return device == "B"; }));
  // Destroys the owner while its alert is open. The alert stays open: had it vanished, the next
  // answer would reach "device changed" while the device is still "A", and calls would be 1.
  owner.reset();
  m_presenter->answer(1);
  EXPECT_EQ(calls, 0) << "its view is gone";
  device = "B";
  m_presenter->answer(1);
  EXPECT_EQ(calls, 0) << "it was about another device";
  m_presenter->answer(1);
  EXPECT_EQ(calls, 1);
}

// An alert that no longer holds true goes unanswered, whether it is open or
// waits; the others keep their order, and a late withdrawal changes nothing.
TEST_F(AlertServiceTest, AWithdrawnAlertGoesUnanswered) {
  QStringList answered;
  QObject owner;
  // One reply per name, all with the same owner, which lives to the end of the test: a missing
  // answer can then only come from the withdrawal.
  const auto reply = [&](const char* name) { return AlertReply(&owner, [&answered, name](int) { answered << name; }); };
  const AlertService::Ticket open = AlertService::show(request("open"), reply("open"));
  const AlertService::Ticket waiting = AlertService::show(request("waiting"), reply("waiting"));
  AlertService::show(request("last"), reply("last"));
  EXPECT_NE(open, waiting);

  // Withdraws from the middle of the queue first: the count falls from 2 to 1 and the open alert
  // is left alone.
  AlertService::withdraw(waiting);
  EXPECT_EQ(AlertService::waitingCount(), 1);
  EXPECT_EQ(m_presenter->current().message, "open");
  AlertService::withdraw(open);
  EXPECT_EQ(m_presenter->current().message, "last") << "the next one opens";
  EXPECT_TRUE(AlertService::isOpen());
  EXPECT_EQ(AlertService::waitingCount(), 0);
  // Tickets must stay tied to their own alert. If a used ticket could match whatever is open now,
  // this would close "last".
  AlertService::withdraw(open);
  AlertService::withdraw(waiting);
  EXPECT_TRUE(AlertService::isOpen()) << "withdrawn ones are gone already";
  ASSERT_TRUE(m_presenter->answer(1));
  EXPECT_EQ(answered, QStringList{"last"});
  EXPECT_FALSE(AlertService::isOpen());
}

TEST(AlertWindow, AWithdrawnAlertLeavesTheScreen) {
  AlertService::setPresenter(nullptr);
  int answers = 0;
  // An unguarded reply has no owner that could swallow the answer, so a count of 0 shows that
  // withdrawing does not answer.
  const AlertService::Ticket ticket =
      AlertService::show(request("The device is offline."), AlertReply::unguarded([&answers](int) { ++answers; }));
  ASSERT_EQ(openAlertWindows().size(), 1);
  AlertService::withdraw(ticket);
  EXPECT_TRUE(openAlertWindows().isEmpty());
  EXPECT_FALSE(AlertService::isOpen());
  EXPECT_EQ(answers, 0);
  // Delivers the pending deleteLater() calls now, since no event loop returns here to do it;
  // otherwise closed windows could live on into later tests.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AlertWindow, ButtonsAnswerOneZeroMinusOne) {
  AlertService::setPresenter(nullptr);
  // The answer follows the button's role, not its text: default gives 1, alternate 0 and other -1.
  const struct {
    const char* button;
    int answer;
  } cases[] = {{"Save", 1}, {"Cancel", 0}, {"Discard", -1}};
  for (const auto& c : cases) {
    AlertRequest r = request("Save changes?");
    r.defaultButton = "Save";
    r.alternateButton = "Cancel";
    r.otherButton = "Discard";
    // 99 is none of the three answers, so a reply that never ran cannot pass for one, as a start
    // value of 0 would for "Cancel".
    int answer = 99;
    AlertService::show(r, AlertReply::unguarded([&answer](int a) { answer = a; }));
    const auto windows = openAlertWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.front()->windowModality(), Qt::ApplicationModal);
    ASSERT_TRUE(pressButton(windows.front(), c.button));
    EXPECT_EQ(answer, c.answer) << c.button;
    EXPECT_FALSE(AlertService::isOpen());
  }
}

// A fixed screen place can lie outside the main window, where nobody sees the
// modal alert that the window waits for: it opens centred on the window.
TEST(AlertWindow, OpensCentredOnTheMainWindowWhereverItIs) {
  AlertService::setPresenter(nullptr);
  QWidget main;
  main.resize(640, 480);
  main.show();
  // Registers the address of a local widget, so it has to be cleared again before that widget goes
  // out of scope.
  platform::ModalWindow::setMainWindow(&main);
  // The last two places put the window partly left of the screen's origin and far down, where a
  // fixed alert position would miss it.
  for (const QPoint place : {QPoint(0, 0), QPoint(500, 300), QPoint(-200, 40), QPoint(120, 700)}) {
    // Packs both coordinates into one number for the failure message: (500, 300) reads 5000300.
    SCOPED_TRACE(place.x() * 10000 + place.y());
    main.move(place);
    AlertService::show(request("This channel is already open."), AlertReply::unguarded([](int) {}));
    const auto windows = openAlertWindows();
    ASSERT_EQ(windows.size(), 1);
    const QRect alert = windows.front()->frameGeometry();
    EXPECT_TRUE(main.frameGeometry().contains(alert)) << alert.x() << "," << alert.y();
    // One pixel of slack, because centres are whole pixels: a frame 640 wide at x = 0 has its
    // centre at 319, and an alert of odd or even width rounds differently.
    EXPECT_LE(std::abs(alert.center().x() - main.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(alert.center().y() - main.frameGeometry().center().y()), 1);
    EXPECT_EQ(windows.front()->windowModality(), Qt::ApplicationModal);
    ASSERT_TRUE(pressButton(windows.front(), "OK"));
  }
  platform::ModalWindow::setMainWindow(nullptr);
}

// The alert opens from inside a socket's read handler: showing it must not
// run an event loop that delivers the next bytes into the same handler.
TEST(AlertWindow, OpenedFromASocketHandlerDoesNotReenterIt) {
  AlertService::setPresenter(nullptr);
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.serverPort());
  // Both ends of the connection live in this thread, so neither makes progress unless the event
  // loop is spun.
  ASSERT_TRUE(spinUntil([&] { return server.hasPendingConnections(); }));
  // The server stays the parent of this socket and deletes it, so the test must not.
  QTcpSocket* peer = server.nextPendingConnection();
  ASSERT_TRUE(spinUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));

  // depth counts the handler calls in progress and deepest keeps its peak, which stays 1 as long
  // as no call starts inside another. handled counts finished calls.
  int depth = 0, deepest = 0, handled = 0;
  QList<int> answers;
  QObject owner;
  QObject::connect(&client, &QTcpSocket::readyRead, [&] {
    deepest = std::max(deepest, ++depth);
    const QByteArray bytes = client.readAll();
    // More data is on its way while the alert opens.
    if (handled == 0) {
      // Sent only by the first call, which limits the exchange to two messages. flush() hands the
      // bytes to the system at once instead of leaving them for the event loop, so they are under
      // way while show() runs.
      peer->write("second");
      peer->flush();
    }
    AlertService::show(request(QString::fromLatin1(bytes)), AlertReply(&owner, [&answers](int a) { answers << a; }));
    // Counted after show() has returned, so the wait for handled == 2 ends with both alerts in the
    // queue.
    ++handled;
    --depth;
  });
  peer->write("first");
  ASSERT_TRUE(spinUntil([&] { return handled == 2; }));
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(AlertService::waitingCount(), 1) << "the second alert waits for the first";
  auto windows = openAlertWindows();
  ASSERT_EQ(windows.size(), 1);
  ASSERT_TRUE(pressButton(windows.front(), "OK"));
  EXPECT_EQ(answers, QList<int>{1});
  // Fetched again because the click closed the first window and opened the second; the earlier
  // list still holds the old one.
  windows = openAlertWindows();
  ASSERT_EQ(windows.size(), 1) << "the waiting alert opens next";
  ASSERT_TRUE(pressButton(windows.front(), "OK"));
  EXPECT_EQ(answers, (QList<int>{1, 1}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Where the operator's keys go: the control with the focus, else the active window.
QWidget* keyTarget() { return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(); }

// Whether a label shows all of its text inside its window.
bool showsWholeText(const QLabel* label) {
  // The contents rectangle leaves out the label's frame and margins, where no text is drawn.
  const QRect room = label->contentsRect();
  const QFontMetrics metrics(label->font());
  // Wrapped text is measured at the label's real width with 1 << 20 pixels of height, so only the
  // width shapes it; unwrapped text is measured as a single line.
  const QSize text = label->wordWrap()
                         ? metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, label->text()).size()
                         : QSize(metrics.horizontalAdvance(label->text()), metrics.height());
  // A label can be large enough and still be cut off by its window, so its area is also mapped to
  // window coordinates and checked there.
  const QRect inWindow(label->mapTo(label->window(), room.topLeft()), room.size());
  return text.width() <= room.width() && text.height() <= room.height() && label->window()->rect().contains(inWindow);
}

}  // namespace

TEST(AlertWindow, ReturnAnswersTheDefaultButtonAndEscapeTheCancelOrOnlyOne) {
  AlertService::setPresenter(nullptr);
  // Serves both as the start value of the answer and as the expected value for a key that must do
  // nothing, so one comparison covers both kinds of case.
  constexpr int kStaysOpen = 99;
  // Escape gives 0 in the rows with "Cancel". With "Discard" but no "Cancel" it has no harmless
  // meaning to pick, so the alert stays open.
  const struct {
    const char *alternate, *other;
    Qt::Key key;
    int answer;
  } cases[] = {{"Cancel", "Discard", Qt::Key_Return, 1}, {"Cancel", "Discard", Qt::Key_Enter, 1},
               {"Cancel", "Discard", Qt::Key_Escape, 0}, {"Cancel", "", Qt::Key_Escape, 0},
               {"", "", Qt::Key_Return, 1},              {"", "", Qt::Key_Escape, 1},
               {"", "Discard", Qt::Key_Escape, kStaysOpen}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1/%2 key %3").arg(c.alternate, c.other).arg(c.key).toStdString());
    AlertRequest r = request("Save changes?");
    r.defaultButton = "Save";
    r.alternateButton = c.alternate;
    r.otherButton = c.other;
    int answer = kStaysOpen;
    AlertService::show(r, AlertReply::unguarded([&answer](int a) { answer = a; }));
    const auto windows = openAlertWindows();
    ASSERT_EQ(windows.size(), 1);
    // Without an active window there is no focus widget either, and keyTarget() would have nothing
    // to send the key to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(windows.front()));
    QTest::keyClick(keyTarget(), c.key);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(AlertService::isOpen(), c.answer == kStaysOpen);
    // The Escape case that stays open is closed by hand here, or the next case's alert would wait
    // behind it and never show.
    if (AlertService::isOpen()) {
      ASSERT_TRUE(pressButton(windows.front(), "Save"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST(AlertWindow, ShowsItsWholeMessage) {
  AlertService::setPresenter(nullptr);
  // The run of 60 letters offers no space to break at, which tests the width of the window rather
  // than its height.
  const QString path = "/home/operator/.local/share/client/preferences/" + QString(60, 'x') + "/Account.plist";
  for (const QString& message :
       {QString("This channel is already open."),
        QString("The settings could not be saved. The disk may be full or the folder may not be writable; the "
                "values stay in use until the client quits, and nothing else is lost."),
        "The file could not be written: " + path}) {
    SCOPED_TRACE(message.toStdString());
    AlertService::show(request(message), AlertReply::unguarded([](int) {}));
    const auto windows = openAlertWindows();
    ASSERT_EQ(windows.size(), 1);
    QLabel* shown = nullptr;
    // Looks for the full text, so a message that was shortened before it reached the label is not
    // found and fails the assertion below.
    for (QLabel* label : windows.front()->findChildren<QLabel*>())
      if (label->text() == message) shown = label;
    ASSERT_TRUE(shown);
    EXPECT_TRUE(showsWholeText(shown)) << shown->width() << "x" << shown->height();
    // The window may grow for a long message, but not beyond the screen.
    EXPECT_LE(windows.front()->frameGeometry().width(), shown->screen()->geometry().width());
    ASSERT_TRUE(pressButton(windows.front(), "OK"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Without a window manager nothing would take the keyboard when the alert
// goes: the main window has it again, and with it the field it had.
TEST(AlertWindow, AnsweredTheKeyboardGoesBackToTheMainWindow) {
  AlertService::setPresenter(nullptr);
  QWidget main;
  auto* field = new QLineEdit(&main);
  main.resize(640, 480);
  main.show();
  platform::ModalWindow::setMainWindow(&main);
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // Focus is set only once the window is active; before that, QApplication::focusWidget() would
  // not report the field.
  field->setFocus();
  // The second round starts from the state the first one left, so the focus has to survive
  // repeated alerts, by either key.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    AlertService::show(request("This channel is already open."), AlertReply::unguarded([](int) {}));
    const auto windows = openAlertWindows();
    ASSERT_EQ(windows.size(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(windows.front()));
    QTest::keyClick(keyTarget(), key);
    // Activation can arrive as a later event, so it is waited for; the focus is compared only
    // after that.
    EXPECT_TRUE(spinUntil([&] { return QApplication::activeWindow() == &main; }));
    EXPECT_EQ(QApplication::focusWidget(), field);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  platform::ModalWindow::setMainWindow(nullptr);
}

// A question whose default button cannot be undone (a reset): Return and
// Escape answer Cancel wherever the focus is, and the default button takes
// only its own press.
TEST(AlertWindow, ADestructiveDefaultAnswersOnlyItsOwnPress) {
  AlertService::setPresenter(nullptr);
  // Space alone gives 0, so the focus starts on "Cancel"; Tab then Space gives 1, so Tab reaches
  // "Reset". Return after Tab still gives 0, which shows that it ignores the focus.
  const struct {
    std::vector<Qt::Key> keys;  // none: a click on the default button
    int answer;
  } cases[] = {{{Qt::Key_Return}, 0},           {{Qt::Key_Enter}, 0},        {{Qt::Key_Escape}, 0},
               {{Qt::Key_Space}, 0},            {{Qt::Key_Tab, Qt::Key_Return}, 0},
               {{Qt::Key_Tab, Qt::Key_Escape}, 0}, {{Qt::Key_Tab, Qt::Key_Space}, 1}, {{}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.keys.begin(), c.keys.end())));
    AlertRequest r = request("Reset the client?");
    r.defaultButton = "Reset";
    r.alternateButton = "Cancel";
    r.destructive = true;
    int answer = 99;
    AlertService::show(r, AlertReply::unguarded([&answer](int a) { answer = a; }));
    const auto windows = openAlertWindows();
    ASSERT_EQ(windows.size(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(windows.front()));
    if (c.keys.empty()) {
      for (QPushButton* button : windows.front()->findChildren<QPushButton*>())
        if (button->text() == "Reset") QTest::mouseClick(button, Qt::LeftButton);
    }
    // The target is looked up anew for each key, because Tab moves the focus and the key after it
    // must go to the new control.
    for (const Qt::Key key : c.keys) QTest::keyClick(keyTarget(), key);
    EXPECT_EQ(answer, c.answer);
    if (AlertService::isOpen()) { ASSERT_TRUE(pressButton(windows.front(), "Cancel")); }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
