// The hub with each device family's simulator: a device added in the editor
// is found and logged in with the password from the store, shows its
// channels, streams on a live request, and goes when deleted; a wrong
// password is not retried; a device that takes the link and never answers
// the login is told as a lost link and tried again.
#include "FamilyTestSupport.h"
#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimPackets.h"
#include "SimPcDvr.h"
#include "SimPcDvrDataPort.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/HubTimings.h"
#include "device/ConnectAtom.h"
#include "device/LinkTimings.h"
#include "platform/CredentialStore.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"

#include <QFile>

#include <gtest/gtest.h>

using familytest::hex;
using linktest::spinFor;
using linktest::spinUntil;

namespace {

template <typename Sim>
bool packetSent(const Sim& sim, const QByteArray& packet) {
  return spinUntil([&] { return sim.packets().contains(packet); });
}

// What differs between the families: the server type, and how the live
// request for channel 0 shows at the device.
struct Dvr2 {
  sim::SimDvr2Recorder sim;
  static constexpr int kType = 5;
  bool liveArrived() {
    return packetSent(sim, hex("31313131 2c000000 01020000 00000000 00000000 1c000000 000000000000000000000000"
                               "0100000000000000 0000000000000000"));
  }
};
struct IpCamera {
  sim::SimIpCamera sim;
  static constexpr int kType = 7;
  bool liveArrived() { return packetSent(sim, hex("31313131 14000000 01020000 00000000 00000000 04000000 00020000")); }
};
struct PcDvr {
  sim::SimPcDvr sim;
  static constexpr int kType = 4;
  bool liveArrived() {
    return spinUntil([&] { return sim.data().link(0) && sim.data().link(0)->commands.size() >= 2; });
  }
};
struct Rov3 {
  sim::SimRov3Recorder sim;
  static constexpr int kType = 6;
  bool liveArrived() {
    QByteArray data(12, '\0');
    data.append(QByteArray::fromHex("0100000000000000"));
    data.append(QByteArray(16, '\0'));
    return packetSent(sim, sim::SimPackets::packet(0x201, data));
  }
};

template <typename Family>
class HubFamily : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(DeviceListFile::path());
    ASSERT_TRUE(family.sim.start());
    editor.setDelegate(&hub);
    hub.setDevicePanel(&panel);
    hub.setLivePage(&live);
  }
  void TearDown() override {
    hub.DestroyAllConnect();
    linktest::flushDeferredDeletes();
  }
  DeviceItem* add(const QString& password) {
    editor.OpenForAdd();
    return editor.SaveEditResponse({"Dev", "127.0.0.1", QString::number(family.sim.httpPort()), "admin", password}).added;
  }

  ProcessStateGuard state{{.root = "hubfamily"}};
  platform::ManualScheduler& clock = state.clock();
  Family family;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  hubtest::FakeLivePage live;
  hubtest::FakePanel panel;
};

using Families = ::testing::Types<Dvr2, IpCamera, PcDvr, Rov3>;
TYPED_TEST_SUITE(HubFamily, Families);

}  // namespace

TYPED_TEST(HubFamily, AddedDeviceLogsInShowsItsChannelsAndStreams) {
  DeviceItem* item = this->add("secret");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
  const QString uuid = item->m_strDeviceUUID();
  EXPECT_EQ(item->m_pDeviceAtom()->GetServerType(), TypeParam::kType);
  EXPECT_EQ(this->hub.GetServerType(uuid), TypeParam::kType);
  EXPECT_GT(this->hub.GetVideoChannelCount(uuid), 0);
  EXPECT_GE(this->panel.refreshes, 1);
  EXPECT_TRUE(this->live.calls.contains("play page " + uuid));
  ASSERT_TRUE(spinUntil([&] { return !this->file.keyringBusy(); }));
  EXPECT_EQ(platform::CredentialStore::read(uuid), std::optional<QString>("secret"));

  this->live.states.clear();
  this->hub.RequestLive(uuid, 0);
  EXPECT_EQ(this->live.states, (QList<int>{2, 5}));
  EXPECT_TRUE(this->family.liveArrived());

  this->hub.ServerListView_Delegate_Device_Delete(item);
  this->list.remove(item);
  EXPECT_TRUE(spinUntil([&] { return !this->family.sim.hasClient(); }));
}

TYPED_TEST(HubFamily, WrongPasswordEndsTheAttempts) {
  DeviceItem* item = this->add("wrong");
  ASSERT_NE(item, nullptr);
  const int before = this->panel.refreshes;
  ASSERT_TRUE(spinUntil([&] { return this->panel.refreshes > before; }));
  EXPECT_FALSE(item->m_bConnected());
  spinFor(50);
  EXPECT_EQ(this->clock.pendingCount(), 0) << "no retry after a refused login";
}

TYPED_TEST(HubFamily, DeviceThatNeverAnswersTheLoginIsToldLostAndTriedAgain) {
  this->family.sim.setAnswering(sim::SimDeviceServer::Answering::Silent);
  DeviceItem* item = this->add("secret");
  ASSERT_NE(item, nullptr);
  const QString lost = QString("tiles %1 0 3").arg(item->m_strDeviceUUID());
  ASSERT_TRUE(spinUntil([&] { return this->family.sim.hasClient(); }));
  // The device's period begins once the client has written its login, which
  // may come after the simulator took the link: the clock moves a second at
  // a time, with the loop running between, until the link is told lost.
  const int64_t start = this->clock.now();
  ASSERT_TRUE(spinUntil([&] {
    if (this->live.calls.contains(lost)) return true;
    if (this->clock.now() - start < 3 * device::LinkTimings::watchdogMs()) this->clock.advance(1000);
    return false;
  }));
  EXPECT_FALSE(item->m_bConnected());
  ASSERT_TRUE(spinUntil([&] { return !this->family.sim.hasClient(); }));

  this->family.sim.setAnswering(sim::SimDeviceServer::Answering::Normal);
  this->clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
  EXPECT_EQ(this->family.sim.connectionCount(), 2);
}
