// The hub without a network: event routing to the open page, the reactions
// to the message codes with their retries on a test clock, the operator's
// edits and the answers for devices that are unknown or have no session.
#include "HubFakes.h"
#include "MediaStageChecks.h"
#include "MediaValues.h"
#include "LogCapture.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/HubTimings.h"
#include "device/ConnectAtom.h"
#include "platform/DelayedCall.h"
#include "platform/ManualScheduler.h"

#include <QCoreApplication>
#include <functional>
#include <vector>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace hubtest;

namespace {

// The fixture drives the hub directly: a test calls the methods a session would call, and the
// attached fakes record each call as a line of text to compare. SetUp attaches just the panel and
// the shell, so a test that needs a page must set it itself or call openAll. Devices a and b are
// both known to the list but have no session and are not connected.
class HubRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    hub.setDevicePanel(&panel);
    hub.setPageShell(&shell);
    a = add("Shop", "a-uuid");
    b = add("Yard", "b-uuid");
  }

  // The list takes ownership and the returned pointer is a plain view of the item, valid until the
  // item is removed. Address and user name are derived from the name, so "Shop" gives "shop.lan"
  // and "user-Shop", which the expected log sentences and the user name check rely on.
  DeviceItem* add(const QString& name, const QString& uuid) {
    auto item = std::make_unique<DeviceItem>(uuid);
    item->setM_strDeviceName(name);
    item->setM_strDeviceAddress(name.toLower() + ".lan");
    item->setM_strDeviceUserName("user-" + name);
    // Port 0: an attempt cannot even start, so nothing goes on the network.
    item->setM_iDevicePort(0);
    return list.append(std::move(item));
  }
  // Every page open, each showing device a.
  void openAll() {
    hub.setLivePage(&live);
    hub.setPlaybackPage(&playback);
    hub.setConfigurePage(&configure);
    hub.setInformationPage(&information);
    // Playback and information pages name their own device, while the configuration page is
    // matched through the hub's current item. That is why the three need two different ways of
    // being pointed at device a.
    playback.device = information.device = "a-uuid";
    hub.setCurrentItem(a);
  }
  // The retry call may be null on an item, so it is tested before it is asked whether it is
  // pending.
  bool retryPending(const DeviceItem* item) const { return item->retryCall() && item->retryCall()->isPending(); }

  // Declaration order matters here: the clock reference is taken from the state, and the hub is
  // built on the list. Members are destroyed in reverse, so the list outlives the hub and the
  // state outlives both.
  ProcessStateGuard state{{.root = "hubrouting"}};
  platform::ManualScheduler& clock = state.clock();
  DeviceList list;
  DeviceHub hub{list};
  FakeLivePage live;
  FakePlaybackPage playback;
  FakeConfigurePage configure;
  FakeInformationPage information;
  FakePanel panel;
  FakeShell shell;
  DeviceItem* a = nullptr;
  DeviceItem* b = nullptr;
};

const uint8_t kBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

}  // namespace

// Each event is sent once, with arguments that mostly differ so that a swapped pair shows up in
// the text. Whole lists are compared, so a missing, extra, duplicated or reordered call fails as
// well as a wrong value.
TEST_F(HubRouting, EveryEventGoesToThePagesOfItsKind) {
  openAll();
  hub.OnVideoFormat(device::VideoFormat(2, 352, 288).OfDevice("a-uuid"));
  hub.OnVideoFrame(device::VideoFrame::Make(2, kBytes, 8, 40000, true, 17).OfDevice("a-uuid"));
  hub.OnAudioFormat(mediatest::ByteRateFormat(1, 16000).OfDevice("a-uuid"));
  hub.OnAudioBlock(device::AudioBlock::Make(1, kBytes, 50000).OfDevice("a-uuid"));
  hub.ConnectAtom_ChannelColor("a-uuid", 3, 0x11223344);
  hub.ConnectAtom_EnterConfigureResult("a-uuid", true);
  hub.ConnectAtom_ConfigureCommand("a-uuid", 0x10, kBytes, 8, 1, 8, true);
  hub.ConnectAtom_SearchTimeResult("a-uuid", 0, 100, 200, false);
  hub.ConnectAtom_SearchEventResult("a-uuid", 1, 100, 200, 2, false);
  hub.ConnectAtom_SearchFileResult("a-uuid", 2, 100, 200, 4, true);
  hub.ConnectAtom_SearchNoDataResult("a-uuid");
  hub.ConnectAtom_QuertyLastError("a-uuid", 1002);
  hub.ConnectAtom_CheckEmailResult("a-uuid", false);
  hub.ConnectAtom_GetNetworkInformation("a-uuid", kBytes, 8);
  hub.ConnectAtom_OnlineClientInformation("a-uuid", kBytes, 4);
  // The talk refusal and the PTZ result below carry no device id, so there is nothing to match
  // against a page's device; both are expected on the live page.
  hub.ConnectAtom_OnTalkRequestFailed();
  hub.ConnectAtom_OnRequesetPreviewResult("a-uuid", true);
  hub.ConnectAtom_OnRequesetPtzResult(2, 3);
  EXPECT_EQ(live.calls, (QStringList{"video format a-uuid 2 352", "video a-uuid 2 8 40000 true 17",
                                     "audio format a-uuid 1 16000", "audio a-uuid 1 8 50000", "colour a-uuid 3 11223344",
                                     "talk refused", "ptz 2 3"}));
  EXPECT_EQ(playback.calls, (QStringList{"video format a-uuid 2", "video a-uuid 2 8 17", "audio format a-uuid 1",
                                         "audio a-uuid 1 8 50000",
                                         "time 0 100 200 false", "event 1 100 200 2 false", "file 2 100 200 4 true",
                                         "no data", "last error 1002"}));
  EXPECT_EQ(configure.calls, (QStringList{"video format 2", "video 2 8", "audio format 1", "audio 1 8", "enter true",
                                          "item 10 8 1 true",
                                          "email false", "preview true"}));
  EXPECT_EQ(information.calls, (QStringList{"network 8", "users 4"}));
}

// A page, or a session's or connection's owner, that leaves out one of the
// media calls does not compile; one that takes no media says so.
TEST(MediaStages, EveryPageAndOwnerMustTakeEachMediaCall) {
  // These checks are decided while compiling. Running the test adds nothing to them, and SUCCEED
  // just gives it a body.
  static_assert(mediatest::MustTakeEveryMediaCall<hubtest::FakeLivePageCalls>);
  static_assert(mediatest::MustTakeEveryMediaCall<hubtest::FakePlaybackPageCalls>);
  static_assert(mediatest::MustTakeEveryMediaCall<hubtest::FakeConfigurePageCalls>);
  static_assert(mediatest::MustTakeEveryMediaCall<device::SERVER_BASE_PROTOCOL>);
  static_assert(mediatest::MustTakeEveryMediaCall<device::CONNECT_ATOM_PROTOCOL>);
  SUCCEED();
}

// Every kind of event a page takes, with the pages it is for.
struct PageEvent {
  const char* name;
  // The flags are the expected receivers, in the order the table rows fill them. The live page has
  // no flag, because the tests that walk this table do not look at its calls.
  bool playback, configure, information;
  // The device id is a parameter so that the same event can be sent for the right device, another
  // one and an empty id. The hub is passed in too, since the table outlives any single test's
  // fixture.
  std::function<void(DeviceHub&, const QString&)> send;
};

// The table is built on first use and then shared by the tests that walk it. A new kind of page
// event needs one row here to be covered by both the wrong-device and the no-device checks.
const std::vector<PageEvent>& pageEvents() {
  static const std::vector<PageEvent> events = {
      {"video format", true, true, false,
       [](DeviceHub& h, const QString& u) { h.OnVideoFormat(device::VideoFormat(0, 352, 288).OfDevice(u)); }},
      {"video", true, true, false, [](DeviceHub& h, const QString& u) { h.OnVideoFrame(device::VideoFrame::Make(0, kBytes, 8, 0, true, 1).OfDevice(u)); }},
      {"audio format", true, true, false,
       [](DeviceHub& h, const QString& u) { h.OnAudioFormat(mediatest::ByteRateFormat(0, 16000).OfDevice(u)); }},
      {"audio", true, true, false,
       [](DeviceHub& h, const QString& u) { h.OnAudioBlock(device::AudioBlock::Make(0, kBytes, 0).OfDevice(u)); }},
      {"time result", true, false, false,
       [](DeviceHub& h, const QString& u) { h.ConnectAtom_SearchTimeResult(u, 0, 1, 2, true); }},
      {"event result", true, false, false,
       [](DeviceHub& h, const QString& u) { h.ConnectAtom_SearchEventResult(u, 0, 1, 2, 4, true); }},
      {"file result", true, false, false,
       [](DeviceHub& h, const QString& u) { h.ConnectAtom_SearchFileResult(u, 0, 1, 2, 4, true); }},
      {"no data", true, false, false, [](DeviceHub& h, const QString& u) { h.ConnectAtom_SearchNoDataResult(u); }},
      {"last error", true, false, false, [](DeviceHub& h, const QString& u) { h.ConnectAtom_QuertyLastError(u, 1002); }},
      {"enter configure", false, true, false,
       [](DeviceHub& h, const QString& u) { h.ConnectAtom_EnterConfigureResult(u, true); }},
      {"configuration item", false, true, false,
       [](DeviceHub& h, const QString& u) { h.ConnectAtom_ConfigureCommand(u, 0x10, kBytes, 8, 1, 8, true); }},
      {"e-mail test", false, true, false, [](DeviceHub& h, const QString& u) { h.ConnectAtom_CheckEmailResult(u, true); }},
      {"cruise preview", false, true, false,
       [](DeviceHub& h, const QString& u) { h.ConnectAtom_OnRequesetPreviewResult(u, true); }},
      {"network information", false, false, true,
       [](DeviceHub& h, const QString& u) { h.ConnectAtom_GetNetworkInformation(u, kBytes, 8); }},
      {"online users", false, false, true,
       [](DeviceHub& h, const QString& u) { h.ConnectAtom_OnlineClientInformation(u, kBytes, 8); }},
  };
  return events;
}

TEST_F(HubRouting, PageEventsReachOnlyThePagesOfTheirOwnDevice) {
  openAll();  // every page shows device a
  for (const PageEvent& e : pageEvents()) {
    // Clearing before each event makes the sizes below count this event alone, and ties a failure
    // to its name.
    playback.calls.clear();
    configure.calls.clear();
    information.calls.clear();
    e.send(hub, "b-uuid");
    e.send(hub, "");
    EXPECT_TRUE(playback.calls.isEmpty()) << e.name << " of another device reached the playback page";
    EXPECT_TRUE(configure.calls.isEmpty()) << e.name << " of another device reached the configuration frame";
    EXPECT_TRUE(information.calls.isEmpty()) << e.name << " of another device reached the information page";
    // Sending the event for the shown device proves that the silence above came from the device
    // check and not from an event that reaches nobody. For "video" the flags are true, true,
    // false, so the three sizes must be 1, 1 and 0.
    e.send(hub, "a-uuid");
    EXPECT_EQ(playback.calls.size(), e.playback ? 1 : 0) << e.name;
    EXPECT_EQ(configure.calls.size(), e.configure ? 1 : 0) << e.name;
    EXPECT_EQ(information.calls.size(), e.information ? 1 : 0) << e.name;
  }
}

TEST_F(HubRouting, PagesWithoutADeviceAndAFrameWhoseDeviceLeftGetNothing) {
  openAll();
  // With an empty device on the page, an event with an empty id would pass a plain equality test.
  // The loop therefore sends both a real id and an empty one, and neither may arrive.
  playback.device = information.device = "";
  hub.setCurrentItem(nullptr);
  for (const PageEvent& e : pageEvents()) {
    e.send(hub, "a-uuid");
    e.send(hub, "");
  }
  EXPECT_TRUE(playback.calls.isEmpty());
  EXPECT_TRUE(configure.calls.isEmpty());
  EXPECT_TRUE(information.calls.isEmpty());
}

TEST_F(HubRouting, EventsForPagesThatAreNotOpenAreDropped) {
  // Only the configuration page is attached, so the alarm, search, network and PTZ events have no
  // page to go to. The hub must get through those calls without a page pointer, and the video
  // frame must still reach the page that is open.
  hub.setConfigurePage(&configure);
  hub.setCurrentItem(a);
  hub.OnVideoFrame(device::VideoFrame::Make(0, kBytes, 8, 0, true, 1).OfDevice("a-uuid"));
  hub.ConnectAtom_AlarmInfo("a-uuid", "motion");
  hub.ConnectAtom_SearchNoDataResult("a-uuid");
  hub.ConnectAtom_GetNetworkInformation("a-uuid", kBytes, 8);
  hub.ConnectAtom_OnRequesetPtzResult(1, 1);
  EXPECT_EQ(configure.calls, QStringList{"video 0 8"});
  EXPECT_TRUE(live.calls.isEmpty());
}

TEST_F(HubRouting, AlarmsCarryTimeAndDeviceNameAndNeedAKnownDevice) {
  hub.setLivePage(&live);
  // An alarm line shows the device's name, which is looked up by id; with no such device the alarm
  // is dropped instead of being shown without a name.
  hub.ConnectAtom_AlarmInfo("nobody", "Motion 1");
  EXPECT_TRUE(live.calls.isEmpty());
  hub.ConnectAtom_AlarmInfo("b-uuid", "Motion 1");
  ASSERT_EQ(live.calls.size(), 1);
  // The time is taken when the alarm arrives, so its shape is matched and not its value. The name
  // "Yard" must stand in the line, not the id.
  EXPECT_TRUE(QRegularExpression("^alarm \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Yard : Motion 1$")
                  .match(live.calls[0])
                  .hasMatch())
      << live.calls[0].toStdString();
}

TEST_F(HubRouting, MessageCodeReactions) {
  openAll();
  // A row gives the code and the connection flag before it, then what must hold afterwards.
  // Compare the two rows for code 1: a device that was not connected causes no panel refresh,
  // while one that was connected causes one, because its row changes. Codes 0 and 7 stand for
  // codes without a reaction: flag, pages, retry and log all stay as they were.
  const struct {
    int code;
    bool wasConnected;
    bool connected;
    int refreshes;
    bool retry;
    QStringList liveCalls;
    QStringList configureCalls;
    // At debug level, and the sentence the operator's log shows.
    QString debugLine;
    QString sentence;
    // The default lets rows that set no offline reason end at the sentence, and it is still
    // compared for them, so an unexpected reason fails.
    DeviceItem::OfflineReason reason = DeviceItem::OfflineReason::None;
  } cases[] = {
      {1, false, false, 0, true, {"tiles a-uuid 0 4"}, {"state a-uuid 3"}, "SERVER_CODE_HTTP_ERROR ip=shop.lan name=Shop",
       "Shop (shop.lan) could not be reached at its web port; trying again in 10 s"},
      {1, true, false, 1, true, {"tiles a-uuid 0 4"}, {"state a-uuid 3"}, "SERVER_CODE_HTTP_ERROR ip=shop.lan name=Shop",
       "Shop (shop.lan) could not be reached at its web port; trying again in 10 s"},
      {2, false, true, 1, false, {"play page a-uuid"}, {"state a-uuid 2"}, "", ""},
      // A refused login: not tried again; the tiles and the row say why.
      {3, true, false, 1, false, {"tiles a-uuid 0 9"}, {}, "Connect failed Address:shop.lan",
       "Shop (shop.lan) did not accept the user name or password", DeviceItem::OfflineReason::LoginRefused},
      {3, false, false, 1, false, {"tiles a-uuid 0 9"}, {}, "Connect failed Address:shop.lan",
       "Shop (shop.lan) did not accept the user name or password", DeviceItem::OfflineReason::LoginRefused},
      {4, true, false, 1, false, {"tiles a-uuid 0 10"}, {}, "", "Shop (shop.lan): the user has no right to log in",
       DeviceItem::OfflineReason::NoRight},
      {5, false, false, 0, true, {"tiles a-uuid 0 3"}, {"state a-uuid 3"}, "SERVER_CODE_NETWORK_ERROE ip=shop.lan name=Shop",
       "Shop (shop.lan): the connection failed or was lost; trying again in 10 s"},
      {5, true, false, 1, true, {"tiles a-uuid 0 3"}, {"state a-uuid 3"}, "SERVER_CODE_NETWORK_ERROE ip=shop.lan name=Shop",
       "Shop (shop.lan): the connection failed or was lost; trying again in 10 s"},
      // An address that names no host: retried as code 1, the tiles and the
      // row say why (so the row is redrawn also for a device never connected).
      {6, false, false, 1, true, {"tiles a-uuid 0 8"}, {"state a-uuid 3"}, "SERVER_CODE_HTTP_ERROR ip=shop.lan name=Shop",
       "Shop: no host is found at the address shop.lan; trying again in 10 s", DeviceItem::OfflineReason::AddressNotFound},
      {6, true, false, 1, true, {"tiles a-uuid 0 8"}, {"state a-uuid 3"}, "SERVER_CODE_HTTP_ERROR ip=shop.lan name=Shop",
       "Shop: no host is found at the address shop.lan; trying again in 10 s", DeviceItem::OfflineReason::AddressNotFound},
      {0, true, true, 0, false, {}, {}, "", ""},
      {7, false, false, 0, false, {}, {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    a->setM_bConnected(c.wasConnected);
    a->setOfflineReason(DeviceItem::OfflineReason::None);
    // The second send at the end of each pass can arm a retry again, so a pending call may be left
    // over from the row before. Without this cancel, a row that expects no retry could fail
    // because of its predecessor.
    if (a->retryCall()) a->retryCall()->cancel();
    live.calls.clear();
    configure.calls.clear();
    panel.refreshes = 0;
    // The capture is held by pointer so that it can be ended in the middle of the pass, before the
    // second capture starts.
    auto log = std::make_unique<LogCapture>(LogCapture::WithDebug);
    hub.ConnectAtom_MessageCode("a-uuid", c.code);
    EXPECT_EQ(a->m_bConnected(), c.connected);
    EXPECT_EQ(panel.refreshes, c.refreshes);
    EXPECT_EQ(retryPending(a), c.retry);
    EXPECT_EQ(live.calls, c.liveCalls);
    EXPECT_EQ(configure.calls, c.configureCalls);
    EXPECT_EQ(a->offlineReason(), c.reason);
    QStringList lines;
    // The debug line comes first and the operator's sentence second; an empty one is left out.
    // Code 4 has just the sentence, so one line is expected, while code 1 gives two.
    for (const QString& line : {c.debugLine, c.sentence})
      if (!line.isEmpty()) lines << "cms.app.devices: " + line;
    EXPECT_EQ(log->lines(), lines);
    log.reset();
    if (a->retryCall()) a->retryCall()->cancel();
    // The first send may have changed the flag, for example from true to false on code 1. It is
    // put back so that the second send starts from the same state and differs only in the log
    // level captured.
    a->setM_bConnected(c.wasConnected);
    LogCapture info;
    hub.ConnectAtom_MessageCode("a-uuid", c.code);
    // Without debug capture the operator's sentence must be the sole line, which keeps the
    // developer wording out of the normal log.
    EXPECT_EQ(info.lines(), c.sentence.isEmpty() ? QStringList() : QStringList{"cms.app.devices: " + c.sentence});
  }
}

TEST_F(HubRouting, CodesForUnknownDevicesAreDropped) {
  openAll();
  // On a known device each of these codes touches the tiles or the panel, so an empty record shows
  // that the lookup by id comes before any reaction.
  for (int code = 1; code <= 5; ++code) hub.ConnectAtom_MessageCode("gone", code);
  EXPECT_TRUE(live.calls.isEmpty());
  EXPECT_EQ(panel.refreshes, 0);
}

TEST_F(HubRouting, RetryComesTenSecondsLaterAndEveryTimeAgain) {
  hub.ConnectAtom_MessageCode("a-uuid", 1);
  // Stopping one millisecond short and then adding it pins the delay to exactly the default retry
  // time: still pending before, used up at the limit.
  clock.advance(HubTimings::kDefaultRetryMs - 1);
  EXPECT_TRUE(retryPending(a));
  clock.advance(1);
  // The attempt (to an address without a web server, it cannot even start
  // here) used the retry up; the next failure arms it again.
  EXPECT_FALSE(retryPending(a));
  // A different failure code is used this time, to show that a lost connection arms the same retry
  // as an unreachable web port.
  hub.ConnectAtom_MessageCode("a-uuid", 5);
  EXPECT_TRUE(retryPending(a));
}

TEST_F(HubRouting, RetryIsCancelledByDeleteChangeResetAndLogOff) {
  hub.setLivePage(&live);
  hub.ConnectAtom_MessageCode("a-uuid", 1);
  hub.ServerListView_Delegate_Device_Modify(a, true);
  EXPECT_FALSE(retryPending(a));

  hub.ConnectAtom_MessageCode("a-uuid", 1);
  hub.ConnectAtom_MessageCode("b-uuid", 5);
  // Both devices have a retry waiting, so this must go through the whole list. The clock's own
  // count is checked as well, since it would also show a call that no item points to any more.
  hub.DestroyAllConnect();
  EXPECT_FALSE(retryPending(a));
  EXPECT_FALSE(retryPending(b));
  EXPECT_EQ(clock.pendingCount(), 0);

  hub.ConnectAtom_MessageCode("a-uuid", 1);
  // The hub is told of the deletion while the item is still in the list; it cancels the retry but
  // does not remove the item, so the pointer can still be read on the next line. The removal
  // follows as a separate step, and the order must stay this way.
  hub.ServerListView_Delegate_Device_Delete(a);
  EXPECT_FALSE(retryPending(a));
  list.remove(a);
  hub.ConnectAtom_MessageCode("b-uuid", 1);
  hub.ResetAccount();
  EXPECT_EQ(clock.pendingCount(), 0);
  // Sixty seconds is six retry periods, enough for a forgotten call to fire and touch a destroyed
  // item.
  clock.advance(60000);  // nothing fires for items that are gone
}

TEST_F(HubRouting, RenameRelabelsAndChangeReconnects) {
  hub.setLivePage(&live);
  a->setM_bConnected(true);
  a->setM_strDeviceName("Shop 2");
  // The second argument tells whether the connection must be made anew. With false the tiles get
  // the new name and the device stays connected; with true the tiles are cleared, the flag drops
  // and the session object is replaced.
  hub.ServerListView_Delegate_Device_Modify(a, false);
  EXPECT_EQ(live.calls, QStringList{"name a-uuid Shop 2 7"});
  EXPECT_TRUE(a->m_bConnected());
  live.calls.clear();
  // The old pointer is kept for comparison and is not dereferenced after the change.
  const device::ConnectAtom* before = a->m_pDeviceAtom();
  hub.ServerListView_Delegate_Device_Modify(a, true);
  EXPECT_EQ(live.calls, QStringList{"tiles a-uuid 0 0"});
  EXPECT_FALSE(a->m_bConnected());
  // The counter is not reset between the two calls, so this one refresh covers the rename and the
  // reconnect together.
  EXPECT_EQ(panel.refreshes, 1);
  EXPECT_NE(a->m_pDeviceAtom(), before);
  // The new session object must report to the hub as the old one did, or its events would reach no
  // page.
  EXPECT_EQ(a->m_pDeviceAtom()->m_pDelegate(), &hub);
}

TEST_F(HubRouting, DeleteClearsTilesMovesThePageAndForgetsTheConfiguredDevice) {
  hub.setLivePage(&live);
  hub.setCurrentItem(a);
  EXPECT_EQ(hub.m_pCurrentItem(), a);
  hub.ServerListView_Delegate_Device_Delete(a);
  EXPECT_EQ(live.calls, QStringList{"tiles a-uuid 0 0"});
  EXPECT_EQ(shell.calls, QStringList{"setup Shop 2"});
  // The item is still in the list at this point, so the hub itself must have let go of it when
  // told of the deletion. With no current item the getter below answers 0.
  EXPECT_EQ(hub.m_pCurrentItem(), nullptr);
  EXPECT_EQ(hub.GetNetHaveEnvodeAndMaxbit(), 0);
}

TEST_F(HubRouting, ConfiguredDeviceNeverDangles) {
  hub.setCurrentItem(b);
  // Here the item leaves the list without the hub's delete method being called, so the hub must
  // notice the removal by itself. The 5 set afterwards has no item to go to, and reading back
  // gives 0.
  list.remove(b);
  EXPECT_EQ(hub.m_pCurrentItem(), nullptr);
  hub.SetRecordHaveEncodeAndMaxbit(5);
  EXPECT_EQ(hub.GetRecordHaveEncodeAndMaxbit(), 0);
}

TEST_F(HubRouting, ResetEmptiesTheListAndLogs) {
  {
    LogCapture log(LogCapture::WithDebug);
    hub.ResetAccount();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(panel.reloads, 1);
    EXPECT_EQ(log.lines(), QStringList{"cms.app.devices: -----ResetAccount"});
  }
  LogCapture info;
  hub.ResetAccount();
  EXPECT_EQ(info.lines(), QStringList()) << "a line for developers only";
}

TEST_F(HubRouting, ConnectPassReplaysCodeTwoForConnectedDevices) {
  hub.setLivePage(&live);
  a->setM_bConnected(true);
  // For a device that is already connected the pass has the same effect as message code 2: one
  // play call and one panel refresh. Device b is not connected and adds neither.
  hub.ConnectServerList();
  EXPECT_EQ(live.calls, QStringList{"play page a-uuid"});
  EXPECT_EQ(panel.refreshes, 1);
}

TEST_F(HubRouting, AnswersForAnUnknownDeviceAndForOneWithoutSession) {
  // The third id is a prefix of a real one, so a lookup by partial match would be caught; the last
  // is a null string. Of the four, one is known, and it has no session.
  for (const QString& uuid : {QString("nobody"), QString("a-uuid"), QString("a-uui"), QString()}) {
    const bool known = uuid == "a-uuid";
    SCOPED_TRACE(uuid.toStdString());
    // Device a has the name "Shop" in the list, yet the answer is null: these details come from a
    // session, not from the stored item. The user name below is different, being read from the
    // item, and is never null even for an unknown device.
    EXPECT_TRUE(hub.GetDeviceName(uuid).isNull());
    EXPECT_TRUE(hub.GetDeviceID(uuid).isNull());
    EXPECT_TRUE(hub.GetDeviceMAC(uuid).isNull());
    EXPECT_TRUE(hub.GetDeviceSoftwareVersion(uuid).isNull());
    EXPECT_TRUE(hub.GetDeviceBuildDate(uuid).isNull());
    EXPECT_TRUE(hub.GetDeviceHardVersion(uuid).isNull());
    EXPECT_TRUE(hub.GetDeviceMCUVersion(uuid).isNull());
    EXPECT_TRUE(hub.GetDeviceKernelVersion(uuid).isNull());
    EXPECT_EQ(hub.GetUserName(uuid), known ? "user-Shop" : "");
    EXPECT_FALSE(hub.GetUserName(uuid).isNull());
    // The defaults go in opposite directions: an unknown device gets every bit set, a known one
    // without a session gets none. Callers must not read a full mask as proof that the device
    // exists.
    EXPECT_EQ(hub.GetUserAuthority(uuid), known ? 0u : 65535u);
    EXPECT_EQ(hub.GetLiveAuthority(uuid), known ? 0u : ~uint64_t{0});
    EXPECT_EQ(hub.GetPlaybackAuthority(uuid), known ? 0u : ~uint64_t{0});
    EXPECT_EQ(hub.GetPtzAuthority(uuid), known ? 0u : ~uint64_t{0});
    EXPECT_FALSE(hub.GetPtzEnable(uuid));
    EXPECT_EQ(hub.GetNeedShowFrameResouce(uuid), !known);
    EXPECT_FALSE(hub.GetIsHDChipDevice(uuid));
    EXPECT_FALSE(hub.GetIsNVRDevice(uuid));
    EXPECT_FALSE(hub.GetBareAudioDevice(uuid));
    EXPECT_FALSE(hub.GetCopyEnable(uuid));
    EXPECT_EQ(hub.GetVideoChannelCount(uuid), 0);
    EXPECT_EQ(hub.GetAudioChannelCount(uuid), 0);
    EXPECT_EQ(hub.GetAlarmOutCount(uuid), 0);
    EXPECT_EQ(hub.GetSensorOutCount(uuid), 0);
    EXPECT_EQ(hub.GetPresetNumber(uuid), 0);
    EXPECT_EQ(hub.GetCruiseNumber(uuid), 0);
    EXPECT_EQ(hub.GetProductType(uuid), 0u);
    EXPECT_EQ(hub.GetServerType(uuid), 0) << "before port discovery";
    EXPECT_EQ(hub.GetGUIDExist(uuid), known);
    EXPECT_EQ(hub.FindDeviceItem(uuid), known ? a : nullptr);
  }
}

TEST_F(HubRouting, RequestsForUnknownDevicesOrWithoutSessionSendNothing) {
  hub.setLivePage(&live);
  hub.setPlaybackPage(&playback);
  const QList<int> items{1, 2};
  for (const QString& uuid : {QString("nobody"), QString("a-uuid")}) {
    // The flag alone claims a connection, so each request has to check for the session too before
    // it uses it.
    a->setM_bConnected(true);  // even a connected flag without a session is safe
    hub.RequestLive(uuid, 0);
    hub.CancelLive(uuid, 0);
    hub.StopLive(uuid);
    hub.PlayPageChannelArray({{uuid, 1}, {uuid, 2}});
    hub.RequestAudio(uuid, 1);
    hub.RequestTalk(uuid, true, 1234567);
    hub.RequestColor(uuid, 0, 1, 1);
    hub.RequestPTZ(uuid, 0, 1, 0);
    hub.RequestCruisePreview(uuid, 0, kBytes, 8);
    hub.QueryPtzConfigure(uuid, 0);
    hub.OnGetAudioRecordData(uuid, kBytes, 8);
    hub.SearchPlaybackData(uuid, 1, 0, 10, 1, 0);
    hub.RequestPlaybackData(uuid, 1, 0, 10);
    hub.QuertyLastErrorCode(uuid);
    hub.PlayBackIndexFeedback(uuid, 5);
    hub.StopRemoteFile(uuid);
    hub.RequestEnterConfigure(uuid);
    hub.LeaveConfigure(uuid);
    hub.QuertyConfigureItem(uuid, items, false);
    hub.SaveConfigureItem(uuid, kBytes, 8);
    hub.CheckEmail(uuid, kBytes, 8);
    hub.QueryNetWorkInformation(uuid);
    hub.QueryOnlineUserInformation(uuid);
  }
  // Anything the requests may have queued is delivered first, so that a late tile state would be
  // seen by the check below.
  QCoreApplication::processEvents();
  EXPECT_TRUE(live.states.isEmpty()) << "no tile state for a device that cannot be asked";
}

TEST_F(HubRouting, LivePageAnswersPassThrough) {
  EXPECT_FALSE(hub.IsDevicePlaying("a-uuid", 0));
  EXPECT_FALSE(hub.GetDwellState());
  // With no live page the save does nothing. The single "save layout" at the end belongs to the
  // second call, made after the page was attached.
  hub.SaveModeAndChannelToFile();
  hub.setLivePage(&live);
  live.playing.insert("a-uuid/3");
  EXPECT_TRUE(hub.IsDevicePlaying("a-uuid", 3));
  EXPECT_FALSE(hub.IsDevicePlaying("a-uuid", 2));
  EXPECT_TRUE(hub.GetDwellState());
  hub.SaveModeAndChannelToFile();
  EXPECT_EQ(live.calls, QStringList{"save layout"});
}

TEST_F(HubRouting, TreeClicksNeedAConnectedDeviceAndTheLivePage) {
  // The cases come one at a time: no live page, then a page but a device that is not connected,
  // then a drag under the same conditions, then no item at all. None may reach the page.
  hub.ServerListView_Delegate_PlayChannel(a, 1);
  hub.setLivePage(&live);
  hub.ServerListView_Delegate_PlayChannel(a, 1);
  hub.ServerListView_Delegate_Item_Drag_End(a, 1, {300, 200});
  hub.ServerListView_Delegate_PlayChannel(nullptr, 1);
  EXPECT_TRUE(live.calls.isEmpty());
  // A header click needs no connection: device b is offline and the shell is still asked to show
  // it.
  hub.ServerListView_Delegate_List_Header_Click(b);
  EXPECT_EQ(shell.calls, QStringList{"show Yard"});
}

TEST_F(HubRouting, DeviceListQueries) {
  EXPECT_EQ(hub.GetServerArray(), (std::vector<DeviceItem*>{a, b}));
  std::vector<DeviceItem*> talk;
  a->setM_bConnected(true);
  hub.GetTalkServerArray(&talk);
  EXPECT_TRUE(talk.empty()) << "a device without a session cannot talk";
  // A null result pointer must be accepted and simply ignored.
  hub.GetTalkServerArray(nullptr);
  // The record made here is the single channel the next query can find, which gives the size of 1.
  list.channelRecord("Shop", "Channel 1", 0);
  EXPECT_EQ(hub.GetServerChannelArray().size(), 1u);
}
