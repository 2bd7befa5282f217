// The device editor's checks, their alert keys and what a save changes.
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceEditCheck.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/ServerListView_Delegate.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "platform/Plist.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The defaults pass the checks, so a case spells out just the field it is about.
DeviceEditInput input(const QString& name, const QString& address, const QString& port = "80",
                      const QString& user = "admin", const QString& password = "pw") {
  return {name, address, port, user, password};
}

// Keeps the editor's calls to its delegate as text, in order, with the reconnect decision as yes
// or no.
struct EditRecorder : ServerListView_Delegate {
  QStringList calls;
  void ServerListView_Delegate_Device_Add(DeviceItem* item) override { calls << "add " + item->m_strDeviceName(); }
  void ServerListView_Delegate_Device_Modify(DeviceItem* item, bool reConnect) override {
    calls << QString("modify %1 %2").arg(item->m_strDeviceName()).arg(reConnect ? "yes" : "no");
  }
};

class DeviceEditorTest : public ::testing::Test {
 protected:
  // Declared first, so it is set up before the list, file and editor are built and outlives them.
  ProcessStateGuard state{{.root = "editor", .manualClock = false}};
  void SetUp() override {
    // A file left by an earlier test would make fileWritten() true without a save.
    QFile::remove(DeviceListFile::path());
    editor.setDelegate(&recorder);
  }

  // Opens the editor for adding before each save, because SaveEditResponse acts on whichever way
  // the editor was last opened.
  DeviceEditor::SaveResult addDevice(const DeviceEditInput& in) {
    editor.OpenForAdd();
    return editor.SaveEditResponse(in);
  }
  // Tells that the file exists, not when it was written; a test that saves twice removes the file
  // in between.
  bool fileWritten() const { return QFile::exists(DeviceListFile::path()); }

  DeviceList list;
  DeviceListFile file;
  // Takes the list and the file, so it has to be declared after both.
  DeviceEditor editor{list, file};
  EditRecorder recorder;
};

}  // namespace

// The table fixes the limits and the order of the checks: name, address, port, user name. An empty
// name with an empty address reports the title, and port 0 with a 40-character user name reports
// the port. A name may have 18 UTF-16 units and a user name 31. The host comes out in lower case
// without scheme, login, port or path, and the port is taken from its own field:
// Cam.Example.COM:8080 with "80" gives 80. Leading digits are enough, so " 81abc" gives 81.
TEST(DeviceEditCheck, ChecksInTheirOrderWithTheirKeys) {
  // An empty key means that the input passes; host and port are compared just for those cases.
  const struct {
    DeviceEditInput in;
    QString key;
    QString host;
    int port;
  } cases[] = {
      {input("A", "192.168.1.10"), "", "192.168.1.10", 80},
      {input("Cam", "HTTP://Cam.Example.COM:8080/index.html"), "", "cam.example.com", 80},
      {input("Cam", "10.1.2.3/some/path", "554"), "", "10.1.2.3", 554},
      {input("Cam", "admin:pw@host.lan"), "", "host.lan", 80},
      {input(QString(18, 'n'), "h"), "", "h", 80},
      {input(QString(19, 'n'), "h"), "ServerList_Invalid_Device_Title", "", 0},
      {input("", "h"), "ServerList_Invalid_Device_Title", "", 0},
      // 18 UTF-16 units: nine characters outside the basic plane.
      {input(QString::fromUtf8("😀😀😀😀😀😀😀😀😀"), "h"), "", "h", 80},
      {input(QString::fromUtf8("😀😀😀😀😀😀😀😀😀x"), "h"), "ServerList_Invalid_Device_Title", "", 0},
      {input("", ""), "ServerList_Invalid_Device_Title", "", 0},
      {input("A", ""), "ServerList_Invalid_Device_Address", "", 0},
      {input("A", "http://"), "ServerList_Invalid_Device_Address", "", 0},
      {input("A", "bad host"), "ServerList_Invalid_Device_Address", "", 0},
      {input("A", "h", "0"), "ServerList_Invalid_Device_Port", "", 0},
      {input("A", "h", "65536"), "ServerList_Invalid_Device_Port", "", 0},
      {input("A", "h", ""), "ServerList_Invalid_Device_Port", "", 0},
      {input("A", "h", "-80"), "ServerList_Invalid_Device_Port", "", 0},
      {input("A", "h", "99999999999"), "ServerList_Invalid_Device_Port", "", 0},
      {input("A", "h", "65535"), "", "h", 65535},
      {input("A", "h", " 81abc"), "", "h", 81},
      {input("A", "h", "80", QString(31, 'u')), "", "h", 80},
      {input("A", "h", "80", QString(32, 'u')), "ServerList_Invalid_Device_UserName", "", 0},
      {input("A", "h", "80", ""), "", "h", 80},
      {input("A", "h", "0", QString(40, 'u')), "ServerList_Invalid_Device_Port", "", 0},
  };
  for (const auto& c : cases) {
    const DeviceEditCheck::Result r = DeviceEditCheck::check(c.in);
    EXPECT_EQ(r.alertKey, c.key) << c.in.name.toStdString() << " / " << c.in.address.toStdString() << " / "
                                 << c.in.port.toStdString();
    if (c.key.isEmpty()) {
      EXPECT_EQ(r.host, c.host);
      EXPECT_EQ(r.port, c.port);
    }
  }
}

TEST_F(DeviceEditorTest, AddAppendsTellsTheMainViewAndWritesTheFile) {
  const auto r = addDevice(input("Shop", "HTTP://Shop.LAN/x", "8000", "op", "pw"));
  ASSERT_EQ(r.outcome, DeviceEditor::Outcome::Saved);
  ASSERT_EQ(list.count(), 1);
  // The result points at the very item in the list, not at a copy.
  EXPECT_EQ(r.added, list.at(0));
  EXPECT_EQ(list.at(0)->m_strDeviceAddress(), "shop.lan");
  EXPECT_EQ(list.at(0)->m_iDevicePort(), 8000);
  EXPECT_EQ(list.at(0)->m_strDeviceUserPassword(), "pw");
  EXPECT_EQ(recorder.calls, QStringList{"add Shop"});
  EXPECT_TRUE(fileWritten());
}

TEST_F(DeviceEditorTest, DuplicatesAreRefusedAndChangeNothing) {
  addDevice(input("Shop", "10.0.0.1", "80"));
  // Clears the traces of the first save, so that a file or a call found later must come from a
  // refused one.
  QFile::remove(DeviceListFile::path());
  recorder.calls.clear();
  // The first input repeats the name at a new address, the second repeats address and port under a
  // new name; either is enough for a refusal.
  for (const auto& in : {input("Shop", "10.0.0.2"), input("Other", "10.0.0.1", "80")}) {
    const auto r = addDevice(in);
    EXPECT_EQ(r.outcome, DeviceEditor::Outcome::Refused);
    EXPECT_EQ(r.alertKey, "Server_Name_Exist");
  }
  EXPECT_EQ(list.count(), 1);
  EXPECT_TRUE(recorder.calls.isEmpty());
  EXPECT_FALSE(fileWritten());
  // The same address on another port is another device.
  EXPECT_EQ(addDevice(input("Other", "10.0.0.1", "81")).outcome, DeviceEditor::Outcome::Saved);
}

TEST_F(DeviceEditorTest, AnAlertLeavesListFileAndConnectionsAlone) {
  const auto r = addDevice(input("Shop", "h", "0"));
  EXPECT_EQ(r.alertKey, "ServerList_Invalid_Device_Port");
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(fileWritten());
  EXPECT_TRUE(recorder.calls.isEmpty());
}

// The steps build on each other, each starting from what the one before saved. Saving without a
// change still succeeds, writes the file and tells the delegate. A new name changes the tree but
// keeps the link, while a new password, address, port or user name asks for a reconnect.
TEST_F(DeviceEditorTest, ModifyDecidesBetweenReconnectAndRename) {
  addDevice(input("Shop", "10.0.0.1", "80", "admin", "pw"));
  addDevice(input("Yard", "10.0.0.2", "80", "admin", "pw"));
  DeviceItem* shop = list.at(0);
  recorder.calls.clear();
  const struct {
    DeviceEditInput in;
    QString call;
    bool treeChanged;
  } steps[] = {
      {input("Shop", "10.0.0.1", "80", "admin", "pw"), "modify Shop no", false},
      {input("Shop2", "10.0.0.1", "80", "admin", "pw"), "modify Shop2 no", true},
      {input("Shop2", "10.0.0.1", "80", "admin", "new"), "modify Shop2 yes", false},
      {input("Shop2", "10.0.0.9", "80", "admin", "new"), "modify Shop2 yes", false},
      {input("Shop2", "10.0.0.9", "81", "admin", "new"), "modify Shop2 yes", false},
      {input("Shop2", "10.0.0.9", "81", "root", "new"), "modify Shop2 yes", false},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(editor.OpenForModify(true, shop).has_value());
    // Removed after opening, so the file found below was written by this save.
    QFile::remove(DeviceListFile::path());
    const auto r = editor.SaveEditResponse(s.in);
    EXPECT_EQ(r.outcome, DeviceEditor::Outcome::Saved);
    // Taking the record out means that a step which makes no call cannot pass on an older one.
    EXPECT_EQ(recorder.calls.takeLast(), s.call);
    EXPECT_EQ(r.treeChanged, s.treeChanged);
    EXPECT_TRUE(fileWritten());
  }
  EXPECT_EQ(shop->m_strDeviceUserName(), "root");
  // The device itself is not a duplicate of itself; the other one is.
  ASSERT_TRUE(editor.OpenForModify(true, shop).has_value());
  EXPECT_EQ(editor.SaveEditResponse(input("Yard", "10.0.0.9", "81")).alertKey, "Server_Name_Exist");
  EXPECT_EQ(editor.SaveEditResponse(input("Shop3", "10.0.0.2", "80")).alertKey, "Server_Name_Exist");
}

// The first argument tells whether a row is selected. With true the given item is opened, and null
// then stands for a row that is no device; with false the editor goes back to the device it opened
// last, if there is one.
TEST_F(DeviceEditorTest, OpeningToModifyPicksTheDevice) {
  addDevice(input("Shop", "10.0.0.1", "8080", "op", "pw"));
  addDevice(input("Yard", "10.0.0.2"));
  EXPECT_FALSE(editor.OpenForModify(false, nullptr).has_value()) << "nothing opened yet";
  EXPECT_FALSE(editor.OpenForModify(true, nullptr).has_value()) << "a channel row";
  const auto fields = editor.OpenForModify(true, list.at(0));
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->name, "Shop");
  EXPECT_EQ(fields->port, "8080");
  EXPECT_EQ(fields->userName, "op");
  EXPECT_EQ(fields->password, "pw");
  EXPECT_EQ(editor.m_selectedRow(), 0);
  const auto again = editor.OpenForModify(false, nullptr);
  ASSERT_TRUE(again.has_value()) << "reopens the device last opened";
  EXPECT_EQ(again->name, "Shop");
}

TEST_F(DeviceEditorTest, ModifyWithoutADeviceEndsQuietly) {
  addDevice(input("Shop", "10.0.0.1"));
  // Opening without a device also ends the adding mode that addDevice left behind; otherwise the
  // save below would be refused as a duplicate instead of ignored.
  editor.OpenForModify(true, nullptr);
  QFile::remove(DeviceListFile::path());
  recorder.calls.clear();
  const auto r = editor.SaveEditResponse(input("Shop", "10.0.0.1"));
  EXPECT_EQ(r.outcome, DeviceEditor::Outcome::Ignored);
  EXPECT_TRUE(recorder.calls.isEmpty());
  EXPECT_FALSE(fileWritten());
}
