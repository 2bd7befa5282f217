// The configuration frame end to end: the real hub and link against the
// simulated recorder's configuration store over loopback; bytes are taken
// at the simulator.
#include <gtest/gtest.h>

#include <QTest>

#include "HubFakes.h"
#include "PageShots.h"
#include "LinkTestSupport.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "TestPackets.h"
#include "configure/ConfigureView.h"
#include "configure/DVRLocalItemView.h"
#include "configure/ROV3BasicItemView.h"
#include "configure/ROV3LiveItemView.h"
#include "configure/ROV3UserItemView.h"
#include "configure/ROV3ScheduleItemView.h"
#include "device/LinkTimings.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "platform/AlertService.h"
#include "platform/CredentialStore.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "platform/RecordingAlertPresenter.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSchedule.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSActionColorView.h"
#include "ui/ScheduleTimeView.h"

using linktest::spinUntil;
using sim::SimPackets;

namespace {

// Reads the low byte first: the bytes 01 05 give 0x0501, which is 1281. The casts to uint8_t keep
// a byte above 0x7F from being sign-extended into the upper bits. The caller has to make sure that
// at + 1 lies inside the array.
uint32_t endToEndGet16(const QByteArray& b, int at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t endToEndGet32(const QByteArray& b, int at) { return endToEndGet16(b, at) | (endToEndGet16(b, at + 2) << 16); }

class ConfigureEndToEnd : public ::testing::Test {
 protected:
  // The wiring has to stand before Online saves a device, because the editor reaches the hub
  // through its delegate.
  void SetUp() override {
    editor.setDelegate(&hub);
    hub.setDevicePanel(&panel);
    hub.setPageShell(&shell);
  }
  // The order matters: the hub lets go of the page before the frame is destroyed, the frame
  // finishes its work while the hub and its links still exist, and the deletions that all this
  // deferred are run last, before the members go.
  void TearDown() override {
    hub.setConfigurePage(nullptr);
    if (frame) frame->DoLeaveWork();
    frame.reset();
    hub.DestroyAllConnect();
    linktest::flushDeferredDeletes();
  }

  // Adds a recorder the way an operator would, through the editor, with the loopback address and
  // the port the simulator listens on. The wait runs the event loop until the link reports itself
  // connected. A failure is recorded but does not stop the test, and the result may then be null.
  DeviceItem* Online(sim::SimRov3Recorder& recorder, const QString& name) {
    EXPECT_TRUE(recorder.start());
    editor.OpenForAdd();
    const auto r = editor.SaveEditResponse({name, "127.0.0.1", QString::number(recorder.httpPort()), "admin", "secret"});
    EXPECT_EQ(r.outcome, DeviceEditor::Outcome::Saved);
    EXPECT_TRUE(r.added && spinUntil([&] { return r.added->m_bConnected(); }));
    return r.added;
  }
  // The frame for a device, as the main view opens it (at its size there).
  void Open(DeviceItem* item) {
    frame = std::make_unique<ConfigureView>(platform::Rect{0, 0, 1200, 700}, hub);
    hub.setConfigurePage(frame.get());
    hub.setCurrentItem(item);
    frame->SetupDeviceUI(item->m_strDeviceUUID(), 4, 6);
    frame->show();
  }
  // Passes the click on as the row would, then answers at once an alert that is showing, so that a
  // question raised by leaving a page does not hold up the test.
  void Click(int tag) {
    frame->ViewDelegate_Click(frame->rowView(tag), tag);
    if (alerts->isShowing()) alerts->answer(1);
  }
  // Null while another kind of page is on show, so waiting code has to test it before each use.
  ROV3ScheduleItemView* SchedulePage() { return qobject_cast<ROV3ScheduleItemView*>(frame->m_pConfigureBaseView()); }
  // Enters the record schedule and waits for its bars.
  ROV3ScheduleItemView* OpenSchedule() {
    Click(5);
    Click(13);
    EXPECT_TRUE(spinUntil([&] { return SchedulePage() && SchedulePage()->heldCopy().hasReply(); }));
    return SchedulePage();
  }
  QStringList AlertTexts() const {
    QStringList texts;
    for (const auto& r : alerts->shown()) texts << r.message;
    return texts;
  }

  // The order of the members is a rule. The guard comes first, so it outlives everything that uses
  // its clock and alerts; the list and file precede the editor and hub that refer to them; the
  // frame comes last and is destroyed before the hub it was given.
  ProcessStateGuard state{{.root = "configure-e2e"}};
  const QString root = state.root();
  platform::ManualScheduler& clock = state.clock();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  sim::SimRov3Recorder sim;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  std::unique_ptr<ConfigureView> frame;
};

}  // namespace

TEST_F(ConfigureEndToEnd, TheScheduleIsAskedEditedCopiedAndSavedInOneBlock) {
  DeviceItem* item = Online(sim, "Sim");
  Open(item);
  ASSERT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
  // Drops the packets of the login, so the counts below start with the first click.
  sim.clearPackets();
  Click(5);
  Click(13);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x403).isEmpty(); }));
  // Two clicks, yet 0x401 is sent only once.
  ASSERT_EQ(sim.packetsWith(0x401).size(), 1);
  const QByteArray query = sim.packetsWith(0x403).first();
  // A query has 24 bytes in front and then 8 for each entry, with the id in the entry's first two
  // bytes: (368 - 24) / 8 = 43 entries.
  ASSERT_EQ(query.size(), 368);
  QList<int> ids;
  for (int at = 24; at < query.size(); at += 8) ids << static_cast<int>(endToEndGet16(query, at));
  // Two runs of four ids, then the 35 capability ids: 8 + 35 = 43. The lists are compared in
  // order, so a reordered query fails as well.
  QList<int> expected = {0xF800, 0xF801, 0xF802, 0xF803, 0xF840, 0xF841, 0xF842, 0xF843};
  for (int id : configure::DeviceCapabilities::queryIds()) expected << id;
  EXPECT_EQ(ids, expected);
  ASSERT_TRUE(spinUntil([&] { return SchedulePage() && SchedulePage()->heldCopy().hasReply(); }));
  ROV3ScheduleItemView* page = SchedulePage();
  // The capabilities were the first query; the page's own is the second, and its first entry asks
  // for item 1281, the record schedule.
  ASSERT_EQ(sim.packetsWith(0x403).size(), 2);
  EXPECT_EQ(endToEndGet16(sim.packetsWith(0x403)[1], 24), 1281u);
  EXPECT_EQ(frame->GetChannelPresetArray(0).size(), 4);
  EXPECT_EQ(frame->GetChannelCruiseAtomArray(0).size(), 2u);
  EXPECT_EQ(frame->capabilities().m_PtzProtocolNameArray().size(), 2);
  // The store's record schedule: 08:00 to 18:00.
  EXPECT_TRUE(page->m_pScheduleView(0)->GetSchedule(9 * 3600));
  EXPECT_FALSE(page->m_pScheduleView(0)->GetSchedule(7 * 3600));

  // Mouse edit on Sunday: a drag over the early hours marks them.
  ScheduleTimeView* bar = page->m_pScheduleView(0)->schedule();
  // The drag runs along the middle of the bar, from just inside its left end to an eighth of its
  // width. That is roughly the first three hours of the day, so 01:00, checked afterwards, lies
  // well inside.
  const int y = bar->height() / 2;
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, y));
  QTest::mouseMove(bar, QPoint(bar->width() / 8, y));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 8, y));
  EXPECT_TRUE(page->m_pScheduleView(0)->GetSchedule(3600));
  // Channel switch, then copy channel 2's week to channel 3 and channel 1's to all.
  page->m_pChannelCombo()->SetIntVale(1);
  page->ComboBoxNotify(ROV3ScheduleItemView::kChannelComboTag);
  // Channel 2 shows its own week: the drag changed only channel 1.
  EXPECT_FALSE(page->m_pScheduleView(0)->GetSchedule(3600));
  page->m_pCopyCombo()->SetIntVale(3);
  page->CopyResponse();
  page->m_pChannelCombo()->SetIntVale(0);
  page->ComboBoxNotify(ROV3ScheduleItemView::kChannelComboTag);
  EXPECT_TRUE(page->m_pScheduleView(0)->GetSchedule(3600)) << "the edit was kept over the switch";
  page->m_pCopyCombo()->SetIntVale(0);
  page->CopyResponse();
  // Editing, switching and copying work on the page's held copy; the recorder is sent nothing
  // until Save.
  EXPECT_TRUE(sim.packetsWith(0x404).isEmpty());

  page->m_pBaseViewSaveBtn()->click();
  ASSERT_TRUE(spinUntil([&] { return page->tipShowing(); }));
  const auto saves = sim.packetsWith(0x404);
  ASSERT_EQ(saves.size(), 1);
  const QByteArray block = SimPackets::data(saves[0]);
  // A head of 20 bytes, then one record of 1344 bytes for each of the four channels. The head
  // carries the item id at 12 and the number of channels at 14.
  ASSERT_EQ(block.size(), 20 + 4 * 1344);
  EXPECT_EQ(endToEndGet32(block, 4), 1u);
  EXPECT_EQ(endToEndGet16(block, 12), 1281u);
  EXPECT_EQ(endToEndGet16(block, 14), 4u);
  // Copying to all came last, so it also replaced what channel 3 had received from channel 2:
  // every record now equals channel 1's.
  for (int c = 1; c < 4; ++c) EXPECT_EQ(block.mid(20 + c * 1344, 1344), block.mid(20, 1344)) << c;
  // The store keeps the records without the head, hence the same offset of 20.
  EXPECT_EQ(sim.configStore().current(1281), block.mid(20));
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), GlobalFunctions::GetLocalString("Configure_Save_Succeed"));
  // The tip hangs on the manual clock, so it stays up however slow the machine is and goes only
  // when the test moves the time on.
  clock.advance(1000);
  EXPECT_FALSE(page->tipShowing());

  // Runs only when the variable names a file to write; it comes after the save checks, so the
  // channel switch cannot disturb them.
  if (const QByteArray shot = qgetenv("CMS_CONFIGURE_SCREENSHOT"); !shot.isEmpty()) {
    page->m_pChannelCombo()->SetIntVale(2);
    page->ComboBoxNotify(ROV3ScheduleItemView::kChannelComboTag);
    frame->grab().save(QString::fromLocal8Bit(shot));
  }

  // Local inside configure mode leaves it before the local page exists.
  Click(1);
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
  // The page changes within the click, but the leave request still has to cross the loopback link,
  // so it is waited for.
  ASSERT_TRUE(spinUntil([&] { return sim.configStore().leaveCount() == 1; }));
}

TEST_F(ConfigureEndToEnd, AnNvrAsksTheCapabilitiesAlone) {
  // Set before the recorder is started and connected, so the client meets it as an NVR from the
  // login on.
  sim.config().addedChannels = 4;
  DeviceItem* item = Online(sim, "NVR");
  Open(item);
  sim.clearPackets();
  Click(2);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x403).isEmpty(); }));
  // Just the 35 capability entries, without the eight ids that come first for the other recorder:
  // 24 + 280 = 304 bytes.
  EXPECT_EQ(sim.packetsWith(0x403).first().size(), 24 + 35 * 8);
  EXPECT_EQ(frame->rowView(8), nullptr);
}

// A recorder that leaves out the last capability item: the click on the
// entry opens its page, which asks its items and is built from their reply.
TEST_F(ConfigureEndToEnd, WithoutTheLastCapabilityTheEntrysPageOpens) {
  sim.configStore().omitted = {0xFC32};
  DeviceItem* item = Online(sim, "Sim");
  Open(item);
  Click(2);
  ConfigureItemBaseView* page = nullptr;
  // The page is looked up afresh on each pass, since the frame may replace it while the replies
  // come in. Its class alone is not enough: the judge must know it as built from a reply and the
  // overlay must be gone.
  ASSERT_TRUE(spinUntil([&] {
    page = qobject_cast<ROV3BasicItemView*>(frame->m_pConfigureBaseView());
    return page && frame->saveJudge().builtFromReply(page->m_iSelectSubItem) && !frame->overlayShowing();
  }));
  EXPECT_EQ(sim.packetsWith(0x403).size(), 2) << "the capabilities, then the page's items";
  // The missing item must not end in a timeout message.
  EXPECT_TRUE(alerts->shown().isEmpty());
}

TEST_F(ConfigureEndToEnd, ALinkClosedWhileWaitingRebuildsTheFrameOnTheLocalPage) {
  DeviceItem* item = Online(sim, "Sim");
  Open(item);
  OpenSchedule();
  // The store keeps this query unanswered, then the link goes.
  sim.configStore().omitted = {1282};
  Click(14);
  // The third query, after the capabilities and the schedule. Waiting for its arrival makes sure
  // that the link is closed while the frame is really waiting for an answer.
  ASSERT_TRUE(spinUntil([&] { return sim.packetsWith(0x403).size() == 3; }));
  EXPECT_TRUE(frame->overlayShowing());
  sim.closeClient();
  ASSERT_TRUE(spinUntil([&] { return !alerts->shown().isEmpty(); }));
  // Compares the whole list, so the closed link has to give exactly one message.
  EXPECT_EQ(AlertTexts(), QStringList{GlobalFunctions::GetLocalString("Application_UI_Operation_Timeout")});
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
  EXPECT_FALSE(frame->overlayShowing());
}

TEST_F(ConfigureEndToEnd, AnotherRecordersRepliesNeverReachTheFrame) {
  sim::SimRov3Recorder second;
  DeviceItem* item = Online(sim, "Sim");
  // Both recorders are connected through the same hub; the frame is then opened on the first.
  Online(second, "Other");
  Open(item);
  ROV3ScheduleItemView* page = OpenSchedule();
  ASSERT_TRUE(page);
  // Building the array from pointer and size copies the bytes, so this stays as it was even if the
  // page's held copy is overwritten.
  const QByteArray before = QByteArray(reinterpret_cast<const char*>(page->heldCopy().bytes().data()),
                                       static_cast<qsizetype>(page->heldCopy().bytes().size()));
  // The other recorder answers a schedule of its own and acknowledges.
  QList<QByteArray> answers;
  // The content differs from the first recorder's schedule, so a reply that reached the wrong
  // frame would show in the comparison below.
  second.configStore().setItem(1281, QByteArray(4 * 1344, '\x01'), 4);
  const QByteArray ask = testpackets::queryEntries({1281});
  // The query is handed straight to the store, which only builds the reply packets. They are then
  // sent although the client never asked, followed by an acknowledgement that could otherwise
  // bring up the save tip.
  second.configStore().handle(0x403, ask, &answers);
  answers.append(SimPackets::packet(0x40001));
  for (const auto& a : answers) second.send(a);
  // Nothing is expected to happen, so there is no condition to wait for; the event loop is given
  // time for the packets to arrive and be dropped.
  linktest::spinFor(300);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(page->heldCopy().bytes().data()),
                       static_cast<qsizetype>(page->heldCopy().bytes().size())),
            before);
  EXPECT_FALSE(page->tipShowing());
}

TEST_F(ConfigureEndToEnd, TheGeneralPagesAskAndSaveThroughTheRecorder) {
  DeviceItem* item = Online(sim, "Sim");
  Open(item);
  sim.clearPackets();
  Click(2);
  // A lambda instead of a stored pointer, so each use asks the frame for the page it shows at that
  // moment.
  auto basic = [&] { return qobject_cast<ROV3BasicItemView*>(frame->m_pConfigureBaseView()); };
  // The name field is missing until the page is built from its reply, so the wait covers both the
  // change of page and the answer.
  ASSERT_TRUE(spinUntil([&] { return basic() && basic()->m_pDeviceName(); }));
  ASSERT_EQ(sim.packetsWith(0x403).size(), 2);
  // Fifteen entries: 24 + 15 * 8 = 144.
  EXPECT_EQ(sim.packetsWith(0x403)[1].size(), 144);
  EXPECT_EQ(basic()->m_pDeviceName()->getText(), "Simulated recorder");
  EXPECT_EQ(basic()->m_pDeviceName()->getText(), hub.GetDeviceName(item->m_strDeviceUUID()))
      << "the information page shows the name the recorder gave at login";
  EXPECT_EQ(basic()->m_pDeviceID()->getText(), hub.GetDeviceID(item->m_strDeviceUUID()))
      << "and the ID it gave at login";
  pageshots::take(*frame, "configure-basic");
  basic()->m_pBaseViewSaveBtn()->click();
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x404).isEmpty() && basic()->tipShowing(); }));
  EXPECT_EQ(SimPackets::data(sim.packetsWith(0x404)[0]).size(), 168);
  basic()->DefaultResponse();
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x405).isEmpty(); }));
  // The request for the defaults is as long as the page's query, so it too has room for fifteen
  // entries.
  EXPECT_EQ(sim.packetsWith(0x405)[0].size(), 144);
  ASSERT_TRUE(spinUntil([&] { return basic()->m_pDeviceName()->getText() == "DVR"; })) << "the factory name";

  Click(3);
  auto live = [&] { return qobject_cast<ROV3LiveItemView*>(frame->m_pConfigureBaseView()); };
  ASSERT_TRUE(spinUntil([&] { return live() && live()->m_pNameEdit(0); }));
  EXPECT_EQ(live()->m_pNameEdit(3)->getText(), "Camera 4");
  pageshots::take(*frame, "configure-live");
  live()->m_pBaseViewSaveBtn()->click();
  // The saves add up from the clearing at the start: the first was the information page's, this is
  // the second, and the users' page sends the third.
  ASSERT_TRUE(spinUntil([&] { return sim.packetsWith(0x404).size() == 2; }));
  // 40 bytes for each of the four channels after 28 in front: 188 in all.
  EXPECT_EQ(SimPackets::data(sim.packetsWith(0x404)[1]).size(), 28 + 40 * 4);

  Click(9);
  auto users = [&] { return qobject_cast<ROV3UserItemView*>(frame->m_pConfigureBaseView()); };
  ASSERT_TRUE(spinUntil([&] { return users() && users()->m_pUserTable(); }));
  ASSERT_EQ(users()->accounts().size(), 2u);
  EXPECT_EQ(users()->cellText(1, 0), "guest");
  pageshots::take(*frame, "configure-users");
  users()->AddUserResponse();
  pageshots::take(*frame, "configure-user-dialog");
  // The dialog is opened for its picture only and cancelled before Save, so no account is added.
  users()->CancelUserResponse();
  users()->m_pBaseViewSaveBtn()->click();
  ASSERT_TRUE(spinUntil([&] { return sim.packetsWith(0x404).size() == 3; }));
  EXPECT_EQ(SimPackets::data(sim.packetsWith(0x404)[2]).size(), 8980);
  // The block's 8980 bytes less the head of 20 that the store does not keep.
  EXPECT_EQ(sim.configStore().current(278).size(), 8960);
}
