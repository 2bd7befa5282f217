// The hub end to end against the simulated recorder over loopback: a device
// added in the editor is found, logged in and shown; failures are retried on
// a test clock; edits reconnect, relabel or drop the device; every forwarder
// puts its exact packet on the wire; the live right gates live requests.
#include "FamilyTestSupport.h"
#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "LogCapture.h"
#include "SimBytes.h"
#include "SimPackets.h"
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
#include "platform/DelayedCall.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

#include <QFile>

#include <gtest/gtest.h>
#include <thread>

using hubtest::FakeConfigurePage;
using hubtest::FakeInformationPage;
using hubtest::FakeLivePage;
using hubtest::FakePanel;
using hubtest::FakePlaybackPage;
using hubtest::FakeShell;
using familytest::words;
using testpackets::colourData;
using testpackets::expected;
using testpackets::liveData;
using testpackets::queryEntries;
using linktest::spinFor;
using linktest::spinUntil;
using sim::SimBytes;
using sim::SimPackets;
using platform::CredentialStore;
using platform::PlistValue;

namespace {

// The talk packets expected below are built from their command alone, so this value does not show
// in them.
constexpr int32_t kTalkChannel = 1234567;

// Joins the real editor and hub to a simulated recorder. Two kinds of time are at work: retries
// and time-outs wait for the manual clock, while socket traffic needs the event loop to run. A
// test therefore calls clock.advance() to make something due and spinUntil() to let it happen.
class HubLink : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(DeviceListFile::path());
    // Started before a device is added, because addInEditor() enters the simulator's HTTP port.
    ASSERT_TRUE(sim.start());
    // With the hub as delegate, a save in the editor is what starts, renews or relabels a
    // connection.
    editor.setDelegate(&hub);
    hub.setDevicePanel(&panel);
    hub.setPageShell(&shell);
    hub.setLivePage(&live);
  }
  // Ends the links while the simulator and the fakes still exist, then runs the deletions that
  // were put off, so that none is left for after the members have gone.
  void TearDown() override {
    hub.DestroyAllConnect();
    linktest::flushDeferredDeletes();
  }

  // Goes through the editor as an operator would. The simulator accepts "secret"; another password
  // makes it refuse the login. A failed check does not stop the test, so the result may be null.
  DeviceItem* addInEditor(const QString& password = "secret") {
    editor.OpenForAdd();
    const auto r = editor.SaveEditResponse({"Sim", "127.0.0.1", QString::number(sim.httpPort()), "admin", password});
    EXPECT_EQ(r.outcome, DeviceEditor::Outcome::Saved) << r.alertKey.toStdString();
    return r.added;
  }
  DeviceItem* online() {
    DeviceItem* item = addInEditor();
    // Tests for null first, because the condition reads the item.
    EXPECT_TRUE(item && spinUntil([&] { return item->m_bConnected(); }));
    return item;
  }
  // What the device received, without heartbeats and the login.
  QList<QByteArray> requests() {
    QList<QByteArray> found;
    for (const QByteArray& p : sim.packets()) {
      const uint32_t c = SimPackets::command(p);
      // Heartbeats come at times a test does not control; without them and the login the remainder
      // can be compared as an exact, ordered list.
      if (c != 0x101 && c != 0x102 && c != 0x103 && c != 0x104 && c != 0x105) found << p;
    }
    return found;
  }

  // Must stay ahead of clock, which refers into it, and ahead of the members that are to be built
  // and destroyed inside this environment.
  ProcessStateGuard state{{.root = "hublink"}};
  platform::ManualScheduler& clock = state.clock();
  sim::SimRov3Recorder sim;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  // Built on the list, so it is declared after it. The fakes below are destroyed before the hub,
  // one more reason why TearDown closes the links first.
  DeviceHub hub{list};
  FakeLivePage live;
  FakePanel panel;
  FakeShell shell;
};

}  // namespace

TEST_F(HubLink, AddedDeviceIsFoundLoggedInAndShownOnline) {
  DeviceItem* item = online();
  const QString uuid = item->m_strDeviceUUID();
  EXPECT_GE(panel.refreshes, 1);
  EXPECT_TRUE(live.calls.contains("play page " + uuid));
  EXPECT_EQ(hub.GetVideoChannelCount(uuid), 4);
  // This is the name the recorder reports at login, not the "Sim" typed in the editor.
  EXPECT_EQ(hub.GetDeviceName(uuid), "Simulated recorder");
  // The eleven lowest bits are set, the simulator's full rights; a test below takes one of them
  // away.
  EXPECT_EQ(hub.GetUserAuthority(uuid), 0x7FFu);
  EXPECT_EQ(item->m_pDeviceAtom()->GetServerType(), 6);
  std::vector<DeviceItem*> talk;
  hub.GetTalkServerArray(&talk);
  EXPECT_EQ(talk, std::vector<DeviceItem*>{item});
}

TEST_F(HubLink, NextRunLogsInWithThePasswordFromTheStore) {
  const QString uuid = online()->m_strDeviceUUID();
  QFile written(DeviceListFile::path());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The password is kept in the credential store, so the list file must not contain it.
  EXPECT_FALSE(written.readAll().contains("secret"));
  // Closes the first link, so that the second connection counted below belongs to the next run.
  hub.DestroyAllConnect();

  // A fresh list, file and hub share nothing in memory with the first ones; what they know comes
  // from the file and the store.
  DeviceList nextRun;
  DeviceListFile nextFile;
  nextFile.ReadDeviceListFromFile(nextRun);
  ASSERT_EQ(nextRun.count(), 1);
  EXPECT_EQ(nextRun.at(0)->m_strDeviceUUID(), uuid);
  DeviceHub nextHub(nextRun);
  nextHub.ConnectServerList();
  ASSERT_TRUE(spinUntil([&] { return nextRun.at(0)->m_bConnected(); }));
  EXPECT_EQ(sim.connectionCount(), 2);
  // TearDown closes the fixture's hub and not this one, which would otherwise still be connected
  // when its list goes.
  nextHub.DestroyAllConnect();
}

TEST_F(HubLink, DiscoveryFailureShowsOfflineAndRetriesEveryTenSeconds) {
  sim.http().setMode(sim::SimHttpResponder::Mode::Close);
  DeviceItem* item = addInEditor();
  // The last number is the state given to the tiles: 4 after a failed discovery, 3 after a lost
  // link, 0 when a reconnect begins.
  const QString offline = QString("tiles %1 0 4").arg(item->m_strDeviceUUID());
  ASSERT_TRUE(spinUntil([&] { return live.calls.count(offline) == 1; }));
  // Stops one millisecond short of the retry; the loop then runs for a while so that an early
  // attempt would show as a second offline report.
  clock.advance(HubTimings::kDefaultRetryMs - 1);
  spinFor(50);
  EXPECT_EQ(live.calls.count(offline), 1);
  clock.advance(1);
  ASSERT_TRUE(spinUntil([&] { return live.calls.count(offline) == 2; }));
  // The second failure has armed a further retry, so the attempts go on until one succeeds.
  EXPECT_TRUE(item->retryCall()->isPending());
  sim.http().setMode(sim::SimHttpResponder::Mode::Answer);
  clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
}

// Each pass adds a device whose discovery reply begins but does not end well, lets it fail, mends
// the simulator and expects the next retry to log in. The device is removed again at the end of
// the pass.
TEST_F(HubLink, DiscoveryReplyThatStallsFloodsOrTricklesIsRetriedAndFindsTheDeviceLater) {
  using Mode = sim::SimHttpResponder::Mode;
  sim.http().setTrickleMs(20);
  for (Mode mode : {Mode::StallBody, Mode::Flood, Mode::FloodUnsized, Mode::Trickle}) {
    SCOPED_TRACE(static_cast<int>(mode));
    sim.http().setMode(mode);
    // The counter runs on through the passes, so progress is measured from here.
    const qint64 sent = sim.http().bodyBytesSent();
    DeviceItem* item = addInEditor();
    ASSERT_NE(item, nullptr);
    const QString offline = QString("tiles %1 0 4").arg(item->m_strDeviceUUID());
    // Without this wait the clock could run out before the reply has begun, and the test would
    // cover a silent device instead.
    ASSERT_TRUE(spinUntil([&] { return sim.http().bodyBytesSent() >= sent + 3; })) << "the reply is under way";
    clock.advance(device::LinkTimings::discoveryTimeoutMs());
    ASSERT_TRUE(spinUntil([&] { return live.calls.count(offline) == 1; })) << "the request failed";
    EXPECT_FALSE(sim.loggedIn());
    // The device is mended on the same port before the retry.
    sim.stop();
    sim.http().setMode(Mode::Answer);
    ASSERT_TRUE(sim.start());
    // To the retry: a flood may have failed on its size before the time-out
    // and armed its retry that much earlier. No step passes the new
    // request's own time-out.
    clock.advance(HubTimings::kDefaultRetryMs - device::LinkTimings::discoveryTimeoutMs());
    // Call the time-out D and the retry delay R. A retry armed at 0 by an early failure is due at
    // R, which the step above has just reached. One armed at D is due at D + R and needs this
    // further D. Taking this step after the first retry had fired would use up the new request's
    // own time, hence the question whether it is still pending.
    if (item->retryCall()->isPending()) clock.advance(device::LinkTimings::discoveryTimeoutMs());
    ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
    // The hub is told while the item is still in the list. Without the removal, the next pass
    // would be refused for the same name and address.
    hub.ServerListView_Delegate_Device_Delete(item);
    list.remove(item);
    ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  }
}

TEST_F(HubLink, LostLinkShowsNetworkErrorTellsThePagesAndReconnects) {
  FakeConfigurePage configure;
  FakePlaybackPage playback;
  hub.setConfigurePage(&configure);
  hub.setPlaybackPage(&playback);
  DeviceItem* item = online();
  const QString uuid = item->m_strDeviceUUID();
  // Set after the login, so the playback page has no "link 2" on record yet and the list checked
  // below starts with the loss.
  playback.device = uuid;
  EXPECT_EQ(configure.calls, QStringList{"state " + uuid + " 2"});
  configure.calls.clear();
  const int refreshes = panel.refreshes;
  // Starts after the login, so the captured lines belong to the loss and the reconnect.
  LogCapture log(LogCapture::WithDebug);
  // The device ends the link from its side; the hub has to notice this by itself.
  sim.closeClient();
  ASSERT_TRUE(spinUntil([&] { return !item->m_bConnected(); }));
  EXPECT_TRUE(live.calls.contains(QString("tiles %1 0 3").arg(uuid)));
  EXPECT_EQ(configure.calls, QStringList{"state " + uuid + " 3"});
  EXPECT_EQ(playback.calls, QStringList{"link 3"});
  // One loss redraws the panel exactly once.
  EXPECT_EQ(panel.refreshes, refreshes + 1);
  EXPECT_TRUE(log.lines().contains("cms.app.devices: SERVER_CODE_NETWORK_ERROE ip=127.0.0.1 name=Sim"));
  clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
  EXPECT_EQ(sim.connectionCount(), 2);
  EXPECT_EQ(configure.calls, (QStringList{"state " + uuid + " 3", "state " + uuid + " 2"}));
  // The pages hear both changes in order, 3 for the loss and 2 for the new login.
  EXPECT_EQ(playback.calls, (QStringList{"link 3", "link 2"}));
}

TEST_F(HubLink, WrongPasswordIsLoggedOnceAndNotRetried) {
  LogCapture log(LogCapture::WithDebug);
  DeviceItem* item = addInEditor("wrong");
  // A refused login leaves the device as unconnected as it was before, so the log line is the sign
  // that the attempt is over.
  ASSERT_TRUE(spinUntil([&] { return log.lines().contains("cms.app.devices: Connect failed Address:127.0.0.1"); }));
  const int requests = sim.http().requestCount();
  // Five retry periods pass at once. An attempt begins with an HTTP request, so an unchanged count
  // shows that none was made.
  clock.advance(5 * HubTimings::kDefaultRetryMs);
  spinFor(50);
  EXPECT_EQ(sim.http().requestCount(), requests);
  EXPECT_EQ(clock.pendingCount(), 0);
  EXPECT_FALSE(item->m_bConnected());
  // The password typed here is the word "wrong" itself, so the log must not contain that word
  // anywhere.
  EXPECT_FALSE(log.lines().join('\n').contains("wrong")) << "no secret in the log";
}

TEST_F(HubLink, ChangingThePasswordReconnectsAndRenamingOnlyRelabels) {
  FakeConfigurePage configure;
  hub.setConfigurePage(&configure);
  DeviceItem* item = online();
  const QString uuid = item->m_strDeviceUUID();
  // Changed at the device first, so the login that follows the edit is judged by the new password.
  sim.config().password = "changed";
  ASSERT_TRUE(editor.OpenForModify(true, item).has_value());
  live.calls.clear();
  configure.calls.clear();
  editor.SaveEditResponse({"Sim", "127.0.0.1", QString::number(sim.httpPort()), "admin", "changed"});
  // The tiles are reset to state 0 before anything else is reported to the live page.
  EXPECT_EQ(live.calls.value(0), QString("tiles %1 0 0").arg(uuid));
  // No event loop has run since the save, so the old link was dropped within the save itself.
  EXPECT_FALSE(item->m_bConnected());
  EXPECT_EQ(configure.calls, QStringList{"state " + uuid + " 3"}) << "the old link is gone for the frame too";
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
  EXPECT_EQ(configure.calls, (QStringList{"state " + uuid + " 3", "state " + uuid + " 2"}));
  EXPECT_EQ(sim.connectionCount(), 2);
  EXPECT_EQ(platform::CredentialStore::read(uuid), std::optional<QString>("changed"));

  live.calls.clear();
  ASSERT_TRUE(editor.OpenForModify(true, item).has_value());
  editor.SaveEditResponse({"Lobby", "127.0.0.1", QString::number(sim.httpPort()), "admin", "changed"});
  // The whole list is compared: renaming brings one relabel call and no change of state for the
  // tiles.
  EXPECT_EQ(live.calls, QStringList{"name " + uuid + " Lobby 7"});
  spinFor(50);
  EXPECT_TRUE(item->m_bConnected());
  // Still the two connections from before: the first login and the one after the password change.
  EXPECT_EQ(sim.connectionCount(), 2);
}

TEST_F(HubLink, DeletingDisconnectsAndMovesTheOpenPage) {
  DeviceItem* item = online();
  // The hub goes first, while the item is still valid; then the list lets it go.
  hub.ServerListView_Delegate_Device_Delete(item);
  list.remove(item);
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  // The shell is told the name of the deleted device, so the open page can move away from it.
  EXPECT_EQ(shell.calls, QStringList{"setup Sim 2"});
  spinFor(50);
  // Closing the link on purpose must not be taken for a loss, which would have armed a retry.
  EXPECT_EQ(clock.pendingCount(), 0) << "no retry for a deleted device";
}

TEST_F(HubLink, LogOffStopsAnAttemptStillUnderWay) {
  device::LinkTimings::setDiscoveryTimeoutMs(150);
  sim.http().setMode(sim::SimHttpResponder::Mode::Silent);
  DeviceItem* item = addInEditor();
  // The request has reached the simulator, which will not answer, so the log-off comes in the
  // middle of a discovery.
  ASSERT_TRUE(spinUntil([&] { return sim.http().requestCount() == 1; }));
  hub.DestroyAllConnect();
  // Lets the time-out pass on the test clock, then 400 ms of real time, more than the 150 ms set
  // above, so a discovery still alive would have reported its failure on either clock.
  clock.advance(device::LinkTimings::discoveryTimeoutMs());
  spinFor(400);
  EXPECT_TRUE(live.calls.isEmpty()) << "the stopped discovery reports nothing";
  // There may be no retry call at all when no failure has armed one, so null is accepted too.
  EXPECT_FALSE(item->retryCall() && item->retryCall()->isPending());
}

TEST_F(HubLink, LogOffOfAConnectedDeviceIsNoFailure) {
  DeviceItem* item = online();
  // Forgets the calls from the login; whatever comes after this would be the log-off showing up as
  // a failure.
  live.calls.clear();
  hub.CloseAllChannel();
  hub.DestroyAllConnect();
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  spinFor(100);
  EXPECT_FALSE(item->m_bConnected());
  EXPECT_TRUE(live.calls.isEmpty());
  EXPECT_EQ(clock.pendingCount(), 0);
  EXPECT_EQ(hub.GetDeviceName(item->m_strDeviceUUID()), "Simulated recorder") << "the session stays in place";
}

// The channels wanted from a device are kept as a bit mask, and a request sends the new mask as a
// whole. The calls below walk through starting, adding, repeating, cancelling, stopping and
// starting again.
TEST_F(HubLink, LiveRequestsFollowTheRightsAndTheTilesOfTheGrid) {
  const QString uuid = online()->m_strDeviceUUID();
  live.states.clear();
  sim.clearPackets();
  hub.RequestLive(uuid, 0);
  hub.RequestLive(uuid, 2);
  hub.RequestLive(uuid, 2);
  live.playing.insert(uuid + "/0");
  hub.CancelLive(uuid, 0);  // another tile still shows it: nothing sent
  live.playing.clear();
  hub.CancelLive(uuid, 0);
  hub.CancelLive(uuid, 0);
  hub.RequestAudio(uuid, 32);
  hub.StopLive(uuid);
  // The unknown device is passed over without disturbing the entry beside it.
  hub.PlayPageChannelArray({{uuid, 1}, {"nobody", 1}});
  hub.RequestLive(uuid, 9);   // not in the live mask 0xFF? it is: bit 9 is not
  hub.RequestLive(uuid, 32);  // outside the 32-bit mask
  hub.RequestLive(uuid, -1);
  // Channel 0 starts the stream with 0x201 and mask 0x1; adding channel 2 sends 0x202 with 0x5.
  // Asking again for channel 2 puts a 0x204 with its bit 0x4 before the same 0x202. The two
  // cancels that count bring the mask to 0x4, with one 0x204 that has just bit 0 clear. Audio 32
  // sets bit 31, 0x80000000. The stop is 0x203, after which channel 1 needs 0x201 again and still
  // carries the audio mask.
  const QList<QByteArray> want{
      expected(0x201, liveData(0x1, 0)),       expected(0x202, liveData(0x5, 0)),
      expected(0x204, liveData(0x4, 0)),       expected(0x202, liveData(0x5, 0)),
      expected(0x202, liveData(0x4, 0)),       expected(0x204, liveData(0xFFFFFFFE, 0)),
      expected(0x202, liveData(0x4, 0)),       expected(0x202, liveData(0x4, 0x80000000)),
      expected(0x203, liveData(0x4, 0x80000000)), expected(0x201, liveData(0x2, 0x80000000)),
  };
  ASSERT_TRUE(spinUntil([&] { return requests().size() >= want.size(); }));
  // The wait above ends at the expected number; running on a little lets a surplus packet arrive
  // and fail the comparison.
  spinFor(30);
  EXPECT_EQ(requests(), want);
  // Four accepted requests give 2 and then 5 each. The three refused ones at the end leave a
  // single 1 between them.
  EXPECT_EQ(live.states, (QList<int>{2, 5, 2, 5, 2, 5, 2, 5, 1}));
}

TEST_F(HubLink, WithoutTheLiveRightATileGetsStateOneAndNothingIsSent) {
  // Clears bit 6, which leaves 0x7BF. It is set before the login because the rights reach the hub
  // with it.
  sim.config().rights = 0x7FF & ~0x40u;
  const QString uuid = online()->m_strDeviceUUID();
  sim.clearPackets();
  live.states.clear();
  hub.RequestLive(uuid, 0);
  hub.setLivePage(nullptr);
  hub.RequestLive(uuid, 1);  // a configuration preview: no page to tell
  spinFor(50);
  // One entry for two requests: the second had no page to report to and must not fail for that.
  EXPECT_EQ(live.states, QList<int>{1});
  EXPECT_TRUE(requests().isEmpty());
}

TEST_F(HubLink, ALiveRequestForADeviceNotLoggedInLeavesItsTiles) {
  sim.http().setMode(sim::SimHttpResponder::Mode::Close);
  DeviceItem* item = addInEditor();
  // Waits until the failed discovery has been reported, so the states cleared next cannot fill up
  // from it.
  ASSERT_TRUE(spinUntil([&] { return !live.calls.isEmpty(); }));
  live.states.clear();
  hub.RequestLive(item->m_strDeviceUUID(), 0);
  // Not even the refusal state 1 is set; the tiles keep what the failed connection gave them.
  EXPECT_TRUE(live.states.isEmpty());
}

// Calls the hub's forwarders one after the other, then compares what arrived at the simulator with
// the packets built by hand, in the same order. At the end it checks that replies came back to the
// pages concerned.
TEST_F(HubLink, EveryForwarderSendsItsExactPacketAndRepliesReachTheirPages) {
  FakePlaybackPage playback;
  FakeConfigurePage configure;
  FakeInformationPage information;
  hub.setPlaybackPage(&playback);
  hub.setConfigurePage(&configure);
  hub.setInformationPage(&information);
  DeviceItem* item = online();
  const QString uuid = item->m_strDeviceUUID();
  // The fakes name the device they show, which lets replies for this device reach them.
  playback.device = information.device = uuid;
  hub.setCurrentItem(item);
  sim.clearPackets();
  // Eighteen bytes, of which the calls below pass 18, 6 and 4; the packets must carry exactly that
  // many.
  const QByteArray blob("config-block-bytes");
  const auto* raw = reinterpret_cast<const uint8_t*>(blob.constData());
  const QList<int> items{0x10, 0x20};
  // The last argument picks the command: 1 sends 0x302, 0 sends 0x301 and 3 sends 0x304, with the
  // given colour. With 2 it is 0x302 again, but carrying 0x80402010 in place of that colour.
  hub.RequestColor(uuid, 4, 0x01020304, 1);
  hub.RequestColor(uuid, 4, 0x01020304, 0);
  hub.RequestColor(uuid, 4, 0x01020304, 3);
  hub.RequestColor(uuid, 4, 0x01020304, 2);
  hub.RequestPTZ(uuid, 1, 15, 3);
  hub.QuertyConfigureItem(uuid, items, false);
  hub.QueryPtzConfigure(uuid, 2);
  hub.RequestEnterConfigure(uuid);
  hub.SaveConfigureItem(uuid, raw, static_cast<int>(blob.size()));
  hub.LeaveConfigure(uuid);
  hub.CheckEmail(uuid, raw, 6);
  hub.RequestCruisePreview(uuid, 3, raw, 4);
  hub.SearchPlaybackData(uuid, 0x5, 1000, 2000, 2, 15);
  hub.RequestPlaybackData(uuid, 0x1, 3000, 4000);
  // The index is reported from another thread, as a decoder would do it.
  std::thread decodeThread([&] { hub.PlayBackIndexFeedback(uuid, 77); });
  decodeThread.join();
  // The report is passed on through the event loop. Running the loop here puts its packet ahead of
  // the stop; without it the order expected below would not hold.
  spinFor(20);
  hub.StopRemoteFile(uuid);
  hub.QuertyLastErrorCode(uuid);
  hub.QueryOnlineUserInformation(uuid);
  hub.QueryNetWorkInformation(uuid);
  hub.RequestTalk(uuid, true, kTalkChannel);
  hub.RequestTalk(uuid, false, kTalkChannel);

  const auto colour = [](uint32_t c) { return colourData(4, c); };
  // Two event records, the second of a channel the search leaves out.
  sim.playback().config().records = {{2, 0, 1000, 1030, 1}, {2, 1, 1060, 1090, 2}};
  sim.playback().config().matchRequest = false;
  // The 2 from the call leads the packet and the 15 comes after the two times and a zero; the
  // channel mask 0x5 stands between as 64 bits.
  QByteArray search = words({2, 1});
  SimBytes::u64(search, 0x5);
  SimBytes::u64(search, 0);
  search += words({1000, 2000, 0, 15, 0});
  // Here the first word is 0xFFFFFFFF, followed by the mask of channel 0 and the two times.
  QByteArray playbackRequest = words({0xFFFFFFFF, 1});
  SimBytes::u64(playbackRequest, 0x1);
  SimBytes::u64(playbackRequest, 0);
  playbackRequest += words({3000, 4000, 0, 0, 0});
  // The order is that of the calls. The pan and tilt packet takes its second word from the local
  // speed setting and not from the call. 0x50B and 0x507 share one layout of eleven words, with
  // the frame index 77 as the ninth.
  const QList<QByteArray> want{
      expected(0x302, colour(0x01020304)),
      expected(0x301, colour(0x01020304)),
      expected(0x304, colour(0x01020304)),
      expected(0x302, colour(0x80402010)),
      expected(0x702, words({1, static_cast<uint32_t>(platform::LocalSettings::GetPtzSpeed()), 15, 3})),
      expected(0x403, queryEntries({0x10, 0x20})),
      expected(0x403, queryEntries({0xF842})),
      expected(0x401),
      expected(0x404, blob),
      expected(0x402),
      expected(0xF04, blob.left(6)),
      expected(0x708, blob.left(4)),
      expected(0x501, search),
      expected(0x502, playbackRequest),
      expected(0x50B, words({0, 1, 0, 0, 0, 0, 0, 0, 77, 0, 0})),
      expected(0x507, words({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
      expected(0x50C),
      expected(0x603),
      expected(0x607),
      expected(0xB01),
      expected(0xB03),
  };
  ASSERT_TRUE(spinUntil([&] { return requests().size() >= want.size(); }));
  spinFor(30);
  EXPECT_EQ(requests(), want);
  // The packets are out by now but the answers may still be on their way, so this one is waited
  // for before the others are looked up.
  ASSERT_TRUE(spinUntil([&] { return information.calls.contains("network 40"); }));
  EXPECT_TRUE(live.calls.contains(QString("colour %1 4 80402010").arg(uuid)));
  EXPECT_TRUE(live.calls.contains("ptz 2 3"));
  EXPECT_TRUE(configure.calls.contains("enter true"));
  EXPECT_TRUE(configure.calls.contains("email true"));
  EXPECT_TRUE(configure.calls.contains("preview true"));
  EXPECT_TRUE(playback.calls.contains("last error 1002"));
  EXPECT_TRUE(information.calls.contains("users 100"));
}

TEST_F(HubLink, FrameIndexIsDroppedOnceThePlaybackPageHasGone) {
  FakePlaybackPage playback;
  hub.setPlaybackPage(&playback);
  const QString uuid = online()->m_strDeviceUUID();
  sim.clearPackets();
  // After the join the report has been made but not yet sent, because the main thread's loop has
  // not run since.
  std::thread decodeThread([&] { hub.PlayBackIndexFeedback(uuid, 5); });
  decodeThread.join();
  // Takes the page away while the report is still waiting; when the loop runs next, the hub must
  // drop it.
  hub.setPlaybackPage(nullptr);
  spinFor(50);
  EXPECT_TRUE(requests().isEmpty());
}

TEST_F(HubLink, AnIndexReportedJustBeforeASeeksStopNeverFollowsThatStop) {
  FakePlaybackPage playback;
  hub.setPlaybackPage(&playback);
  const QString uuid = online()->m_strDeviceUUID();
  playback.device = uuid;
  hub.RequestPlaybackData(uuid, 0x1, 3000, 4000);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x502).isEmpty(); }));
  // Leaves the first request out, so the 0x502 waited for below can only be the one after the
  // seek.
  sim.clearPackets();
  // The tile's report reaches the hub on the main thread, then the seek stops
  // the stream and asks for the new position.
  hub.PlayBackIndexFeedback(uuid, 30);
  hub.StopRemoteFile(uuid);
  hub.RequestPlaybackData(uuid, 0x1, 3500, 4000);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x502).isEmpty(); }));
  spinFor(50);
  QList<uint32_t> commands;
  for (const QByteArray& p : requests()) commands << SimPackets::command(p);
  const qsizetype stop = commands.indexOf(0x507);
  // indexOf gives -1 when no stop was sent, and mid() would then search the whole list.
  ASSERT_GE(stop, 0);
  // An index ahead of the stop is allowed; what must not happen is one behind it, where the device
  // could take it for the new stream.
  EXPECT_FALSE(commands.mid(stop).contains(0x50B)) << "the old stream's index went out after its stop";
}

TEST_F(HubLink, TreeClickAndDropRequestTheChannel) {
  DeviceItem* item = online();
  const QString uuid = item->m_strDeviceUUID();
  sim.clearPackets();
  live.calls.clear();
  hub.ServerListView_Delegate_PlayChannel(item, 1);
  // The page refuses the first drop, so channel 2 must not be requested.
  live.dragAccepted = false;
  hub.ServerListView_Delegate_Item_Drag_End(item, 2, {500, 300});
  live.dragAccepted = true;
  hub.ServerListView_Delegate_Item_Drag_End(item, 3, {500, 300});
  EXPECT_EQ(live.calls.value(0), QString("play %1 1 %2 6 Sim").arg(uuid, hub.GetDeviceMAC(uuid)));
  // The drop point 500,300 reaches the page as 400,290, moved by 100 across and 10 down.
  EXPECT_TRUE(live.calls.contains(QString("drag %1 2 400,290").arg(uuid)));
  ASSERT_TRUE(spinUntil([&] { return requests().size() >= 2; }));
  spinFor(30);
  // The second mask is 0xA, the bits of channels 1 and 3; bit 2 of the refused drop is absent.
  EXPECT_EQ(requests(), (QList<QByteArray>{expected(0x201, liveData(0x2, 0)), expected(0x202, liveData(0xA, 0))}));
}

TEST_F(HubLink, DiscoveryBodiesWithoutKeysOrOfAnUnknownTypeLeaveTheDeviceOffLine) {
  // The bodies with a bad server type name the simulator's real port, so the type is the sole
  // reason to turn them down. The last body has the valid type 6 but a port far above 65535.
  const QByteArray port = QByteArray::number(sim.port());
  for (const QByteArray& body : {QByteArray("nothing useful here"), QByteArray(),
                                 "DataPort=" + port + "\nCmdPort=0\nServerType=9\n",
                                 "DataPort=" + port + "\nCmdPort=0\nServerType=-6\n",
                                 QByteArray("DataPort=99999999\nCmdPort=0\nServerType=6\n")}) {
    SCOPED_TRACE(body.toStdString());
    sim.http().setBody(body);
    const int requests = sim.http().requestCount();
    DeviceItem* item = addInEditor();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(spinUntil([&] { return sim.http().requestCount() > requests; }));
    // Leaves time for a login that should not come before the checks below.
    spinFor(100);
    EXPECT_FALSE(item->m_bConnected());
    EXPECT_FALSE(sim.loggedIn());
    // The next body adds the same name and address again, which would be refused as a duplicate if
    // this device stayed.
    hub.ServerListView_Delegate_Device_Delete(item);
    list.remove(item);
  }
}

// A list of 1,000 devices read at start: no login waits for the keyring's
// answers for the other devices, nor for their links: each device logs in
// with its own password as soon as that has come, while the rest are still
// being read.
TEST(HubStart, EachDeviceOfALongListLogsInAsSoonAsItsOwnPasswordHasCome) {
  ProcessStateGuard state{{.root = "hub-start"}};
  sim::SimRov3Recorder first, second;
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(second.start());
  ASSERT_TRUE(CredentialStore::store("60000", "secret"));
  ASSERT_TRUE(CredentialStore::store("60001", "secret"));
  PlistValue entries = PlistValue::array({hubtest::loopbackEntry("First", first.httpPort(), "60000"),
                                          hubtest::loopbackEntry("Second", second.httpPort(), "60001")});
  // The others name no port they could be reached at: nothing of theirs goes on the wire.
  for (int i = 2; i < 1000; ++i)
    entries.append(hubtest::loopbackEntry("Cam " + QString::number(i), 0, QString::number(60000 + i)));
  // Written directly, without the editor, so that the list is met as at a program start.
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), entries));

  DeviceList list;
  DeviceHub hub(list);
  FakePanel panel;
  FakeShell shell;
  hub.setDevicePanel(&panel);
  hub.setPageShell(&shell);
  DeviceListFile file;
  int read = 0;
  // Joins the two halves: the file reports each password as it arrives, and the hub can then begin
  // that device's login.
  file.setPasswordReadHandler([&](DeviceItem& item) {
    ++read;
    hub.ServerListView_Delegate_Password_Read(&item);
  });
  // Holds back the keyring's answers. Further down, 2 lets two of them through and -1 lifts the
  // limit.
  CredentialStore::allowCallsForTests(0);
  file.ReadDeviceListInBackground(list);
  // The list is complete at once; just the passwords are still to come.
  ASSERT_EQ(list.count(), 1000);
  // Asked for before any password is there, so the hub has to remember that these devices are to
  // be connected.
  hub.ConnectServerList();
  spinFor(200);
  EXPECT_EQ(first.http().requestCount() + second.http().requestCount(), 0) << "no login without the password";

  CredentialStore::allowCallsForTests(2);
  DeviceItem* a = list.at(0);
  DeviceItem* b = list.at(1);
  // The limit of 8 s is in real time, for two logins over loopback.
  ASSERT_TRUE(spinUntil([&] { return a->m_bConnected() && b->m_bConnected(); }, 8000));
  EXPECT_EQ(read, 2) << "the rest are still being read";
  EXPECT_EQ(a->m_strDeviceUserPassword(), "secret");

  CredentialStore::allowCallsForTests(-1);
  EXPECT_TRUE(spinUntil([&] { return read == 1000; }, 60000)) << read;
  // There is no fixture here to do this, so the links are closed before the local list and
  // simulators go.
  hub.DestroyAllConnect();
  linktest::flushDeferredDeletes();
}

// A keyring that does not answer at start (its daemon stopped, its entries
// intact): no device is sent a login with an empty password, the operator is
// told once, a write of the list leaves the entries alone, and the keyring is
// asked again at each retry until it answers; the device then logs in with
// its password.
TEST(HubStart, AKeyringThatDoesNotAnswerHoldsTheLoginsBackUntilItAnswers) {
  ProcessStateGuard state{{.root = "hub-keyring-silent"}};
  platform::ManualScheduler& clock = state.clock();
  sim::SimRov3Recorder sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(CredentialStore::store("61000", "secret"));
  ASSERT_TRUE(CredentialStore::store("61001", "other"));
  ASSERT_TRUE(platform::Plist::writeXml(
      DeviceListFile::path(), PlistValue::array({hubtest::loopbackEntry("Silent", sim.httpPort(), "61000"),
                                                 hubtest::loopbackEntry("Also", 1, "61001")})));
  // Silenced after the entries were stored, so they exist but cannot be read.
  CredentialStore::setBackend(CredentialStore::Backend::Silent);

  DeviceList list;
  DeviceHub hub(list);
  FakePanel panel;
  FakeShell shell;
  hub.setDevicePanel(&panel);
  hub.setPageShell(&shell);
  DeviceListFile file;
  // Gives the hub the way to ask for a password again when a retry comes round.
  hub.setListFile(&file);
  int told = 0;
  file.setPasswordNotKeptHandler([&] { ++told; });
  file.setPasswordReadHandler([&](DeviceItem& item) { hub.ServerListView_Delegate_Password_Read(&item); });
  file.ReadDeviceListInBackground(list);
  ASSERT_EQ(list.count(), 2);
  hub.ConnectServerList();
  DeviceItem* item = list.at(0);
  // The retry call may not exist until the first failure, hence the test for null; an armed retry
  // shows that the first attempt was given up.
  ASSERT_TRUE(spinUntil([&] { return item->retryCall() && item->retryCall()->isPending(); }, 8000));
  // Unread keeps a password that could not be fetched apart from one that is really empty,
  // although both read as "".
  EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Unread);
  EXPECT_EQ(item->m_strDeviceUserPassword(), "");
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(CredentialStore::outOfTime());

  // A change that is worth saving. The write must not put the empty password of an unread device
  // over its entry in the store; this is checked at the end.
  list.at(1)->setM_strDeviceName("Renamed");
  EXPECT_TRUE(file.SaveDeviceListToFile(list));
  clock.advance(HubTimings::kDefaultRetryMs);
  // Pending again means that the second attempt has also run into the silent keyring and armed the
  // next one.
  ASSERT_TRUE(spinUntil([&] { return item->retryCall()->isPending(); }, 8000));
  spinFor(100);
  EXPECT_EQ(sim.http().requestCount(), 0) << "no login is sent without the password";
  EXPECT_EQ(told, 1) << "told once";

  // The keyring answers again, but nothing happens until the next retry falls due.
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }, 8000));
  EXPECT_EQ(item->m_strDeviceUserPassword(), "secret");
  EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Stored);
  EXPECT_FALSE(CredentialStore::outOfTime());
  EXPECT_EQ(CredentialStore::read("61001"), std::optional<QString>("other")) << "the entry was left alone";
  hub.DestroyAllConnect();
  linktest::flushDeferredDeletes();
}
