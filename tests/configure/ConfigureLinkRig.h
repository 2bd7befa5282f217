#pragma once

// The configuration frame on the real hub and link against the simulated
// recorder, for the pages' end-to-end tests: connect, open an entry, take
// the saved block and the last query at the simulator.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>

#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "configure/ConfigureView.h"
#include "device/LinkTimings.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "device/ConfigBlockReader.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "platform/AlertService.h"
#include "platform/CredentialStore.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/ImageView.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseNSText.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"

#include <QLineEdit>
#include <QMap>

namespace configuretest {

using linktest::spinUntil;
using sim::SimPackets;

inline uint32_t get16(const QByteArray& b, int at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
inline uint32_t get32(const QByteArray& b, int at) { return get16(b, at) | (get16(b, at + 2) << 16); }

class ConfigureLinkRig : public ::testing::Test {
 protected:
  explicit ConfigureLinkRig(const char* scratch) : state({.root = scratch}) {}

  void SetUp() override {
    editor.setDelegate(&hub);
    hub.setDevicePanel(&panel);
    hub.setPageShell(&shell);
  }
  void TearDown() override {
    hub.setConfigurePage(nullptr);
    if (frame) frame->DoLeaveWork();
    frame.reset();
    hub.DestroyAllConnect();
    linktest::flushDeferredDeletes();
  }

  // Connects to the recorder and opens the frame on it.
  void Connect() {
    ASSERT_TRUE(recorder.start());
    editor.OpenForAdd();
    const auto r = editor.SaveEditResponse({"Sim", "127.0.0.1", QString::number(recorder.httpPort()), "admin", "secret"});
    ASSERT_TRUE(r.added && spinUntil([&] { return r.added->m_bConnected(); }));
    device = r.added;
    OpenFrame();
  }
  // Opens the frame on the device, as the main view does when the
  // operator chooses the settings, at the size it has there: the client's
  // window (1200x760) less the band of its operation keys (60 high).
  void OpenFrame() {
    frame = std::make_unique<ConfigureView>(platform::Rect{0, 0, 1200, 700}, hub);
    hub.setConfigurePage(frame.get());
    hub.setCurrentItem(device);
    frame->SetupDeviceUI(device->m_strDeviceUUID(), recorder.config().videoInputs, 6);
    frame->show();
  }
  // The operator leaves the settings for another page of the main view.
  void LeaveSettings() {
    hub.setConfigurePage(nullptr);
    hub.setCurrentItem(nullptr);
    frame->DoLeaveWork();
    frame.reset();
  }
  void Click(int tag) {
    frame->ViewDelegate_Click(frame->rowView(tag), tag);
    if (alerts->isShowing()) alerts->answer(1);
  }
  template <typename Page>
  Page* Enter(int group, int tag, std::function<bool(Page*)> ready) {
    Click(group);
    Click(tag);
    Page* page = nullptr;
    EXPECT_TRUE(spinUntil([&] {
      page = qobject_cast<Page*>(frame->m_pConfigureBaseView());
      return page && ready(page);
    }));
    return page;
  }
  // Opens an entry (a group's sub-entry, or an entry of its own) and waits
  // until the page on show was built from its reply.
  ConfigureItemBaseView* OpenBuilt(int group, int tag) {
    if (group != tag && !frame->rowView(tag)) Click(group);
    Click(tag);
    ConfigureItemBaseView* page = nullptr;
    EXPECT_TRUE(spinUntil([&] {
      page = frame->m_pConfigureBaseView();
      return page && page->m_iSelectSubItem == (group == tag ? 0 : tag) && frame->saveJudge().builtFromReply(page->m_iSelectSubItem) &&
             !frame->overlayShowing();
    })) << tag;
    return page;
  }
  // A plausible recorder whose replies come in two blocks, connected inside
  // configure mode; then Basic, built from the first block of its reply,
  // the second held back (ReleaseHeldBlocks sends it).
  ConfigureItemBaseView* BasicFromHalfItsReply() {
    auto& store = recorder.configStore();
    store.fillPlausible(4, 4, 2);
    store.splitReplies = true;
    Connect();
    if (!OpenBuilt(3, 3)) return nullptr;
    store.holdSecondBlocks = true;
    return OpenBuilt(2, 2);
  }
  // Clicks the page's Save key as the operator does.
  static void PressSaveKey(ConfigureItemBaseView* page) {
    ASSERT_TRUE(page && page->m_pBaseViewSaveBtn());
    page->m_pBaseViewSaveBtn()->click();
  }
  // Clicks Save: the data of the save the recorder takes for it (empty, and
  // the test fails, when none comes), once the recorder has answered it.
  QByteArray Saved(ConfigureItemBaseView* page) {
    const auto before = recorder.packetsWith(0x404).size();
    PressSaveKey(page);
    EXPECT_TRUE(spinUntil([&] { return recorder.packetsWith(0x404).size() > before; }))
        << "Save sent nothing; tip: " << Tip(page).toStdString();
    // The recorder's answer ends the wait, so it never lands on what follows.
    EXPECT_TRUE(spinUntil([&] { return !frame->overlayShowing(); })) << "the save was never answered";
    const auto saves = recorder.packetsWith(0x404);
    return saves.size() > before ? SimPackets::data(saves.last()) : QByteArray();
  }
  // Clicks Save: the number of blocks the recorder took for it. The press is
  // settled once a block arrived or the page told why it sent none, however
  // busy the machine; a further block then has the time a block needs to
  // arrive.
  int SavesSent(ConfigureItemBaseView* page) {
    const auto before = recorder.packetsWith(0x404).size();
    PressSaveKey(page);
    spinUntil([&] { return recorder.packetsWith(0x404).size() > before || !Tip(page).isEmpty(); });
    linktest::spinFor(150);
    return static_cast<int>(recorder.packetsWith(0x404).size() - before);
  }
  // The page's tip while it shows, else empty.
  static QString Tip(ConfigureItemBaseView* page) {
    return page && page->tipShowing() ? page->m_pTipInformation()->stringValue() : QString();
  }
  // Sends the reply blocks the recorder held back.
  void ReleaseHeldBlocks() {
    for (const QByteArray& packet : recorder.configStore().takeHeldBlocks()) recorder.answer(packet);
  }
  // The operator's text for a key.
  static QString Text(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }
  // The payload of an item of a block (empty when the block has none).
  static QByteArray ItemOf(const QByteArray& block, int id) {
    const device::ConfigBlockReader reader(
        {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});
    const device::ConfigBlockItem* item = reader.find(id);
    return item ? QByteArray(reinterpret_cast<const char*>(item->payload.data()),
                             static_cast<qsizetype>(item->payload.size()))
                : QByteArray();
  }
  QStringList AlertTexts() const {
    QStringList texts;
    for (const auto& r : alerts->shown()) texts << r.message;
    return texts;
  }
  // What the recorder holds of the items now.
  QMap<int, QByteArray> Held(std::initializer_list<int> ids) {
    QMap<int, QByteArray> held;
    for (int id : ids) held[id] = recorder.configStore().current(static_cast<uint16_t>(id));
    return held;
  }
  // The block carries each of the items as the recorder held it.
  static void ExpectCarriedAsHeld(const QByteArray& block, const QMap<int, QByteArray>& held) {
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
      EXPECT_EQ(ItemOf(block, it.key()).toHex(), it.value().toHex()) << it.key();
    }
  }
  // The control shows that its item was not read: empty, and it takes no input.
  static bool ShowsNotRead(QWidget* control) {
    if (!control || control->isEnabled()) return false;
    if (auto* combo = qobject_cast<BaseNSComboBox*>(control)) {
      return combo->comboText()->text().isEmpty() && !combo->chooseButton()->isEnabled();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().isEmpty();
    if (auto* toggle = qobject_cast<BaseNSSwitch*>(control)) return !toggle->switchImageView()->isVisibleTo(toggle);
    if (auto* box = qobject_cast<BaseNSCheckBox*>(control)) return box->imageName() == QStringLiteral("checkunable");
    return true;
  }
  QList<int> LastQuery(uint32_t command) {
    QList<int> ids;
    const auto packets = recorder.packetsWith(command);
    if (packets.isEmpty()) return ids;
    const QByteArray data = SimPackets::data(packets.last());
    for (int at = 0; at + 8 <= data.size(); at += 8) ids << static_cast<int>(get16(data, at));
    return ids;
  }

  ProcessStateGuard state;
  platform::ManualScheduler& clock = state.clock();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  sim::SimRov3Recorder recorder;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  std::unique_ptr<ConfigureView> frame;
  DeviceItem* device = nullptr;
};

}  // namespace configuretest
