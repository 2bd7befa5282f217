// The device list against a locked keyring (a private bus and keyring of
// this program, locked over D-Bus as a screen locker does): a device whose
// password the keyring holds is not logged into with an empty password, the
// operator is told once, a write of the list leaves the entry as it is, and
// once the keyring is open again the next retry logs in with the password.
#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "PrivateKeyring.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/HubTimings.h"
#include "device/LinkTimings.h"
#include "platform/CredentialStore.h"
#include "platform/DelayedCall.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

#include <QFile>

#include <gtest/gtest.h>

using linktest::spinFor;
using linktest::spinUntil;
using platform::CredentialStore;
using platform::PlistValue;

namespace {

// One program, one test: the keyring connection lasts for the process.
TEST(DeviceKeyringLocked, LockedKeyringHoldsTheLoginBackAndLeavesTheEntry) {
  PrivateKeyring keyring;
  const QString why = keyring.start();
  if (!why.isEmpty()) {
    if (testenv::servicesRequired()) FAIL() << why.toStdString();
    GTEST_SKIP() << why.toStdString();
  }
  ProcessStateGuard state{{.root = "devices-keyring-locked", .keyring = CredentialStore::Backend::System}};
  platform::ManualScheduler& clock = state.clock();
  sim::SimRov3Recorder sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(CredentialStore::store("7001", "secret"));
  ASSERT_TRUE(CredentialStore::store("7002", "other"));
  ASSERT_TRUE(platform::Plist::writeXml(
      DeviceListFile::path(), PlistValue::array({hubtest::loopbackEntry("Locked", sim.httpPort(), "7001"),
                                                 hubtest::loopbackEntry("Also", 1, "7002")})));
  ASSERT_TRUE(keyring.lock());

  DeviceList list;
  DeviceListFile file;
  int told = 0;
  file.setPasswordNotKeptHandler([&] { ++told; });
  file.ReadDeviceListFromFile(list);
  ASSERT_EQ(list.count(), 2);
  DeviceItem* item = list.at(0);
  EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Unread);
  EXPECT_EQ(item->m_strDeviceUserPassword(), "");
  EXPECT_EQ(told, 1) << "told once for both devices";

  DeviceHub hub(list);
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  hub.setDevicePanel(&panel);
  hub.setPageShell(&shell);
  hub.setListFile(&file);
  file.setPasswordReadHandler([&](DeviceItem& read) { hub.ServerListView_Delegate_Password_Read(&read); });
  hub.ConnectServerList();
  spinFor(200);
  EXPECT_EQ(sim.http().requestCount(), 0) << "no login is tried without the password";
  ASSERT_TRUE(item->retryCall() && item->retryCall()->isPending()) << "tried again later";
  clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] { return item->passwordState() == DeviceItem::PasswordState::Unread; }, 8000));
  spinFor(100);
  EXPECT_EQ(sim.http().requestCount(), 0) << "still locked";

  // A write while locked (an edit of the other device) leaves both entries.
  list.at(1)->setM_strDeviceName("Renamed");
  EXPECT_TRUE(file.SaveDeviceListToFile(list));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(keyring.lockedState(), "true") << "the client never unlocks the keyring itself";

  ASSERT_TRUE(keyring.unlock());
  EXPECT_EQ(PrivateKeyring::lookUp(CredentialStore::keyAttribute(), "7001"), "secret");
  EXPECT_EQ(PrivateKeyring::lookUp(CredentialStore::keyAttribute(), "7002"), "other");
  clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }, 8000));
  EXPECT_EQ(item->m_strDeviceUserPassword(), "secret");
  EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Stored);

  hub.DestroyAllConnect();
  linktest::flushDeferredDeletes();
}

}  // namespace
