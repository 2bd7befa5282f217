// A recorder that goes away and comes back under an open configuration
// page, end to end: the real hub and link against the simulated recorder,
// which keeps configure mode per link as a recorder does.
#include "ConfigureLinkRig.h"
#include "PageShots.h"
#include "SimClip.h"
#include "configure/CruiseDialogs.h"
#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/CruisePreviewDialog.h"
#include "configure/DVRLocalItemView.h"
#include "configure/MotionAreaDialog.h"
#include "configure/ROV3AlarmItemView.h"
#include "configure/ROV3BasicItemView.h"
#include "configure/ROV3PTZItemView.h"
#include "devices/HubTimings.h"
#include "platform/AlertService.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"

using configuretest::get32;
using linktest::spinUntil;
using sim::SimPackets;

namespace {

QString relinkText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

class ConfigureRelink : public configuretest::ConfigureLinkRig {
 protected:
  ConfigureRelink() : ConfigureLinkRig("configure-relink-e2e") {}

  void SetUp() override {
    ConfigureLinkRig::SetUp();
    recorder.config().videoInputs = 4;
  }
  void Streaming() {
    const QString clip = sim::SimClip::generate(testenv::scratchDir("configure-relink-clip"), 25, 160, 96);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    recorder.setClip(sim::SimClip::load(clip));
    recorder.config().autoStream = true;
  }
  ROV3AlarmItemView* Motion() {
    return Enter<ROV3AlarmItemView>(6, 16, [&](ROV3AlarmItemView* p) {
      return p->builtSubPage() == 16 && !frame->overlayShowing();
    });
  }
  // The recorder drops the link; the client finds out.
  void LinkGoes() {
    const int connections = recorder.connectionCount();
    recorder.closeClient();
    ASSERT_TRUE(spinUntil([&] { return !hub.FindDeviceItem(frame->m_strDeviceUUID())->m_bConnected(); }));
    ASSERT_EQ(recorder.connectionCount(), connections);
  }
  // The retry connects and logs in again; the frame has its answer to 0x401.
  void LinkBack() {
    const int enters = recorder.configStore().enterCount();
    clock.advance(HubTimings::kDefaultRetryMs);
    ASSERT_TRUE(spinUntil([&] { return hub.FindDeviceItem(frame->m_strDeviceUUID())->m_bConnected(); }));
    ASSERT_TRUE(spinUntil([&] { return recorder.configStore().enterCount() > enters && !frame->overlayShowing(); }));
  }
  // The configuration commands of the link now open, in order.
  QList<uint32_t> ModeCommands() const {
    QList<uint32_t> out;
    for (const QByteArray& p : recorder.packets()) {
      if (p.size() < 24) continue;
      const uint32_t c = SimPackets::command(p);
      if (c >= 0x401 && c <= 0x405) out << c;
    }
    return out;
  }
  static bool ShowsLostLink(Player_UI* tile) {
    return tile && !tile->imageView()->hasPicture() && tile->centerInfoLabel()->isVisibleTo(tile) &&
           tile->centerInfoLabel()->stringValue() == relinkText("MediaPlayer_NetWork_Error");
  }
  // The link goes and comes back under a preview tile that shows a picture:
  // the tile shows the lost link, then its channel is asked on the new link
  // and the picture comes back.
  void RelinkUnder(Player_UI* tile, uint32_t liveMask, const char* name) {
    ASSERT_TRUE(tile);
    ASSERT_TRUE(spinUntil([&] { return tile->imageView()->hasPicture(); }, 10000));
    LinkGoes();
    EXPECT_TRUE(spinUntil([&] { return ShowsLostLink(tile); }));
    ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
    pageshots::take(*frame, name);
    alerts->answer(1);
    LinkBack();
    EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == liveMask; })) << "its channel asked on the new link";
    EXPECT_TRUE(spinUntil([&] { return tile->imageView()->hasPicture(); }, 10000));
    EXPECT_FALSE(tile->centerInfoLabel()->isVisibleTo(tile));
    EXPECT_TRUE(recorder.configStore().outsideMode().isEmpty());
  }
};

}  // namespace

TEST_F(ConfigureRelink, ARecorderRestartedUnderAnEditedPageGetsTheEditOnlyInConfigureModeAgain) {
  Connect();
  ROV3AlarmItemView* page = Motion();
  ASSERT_TRUE(page && page->m_pMotionEnableCheck(1));
  const bool edited = !page->m_pMotionEnableCheck(1)->GetCheckState();
  QTest::mouseClick(page->m_pMotionEnableCheck(1), Qt::LeftButton);
  ASSERT_EQ(page->m_pMotionEnableCheck(1)->GetCheckState(), edited);

  LinkGoes();
  ASSERT_TRUE(spinUntil([&] { return !alerts->shown().isEmpty(); }));
  EXPECT_EQ(AlertTexts(), QStringList{relinkText("Device_State_Offline")});
  alerts->answer(1);
  EXPECT_EQ(frame->m_pConfigureBaseView(), page);
  EXPECT_FALSE(frame->m_bEnterConfigure());
  // A save while the recorder is away is told and sends nothing.
  page->m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(AlertTexts().last(), relinkText("Device_State_Offline"));
  alerts->answer(1);
  EXPECT_FALSE(frame->overlayShowing());

  LinkBack();
  EXPECT_TRUE(frame->m_bEnterConfigure());
  EXPECT_EQ(ModeCommands(), QList<uint32_t>{0x401}) << "configure mode before anything else, nothing read again";
  EXPECT_EQ(frame->m_pConfigureBaseView(), page);
  EXPECT_EQ(page->m_pMotionEnableCheck(1)->GetCheckState(), edited) << "the edit is still there";

  EXPECT_FALSE(Saved(page).isEmpty());
  ASSERT_TRUE(spinUntil([&] { return !frame->overlayShowing(); }));
  // The recorder took the edit: channel 2's motion switch.
  EXPECT_EQ(get32(recorder.configStore().current(2305), 4), edited ? 1u : 0u);
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), relinkText("Configure_Save_Succeed"));
  Click(1);
  ASSERT_TRUE(spinUntil([&] { return ModeCommands().endsWith(0x402); }));
  EXPECT_EQ(ModeCommands(), (QList<uint32_t>{0x401, 0x404, 0x402}));
  EXPECT_TRUE(recorder.configStore().outsideMode().isEmpty()) << recorder.configStore().outsideMode().size();
}

// Basic is built from the first block of a split reply when the link
// drops, its second block never read: once the link is back its Save says
// that not all settings were read and sends nothing; choosing the entry
// again asks it again, and Save then sends what the recorder holds.
TEST_F(ConfigureRelink, AHalfReadPageSaysWhyItIsNotSavedAndIsAskedAgainWhenChosen) {
  auto& store = recorder.configStore();
  ConfigureItemBaseView* half = BasicFromHalfItsReply();
  ASSERT_TRUE(qobject_cast<ROV3BasicItemView*>(half));
  LinkGoes();
  ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  alerts->answer(1);
  store.takeHeldBlocks();  // the rest was for the link that is gone
  store.holdSecondBlocks = false;
  LinkBack();
  ASSERT_EQ(frame->m_pConfigureBaseView(), half);
  EXPECT_EQ(SavesSent(half), 0);
  EXPECT_EQ(Tip(half), relinkText("Configure_Save_Not_All_Read"));

  const auto asked = store.queries().size();
  ConfigureItemBaseView* whole = OpenBuilt(2, 2);
  ASSERT_TRUE(qobject_cast<ROV3BasicItemView*>(whole));
  EXPECT_GT(store.queries().size(), asked) << "asked again";
  const QMap<int, QByteArray> before = Held({258, 259, 261, 266, 267, 269, 270, 272, 274, 280});
  ExpectCarriedAsHeld(Saved(whole), before);
  EXPECT_EQ(Tip(whole), relinkText("Configure_Save_Succeed"));
}

namespace {

// The controls of Basic's items in the second block of its reply, and how
// each shows the recorder's value once read.
struct BasicControl {
  int item;
  std::function<QWidget*(ROV3BasicItemView*)> control;
  // The value the control shows, as the recorder's item holds it.
  std::function<bool(ROV3BasicItemView*, const QByteArray&)> shows;
};

bool ComboShows(BaseNSComboBox* combo, const QByteArray& held) {
  return combo && !combo->comboText()->text().isEmpty() &&
         static_cast<uint32_t>(combo->GetLongValue()) == get32(held, 0);
}

const BasicControl kSecondBlock[] = {
    {269, [](ROV3BasicItemView* p) { return p->combo(ROV3BasicItemView::TimeZone); },
     [](ROV3BasicItemView* p, const QByteArray& held) { return ComboShows(p->combo(ROV3BasicItemView::TimeZone), held); }},
    {272, [](ROV3BasicItemView* p) { return p->m_pShowSystemTime(); },
     [](ROV3BasicItemView* p, const QByteArray& held) {
       return p->m_pShowSystemTime()->switchImageView()->isVisibleTo(p->m_pShowSystemTime()) &&
              p->m_pShowSystemTime()->isOn() == (get32(held, 4) == 1);
     }},
    {274, [](ROV3BasicItemView* p) { return p->combo(ROV3BasicItemView::ScreenSaver); },
     [](ROV3BasicItemView* p, const QByteArray& held) { return ComboShows(p->combo(ROV3BasicItemView::ScreenSaver), held); }},
    {276, [](ROV3BasicItemView* p) { return p->combo(ROV3BasicItemView::VideoOutput); },
     [](ROV3BasicItemView* p, const QByteArray& held) { return ComboShows(p->combo(ROV3BasicItemView::VideoOutput), held); }},
    {280, [](ROV3BasicItemView* p) { return p->combo(ROV3BasicItemView::MaxClients); },
     [](ROV3BasicItemView* p, const QByteArray& held) { return ComboShows(p->combo(ROV3BasicItemView::MaxClients), held); }},
};

}  // namespace

// Basic built from the first block of a split reply cut by a lost link:
// the fields of its second block show that they were never read (not the
// client's own starting values), also once the link is back; choosing the
// entry again shows the recorder's values in them.
TEST_F(ConfigureRelink, TheFieldsAHalfReadPageNeverReadShowThatTheyWereNotRead) {
  auto& store = recorder.configStore();
  auto* half = qobject_cast<ROV3BasicItemView*>(BasicFromHalfItsReply());
  ASSERT_TRUE(half);
  EXPECT_EQ(half->m_pDeviceName()->getText(), QString::fromLatin1(store.current(259).left(36).split('\0').first()));
  EXPECT_TRUE(half->m_pDeviceName()->isEnabled()) << "what was read shows as read";
  for (const BasicControl& c : kSecondBlock) EXPECT_TRUE(ShowsNotRead(c.control(half))) << c.item;
  LinkGoes();
  ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  pageshots::take(*frame, "relink-half-read-lost");
  alerts->answer(1);
  store.takeHeldBlocks();  // the rest was for the link that is gone
  store.holdSecondBlocks = false;
  LinkBack();
  ASSERT_EQ(frame->m_pConfigureBaseView(), half);
  for (const BasicControl& c : kSecondBlock) EXPECT_TRUE(ShowsNotRead(c.control(half))) << c.item;
  pageshots::take(*frame, "relink-half-read-back");

  auto* whole = qobject_cast<ROV3BasicItemView*>(OpenBuilt(2, 2));
  ASSERT_TRUE(whole);
  for (const BasicControl& c : kSecondBlock) {
    EXPECT_TRUE(c.control(whole)->isEnabled()) << c.item;
    EXPECT_TRUE(c.shows(whole, store.current(static_cast<uint16_t>(c.item)))) << c.item;
  }
  pageshots::take(*frame, "relink-half-read-again");
}

TEST_F(ConfigureRelink, TheAreaDialogShowsTheLostLinkAndAsksItsChannelAgain) {
  Streaming();
  Connect();
  ROV3AlarmItemView* page = Motion();
  ASSERT_TRUE(page);
  page->InitAreaUI(2);
  MotionAreaDialog* dialog = page->m_pAreaView();
  ASSERT_TRUE(dialog);
  Player_UI* tile = dialog->m_Player();
  RelinkUnder(tile, 0b100, "relink-area-lost");
  EXPECT_EQ(page->m_pAreaView(), dialog);
  EXPECT_EQ(dialog->m_Player(), tile);
}

TEST_F(ConfigureRelink, TheCruisePreviewShowsTheLostLinkAndAsksItsChannelAgain) {
  recorder.configStore().setPtz(1, 5, 2);
  Streaming();
  Connect();
  auto* page = Enter<ROV3PTZItemView>(8, 27, [](ROV3PTZItemView* p) { return p->setButton(1, 1) != nullptr; });
  ASSERT_TRUE(page);
  QTest::mouseClick(page->setButton(1, 1), Qt::LeftButton);
  CruiseDialogs& dialogs = page->cruiseDialogs();
  ASSERT_TRUE(dialogs.m_pAdvaceBaseView());
  QTest::mouseClick(dialogs.m_pAdvaceBaseView()->addButton(), Qt::LeftButton);
  CruiseEditorDialog* editor = dialogs.m_pCrusieSetView();
  ASSERT_TRUE(editor);
  editor->m_pCruisePresetCombo(0)->SetIntVale(3);
  QTest::mouseClick(editor->previewButton(), Qt::LeftButton);
  ASSERT_TRUE(dialogs.m_pPtzVideoView());
  Player_UI* tile = page->m_Player();
  RelinkUnder(tile, 0b10, "relink-cruise-lost");
  EXPECT_EQ(page->m_Player(), tile);
  EXPECT_TRUE(dialogs.m_pPtzVideoView());
}

TEST_F(ConfigureRelink, ThePresetDialogsTileAsksTheChannelItWasMovedTo) {
  recorder.config().ptzMask = 0x0F;
  recorder.configStore().setPtz(2, 6, 0);
  recorder.configStore().setPtz(3, 2, 0);
  Streaming();
  Connect();
  auto* page = Enter<ROV3PTZItemView>(8, 27, [](ROV3PTZItemView* p) { return p->setButton(0, 3) != nullptr; });
  ASSERT_TRUE(page);
  QTest::mouseClick(page->setButton(0, 2), Qt::LeftButton);
  ASSERT_TRUE(page->presetSetButton(4));
  QTest::mouseClick(page->presetSetButton(4), Qt::LeftButton);
  ASSERT_TRUE(page->m_pPtzVideoView() && page->m_pPresetChannelCombo());
  page->m_pPresetChannelCombo()->SetIntVale(3);
  page->ComboBoxNotify(ROV3PTZItemView::kPresetChannelTag);
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 0b1000; }));
  Player_UI* tile = page->m_Player();
  RelinkUnder(tile, 0b1000, "relink-preset-lost");
  EXPECT_EQ(page->m_Player(), tile);
}

// The recorder restarted while its link-lost alert is still open: once the
// client is back in configure mode the alert that says it is offline is gone.
TEST_F(ConfigureRelink, TheOfflineAlertGoesWhenTheRecorderIsBack) {
  Connect();
  ROV3AlarmItemView* page = Motion();
  ASSERT_TRUE(page);
  LinkGoes();
  ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  EXPECT_EQ(alerts->current().message, relinkText("Device_State_Offline"));
  LinkBack();
  EXPECT_TRUE(frame->m_bEnterConfigure());
  EXPECT_EQ(frame->m_pConfigureBaseView(), page);
  EXPECT_FALSE(alerts->isShowing()) << "the screen says the device is offline while it is back";
  EXPECT_FALSE(platform::AlertService::isOpen());
  EXPECT_EQ(platform::AlertService::waitingCount(), 0);
  EXPECT_EQ(AlertTexts(), QStringList{relinkText("Device_State_Offline")});
  EXPECT_EQ(SavesSent(page), 1) << "and the page saves again";
}

namespace {

struct DeviceChange {
  const char* name;
  bool toSecond;  // the new port leads to the second recorder
  const char* user;
  const char* password;
  bool lostFirst;  // the first recorder dropped the link before the edit
  bool leaves;     // the frame leaves the page
};

void PrintTo(const DeviceChange& c, std::ostream* os) { *os << c.name; }

const DeviceChange kDeviceChanges[] = {
    {"PortWhileLinked", true, "admin", "secret", false, true},
    {"PortAfterTheLinkWasLost", true, "admin", "secret", true, true},
    {"UserWhileLinked", false, "guest", "secret", false, true},
    {"PasswordOnly", false, "admin", "other", false, false},
};

// The configured device is edited to lead to a second recorder, or to log
// into the same one as another user, while its page is open.
class ConfigureDeviceChange : public ConfigureRelink, public ::testing::WithParamInterface<DeviceChange> {
 protected:
  void SetUp() override {
    ConfigureRelink::SetUp();
    second.config().videoInputs = 4;
    ASSERT_TRUE(second.start());
  }
  DeviceItem* Device() { return hub.FindDeviceItem(frame->m_strDeviceUUID()); }
  // The operator's edit in the device editor.
  void Edit(const QString& port, const QString& user, const QString& password) {
    ASSERT_TRUE(editor.OpenForModify(true, Device()));
    const auto r = editor.SaveEditResponse({"Sim", "127.0.0.1", port, user, password});
    ASSERT_EQ(r.outcome, DeviceEditor::Outcome::Saved) << r.alertKey.toStdString();
  }
  // Logged in on the link the edit leads to; whatever the frame sends on it
  // has had the time to arrive.
  void NewLinkUp(sim::SimRov3Recorder& target) {
    ASSERT_TRUE(spinUntil([&] { return Device()->m_bConnected() && target.loggedIn(); }));
    linktest::spinFor(150);
    spinUntil([&] { return !frame->overlayShowing(); });
  }

  sim::SimRov3Recorder second;
};

}  // namespace

// Nothing of the page read from the first recorder, or as the first user,
// ever goes to where the device leads now: the frame goes back to the local
// page and says the settings could not be opened, whether the edit comes
// while the link is up or after it was lost. A new password alone keeps the
// page, which saves to the same recorder once it is in configure mode again.
TEST_P(ConfigureDeviceChange, ThePageOfOneRecorderIsNeverSavedToAnother) {
  const DeviceChange& c = GetParam();
  Connect();
  QPointer<ROV3AlarmItemView> page = Motion();
  ASSERT_TRUE(page);
  if (c.lostFirst) {
    LinkGoes();
    ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  }
  sim::SimRov3Recorder& target = c.toSecond ? second : recorder;
  // The account the edit names is the one the recorder knows from now on.
  target.config().username = c.user;
  target.config().password = c.password;
  recorder.clearPackets();
  Edit(QString::number(target.httpPort()), c.user, c.password);
  NewLinkUp(target);

  if (c.leaves) {
    EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
    ASSERT_TRUE(alerts->isShowing());
    EXPECT_EQ(alerts->current().message, relinkText("Configure_Enter_Failed"));
    EXPECT_EQ(platform::AlertService::waitingCount(), 0) << "no alert left that says the device is offline";
    alerts->answer(1);
    linktest::flushDeferredDeletes();
    EXPECT_FALSE(page) << "the first recorder's page is still there";
    // The operator's next key: Save on the page now on show, which keeps the
    // client's own settings.
    ConfigureItemBaseView* shown = frame->m_pConfigureBaseView();
    PressSaveKey(shown);
    linktest::spinFor(150);
    EXPECT_EQ(Tip(shown), relinkText("Configure_Save_Succeed"));
    EXPECT_FALSE(alerts->isShowing());
    EXPECT_TRUE(target.packetsWith(0x401).isEmpty()) << "configure mode entered on the new link";
    EXPECT_TRUE(target.packetsWith(0x404).isEmpty()) << "the first recorder's settings sent to another";
  } else {
    EXPECT_EQ(frame->m_pConfigureBaseView(), page.data());
    EXPECT_TRUE(frame->m_bEnterConfigure());
    EXPECT_EQ(SavesSent(page), 1);
  }
  EXPECT_TRUE(second.packetsWith(0x404).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(DeviceEdits, ConfigureDeviceChange, ::testing::ValuesIn(kDeviceChanges),
                         [](const auto& info) { return std::string(info.param.name); });
