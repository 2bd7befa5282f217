// Saves of the preferences that fail, through the whole shell with the real
// live page: a preferences folder the client has no right to write into, and
// folders in the files' places. The operator is told once per file, the old
// files stay as they were, and the login, the device list in memory and the
// live page go on.
#include <gtest/gtest.h>

#include "platform/TextFormat.h"

#include <QDirIterator>

#include <functional>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LinkTestSupport.h"
#include "ShellFixture.h"
#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "app/LoginView.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/ServerListView.h"
#include "live/PlayOrderFile.h"
#include "platform/TextFormat.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSText.h"
#include "ui/GlobalFunctions.h"
#include "ui/PreferencesSaveAlert.h"

namespace {

constexpr uid_t kNobody = 65534;

// The folder and its files belong to an unprivileged user who may read but
// not write in it; this thread acts as that user while the guard lives (the
// modes do not stop root).
class WithoutWriteRights {
 public:
  explicit WithoutWriteRights(const QString& folder) : m_folder(folder) {
    if (::geteuid() == 0) {
      QDirIterator files(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
      while (files.hasNext()) chownPath(files.next());
      chownPath(folder);
      ::setfsgid(kNobody);
      ::setfsuid(kNobody);
      m_asNobody = true;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  ~WithoutWriteRights() {
    if (m_asNobody) {
      ::setfsuid(0);
      ::setfsgid(0);
    }
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  WithoutWriteRights(const WithoutWriteRights&) = delete;
  WithoutWriteRights& operator=(const WithoutWriteRights&) = delete;

 private:
  static void chownPath(const QString& path) {
    if (::chown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown " << path.toStdString();
  }
  QString m_folder;
  bool m_asNobody = false;
};

QByteArray savedBytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class PreferencesSaveTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PreferencesSaveAlert::resetForTests();
  }
  void TearDown() override {
    main.reset();
    linktest::flushDeferredDeletes();
    PreferencesSaveAlert::resetForTests();
    ShellTest::TearDown();
  }
  static QStringList files() { return {AccountRecord::path(), DeviceListFile::path(), PlayOrderFile::FilePath()}; }
  void writeFiles() {
    shelltest::writeAccount(false, false);
    shelltest::writeDeviceList({{"Old", 1, "4242"}});
    PlayOrderFile::Content order;
    order.visiblePage = 1;
    ASSERT_TRUE(PlayOrderFile::Write(order));
  }
  // Logs in (creating the account first when the view asks for one), adds a
  // device, presses Delete with nothing selected and logs off: each writes
  // its file; then logs in again.
  void useTheClient() {
    main = std::make_unique<CMSMainView>(platform::Rect{0, 0, 1280, 800}, std::make_shared<LiveMainViewParts>());
    main->show();
    logIn();
    ASSERT_TRUE(main->liveView()) << "the login goes on";
    ServerListView* panel = main->serverList();
    const int before = panel->m_pServerListArray().count();
    panel->m_pAddBtn()->click();
    panel->m_pEditTitle()->setText("Added");
    panel->m_pEditAddress()->setText("127.0.0.1");
    panel->m_pEditPort()->setText("2");
    panel->m_pEditAccount()->setText("admin");
    panel->m_pEditPass()->setText("pw");
    panel->SaveEditResponse();
    EXPECT_EQ(panel->m_pServerListArray().count(), before + 1) << "the list in memory keeps the device";
    panel->m_pDeleteBtn()->click();
    main->OPItemClickResponse(main->menuButton(CMSMainView::kLogoff));
    linktest::flushDeferredDeletes();
    logIn();
    EXPECT_TRUE(main->liveView());
  }
  void logIn() {
    LoginView* login = main->loginView();
    ASSERT_TRUE(login);
    if (login->createPanel()) {
      login->registerUserNameField()->setStringValue("admin");
      login->registerPasswordField()->setStringValue("pw");
      login->registerPasswordCheckField()->setStringValue("pw");
      login->createButton()->click();
    }
    login->userNameField()->setStringValue("admin");
    login->passwordField()->setStringValue("pw");
    login->loginButton()->click();
    linktest::flushDeferredDeletes();
  }
  // Answers every alert, so that the waiting ones show too, and counts ours.
  int savesTold() {
    while (alerts->answer(platform::kAlertDefault)) {
    }
    return alertTexts().count(GlobalFunctions::GetLocalString("Preferences_Save_Failed"));
  }

  std::unique_ptr<CMSMainView> main;
};

TEST_F(PreferencesSaveTest, AFolderWithoutWriteRightsIsToldOncePerFileAndItsFilesStayWhole) {
  writeFiles();
  QList<QByteArray> before;
  for (const QString& f : files()) before << savedBytesOf(f);
  {
    WithoutWriteRights guard(platform::Paths::preferencesDir());
    useTheClient();
    main.reset();
    linktest::flushDeferredDeletes();
  }
  EXPECT_EQ(savesTold(), 3) << alertTexts().join(" | ").toStdString();
  for (int i = 0; i < files().size(); ++i) EXPECT_EQ(savedBytesOf(files()[i]), before[i]) << files()[i].toStdString();
}

// The device list and the layout cannot be read from a folder or a pipe in
// their places: each is told once as kept where it is, and the layout is
// then left alone; the device list's and the account's writes are refused,
// each told once as a file that cannot be written, naming it. Nothing waits
// on the pipes.
TEST_F(PreferencesSaveTest, AFolderOrAPipeInAFilesPlaceIsToldOncePerFileAndStays) {
  const struct {
    const char* what;
    std::function<bool(const QString&)> make;
    std::function<bool(const QFileInfo&)> stays;
  } cases[] = {
      {"folders", [](const QString& f) { return QDir().mkpath(f); }, [](const QFileInfo& f) { return f.isDir(); }},
      {"pipes", [](const QString& f) { return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0; },
       [](const QFileInfo& f) { return f.exists() && !f.isFile() && !f.isDir(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& f : files()) {
      QDir(f).removeRecursively();
      QFile::remove(f);
      ASSERT_TRUE(c.make(f)) << f.toStdString();
    }
    PreferencesSaveAlert::resetForTests();
    const qsizetype before = alertTexts().size();
    useTheClient();
    linktest::spinFor(50);
    main.reset();
    linktest::flushDeferredDeletes();
    EXPECT_EQ(savesTold(), 0);
    const QStringList told = alertTexts().mid(before);
    for (const QString& f : {AccountRecord::path(), DeviceListFile::path()}) {
      const QString notWritten =
          platform::TextFormat::fill(GlobalFunctions::GetLocalString("Preferences_File_Not_Writable"), {f});
      EXPECT_EQ(told.count(notWritten), 1) << told.join(" | ").toStdString();
    }
    for (const char* key : {"ServerList_File_Unreadable", "Live_Layout_Unreadable"}) {
      const QString path =
          QString::fromLatin1(key).startsWith("Live") ? PlayOrderFile::FilePath() : DeviceListFile::path();
      EXPECT_EQ(told.count(platform::TextFormat::fill(GlobalFunctions::GetLocalString(key), {path})), 1) << key;
    }
    EXPECT_EQ(told.size(), 4) << told.join(" | ").toStdString();
    for (const QString& f : files()) EXPECT_TRUE(c.stays(QFileInfo(f))) << f.toStdString();
  }
}

}  // namespace
