// The configuration frame against a recording main view: the tree by
// device, the checks before a page, configure mode, the capability query and
// the page it opens, reply routing, the link failure reset.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>

#include "../live/FakeMainView.h"
#include "ProcessStateGuard.h"
#include "configure/ConfigureView.h"
#include "configure/DVRLocalItemView.h"
#include "configure/ROV3BasicItemView.h"
#include "configure/records/BasicSettings.h"
#include "configure/ROV3ScheduleItemView.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/PtzLists.h"
#include "device/Family.h"
#include "devices/DeviceItem.h"
#include "platform/AlertService.h"
#include "platform/ManualScheduler.h"
#include "platform/RecordingAlertPresenter.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSActionColorView.h"

namespace {

// The main view's configuration forwarders, recorded in order.
class ConfigureMainView : public FakeMainView {
 public:
  // Answered for a known device and also handed to the capability query list, so the two have to
  // agree.
  int channels = 4;
  QList<QList<int>> queries;
  QList<QByteArray> saves;
  // Starts at -1, a value no test sends, so a flag that was never set cannot pass for one that
  // was.
  int recordFlag = -1;
  int netFlag = -1;

  void RequestEnterConfigure(const QString& uuid) override { calls << "enter " + uuid; }
  void LeaveConfigure(const QString& uuid) override { calls << "leave " + uuid; }
  void QuertyConfigureItem(const QString& uuid, const QList<int>& items, bool defaults) override {
    // The text holds just the number of items; the ids themselves go into queries, where a test
    // can compare them.
    calls << QStringLiteral("query %1 %2 %3").arg(uuid).arg(items.size()).arg(defaults ? "defaults" : "current");
    queries << items;
  }
  void SaveConfigureItem(const QString& uuid, const uint8_t* data, int length) override {
    calls << QStringLiteral("save %1 %2").arg(uuid).arg(length);
    // The bytes are copied, because the pointer belongs to the caller and need not outlive the
    // call.
    saves << QByteArray(reinterpret_cast<const char*>(data), length);
  }
  void SetRecordHaveEncodeAndMaxbit(int v) override { recordFlag = v; }
  void SetNetHaveEnvodeAndMaxbit(int v) override { netFlag = v; }
  int GetVideoChannelCount(const QString& uuid) override { return FindDeviceItem(uuid) ? channels : 0; }
};

// Packs a value as four bytes, lowest first, the way the replies carry it: 24 becomes 18 00 00 00
// in hex.
QByteArray viewU32(uint32_t v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>(v >> (8 * i)));
  return b;
}

// Drives a real ConfigureView from both sides: clicks go in through the tree rows, the device's
// answers through the On... methods and link changes through UpdatePlayerChannel. What comes out
// is read from main.calls, main.queries and the alert history.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    item.setM_bConnected(true);
    main.devices = {&item, &other};
    other.setM_bConnected(true);
    frame = std::make_unique<ConfigureView>(platform::Rect{0, 0, 1000, 700}, main);
  }
  void TearDown() override {
    // The frame works on main by reference, so it goes first, while main, the devices and the
    // alert service are still there.
    frame.reset();
  }
  void SetupDevice(int serverType = 6, const QString& uuid = "dev-1") { frame->SetupDeviceUI(uuid, 0, serverType); }
  void Click(int tag) {
    frame->ViewDelegate_Click(frame->rowView(tag), tag);
    // Answers the alert a click may raise, so the next step starts with none open; its text stays
    // in the history. A test that needs the alert left open calls ViewDelegate_Click itself.
    if (alerts->isShowing()) alerts->answer(1);
  }
  // Delivers one item of a reply, with end marking the last of it. The record size is the payload
  // divided by the count, so 40 bytes with number 1 give 40; an empty list has number 0 and gets
  // size 0 instead of a division by zero.
  void Item(int id, const QByteArray& payload, int number = 1, bool end = false) {
    const int size = static_cast<int>(payload.size());
    frame->OnConfigureCommand(id, reinterpret_cast<const uint8_t*>(payload.constData()), size, number,
                              number > 0 ? size / number : 0, end);
  }
  // Enters configure mode and answers the capability query whole.
  void Enter(int tag) {
    // An entry has no row while its group is folded, so the group is clicked first. If the row is
    // there the group is left alone.
    if (!frame->rowView(tag)) Click(configure::ConfigPageTag::groupOf(tag));
    Click(tag);
    frame->OnEnterConfigureResult(true);
    // A copy, not a reference: the last item below opens the page, which adds its own query to
    // main.queries while this list is still being walked.
    const QList<int> ids = main.queries.last();
    // 0xFC32 is answered with 1 and the other items with 7, which is why the name length limits
    // read 7 after this helper. The end flag goes with the last id.
    for (int i = 0; i < ids.size(); ++i) Item(ids[i], viewU32(ids[i] == 0xFC32 ? 1 : 7), 1, i + 1 == ids.size());
  }
  // Holds every alert shown since the test began, answered ones too, so the expected lists grow
  // from step to step.
  QStringList AlertTexts() const {
    QStringList texts;
    for (const auto& r : alerts->shown()) texts << r.message;
    return texts;
  }

  // Declared first because clock and alerts are taken from it, and destroyed last because the
  // frame and the alerts depend on it.
  ProcessStateGuard state;
  platform::ManualScheduler& clock = state.clock();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  DeviceItem item{"dev-1"};
  DeviceItem other{"dev-2"};
  ConfigureMainView main;
  std::unique_ptr<ConfigureView> frame;
};

std::vector<int> RowTags(const ConfigureView& frame) {
  std::vector<int> tags;
  // A missing row shows up as -1 instead of being dropped, so it still counts in the size.
  for (auto* row : frame.rowViews()) tags.push_back(row ? row->tag() : -1);
  return tags;
}

}  // namespace

TEST_F(Frame, TreeByServerTypeWithTheLocalPageShown) {
  // These types get the local entry alone. Type 6 gets the full tree, whose 27 rows are there once
  // the five groups have been opened.
  for (int type : {0, 4, 5, 7}) {
    SetupDevice(type);
    EXPECT_EQ(RowTags(*frame), std::vector<int>{1}) << type;
    EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView())) << type;
  }
  SetupDevice(6);
  for (int group : {4, 5, 6, 7, 8}) Click(group);
  EXPECT_EQ(RowTags(*frame).size(), 27u);
  EXPECT_EQ(frame->m_pSelectConfig(), frame->rowView(8));
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView())) << "group clicks keep the page";
  EXPECT_TRUE(main.calls.isEmpty());
  frame->SetupDeviceUI("", 0, 0);
  EXPECT_EQ(frame->m_pConfigureBaseView(), nullptr) << "an empty device list shows no page";
}

TEST_F(Frame, ChecksBeforeAPage) {
  SetupDevice(6);
  // Entry 2 is refused with 0xFF and gets past the rights test with 0xFFFF. The next click, on 3,
  // therefore fails on the link alone, and the local entry 1 passes with neither, which leaves two
  // alerts.
  main.authority = 0xFF;
  Click(2);
  main.authority = 0xFFFF;
  item.setM_bConnected(false);
  Click(3);
  Click(1);
  EXPECT_EQ(AlertTexts(), QStringList({GlobalFunctions::GetLocalString("Configure_No_Authority"),
                                       GlobalFunctions::GetLocalString("Device_State_Offline")}));
  EXPECT_EQ(frame->m_iSelectedItem(), 1);
  EXPECT_FALSE(main.calls.contains("enter dev-1"));
  item.setM_bConnected(true);
  main.authority = 0;
  Click(9);
  EXPECT_EQ(main.calls, QStringList{"enter dev-1"}) << "no right test for the user entry";
}

// The main view says the device is an IP camera: its entries open nothing,
// whatever tree the frame was built with; the local page still opens.
TEST_F(Frame, AnIpCameraGetsNoDevicePage) {
  // The tree is built as type 6 before the main view reports a camera, so the refusal has to come
  // from a check made at the click, not from missing rows.
  SetupDevice(6);
  main.serverType = device::Family::kIpCamera;
  Click(2);
  Click(9);
  const QString notSupported = GlobalFunctions::GetLocalString("Device_Not_Support");
  EXPECT_EQ(AlertTexts(), QStringList({notSupported, notSupported}));
  EXPECT_TRUE(main.calls.isEmpty());
  Click(1);
  EXPECT_EQ(AlertTexts().size(), 2);
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
}

TEST_F(Frame, EnteringAsksTheCapabilitiesAndThePageFollowsTheLastOne) {
  SetupDevice(6);
  Click(5);
  Click(13);
  ASSERT_EQ(main.calls, QStringList{"enter dev-1"});
  EXPECT_TRUE(frame->overlayShowing());
  // The answer hides the overlay and the capability query shows it again.
  frame->OnEnterConfigureResult(true);
  ASSERT_EQ(main.queries.size(), 1);
  EXPECT_EQ(main.queries[0], configure::DeviceCapabilities::queryList(4, false));
  EXPECT_TRUE(frame->overlayShowing());
  const QList<int> ids = main.queries[0];
  // Stops one short of the end: the local page has to stay until the last capability is in, since
  // a device page built earlier would work with limits not yet read.
  for (int i = 0; i + 1 < ids.size(); ++i) {
    Item(ids[i], viewU32(3), 1, false);
    EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView())) << i;
  }
  EXPECT_FALSE(frame->overlayShowing());
  // This item alone carries 1 and the others carried 3, so the flags checked below tell apart the
  // item each came from: 1 for the net flag, 3 for the record flag.
  Item(0xFC32, viewU32(1), 1, true);
  auto* schedule = qobject_cast<ROV3ScheduleItemView*>(frame->m_pConfigureBaseView());
  ASSERT_TRUE(schedule);
  // The page's own query, sent once it is open: entry 13 asks for 1281, as entry 14 asks for 1282.
  EXPECT_EQ(main.queries.last(), QList<int>{1281});
  EXPECT_EQ(main.netFlag, 1);
  EXPECT_EQ(main.recordFlag, 3);
  EXPECT_EQ(frame->capabilities().m_lDeviceNameMaxLen(), 3u);
}

// A recorder that leaves out the last capability item: the end of the
// capabilities' reply shows the chosen page, once.
TEST_F(Frame, AReplyWithoutTheLastCapabilityOpensTheChosenPage) {
  SetupDevice(6);
  Click(2);
  frame->OnEnterConfigureResult(true);
  Item(0xFC01, viewU32(3), 1, false);
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView())) << "more of the reply to come";
  // The end flag, not the item number, opens the page here, since 0xFC32 has not come.
  Item(0xFC31, viewU32(3), 1, true);
  auto* basic = qobject_cast<ROV3BasicItemView*>(frame->m_pConfigureBaseView());
  ASSERT_TRUE(basic);
  EXPECT_EQ(main.queries.last(), configure::BasicSettings::queryList());
  // Counted before the late 0xFC32 arrives. That item ends a reply as well, and opening the page a
  // second time would throw away the one on show and ask everything again.
  const auto asked = main.queries.size();
  // The rest of a split reply, its last item too, opens nothing more.
  Item(0xFC32, viewU32(1), 1, true);
  EXPECT_EQ(frame->m_pConfigureBaseView(), basic);
  EXPECT_EQ(main.queries.size(), asked);
}

TEST_F(Frame, RepliesRouteToThePageAndCapabilitiesStayWithTheFrame) {
  SetupDevice(6);
  Enter(2);
  auto* page = frame->m_pConfigureBaseView();
  ASSERT_TRUE(page);
  main.queries.clear();
  // An empty query must leave the last command as it was: no reply will come, so a changed marker
  // would have the frame wait for nothing.
  const int marker = frame->m_iLastCommand();
  frame->QuertyConfigureItem({}, true);
  EXPECT_TRUE(main.queries.isEmpty()) << "an empty list sends nothing";
  EXPECT_EQ(frame->m_iLastCommand(), marker);
  // A page asking presets and cruises; the cruise marker refills it.
  frame->QuertyConfigureItem({0xF800, 0xF840, 0xFC04}, false);
  QByteArray preset(40, '\0');
  // One preset record of 40 bytes whose first byte is the preset number, read back below as 2.
  preset[0] = 2;
  Item(0xF800, preset, 1, false);
  // A cruise list with no records, which has to be taken without trouble on the way to the end of
  // the reply.
  Item(0xF840, QByteArray(), 0, false);
  Item(0xFC04, viewU32(24), 1, true);
  EXPECT_EQ(frame->GetChannelPresetArray(0).size(), 1);
  EXPECT_EQ(frame->GetChannelPresetArray(0)[0]->m_iItemINTValue, 2);
  EXPECT_TRUE(frame->GetChannelPresetArray(1).isEmpty());
  // 0xFC04 was asked along with the presets and not by the capability query, and its 24 still
  // lands in the frame's capabilities, replacing the 7 from Enter.
  EXPECT_EQ(frame->capabilities().m_lChannelNameMaxLen(), 24u);
}

TEST_F(Frame, SaveAcknowledgementsAndStrayOnes) {
  SetupDevice(6);
  frame->OnEnterConfigureResult(true);
  EXPECT_TRUE(main.queries.isEmpty()) << "an acknowledgement with nothing pending is not an entry";
  Enter(13);
  auto* page = frame->m_pConfigureBaseView();
  ASSERT_TRUE(page);
  // The page is built from its own reply.
  Item(main.queries.last().last(), QByteArray(1344, '\0'), 1, true);
  // Has to hold before the saves below mean anything: a page not built from its own reply has its
  // Save held back.
  ASSERT_TRUE(frame->saveJudge().builtFromReply(page->m_iSelectSubItem));
  const uint8_t block[20] = {12};
  frame->SaveConfigureItem(block, 20);
  EXPECT_TRUE(frame->overlayShowing());
  // With the save still waiting, a refusal of configure mode arrives. It must not be taken as the
  // save's answer, or the frame would leave the mode and drop the overlay too early.
  frame->OnEnterConfigureResult(false);
  EXPECT_TRUE(frame->m_bEnterConfigure()) << "an enter's answer never answers a save";
  frame->OnSaveConfigureResult(false);
  EXPECT_FALSE(frame->overlayShowing());
  ASSERT_TRUE(page->tipShowing()) << "a refused save is told";
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), GlobalFunctions::GetLocalString("Configure_Save_Failed"));
  // Lets the failure tip run out. Its timer would otherwise still be pending and could hide the
  // next message early.
  clock.advance(1000);
  frame->SaveConfigureItem(block, 20);
  frame->OnSaveConfigureResult(true);
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), GlobalFunctions::GetLocalString("Configure_Save_Succeed"));
  clock.advance(1000);
  EXPECT_FALSE(page->tipShowing());
  // One for each call made here: the refused block is not sent again by itself.
  EXPECT_EQ(main.saves.size(), 2);
}

TEST_F(Frame, LocalInsideConfigureModeLeavesFirstAndTheNextEntryEntersAgain) {
  SetupDevice(6);
  Enter(2);
  // Drops the calls made while entering, so the list shows what the click on the local entry does
  // and nothing else.
  main.calls.clear();
  Click(1);
  EXPECT_EQ(main.calls, QStringList{"leave dev-1"});
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
  // Configure mode was left for the local page, so this entry cannot go straight to its query and
  // has to ask for the mode again.
  Click(2);
  EXPECT_EQ(main.calls.last(), "enter dev-1");
  frame->OnEnterConfigureResult(false);
  ASSERT_FALSE(alerts->shown().isEmpty());
  EXPECT_EQ(AlertTexts().last(), GlobalFunctions::GetLocalString("Configure_Enter_Failed"));
  EXPECT_FALSE(frame->m_bEnterConfigure());
}

TEST_F(Frame, SubEntriesOfOneGroupKeepThePage) {
  SetupDevice(6);
  Click(5);
  Enter(13);
  auto* page = frame->m_pConfigureBaseView();
  // 13 and 14 belong to group 5 and share one page, so the page object stays and a new query
  // fetches the other entry's settings. Entry 11 sits in group 4 and gets a page of its own.
  Click(14);
  EXPECT_EQ(frame->m_pConfigureBaseView(), page);
  EXPECT_EQ(main.queries.last(), QList<int>{1282});
  Click(4);
  Click(11);
  EXPECT_NE(frame->m_pConfigureBaseView(), page);
}

TEST_F(Frame, ALinkLossWhileWaitingResetsTheFrame) {
  SetupDevice(6);
  Enter(2);
  // Leaves a reply outstanding, and that decides the outcome: a link lost now gives the timeout
  // alert and the local page, where a loss with nothing outstanding gives the offline alert and
  // keeps the page.
  frame->QuertyConfigureItem({258}, false);
  // Neither another device's loss nor state 4 of this device counts; state 3 for dev-1, further
  // down, is what resets the frame.
  frame->UpdatePlayerChannel("dev-2", 3);
  frame->UpdatePlayerChannel("dev-1", 4);
  EXPECT_TRUE(alerts->shown().isEmpty());
  main.calls.clear();
  frame->UpdatePlayerChannel("dev-1", 3);
  EXPECT_EQ(AlertTexts(), QStringList{GlobalFunctions::GetLocalString("Application_UI_Operation_Timeout")});
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
  EXPECT_FALSE(frame->overlayShowing());
  EXPECT_FALSE(frame->m_bEnterConfigure());
  EXPECT_TRUE(main.calls.isEmpty()) << "nothing is left to leave on a lost link";
}

TEST_F(Frame, ALinkLossKeepsThePageOutsideConfigureModeUntilItIsEnteredAgain) {
  SetupDevice(6);
  Enter(2);
  // The page's own query answered: no overlay is left.
  Item(frame->m_iLastCommand(), viewU32(0), 1, true);
  auto* page = frame->m_pConfigureBaseView();
  ASSERT_TRUE(page && !qobject_cast<DVRLocalItemView*>(page));
  main.calls.clear();
  // The connection flag and the notice to the frame are separate here, so the test has to set
  // both, as it does again when the link is back.
  item.setM_bConnected(false);
  frame->UpdatePlayerChannel("dev-1", 3);
  EXPECT_EQ(AlertTexts(), QStringList{GlobalFunctions::GetLocalString("Device_State_Offline")});
  EXPECT_EQ(frame->m_pConfigureBaseView(), page) << "the page keeps the operator's edits";
  EXPECT_FALSE(frame->m_bEnterConfigure());
  alerts->answer(1);
  // Every further failure of the retries says nothing more.
  frame->UpdatePlayerChannel("dev-1", 3);
  EXPECT_FALSE(alerts->isShowing());
  // Nothing goes to a device outside configure mode, and the operator is told why.
  const uint8_t block[20] = {12};
  frame->SaveConfigureItem(block, 20);
  alerts->answer(1);
  frame->QuertyConfigureItem({258}, true);
  alerts->answer(1);
  EXPECT_TRUE(main.calls.isEmpty());
  EXPECT_FALSE(frame->overlayShowing());
  // One for the lost link, one for the save and one for the query; the repeated failure in between
  // added none.
  EXPECT_EQ(AlertTexts(), QStringList(3, GlobalFunctions::GetLocalString("Device_State_Offline")));

  // Back: configure mode first, then the page goes on without a new capability query.
  item.setM_bConnected(true);
  // The other device's login must not make the frame enter configure mode for dev-1.
  frame->UpdatePlayerChannel("dev-2", 2);
  EXPECT_TRUE(main.calls.isEmpty());
  frame->UpdatePlayerChannel("dev-1", 2);
  EXPECT_EQ(main.calls, QStringList{"enter dev-1"});
  EXPECT_TRUE(frame->overlayShowing());
  frame->OnEnterConfigureResult(true);
  // The first entry goes on to the capability query and shows the overlay again. This one ends
  // here, because the capabilities and the page are still held, and reading them anew would
  // overwrite the edits.
  EXPECT_FALSE(frame->overlayShowing());
  EXPECT_EQ(frame->m_pConfigureBaseView(), page);
  EXPECT_TRUE(frame->m_bEnterConfigure());
  frame->SaveConfigureItem(block, 20);
  EXPECT_EQ(main.calls, (QStringList{"enter dev-1", "save dev-1 20"}));
  // A login while nothing was lost changes nothing.
  frame->OnEnterConfigureResult(true);
  // The lost link has been dealt with, so this login asks for nothing and the two calls stay two.
  frame->UpdatePlayerChannel("dev-1", 2);
  EXPECT_EQ(main.calls.size(), 2);
}

TEST_F(Frame, ARefusedEntryAfterTheLinkCameBackLeavesThePage) {
  SetupDevice(6);
  Enter(2);
  Item(frame->m_iLastCommand(), viewU32(0), 1, true);
  frame->UpdatePlayerChannel("dev-1", 3);
  alerts->answer(1);
  frame->UpdatePlayerChannel("dev-1", 2);
  // Clears the enter request the returning link has just caused, so that a leave sent after the
  // refusal would stand alone in the list.
  main.calls.clear();
  frame->OnEnterConfigureResult(false);
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
  EXPECT_EQ(AlertTexts().last(), GlobalFunctions::GetLocalString("Configure_Enter_Failed"));
  EXPECT_FALSE(frame->m_bEnterConfigure());
  EXPECT_TRUE(main.calls.isEmpty()) << "no leave for a mode never entered";
}

// What said the device was offline goes when it is back: the alert of the
// lost link and those of the requests made while it was away.
TEST_F(Frame, TheOfflineAlertsGoWhenTheLinkIsBack) {
  SetupDevice(6);
  Enter(2);
  Item(frame->m_iLastCommand(), viewU32(0), 1, true);
  item.setM_bConnected(false);
  frame->UpdatePlayerChannel("dev-1", 3);
  const uint8_t block[20] = {12};
  frame->SaveConfigureItem(block, 20);
  ASSERT_TRUE(alerts->isShowing());
  // The alert of the lost link is open and the one from the save waits behind it. Both have to go
  // when the link is back, or closing the first would bring up the second for a device that is
  // online.
  EXPECT_EQ(platform::AlertService::waitingCount(), 1);
  main.calls.clear();
  item.setM_bConnected(true);
  frame->UpdatePlayerChannel("dev-1", 2);
  EXPECT_FALSE(alerts->isShowing());
  EXPECT_FALSE(platform::AlertService::isOpen());
  EXPECT_EQ(platform::AlertService::waitingCount(), 0);
  EXPECT_EQ(AlertTexts(), QStringList(2, GlobalFunctions::GetLocalString("Device_State_Offline")));
  EXPECT_EQ(main.calls, QStringList{"enter dev-1"});
}

// An offline alert belongs to the device it was about: another device's link
// coming back leaves it, its own takes it away, also once the frame has been
// handed the other device.
TEST_F(Frame, AnOfflineAlertGoesWithItsOwnDeviceOnly) {
  SetupDevice(6, "dev-1");
  item.setM_bConnected(false);
  // Called directly because Click would answer the alert, and this test needs it to stay open.
  frame->ViewDelegate_Click(frame->rowView(2), 2);
  ASSERT_TRUE(alerts->isShowing());
  EXPECT_EQ(AlertTexts(), QStringList{GlobalFunctions::GetLocalString("Device_State_Offline")});
  // The frame now belongs to dev-2, so the alert has to remember by itself that it was about
  // dev-1.
  SetupDevice(6, "dev-2");
  frame->UpdatePlayerChannel("dev-2", 2);
  EXPECT_TRUE(alerts->isShowing()) << "dev-2 is back, dev-1 is still offline";
  item.setM_bConnected(true);
  frame->UpdatePlayerChannel("dev-1", 2);
  EXPECT_FALSE(alerts->isShowing());
  EXPECT_FALSE(platform::AlertService::isOpen());
}

// A device whose address, port or user is changed leads to another recorder
// or account: the frame leaves its page, whether it hears of the change with
// the lost link or when the new link is logged in. A new password is the
// same recorder: the page waits for it.
TEST_F(Frame, ADeviceThatLeadsElsewhereLeavesItsPage) {
  const struct {
    const char* change;
    std::function<void(DeviceItem&)> apply;
    bool leaves;
  } cases[] = {
      {"address", [](DeviceItem& d) { d.setM_strDeviceAddress("10.0.0.9"); }, true},
      {"port", [](DeviceItem& d) { d.setM_iDevicePort(8001); }, true},
      {"user", [](DeviceItem& d) { d.setM_strDeviceUserName("guest"); }, true},
      {"password", [](DeviceItem& d) { d.setM_strDeviceUserPassword("other"); }, false},
  };
  for (const auto& c : cases) {
    for (const bool beforeLoss : {true, false}) {
      SCOPED_TRACE(std::string(c.change) + (beforeLoss ? " changed with the lost link" : " changed while away"));
      // The passes share one device, so the values an earlier pass changed are put back before the
      // frame is set up and takes them as its starting point.
      item.setM_strDeviceAddress("10.0.0.8");
      item.setM_iDevicePort(8000);
      item.setM_strDeviceUserName("admin");
      item.setM_strDeviceUserPassword("secret");
      SetupDevice(6);
      Enter(2);
      Item(frame->m_iLastCommand(), viewU32(0), 1, true);
      auto* page = frame->m_pConfigureBaseView();
      // The alert history runs on over all eight passes, so the check below counts from here.
      const auto shown = alerts->shown().size();
      main.calls.clear();
      // Changed before the loss, the device is seen to lead elsewhere at once and one alert is
      // raised. Changed after it, the offline alert comes first and the failed entry follows at
      // the login, which makes two.
      if (beforeLoss) c.apply(item);
      frame->UpdatePlayerChannel("dev-1", 3);
      if (!beforeLoss) c.apply(item);
      frame->UpdatePlayerChannel("dev-1", 2);
      if (c.leaves) {
        EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
        EXPECT_TRUE(main.calls.isEmpty()) << "nothing to the device: " << main.calls.join(", ").toStdString();
        ASSERT_TRUE(alerts->isShowing());
        EXPECT_EQ(alerts->current().message, GlobalFunctions::GetLocalString("Configure_Enter_Failed"));
        EXPECT_EQ(alerts->shown().size(), shown + (beforeLoss ? 1 : 2));
      } else {
        EXPECT_EQ(frame->m_pConfigureBaseView(), page);
        EXPECT_EQ(main.calls, QStringList{"enter dev-1"});
        // Answers the entry that the returning link asked for, so the next pass does not begin
        // with one still pending.
        frame->OnEnterConfigureResult(true);
      }
      EXPECT_FALSE(platform::AlertService::waitingCount());
      // Answers alerts until none is left, so the next pass starts with a clear screen.
      while (alerts->answer(1)) {
      }
    }
  }
}

TEST_F(Frame, ALinkLostOnTheLocalPageSaysNothing) {
  SetupDevice(6);
  // The local page needs no link and no configure mode, so there is nothing to report at the loss
  // and nothing to enter again at the login.
  frame->UpdatePlayerChannel("dev-1", 3);
  frame->UpdatePlayerChannel("dev-1", 2);
  EXPECT_TRUE(alerts->shown().isEmpty());
  EXPECT_TRUE(main.calls.isEmpty());
}

TEST_F(Frame, CapabilitiesPersistForTheDeviceAndAreClearedForAnother) {
  SetupDevice(6);
  Enter(2);
  EXPECT_EQ(frame->capabilities().m_lDeviceNameMaxLen(), 7u);
  // Setting up the same device again keeps the 7 that Enter delivered. With dev-2 it must fall to
  // 0, or one recorder's limits would be applied to another's fields.
  SetupDevice(6, "dev-1");
  EXPECT_EQ(frame->capabilities().m_lDeviceNameMaxLen(), 7u);
  SetupDevice(6, "dev-2");
  EXPECT_EQ(frame->capabilities().m_lDeviceNameMaxLen(), 0u);
  EXPECT_TRUE(frame->ptzLists().m_PtzCruiseArray().empty());
}
