// The login view on the offscreen platform: first start, login, remember,
// automatic login, failures, the reset offer and the reset, with the state of
// Account.plist and of the credential store after each step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include "LinkTestSupport.h"
#include "PixelProbe.h"
#include "ShellFixture.h"
#include "app/AccountPassword.h"
#include "app/LoginView.h"
#include "devices/DeviceListFile.h"
#include "devices/DeviceUUID.h"
#include "devices/ServerListView.h"
#include "platform/Plist.h"
#include "ui/GlobalFunctions.h"

using shelltest::accountEntries;
using shelltest::prefs;
using shelltest::remembered;
using shelltest::writeEntries;

namespace {

// Expected alert texts come from the same string table as the view's own, so the checks hold
// whatever the wording of the language in use.
QString loginText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

const QString kShowLive = QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage);
const QString kReset = QString::fromLatin1(platform::NotificationCenter::kResetAccount);

// The tests run one or more views against one keyring. Notifications gather in posted and alerts
// wait in the alerts presenter until a test answers them. Calls to the keyring end later, on its
// own thread, so a test settles before it reads the credential store.
class LoginViewTest : public shelltest::ShellTest {
 protected:
  // The view shown, once the keyring answered what it asked at its start.
  std::unique_ptr<LoginView> make(bool needAutoLogin = true) {
    auto view = std::make_unique<LoginView>(platform::Rect{0, 0, 1000, 700}, needAutoLogin, keyring);
    view->show();
    // The remembered password reaches the form with the keyring's answer. Without this wait a test
    // could read the password field while it is still empty.
    settle();
    return view;
  }
  // Waits for the keyring's answers (its calls run on a thread of their own).
  void settle() { EXPECT_TRUE(linktest::spinUntil([&] { return !keyring.busy(); })); }

  // The keyring belongs to the fixture and not to a view, so a store or removal begun by a view
  // can still end after that view is gone. Views are locals of the test bodies and are destroyed
  // before it.
  RememberedPassword keyring;
  // The account written here has the name "admin" and the password "pw", which the tests type for
  // a login that succeeds.
  static void account(bool remember, bool autoLogin) { shelltest::writeAccount(remember, autoLogin); }
  // Sets the texts directly, without focus or key events; the tests of the keyboard go through
  // KeyboardWindow instead.
  static void type(LoginView& v, const QString& user, const QString& password) {
    v.userNameField()->setStringValue(user);
    v.passwordField()->setStringValue(password);
  }
  // Clicks near the top left corner, where mouseClick would otherwise take the widget's centre.
  static void press(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
};

// No account file exists yet, so the view starts with the create form. Creating the account leads
// to a filled login form but does not log in: the live page is asked for by the login key's own
// press.
TEST_F(LoginViewTest, FirstStartCreatesTheAccountThenLoginOpensTheLivePage) {
  auto v = make();
  ASSERT_TRUE(v->createPanel());
  EXPECT_FALSE(v->loginPanel());
  v->registerUserNameField()->setStringValue("Admin");
  // The space inside the password must come through unchanged, both to the login form and to the
  // stored entry.
  v->registerPasswordField()->setStringValue("pa ss");
  v->registerPasswordCheckField()->setStringValue("pa ss");
  v->createButton()->click();

  EXPECT_FALSE(v->createPanel());
  ASSERT_TRUE(v->loginPanel());
  EXPECT_EQ(v->userNameField()->stringValue(), "Admin");
  EXPECT_EQ(v->passwordField()->stringValue(), "pa ss");
  // Eight entries make up the file. Entry 4 is where a password in clear would stand and stays
  // empty; entry 5 is remember and entry 6 automatic login, each "0" or "1".
  QStringList e = accountEntries();
  ASSERT_EQ(e.size(), 8);
  EXPECT_EQ(e[0], "1");
  EXPECT_EQ(e[1], "Admin");
  // Checked with matches() instead of against the typed text, so the test does not depend on the
  // form in which the entry is kept.
  EXPECT_TRUE(AccountPassword::matches(e[2], "pa ss"));
  EXPECT_EQ(e[3], "Admin");
  EXPECT_EQ(e[4], "");
  EXPECT_EQ(e.mid(5), (QStringList{"0", "0", "1"}));
  // A store begun by the create key would end on the keyring's thread; reading before it is idle
  // could miss a password wrongly kept.
  settle();
  EXPECT_FALSE(remembered().has_value());
  EXPECT_TRUE(posted.isEmpty());

  v->loginButton()->click();
  EXPECT_EQ(posted, QStringList{kShowLive});
  EXPECT_TRUE(alerts->shown().isEmpty());
  EXPECT_EQ(accountEntries()[4], "");
  settle();
  EXPECT_FALSE(remembered().has_value());
}

// Two empty passwords are equal, yet they are reported as an invalid password and not as a failed
// check. The last two rows show that the repeated password is compared exactly: "pW" differs in
// case and "pw " by a trailing space.
TEST_F(LoginViewTest, CreateRejectsEachBadInputWithItsAlertAndWritesNothing) {
  const struct {
    const char *user, *password, *again, *key;
  } cases[] = {{"", "pw", "pw", "Login_Username_Invalid"},
               {"admin", "", "", "Login_Password_Invalid"},
               {"admin", "pw", "pW", "Login_Password_Check_Fail"},
               {"admin", "pw", "pw ", "Login_Password_Check_Fail"}};
  auto v = make();
  for (const auto& c : cases) {
    v->registerUserNameField()->setStringValue(c.user);
    v->registerPasswordField()->setStringValue(c.password);
    v->registerPasswordCheckField()->setStringValue(c.again);
    v->createButton()->click();
    EXPECT_EQ(alerts->current().message, loginText(c.key)) << c.key;
    // Each alert is answered before the next row, so that current() there is the alert of that
    // row.
    alerts->answer(platform::kAlertDefault);
    EXPECT_TRUE(v->createPanel());
  }
  EXPECT_FALSE(QFile::exists(AccountRecord::path()));
}

// The first view turns the choice on and logs in, the second finds it and logs in by itself, and
// the third stands for the form after a log-off.
TEST_F(LoginViewTest, RememberAndAutomaticLoginFillTheFormAndLogInOnceAfterATenthOfASecond) {
  account(false, false);
  {
    auto v = make();
    type(*v, "admin", "pw");
    // The account was written with both boxes off, so the tick found on remember comes from this
    // press: an automatic login needs a remembered password.
    press(v->autoLoginCheck());
    EXPECT_TRUE(v->rememberCheck()->GetCheckState());
    v->loginButton()->click();
  }
  ASSERT_EQ(posted, QStringList{kShowLive});
  QStringList e = accountEntries();
  EXPECT_EQ(e[4], "");
  EXPECT_EQ(e[5], "1");
  EXPECT_EQ(e[6], "1");
  // The view has already been destroyed here; the fixture's keyring still completes the store that
  // its login began.
  settle();
  EXPECT_EQ(remembered(), QString("pw"));

  auto next = make(true);
  EXPECT_EQ(next->userNameField()->stringValue(), "admin");
  EXPECT_EQ(next->passwordField()->stringValue(), "pw");
  EXPECT_TRUE(next->rememberCheck()->GetCheckState());
  EXPECT_TRUE(next->autoLoginCheck()->GetCheckState());
  ASSERT_TRUE(next->autoLoginPending());
  // Steps to one millisecond before the delay ends, where the count is still the 1 of the first
  // view's login; the next millisecond brings the second notification.
  clock.advance(LoginView::kAutoLoginDelayMilliseconds - 1);
  EXPECT_EQ(posted.size(), 1);
  clock.advance(1);
  EXPECT_EQ(posted.size(), 2);

  // With needAutoLogin false the box stays ticked but no login is pending; otherwise a log-off
  // would lead straight back in.
  auto afterLogOff = make(false);
  EXPECT_TRUE(afterLogOff->autoLoginCheck()->GetCheckState());
  EXPECT_FALSE(afterLogOff->autoLoginPending());
}

// Remember and automatic login start on. Unticking remember clears both, ticking automatic login
// sets both, unticking it leaves remember on, and the last press clears remember. The login then
// writes "0" for both and removes the password from the store.
TEST_F(LoginViewTest, UncheckingRememberUnchecksAutomaticLoginAndForgetsThePassword) {
  account(true, true);
  auto v = make(false);
  press(v->rememberCheck());
  EXPECT_FALSE(v->rememberCheck()->GetCheckState());
  EXPECT_FALSE(v->autoLoginCheck()->GetCheckState());
  press(v->autoLoginCheck());
  EXPECT_TRUE(v->rememberCheck()->GetCheckState());
  press(v->autoLoginCheck());
  EXPECT_TRUE(v->rememberCheck()->GetCheckState());
  press(v->rememberCheck());
  v->loginButton()->click();
  EXPECT_EQ(accountEntries().mid(4, 3), (QStringList{"", "0", "0"}));
  settle();
  EXPECT_FALSE(remembered().has_value());
}

// A wrong name and a wrong password give the same message, so the operator is not told which of
// the two was wrong.
TEST_F(LoginViewTest, LoginRejectsEmptyFieldsAndNamesThatDifferInCase) {
  account(false, false);
  auto v = make();
  // The file's bytes are taken before the attempts and compared after them: a refused login must
  // not rewrite the account.
  const QByteArray before = [] {
    QFile f(AccountRecord::path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // The rows depend on their number: the third failed login brings the reset offer instead of
  // "Login_Failed". The two rows with an empty field do not count as failures, so the last two are
  // failures one and two. One more wrong pair here would meet the offer.
  const struct {
    const char *user, *password, *key;
  } cases[] = {{"", "pw", "Login_Username_Invalid"},
               {"admin", "", "Login_Password_Invalid"},
               {"Admin", "pw", "Login_Failed"},
               {"admin", "PW", "Login_Failed"}};
  for (const auto& c : cases) {
    type(*v, c.user, c.password);
    v->loginButton()->click();
    EXPECT_EQ(alerts->current().message, loginText(c.key)) << c.user << "/" << c.password;
    alerts->answer(platform::kAlertDefault);
  }
  EXPECT_TRUE(posted.isEmpty());
  QFile f(AccountRecord::path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// The first two failures give the plain message and the third the offer. Cancel does not set the
// count back, so the next failure, the fourth, brings the offer again.
TEST_F(LoginViewTest, ThirdFailureOffersTheResetAndCancelKeepsOfferingIt) {
  account(false, false);
  auto v = make();
  type(*v, "admin", "wrong");
  for (int i = 0; i < 2; ++i) {
    v->loginButton()->click();
    EXPECT_EQ(alerts->current().message, loginText("Login_Failed"));
    alerts->answer(platform::kAlertDefault);
  }
  v->loginButton()->click();
  const platform::AlertRequest offer = alerts->current();
  EXPECT_EQ(offer.message, loginText("Login_Forget_Message"));
  EXPECT_EQ(offer.defaultButton, loginText("Login_Forget_Reset"));
  EXPECT_EQ(offer.alternateButton, loginText("Login_Forget_Cancel"));
  EXPECT_EQ(offer.otherButton, "");
  EXPECT_EQ(offer.detail, "");
  alerts->answer(platform::kAlertAlternate);
  EXPECT_EQ(v->errorCheckCount(), 3);
  EXPECT_TRUE(v->loginPanel());

  v->loginButton()->click();
  EXPECT_EQ(alerts->current().message, loginText("Login_Forget_Message"));
  // The offer has no third button, but this answer too must leave the account alone: the reset
  // belongs to the default button.
  alerts->answer(platform::kAlertOther);
  EXPECT_TRUE(QFile::exists(AccountRecord::path()));
  EXPECT_TRUE(posted.isEmpty());
}

// A reset has to clear three files and the store entries of the account and of the listed devices,
// while an entry under a key that is not in the device list stays.
TEST_F(LoginViewTest, ResetDeletesTheFilesAndTheirStoreEntriesAndReturnsToCreate) {
  account(true, true);
  const QString device = "1234567890", other = "99";
  platform::PlistValue::Array devices;
  for (const QString& uuid : {device, other}) {
    platform::PlistValue::Array fields;
    // The fifth field, the password's place, is left empty; the sixth is the uuid, which is also
    // the key of the device's password in the store.
    for (const QString& f : {QString("Sim"), QString("127.0.0.1"), QString("80"), QString("admin"), QString(), uuid}) {
      fields.push_back(platform::PlistValue::string(f));
    }
    devices.push_back(platform::PlistValue::array(std::move(fields)));
    platform::CredentialStore::store(uuid, "device-pw");
  }
  ASSERT_TRUE(platform::Plist::writeXml(prefs("DeviceList.plist"), platform::PlistValue::array(std::move(devices))));
  // The content does not matter here: the test asks just whether the file is gone afterwards.
  writeEntries(prefs("PlayOrderList.plist"), {"layout"});
  // This key appears in no device of the list, so it shows that the reset removes entries by the
  // list and does not empty the store.
  platform::CredentialStore::store("5555", "not listed");

  auto v = make(false);
  type(*v, "admin", "nope");
  // The keyring holds its calls: the reset does not wait for it.
  platform::CredentialStore::allowCallsForTests(0);
  // Five seconds leaves room for a slow machine and is still well under the 20 seconds that one
  // held call would take.
  QElapsedTimer took;
  took.start();
  for (int i = 0; i < 3; ++i) {
    v->loginButton()->click();
    // The same answer does two things: it closes the plain failure alert in the first two rounds
    // and takes the reset in the third.
    alerts->answer(platform::kAlertDefault);
  }
  EXPECT_LT(took.elapsed(), 5000) << "the window waited for the keyring (a held call waits 20 s)";
  EXPECT_EQ(posted, QStringList{kReset});
  for (const char* name : {"Account.plist", "DeviceList.plist", "PlayOrderList.plist"}) {
    EXPECT_FALSE(QFile::exists(prefs(name))) << name;
  }
  // The files are already gone while the removals from the store are still held, which shows that
  // the reset did not wait for them.
  EXPECT_TRUE(keyring.busy());
  // The calls must be let go before settle(), which would otherwise wait for answers that are held
  // back.
  platform::CredentialStore::allowCallsForTests(-1);
  settle();
  EXPECT_FALSE(remembered().has_value());
  EXPECT_FALSE(platform::CredentialStore::read(device).has_value());
  EXPECT_FALSE(platform::CredentialStore::read(other).has_value());
  EXPECT_EQ(platform::CredentialStore::read("5555"), QString("not listed"));
  // The view's own copy of the account is cleared as well, not just the file; otherwise the form
  // could still take the old account as created.
  EXPECT_FALSE(v->account().m_bCreateAccount);
  EXPECT_FALSE(v->needAutoLogin());
  // A deferred delete runs when events are processed, so it is flushed before the panels are
  // looked at.
  linktest::flushDeferredDeletes();
  EXPECT_FALSE(v->loginPanel());
  ASSERT_TRUE(v->createPanel());
  EXPECT_EQ(v->registerUserNameField()->stringValue(), "");
}

// The file asks for an automatic login but the store has no password. The attempt is made when the
// delay ends and stops at the check for an empty password, as a press on the login key would.
TEST_F(LoginViewTest, AutomaticLoginWithTheStoreEntryMissingAsksForThePassword) {
  account(true, true);
  // Comes after account(), which puts the password into the store.
  platform::CredentialStore::remove(AccountRecord::credentialKey());
  auto v = make(true);
  EXPECT_EQ(v->passwordField()->stringValue(), "");
  clock.advance(LoginView::kAutoLoginDelayMilliseconds);
  EXPECT_EQ(alerts->current().message, loginText("Login_Password_Invalid"));
  EXPECT_TRUE(posted.isEmpty());
  EXPECT_TRUE(v->loginPanel());
}

TEST_F(LoginViewTest, DamagedAccountFilesShowTheCreateScreen) {
  // In turn: no entries at all, a "0" where a created account has "1" with too few entries after
  // it, and a single entry of other text.
  const QStringList cases[] = {{}, {"0", "admin", "pw"}, {"garbage"}};
  for (const QStringList& entries : cases) {
    writeEntries(AccountRecord::path(), entries);
    auto v = make();
    EXPECT_TRUE(v->createPanel()) << entries.join(',').toStdString();
  }
  // The file has to go first, since a directory cannot be made at a path where a file stands.
  QFile::remove(AccountRecord::path());
  // A directory at the account's path can be neither read nor written as a file. The account
  // created next therefore lives in the view's memory, which is enough to log in for this run.
  ASSERT_TRUE(QDir().mkpath(AccountRecord::path()));
  auto v = make();
  ASSERT_TRUE(v->createPanel());
  v->registerUserNameField()->setStringValue("admin");
  v->registerPasswordField()->setStringValue("pw");
  v->registerPasswordCheckField()->setStringValue("pw");
  v->createButton()->click();
  ASSERT_TRUE(v->loginPanel());
  v->loginButton()->click();
  EXPECT_EQ(posted, QStringList{kShowLive});
  EXPECT_TRUE(QFileInfo(AccountRecord::path()).isDir());
}

}  // namespace

TEST_F(LoginViewTest, CheckBoxesShowTheirWholeTextBesideTheBox) {
  account(false, false);
  auto v = make();
  for (BaseNSCheckBox* box : {v->rememberCheck(), v->autoLoginCheck()}) {
    ASSERT_TRUE(box);
    BaseNSLable* label = box->pTextLable();
    const QString text = label->text();
    // The text's advance width must fit inside the label's contents, or its end would be cut.
    EXPECT_GE(label->contentsRect().width(), QFontMetrics(label->font()).horizontalAdvance(text))
        << text.toStdString() << " is cut";
    // Capitals only, so that the ink spans from the line's top to its base.
    label->setText("HHH");
    // The box is drawn with the letters and again without text; the rectangle in which the two
    // pictures differ is the ink of the letters alone.
    const QImage drawn = pixelprobe::render(box);
    label->setText(QString());
    const QRect ink = pixelprobe::difference(drawn, pixelprobe::render(box));
    label->setText("gjpq");
    const QImage tails = pixelprobe::render(box);
    label->setText(QString());
    const QRect below = pixelprobe::difference(tails, pixelprobe::render(box));
    // The last row of the box has the index height - 1. Ink that ends above it has a free row
    // below, whereas ink in that row may go on past the edge.
    EXPECT_LT(below.bottom(), box->height() - 1) << text.toStdString() << ": letters below the line are cut";
    label->setText(text);
    const QRect square = box->checkImageView()->geometry();
    // Top plus bottom is twice the middle, which avoids halves, so a difference of 2 allows one
    // pixel. Ink in rows 5 to 14 gives 19 and a box in rows 4 to 17 gives 21: the middles 9.5 and
    // 10.5 just pass.
    EXPECT_LE(std::abs((ink.top() + ink.bottom()) - (square.top() + square.bottom())), 2)
        << text.toStdString() << ": the text's middle lies at " << (ink.top() + ink.bottom()) / 2.0
        << ", the box's at " << (square.top() + square.bottom()) / 2.0;
  }
}

namespace {

// A window holding a field of its own beneath the login view, as the main
// window holds its pages, with the keyboard in that window.
struct KeyboardWindow {
  // The order of the members matters. They are destroyed from last to first, so the view goes
  // while its keyring and its parent window still exist, and the window no longer has it as a
  // child to delete.
  QWidget window;
  // Owned by the window as its child. Its text must stay empty: a letter here would mean that a
  // key meant for the login view reached the page beneath it.
  QLineEdit* beneath = new QLineEdit(&window);
  // This keyring is separate from the fixture's, so settle() does not wait for it; the constructor
  // does its own waiting.
  RememberedPassword keyring;
  std::unique_ptr<LoginView> view;

  KeyboardWindow() {
    window.resize(1000, 700);
    view = std::make_unique<LoginView>(platform::Rect{0, 0, 1000, 700}, true, keyring);
    // Whether the password field is empty depends on the keyring's answer, so that is awaited
    // before the window is shown and a test looks at the focus.
    linktest::spinUntil([&] { return !keyring.busy(); });
    // Done before the window is shown, because a child added to a visible window stays hidden
    // until it is shown itself. As the newest child, the view also lies above the field beneath.
    view->setParent(&window);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
  }
  // Asked anew for each key or text, so what is typed after a Tab goes to the widget that Tab led
  // to.
  static QWidget* focus() { return QApplication::focusWidget(); }
  static void typeText(const QString& text) { QTest::keyClicks(focus(), text); }
  static void press(Qt::Key key) { QTest::keyClick(focus(), key); }
  // With the keyboard in the window, the user name and then, after Tab, the password.
  bool typeLogin(const QString& user, const QString& password) {
    // A fatal gtest assertion cannot be used in a function that returns a value, so the result is
    // handed back for the caller to assert.
    if (!QTest::qWaitForWindowActive(&window)) return false;
    typeText(user);
    press(Qt::Key_Tab);
    typeText(password);
    return true;
  }
};

}  // namespace

TEST_F(LoginViewTest, TheLoginFormAnswersTheKeyboard) {
  account(false, false);
  KeyboardWindow w;
  LoginView& v = *w.view;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  ASSERT_EQ(w.focus(), v.userNameField()) << "the first empty field has the focus";
  w.typeText("admin");
  w.press(Qt::Key_Tab);
  ASSERT_EQ(w.focus(), v.passwordField());
  w.typeText("pw");
  EXPECT_EQ(v.userNameField()->text(), "admin");
  EXPECT_EQ(v.passwordField()->text(), "pw");
  EXPECT_EQ(v.passwordField()->echoMode(), QLineEdit::Password);
  EXPECT_NE(v.passwordField()->displayText(), "pw");
  // Tab goes on to the check boxes and the key, each marked while it has
  // the focus, and round to the first field.
  for (QWidget* next : std::initializer_list<QWidget*>{v.rememberCheck(), v.autoLoginCheck(), v.loginButton()}) {
    // Taken before Tab, while the widget does not have the focus, so that a difference afterwards
    // is the focus mark.
    const QImage unmarked = next->grab().toImage();
    w.press(Qt::Key_Tab);
    ASSERT_EQ(w.focus(), next) << next->metaObject()->className();
    EXPECT_NE(next->grab().toImage(), unmarked) << next->metaObject()->className() << ": no focus mark";
  }
  w.press(Qt::Key_Backtab);
  ASSERT_EQ(w.focus(), v.autoLoginCheck());
  w.press(Qt::Key_Space);
  EXPECT_TRUE(v.autoLoginCheck()->GetCheckState()) << "Space ticks the box";
  EXPECT_TRUE(v.rememberCheck()->GetCheckState()) << "and tells the view, which ticks remember";
  // Unticking automatic login leaves remember ticked, which is why entry 5 is "1" after the login
  // below.
  w.press(Qt::Key_Space);
  EXPECT_FALSE(v.autoLoginCheck()->GetCheckState());
  w.press(Qt::Key_Tab);
  // The first Tab goes from the automatic login box to the login key, the second from there round
  // to the user name.
  w.press(Qt::Key_Tab);
  EXPECT_EQ(w.focus(), v.userNameField()) << "Tab goes round the form";
  w.press(Qt::Key_Backtab);
  EXPECT_EQ(w.focus(), v.loginButton());
  EXPECT_TRUE(w.beneath->text().isEmpty());
  EXPECT_TRUE(posted.isEmpty());
  w.press(Qt::Key_Space);
  EXPECT_EQ(posted, QStringList{kShowLive}) << "Space presses the login key";
  EXPECT_TRUE(alerts->shown().isEmpty());
  EXPECT_EQ(accountEntries()[5], "1") << "remember, ticked with Space, was kept";
}

TEST_F(LoginViewTest, ReturnInTheLoginFormPressesItsKey) {
  account(false, false);
  KeyboardWindow w;
  LoginView& v = *w.view;
  ASSERT_TRUE(w.typeLogin("admin", "pw"));
  // The focus is still in the password field, so Return works from a field and not just on the key
  // itself.
  w.press(Qt::Key_Return);
  EXPECT_EQ(posted, QStringList{kShowLive}) << "Return presses the login key";
  EXPECT_TRUE(v.loginPanel());
}

// From the third failure on, the reset offer: Return and Escape, which
// answered each "Login failed", keep the account; Reset takes its own press.
TEST_F(LoginViewTest, OnlyItsOwnPressTakesTheResetOffer) {
  // Without the fixture's presenter the alerts come up as real modal windows, which can take the
  // keys sent below.
  platform::AlertService::setPresenter(nullptr);
  account(false, false);
  KeyboardWindow w;
  LoginView& v = *w.view;
  ASSERT_TRUE(w.typeLogin("admin", "wrong"));
  // Used right after the key press that raises an alert. It waits until the alert can take keys,
  // sends each to the widget focused at that moment, then waits until the login window is active
  // again; otherwise the next press could go to the closing alert.
  auto answer = [&](std::initializer_list<Qt::Key> keys) {
    ASSERT_TRUE(linktest::spinUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(QApplication::activeModalWidget()));
    for (Qt::Key key : keys) QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(linktest::spinUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(linktest::spinUntil([&] { return QApplication::activeWindow() == &w.window; }));
  };
  // Runs one time fewer than the attempts that bring the offer: with the offer at the third
  // failure, attempts 1 and 2 get the plain message here.
  for (int attempt = 1; attempt < LoginView::kResetOfferAttempts; ++attempt) {
    w.press(Qt::Key_Return);
    answer({Qt::Key_Return});
  }
  // Each round is a further failure that brings the offer again. The last pair shows that Return
  // keeps the account even after Tab has moved the focus.
  for (const auto keys : {std::initializer_list<Qt::Key>{Qt::Key_Return}, {Qt::Key_Escape}, {Qt::Key_Tab, Qt::Key_Return}}) {
    w.press(Qt::Key_Return);
    answer(keys);
    EXPECT_TRUE(QFile::exists(AccountRecord::path()));
    EXPECT_TRUE(v.loginPanel());
    EXPECT_TRUE(posted.isEmpty());
  }
  w.press(Qt::Key_Return);
  // The same Tab as in the last refused pair, but Space presses the focused button, and that takes
  // the reset.
  answer({Qt::Key_Tab, Qt::Key_Space});
  EXPECT_EQ(posted, QStringList{kReset});
  EXPECT_FALSE(QFile::exists(AccountRecord::path()));
  linktest::flushDeferredDeletes();
  EXPECT_TRUE(v.createPanel());
}

TEST_F(LoginViewTest, TheFirstEmptyFieldHasTheFocus) {
  const struct {
    bool remember;
    bool keepPassword;
    int focused;  // 0 user name, 1 password
  } cases[] = {{false, false, 0}, {true, true, 0}, {true, false, 1}};
  for (const auto& c : cases) {
    // The two flags are shown as digits: the rows appear in a failure as 0, 11 and 10.
    SCOPED_TRACE(c.remember * 10 + c.keepPassword);
    account(c.remember, false);
    // Must come before the window is made, since the view asks the keyring at its start.
    if (!c.keepPassword) platform::CredentialStore::remove(AccountRecord::credentialKey());
    KeyboardWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_EQ(w.focus(), c.focused == 0 ? w.view->userNameField() : w.view->passwordField());
  }
}

TEST_F(LoginViewTest, TheCreateFormAnswersTheKeyboardAndThenTheLoginForm) {
  // No account was written, so the view in this window opens with the create form.
  KeyboardWindow w;
  LoginView& v = *w.view;
  ASSERT_TRUE(v.createPanel());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  ASSERT_EQ(w.focus(), v.registerUserNameField());
  w.typeText("Admin");
  w.press(Qt::Key_Tab);
  ASSERT_EQ(w.focus(), v.registerPasswordField());
  w.typeText("secret");
  w.press(Qt::Key_Tab);
  ASSERT_EQ(w.focus(), v.registerPasswordCheckField());
  w.typeText("secret");
  for (BaseNSText* field : {v.registerPasswordField(), v.registerPasswordCheckField()}) {
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_NE(field->displayText(), "secret");
  }
  EXPECT_EQ(v.registerUserNameField()->text(), "Admin");
  w.press(Qt::Key_Tab);
  EXPECT_EQ(w.focus(), v.createButton()) << "Tab goes on to the form's key";
  w.press(Qt::Key_Tab);
  EXPECT_EQ(w.focus(), v.registerUserNameField()) << "and round to the first field";
  // The focus is back in the user name field, so Return creates the account from a field other
  // than the last.
  w.press(Qt::Key_Return);
  ASSERT_TRUE(v.loginPanel()) << "Return presses the create key";
  EXPECT_TRUE(alerts->shown().isEmpty());
  // Both login fields are already filled from the create form, so the focus falls to the user
  // name, and Return can log in at once.
  EXPECT_EQ(w.focus(), v.userNameField());
  EXPECT_TRUE(posted.isEmpty());
  w.press(Qt::Key_Return);
  EXPECT_EQ(posted, QStringList{kShowLive});
  EXPECT_TRUE(w.beneath->text().isEmpty());
}

// While the keyring hangs, the login screen shows at once (the remembered
// password is typed instead) and a login with remember goes on at once; a
// keyring that then does not take the password has the operator told.
TEST_F(LoginViewTest, ALoginWithRememberGoesOnAtOnceWhileTheKeyringHangs) {
  account(true, false);
  // Held before the view is made, so that its first question to the keyring already stays without
  // an answer.
  platform::CredentialStore::allowCallsForTests(0);
  QElapsedTimer took;
  took.start();
  // Made here and not with make(), which would wait for the keyring that this test holds up.
  auto v = std::make_unique<LoginView>(platform::Rect{0, 0, 1000, 700}, true, keyring);
  v->show();
  EXPECT_EQ(v->passwordField()->stringValue(), "");
  type(*v, "admin", "pw");
  ASSERT_TRUE(v->rememberCheck()->GetCheckState());
  v->loginButton()->click();
  EXPECT_LT(took.elapsed(), 5000) << "the window waited for the keyring (a held call waits 20 s)";
  EXPECT_EQ(posted, QStringList{kShowLive});
  EXPECT_TRUE(keyring.busy());
  // The view goes while the store is still waiting, so the alert expected below must come without
  // it.
  v.reset();

  // The backend is changed while the call is still held. Let go first, the call could reach a
  // keyring that takes the password, and there would be nothing to tell.
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::Silent);
  platform::CredentialStore::allowCallsForTests(-1);
  settle();
  EXPECT_EQ(alertTexts().count(loginText("Login_Password_Not_Remembered")), 1) << alertTexts().join('\n').toStdString();
  // The choice to remember stays in the file although the password could not be stored.
  EXPECT_EQ(accountEntries()[5], "1");
  EXPECT_EQ(accountEntries()[4], "") << "never written in clear";
}

// "Remember me" and "Auto login" while the keyring does not answer: no
// login is tried without the password, the operator is told that the
// keyring did not answer and to type it, and that one alert stands for the
// outage: the login typed then (whose password the keyring does not take)
// and the device list read after it (whose passwords it holds back) tell
// nothing more.
TEST_F(LoginViewTest, AnAutomaticLoginWhileTheKeyringDoesNotAnswerAsksOnceToTypeThePassword) {
  account(true, true);
  // A listed device with its password field empty gives the device list something to ask the
  // keyring for when it is read at the end.
  platform::PlistValue device = platform::PlistValue::array();
  for (const QString& field : {QString("dvr"), QString("127.0.0.1"), QString("9000"), QString("admin"), QString(),
                               DeviceUUID::generate()})
    device.append(platform::PlistValue::string(field));
  platform::PlistValue devices = platform::PlistValue::array();
  devices.append(device);
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), devices));
  // Comes after account(), so the password was stored but can no longer be read.
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::Silent);
  auto v = make(true);
  clock.advance(LoginView::kAutoLoginDelayMilliseconds);
  EXPECT_EQ(alertTexts(), QStringList{loginText("Login_Keyring_Password_Not_Read")});
  EXPECT_TRUE(posted.isEmpty());
  EXPECT_TRUE(v->loginPanel());
  if (alerts->isShowing()) alerts->answer(platform::kAlertDefault);

  type(*v, "admin", "pw");
  v->loginButton()->click();
  // The alert for a password not taken would come with the keyring's answer, so the count at the
  // end means something only after this wait.
  settle();
  EXPECT_EQ(posted, QStringList{kShowLive});
  ServerListView list({0, 0, 300, 600});
  list.show();
  EXPECT_EQ(alertTexts().size(), 1) << alertTexts().join('\n').toStdString();
}
