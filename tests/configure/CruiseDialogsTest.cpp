// The cruise list, editor and preview against a recording frame and a
// stand-in page: what each button changes in the working copy and the
// frame's list, what goes to the main view, and the alerts.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <map>

#include "PageShots.h"
#include "../live/FakeMainView.h"
#include "RecordingConfigureFrame.h"
#include "ProcessStateGuard.h"
#include "configure/CruiseDialogHost.h"
#include "configure/CruiseDialogs.h"
#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/CruisePreviewDialog.h"
#include "platform/AlertService.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseSkinBgView.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

namespace {

// Writes the low byte first whatever the host's byte order, so 258 becomes 02 01 00 00.
QByteArray cruiseU32(uint32_t v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>(v >> (8 * i)));
  return b;
}
// Cuts the name to 35 bytes and fills the rest of the 36 with zeros, so at least one zero byte
// always ends it: "gate" is 4 bytes and 32 zeros.
QByteArray name36(const QByteArray& s) { return s.left(35) + QByteArray(36 - qMin(35, int(s.size())), '\0'); }

// The order is preset, speed, dwell, as in the device's point record. SetRow and the editor's rows
// put dwell before speed, so the same numbers read differently there.
struct Point {
  int preset, speed, dwell;
};
struct Listed {
  QByteArray name;
  std::vector<Point> points;
};

// The page as the dialogs see it: it logs what they ask of its layers and
// its tile, and keeps each layer's end action.
class FakeCruiseHost : public CruiseDialogHost {
 public:
  RecordingConfigureFrame* frame = nullptr;
  BaseView_UI page{platform::Rect{0, 0, 1000, 700}};
  QStringList log;
  // A QPointer goes null by itself if the preview that owns the container is destroyed, so a later
  // comparison can't touch a dead widget.
  QPointer<QWidget> tileContainer;
  std::map<Layer, QPointer<BaseSkinBgView>> shown;
  std::map<Layer, std::function<void()>> ends;

  static QString name(Layer layer) {
    return layer == Layer::List ? "list" : layer == Layer::Editor ? "editor" : "preview";
  }
  ConfigureFrameInterface* cruiseFrame() override { return frame; }
  QWidget* cruiseDialogParent() override { return &page; }
  // Keeps the end action instead of running it, so that a test can play the page and call it at a
  // moment of its choosing.
  void ShowCruiseDialog(Layer layer, BaseSkinBgView* dialog, std::function<void()> onEnd) override {
    log << "open " + name(layer);
    platform::ViewFrame::addSubview(&page, dialog);
    shown[layer] = dialog;
    ends[layer] = std::move(onEnd);
  }
  // Takes the dialog off the page without deleting it and drops the stored end action. Closing a
  // layer that was never shown still writes a log line, because the map lookup then yields a null
  // pointer.
  void CloseCruiseDialog(Layer layer) override {
    log << "close " + name(layer);
    if (shown[layer]) platform::ViewFrame::removeFromSuperview(shown[layer]);
    shown[layer] = nullptr;
    ends[layer] = nullptr;
  }
  void ShowCruisePreviewTile(QWidget* container, int channel) override {
    tileContainer = container;
    log << QStringLiteral("tile %1").arg(channel);
  }
  void ReleaseCruisePreviewTile() override { log << QStringLiteral("release"); }
};

// Each test fills the frame through the Device helpers, drives the dialogs with real button
// clicks, and then reads the outcome from four places: the table rows, the frame's cruise array,
// the main view's calls and the host's log.
class CruiseDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.mainView = &main;
    host.frame = &frame;
    // The two capabilities most tests rely on: 0xFC27 bounds the point rows of the editor, here 8,
    // and 0xFC29 the cruises of one channel, here 4. Tests that need other limits call Caps again.
    Caps(0xFC27, 8);
    Caps(0xFC29, 4);
    host.page.show();
  }
  // Runs before the fixture's members are destroyed, so the dialogs object still exists here.
  // Deferred deletions have to be asked for by event type, since no event loop is running that
  // would carry them out.
  void TearDown() override {
    // Closed dialogs wait for their deferred deletion; their tables read the
    // dialogs' rows, so they go while the dialogs are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Feeds one capability as the four little-endian bytes a device would send. The bytes sit in a
  // named local because the span passed to parse only points at them.
  void Caps(int id, uint32_t v) {
    const QByteArray b = cruiseU32(v);
    frame.caps.parse(id, {reinterpret_cast<const uint8_t*>(b.constData()), 4});
  }
  // One cruise item of the device, read into the frame's list.
  void DeviceCruises(int channel, const std::vector<Listed>& cruises, uint32_t firstNumber = 3) {
    // The item holds all the 48-byte heads first (number 4, point count 4, name 36, offset 4) and
    // then the points of all cruises in one run.
    QByteArray heads, points;
    // Offsets count from the start of the item, so the first point lies just behind the heads. For
    // "gate" with one point and "yard" with none, base is 96, gate's offset is 96 and yard's is
    // 100.
    const uint32_t base = static_cast<uint32_t>(48 * cruises.size());
    for (size_t i = 0; i < cruises.size(); ++i) {
      // Numbers go up in steps of four (3, 7, 11), so a device number never equals the cruise's
      // position and a mix-up of the two shows in a test.
      heads += cruiseU32(firstNumber + 4 * static_cast<uint32_t>(i)) + cruiseU32(static_cast<uint32_t>(cruises[i].points.size())) +
               name36(cruises[i].name) + cruiseU32(base + static_cast<uint32_t>(points.size()));
      for (const Point& p : cruises[i].points) {
        points.append(static_cast<char>(p.preset)).append(static_cast<char>(p.speed));
        // Dwell takes two bytes, low byte first, which makes a point four bytes long: preset 5,
        // speed 1, dwell 60 is 05 01 3c 00.
        points.append(static_cast<char>(p.dwell & 0xFF)).append(static_cast<char>(p.dwell >> 8));
      }
    }
    const QByteArray item = heads + points;
    frame.ptz.readCruises(channel, {reinterpret_cast<const uint8_t*>(item.constData()), size_t(item.size())},
                          static_cast<int>(cruises.size()));
  }
  void DevicePresets(int channel, const std::vector<std::pair<int, QByteArray>>& presets) {
    QByteArray item;
    for (const auto& [number, name] : presets) {
      // A preset is 40 bytes: a two-byte number, low byte first, the bytes 01 00, and the name.
      // The explicit length 2 is needed because a QByteArray made from a plain C string would stop
      // at the zero byte.
      item += QByteArray(1, char(number & 0xFF)) + QByteArray(1, char(number >> 8)) + QByteArray("\x01\x00", 2) + name36(name);
    }
    frame.ptz.readPresets(channel, {reinterpret_cast<const uint8_t*>(item.constData()), size_t(item.size())},
                          static_cast<int>(presets.size()));
  }
  // Flattens the frame's list, all channels in their stored order, to lines such as "1:gate
  // 1/1/5", meaning channel, name, then preset/speed/dwell for each point. Comparing these checks
  // content and order at once.
  QStringList FrameCruises() const {
    QStringList out;
    for (const auto& c : frame.ptz.m_PtzCruiseArray()) {
      QString points;
      for (const auto& p : c.m_PresetArray()) points += QStringLiteral(" %1/%2/%3").arg(p.m_iPresetIndex()).arg(p.m_iWellSpeed()).arg(p.m_iWellTime());
      out << QStringLiteral("%1:%2%3").arg(c.m_iCruiseInChannel()).arg(QString::fromStdString(c.m_strCrusieName()), points);
    }
    return out;
  }
  // Asks the dialogs for their rows directly, not the table widget, so what is compared is the
  // working copy.
  QStringList TableNames() const {
    QStringList out;
    for (int r = 0; r < dialogs.numberOfRowsInTableView(); ++r) out << dialogs.objectValueForRow(r);
    return out;
  }
  // Returns the localized messages of all alerts so far, answered ones included, so tests compare
  // them with Text(key) and not with the key itself.
  QStringList AlertKeys() const {
    QStringList out;
    for (const auto& a : alerts->shown()) out << a.message;
    return out;
  }
  static QString Text(const char* key) { return GlobalFunctions::GetLocalString(QLatin1String(key)); }
  // A failed ASSERT here leaves only this helper, and the calling test runs on. It also can't
  // protect a call through a null dialog, which is why tests assert List() or Editor() before
  // using their buttons.
  static void Click(BaseNSButton* button) {
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  CruiseListDialog* List() const { return dialogs.m_pAdvaceBaseView(); }
  CruiseEditorDialog* Editor() const { return dialogs.m_pCrusieSetView(); }
  CruisePreviewDialog* Preview() const { return dialogs.m_pPtzVideoView(); }
  // The row has to be selected first, because Modify does nothing without a selection.
  void Modify(int row) {
    List()->selectRow(row);
    Click(List()->modifyButton());
  }
  // Takes preset, dwell, speed, and passes values, not item positions: a dwell of 60 selects the
  // entry whose value is 60.
  void SetRow(int row, int preset, int dwell, int speed) {
    Editor()->m_pCruisePresetCombo(row)->SetIntVale(preset);
    Editor()->m_pCruisePresetTimeCombo(row)->SetIntVale(dwell);
    Editor()->m_pCruisePresetSpeedCombo(row)->SetIntVale(speed);
  }

  // Members are built in this order and destroyed in reverse. The guard comes first because alerts
  // is read from it, and dialogs comes last so that it goes while the host, frame and main view it
  // works with still exist.
  ProcessStateGuard state{{.manualClock = false}};
  platform::RecordingAlertPresenter* alerts = state.alerts();
  FakeMainView main;
  RecordingConfigureFrame frame;
  FakeCruiseHost host;
  CruiseDialogs dialogs{host};
};

}  // namespace

TEST_F(CruiseDialogsTest, TheListShowsTheChannelsCruisesOverThePage) {
  DeviceCruises(0, {{"zero", {}}});
  DeviceCruises(1, {{"gate", {{1, 1, 5}}}, {"yard", {}}});
  dialogs.InitCruiseUI(1);
  ASSERT_TRUE(List());
  EXPECT_EQ(host.log, QStringList{"open list"});
  EXPECT_EQ(host.shown[CruiseDialogHost::Layer::List], List());
  EXPECT_EQ(dialogs.m_iPresetSetChannel(), 1);
  // Channels count from 0 inside and from 1 in the title, so channel 1 is shown as 2.
  EXPECT_EQ(List()->titleText(), Text("Configure_PTZ_Advanced_Cruise_Table_Set") + ":" +
                                     GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Cruise_Table_Channel").replace("%d", "2"));
  EXPECT_EQ(TableNames(), (QStringList{"gate", "yard"}));
  EXPECT_EQ(List()->m_pCruiseTableView()->model()->rowCount(), 2);
  EXPECT_EQ(List()->m_pCruiseTableView()->model()->data(List()->m_pCruiseTableView()->model()->index(1, 0)).toString(), "yard");
  EXPECT_EQ(platform::ViewFrame::frame(List()), platform::ViewFrame::bounds(&host.page));
  for (BaseNSButton* b : {List()->saveButton(), List()->cancelButton(), List()->addButton(), List()->modifyButton(),
                          List()->deleteButton()}) {
    ASSERT_TRUE(b);
    EXPECT_EQ(platform::ViewFrame::frame(b).width, 90);
  }
  // Modify and Delete without a selected row do nothing.
  Click(List()->modifyButton());
  EXPECT_FALSE(Editor());
  Click(List()->deleteButton());
  EXPECT_EQ(TableNames(), (QStringList{"gate", "yard"}));
  // Reopening starts from the frame's list again.
  List()->selectRow(0);
  // Delete changes only the working copy. The frame still holds "gate", which is why opening the
  // list again brings it back.
  Click(List()->deleteButton());
  EXPECT_EQ(TableNames(), QStringList{"yard"});
  dialogs.InitCruiseUI(1);
  EXPECT_EQ(TableNames(), (QStringList{"gate", "yard"}));
}

// The limit is on the zero-based channel: 31, shown to the user as 32, is the last one with a
// list. A negative channel is turned away as well.
TEST_F(CruiseDialogsTest, ChannelsFromThirtyThreeOnHaveNoCruiseList) {
  for (int channel : {32, 40, -1}) {
    dialogs.InitCruiseUI(channel);
    EXPECT_FALSE(List()) << channel;
  }
  dialogs.InitCruiseUI(31);
  EXPECT_TRUE(List());
}

TEST_F(CruiseDialogsTest, AddBeyondTheDevicesMostCruisesIsRefused) {
  DeviceCruises(2, {{"a", {}}, {"b", {}}, {"c", {}}, {"d", {}}});
  dialogs.InitCruiseUI(2);
  Click(List()->addButton());
  EXPECT_FALSE(Editor());
  EXPECT_EQ(AlertKeys(), QStringList{Text("Configure_PTZ_Advanced_Cruise_MaxCount")});
  // Answers the pending alert before the test goes on clicking.
  alerts->answer(1);
  // Modifying has no such check.
  Modify(3);
  ASSERT_TRUE(Editor());
  Click(Editor()->cancelButton());
  EXPECT_FALSE(Editor());
  // After a Delete there is room for one.
  List()->selectRow(0);
  Click(List()->deleteButton());
  Click(List()->addButton());
  ASSERT_TRUE(Editor());
  EXPECT_FALSE(dialogs.m_bCrusieModify());
  // Still the one alert from the refused Add, so the Add that opened the editor raised none.
  EXPECT_EQ(alerts->shown().size(), 1);
  // Saving brings the working copy from three cruises back to the limit of four, so the next Add
  // is refused again with a second alert.
  Click(Editor()->saveButton());
  EXPECT_EQ(TableNames(), (QStringList{"b", "c", "d", Text("Configure_PTZ_Advanced_Cruise_Name_Def")}));
  Click(List()->addButton());
  EXPECT_FALSE(Editor());
  EXPECT_EQ(alerts->shown().size(), 2);
}

// A capability of 0 means that no cruise is allowed, not that there is no limit.
TEST_F(CruiseDialogsTest, ADeviceAllowingNoCruisesRefusesEveryAdd) {
  Caps(0xFC29, 0);
  dialogs.InitCruiseUI(0);
  Click(List()->addButton());
  EXPECT_FALSE(Editor());
  EXPECT_EQ(AlertKeys(), QStringList{Text("Configure_PTZ_Advanced_Cruise_MaxCount")});
}

TEST_F(CruiseDialogsTest, TheEditorHasTheDevicesPointRowsUpToThirtyTwo) {
  DevicePresets(0, {{2, "two"}, {5, "five"}});
  const struct {
    uint32_t max;
    int rows;
  } cases[] = {{0, 0}, {4, 4}, {32, 32}, {100, 32}};
  dialogs.InitCruiseUI(0);
  for (const auto& c : cases) {
    // Changed while the list is open: the row count follows the capability as it stands when the
    // editor opens, and 100 is cut to 32.
    Caps(0xFC27, c.max);
    Click(List()->addButton());
    ASSERT_TRUE(Editor()) << c.max;
    EXPECT_EQ(Editor()->rowCount(), c.rows) << c.max;
    EXPECT_EQ(Editor()->rows(), std::vector<configure::CruiseEditorRows::Row>(size_t(c.rows))) << c.max;
    if (c.rows > 0) {
      BaseNSComboBox* preset = Editor()->m_pCruisePresetCombo(c.rows - 1);
      // The device's two presets come first and the "none" entry makes the third. A fresh row
      // starts on "none".
      ASSERT_EQ(preset->items().size(), 3);
      EXPECT_EQ(preset->items()[0]->m_strItemTitle, "two");
      EXPECT_EQ(preset->GetStrValue(), Text("Configure_PTZ_Advanced_Cruise_Preset_None"));
      EXPECT_EQ(Editor()->m_pCruisePresetTimeCombo(0)->items().size(), 6);
      EXPECT_EQ(Editor()->m_pCruisePresetSpeedCombo(0)->items().size(), 8);
    }
    // Rows count from 0, so the row count itself is one past the end and gives null.
    EXPECT_FALSE(Editor()->m_pCruisePresetCombo(c.rows));
    Click(Editor()->cancelButton());
  }
  // With no rows the cruise has no points and is accepted.
  Caps(0xFC27, 0);
  Click(List()->addButton());
  Click(Editor()->saveButton());
  // Exactly one, because the editors opened in the loop were all cancelled and added nothing.
  ASSERT_EQ(dialogs.m_pChannelCuriseArray().count(), 1);
  EXPECT_TRUE(dialogs.m_pChannelCuriseArray().at(0)->m_PresetArray().empty());
}

TEST_F(CruiseDialogsTest, TheNameFieldTakesThirtyTwoBytes) {
  dialogs.InitCruiseUI(0);
  Click(List()->addButton());
  BaseNSLimitText* name = Editor()->m_pCruiseNameEdit();
  ASSERT_TRUE(name);
  EXPECT_EQ(name->getText(), Text("Configure_PTZ_Advanced_Cruise_Name_Def"));
  EXPECT_TRUE(name->limits().m_bLengthLimit);
  EXPECT_EQ(name->limits().m_iMaxLength, 32);
  EXPECT_TRUE(name->limits().check(QString(32, 'a')).ok);
  EXPECT_FALSE(name->limits().check(QString(33, 'a')).ok);
  // The letter takes two bytes in UTF-8, so 17 of them make 34 and exceed 32.
  EXPECT_FALSE(name->limits().check(QString(17, QChar(0x00E9))).ok) << "bytes, not characters, count";
  // Typing a 33rd byte breaks the limit: the field empties itself and alerts.
  name->setText(QStringLiteral(""));
  QTest::keyClicks(name, QString(33, 'a'));
  EXPECT_EQ(alerts->shown().size(), 1);
  alerts->answer(1);
  EXPECT_LE(name->getText().toUtf8().size(), 32);
  name->setText(QStringLiteral(""));
  Click(Editor()->saveButton());
  EXPECT_EQ(TableNames(), QStringList{""}) << "an empty name is accepted";
}

TEST_F(CruiseDialogsTest, RowsWithoutPresetAddNoPointAndModifyingShowsTheListedPoints) {
  DevicePresets(1, {{2, "two"}, {3, "three"}, {5, "five"}});
  // The second and third points are picked not to fit the editor: a dwell of 7 is not among its
  // choices, and preset 9 is not among the channel's presets.
  DeviceCruises(1, {{"old", {{3, 4, 10}, {5, 1, 7}, {9, 2, 60}}}});
  const QStringList before = FrameCruises();
  dialogs.InitCruiseUI(1);
  Click(List()->addButton());
  SetRow(0, 2, 15, 3);
  // Row 1 is left without a preset. The saved cruise closes that gap, so row 2 becomes its second
  // point.
  SetRow(2, 5, 60, 8);
  Editor()->m_pCruiseNameEdit()->setText("new");
  Click(Editor()->saveButton());
  EXPECT_FALSE(Editor());
  ASSERT_EQ(dialogs.m_pChannelCuriseArray().count(), 2);
  const device::CruiseAtom* added = dialogs.m_pChannelCuriseArray().at(1);
  ASSERT_EQ(added->m_PresetArray().size(), 2u);
  EXPECT_EQ(added->m_PresetArray()[0].m_iPresetIndex(), 2);
  EXPECT_EQ(added->m_PresetArray()[0].m_iWellTime(), 15);
  EXPECT_EQ(added->m_PresetArray()[0].m_iWellSpeed(), 3);
  EXPECT_EQ(added->m_PresetArray()[1].m_iPresetIndex(), 5);
  EXPECT_EQ(added->m_iPrsetsNumInCrusie(), 2);
  EXPECT_EQ(added->m_iCruiseInChannel(), 1);
  EXPECT_EQ(TableNames(), (QStringList{"old", "new"}));

  Modify(0);
  ASSERT_TRUE(Editor());
  EXPECT_TRUE(dialogs.m_bCrusieModify());
  EXPECT_EQ(Editor()->name(), "old");
  EXPECT_EQ(Editor()->saveButton()->tag(), 0);
  // Each row reads preset, dwell, speed. The listed 3/4/10 becomes {3, 10, 4}, the dwell of 7
  // falls to 5, and the missing preset 9 becomes -1 while its dwell and speed stay. The rest of
  // the 8 rows hold the defaults.
  const std::vector<configure::CruiseEditorRows::Row> shown{
      {3, 10, 4}, {5, 5, 1}, {-1, 60, 2}, {-1, 5, 1}, {-1, 5, 1}, {-1, 5, 1}, {-1, 5, 1}, {-1, 5, 1}};
  EXPECT_EQ(Editor()->rows(), shown);
  EXPECT_EQ(Editor()->m_pCruisePresetTimeCombo(1)->GetStrValue(), "5") << "a 7 s dwell shows as 5";
  // Saving without an edit still rewrites the cruise from what the rows show: the third point is
  // lost for want of a preset, and the second keeps the dwell of 5.
  Click(Editor()->saveButton());
  EXPECT_EQ(FrameCruises(), before) << "nothing reaches the frame before the list's Save";
  Click(List()->saveButton());
  EXPECT_FALSE(List());
  EXPECT_EQ(FrameCruises(), (QStringList{"1:old 3/4/10 5/1/5", "1:new 2/3/15 5/8/60"}));
}

TEST_F(CruiseDialogsTest, CancelLeavesTheFramesListAndSaveMovesTheChannelToItsEnd) {
  DeviceCruises(0, {{"a0", {{1, 1, 5}}}, {"b0", {}}, {"c0", {{2, 2, 10}}}});
  DeviceCruises(1, {{"a1", {}}});
  DeviceCruises(2, {{"a2", {}}});
  const QStringList before = FrameCruises();
  const auto objects = frame.ptz.m_PtzCruiseArray();
  dialogs.InitCruiseUI(0);
  Click(List()->addButton());
  Click(Editor()->saveButton());
  Modify(1);
  Editor()->m_pCruiseNameEdit()->setText("B0");
  Click(Editor()->saveButton());
  List()->selectRow(0);
  Click(List()->deleteButton());
  // A modified cruise keeps its place, and a new one goes to the end.
  EXPECT_EQ(TableNames(), (QStringList{"B0", "c0", Text("Configure_PTZ_Advanced_Cruise_Name_Def")}));
  Click(List()->cancelButton());
  EXPECT_FALSE(List());
  EXPECT_EQ(FrameCruises(), before);
  EXPECT_EQ(frame.ptz.m_PtzCruiseArray(), objects);

  dialogs.InitCruiseUI(0);
  EXPECT_EQ(TableNames(), (QStringList{"a0", "b0", "c0"}));
  List()->selectRow(1);
  Click(List()->deleteButton());
  Click(List()->saveButton());
  // Save takes out the channel's old cruises and appends the working copy, so channel 0 moves
  // behind channels 1 and 2, which keep their order.
  EXPECT_EQ(FrameCruises(), (QStringList{"1:a1", "2:a2", "0:a0 1/1/5", "0:c0 2/2/10"}));
}

TEST_F(CruiseDialogsTest, ThePreviewSendsTheRecordRunsOnAcceptanceAndStopsOnReturn) {
  DevicePresets(1, {{3, "three"}, {5, "five"}});
  DeviceCruises(1, {{"x", {}}, {"y", {}}});
  dialogs.InitCruiseUI(1);
  Click(List()->addButton());
  SetRow(0, 3, 10, 4);
  SetRow(1, 5, 60, 1);
  main.calls.clear();
  host.log.clear();
  // The record sent is a run of little-endian words, 1, the cruise number 2 and the point count 2,
  // followed by four bytes per point: 03 04 0a 00 is preset 3, speed 4, dwell 10.
  Click(Editor()->previewButton());
  ASSERT_TRUE(Preview());
  EXPECT_EQ(Preview()->tag(), 1301);
  EXPECT_EQ(host.log, (QStringList{"open preview", "tile 1"}));
  EXPECT_EQ(host.tileContainer, Preview()->tileContainer());
  // A new cruise previews as the channel's cruise count in the frame: 2.
  EXPECT_EQ(main.calls, QStringList{"preview frame-device 1 01 00 00 00 02 00 00 00 02 00 00 00 03 04 0a 00 05 01 3c 00"});
  // The test plays the device's answer. Only an accepted preview sends command 22, which starts
  // the cruise under the number sent in the record; Return sends 23 with that same number.
  dialogs.OnRequesetPreviewResult(true);
  EXPECT_EQ(main.calls.last(), "ptz frame-device 1 22 2");
  EXPECT_TRUE(alerts->shown().isEmpty());
  Click(Preview()->returnButton());
  EXPECT_EQ(main.calls.last(), "ptz frame-device 1 23 2");
  // The tile is released before the preview that contains it is closed.
  EXPECT_EQ(host.log, (QStringList{"open preview", "tile 1", "release", "close preview"}));
  EXPECT_FALSE(Preview());
  ASSERT_TRUE(Editor()) << "the editor stays open";
  EXPECT_EQ(main.calls.size(), 3);
  // A late answer after Return starts nothing.
  dialogs.OnRequesetPreviewResult(true);
  dialogs.OnRequesetPreviewResult(false);
  EXPECT_EQ(main.calls.size(), 3);
  EXPECT_TRUE(alerts->shown().isEmpty());

  // Modifying the cruise in row 1 previews as number 1.
  Click(Editor()->cancelButton());
  // The number sent is the row in the list, not the device's own number, which is 7 for the second
  // cruise.
  Modify(1);
  main.calls.clear();
  Click(Editor()->previewButton());
  EXPECT_EQ(main.calls, QStringList{"preview frame-device 1 01 00 00 00 01 00 00 00 00 00 00 00"});
  dialogs.OnRequesetPreviewResult(true);
  Click(Preview()->returnButton());
  EXPECT_EQ(main.calls.mid(1), (QStringList{"ptz frame-device 1 22 1", "ptz frame-device 1 23 1"}));
}

TEST_F(CruiseDialogsTest, ARefusedPreviewAlertsAndKeepsThePreviewUntilReturn) {
  dialogs.InitCruiseUI(0);
  Click(List()->addButton());
  Click(Editor()->previewButton());
  main.calls.clear();
  dialogs.OnRequesetPreviewResult(false);
  EXPECT_EQ(AlertKeys(), QStringList{Text("Configure_PTZ_Advanced_Cruise_Preview_Failed")});
  EXPECT_TRUE(main.calls.isEmpty());
  EXPECT_TRUE(Preview());
  alerts->answer(1);
  Click(Preview()->returnButton());
  // Return sends the stop even though the refused cruise never started. The number is 0 because
  // the channel has no cruises in the frame.
  EXPECT_EQ(main.calls, QStringList{"ptz frame-device 0 23 0"});
}

TEST_F(CruiseDialogsTest, AnAnswerWithoutAnOpenEditorIsIgnored) {
  dialogs.OnRequesetPreviewResult(true);
  dialogs.OnRequesetPreviewResult(false);
  dialogs.InitCruiseUI(0);
  // The answer is tried in each state without a preview: nothing open, only the list open, and the
  // editor open but no preview asked for.
  dialogs.OnRequesetPreviewResult(true);
  Click(List()->addButton());
  dialogs.OnRequesetPreviewResult(true);
  dialogs.OnRequesetPreviewResult(false);
  EXPECT_TRUE(main.calls.isEmpty());
  EXPECT_TRUE(alerts->shown().isEmpty());
  dialogs.CruisePreviewOK();
  EXPECT_TRUE(main.calls.isEmpty()) << "Return without a preview sends nothing";
}

TEST_F(CruiseDialogsTest, ClosingAllEndsEachDialogAsItsOwnReturnOrCancel) {
  DeviceCruises(3, {{"keep", {}}});
  const QStringList before = FrameCruises();
  dialogs.InitCruiseUI(3);
  List()->selectRow(0);
  Click(List()->deleteButton());
  // The working copy is empty by now, but a new cruise takes its number from the frame's list,
  // which still holds "keep". That gives the 1 in the stop command below.
  Click(List()->addButton());
  Click(Editor()->previewButton());
  dialogs.OnRequesetPreviewResult(true);
  main.calls.clear();
  host.log.clear();
  dialogs.CloseAll();
  EXPECT_EQ(main.calls, QStringList{"ptz frame-device 3 23 1"});
  // Dialogs close from the top down: the preview with its tile, then the editor, then the list.
  EXPECT_EQ(host.log, (QStringList{"release", "close preview", "close editor", "close list"}));
  EXPECT_FALSE(Preview());
  EXPECT_FALSE(Editor());
  EXPECT_FALSE(List());
  EXPECT_EQ(FrameCruises(), before) << "the list was cancelled, not saved";
  // With everything closed, a second call sends no further command.
  dialogs.CloseAll();
  EXPECT_EQ(main.calls.size(), 1);
  // The page's end actions, as a rebuild runs them, the preview first.
  dialogs.InitCruiseUI(3);
  Click(List()->addButton());
  Click(Editor()->previewButton());
  main.calls.clear();
  for (auto layer : {CruiseDialogHost::Layer::Preview, CruiseDialogHost::Layer::Editor, CruiseDialogHost::Layer::List}) {
    // Copied before the call, because closing the layer clears the stored function, which must not
    // be destroyed while it is running.
    auto end = host.ends[layer];
    ASSERT_TRUE(end);
    end();
  }
  EXPECT_EQ(main.calls, QStringList{"ptz frame-device 3 23 1"});
  EXPECT_FALSE(List());
  EXPECT_EQ(FrameCruises(), before);
  // No main view: nothing is sent, the dialogs still work.
  frame.mainView = nullptr;
  dialogs.InitCruiseUI(3);
  Click(List()->addButton());
  Click(Editor()->previewButton());
  ASSERT_TRUE(Preview());
  dialogs.CloseAll();
  EXPECT_FALSE(List());
}

// Pictures for a person to look at (pageshots: where they go, what each is
// checked for).
TEST_F(CruiseDialogsTest, Screenshots) {
  DevicePresets(0, {{1, "Gate"}, {2, "Yard"}, {3, "Door"}});
  DeviceCruises(0, {{"Morning", {{1, 2, 10}, {2, 3, 20}}}, {"Night", {{3, 1, 60}}}});
  dialogs.InitCruiseUI(0);
  List()->selectRow(0);
  // Lets the event loop run for a moment so that the page is laid out and painted before the
  // picture is taken.
  QTest::qWait(100);
  pageshots::take(host.page, "cruise-dialogs-list");
  Click(List()->modifyButton());
  QTest::qWait(100);
  pageshots::take(host.page, "cruise-dialogs-editor");
}
