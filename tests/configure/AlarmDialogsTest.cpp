// The motion area, trigger and other-alarm dialogs against a stand-in page:
// what they ask of the main view, what they write into the buffers, and
// what their controls show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

#include "../live/FakeMainView.h"
#include "RecordingConfigureFrame.h"
#include "configure/AlarmDialogHost.h"
#include "configure/AlarmTriggerDialog.h"
#include "configure/MotionAreaDialog.h"
#include "configure/MotionConfigureView.h"
#include "configure/OtherAlarmDialog.h"
#include "platform/ViewFrame.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSSwitch.h"
#include "ui/COMBOBOXNOTIFY.h"

using configure::_motion_detect_info;
using configure::_to_ptz;
using configure::AlarmTriggerArrays;
using Scope = configure::AlarmTriggerForm::Scope;

namespace {

// The page as the dialogs see it: it owns them, forwards its combo
// notifications and closes them on Cancel.
class DialogPage : public COMBOBOXNOTIFY, public AlarmDialogHost {
 public:
  RecordingConfigureFrame frame;
  FakeMainView mainView;
  MotionAreaDialog::Areas areas{};
  AlarmTriggerArrays triggers;
  // The dialogs are declared after the window and the buffers they work on. Members go in reverse
  // order, so neither is destroyed while a dialog still refers to it.
  QWidget window;
  std::unique_ptr<MotionAreaDialog> area;
  std::unique_ptr<AlarmTriggerDialog> trigger;
  configure::AlarmPageBuffers buffers;
  std::unique_ptr<OtherAlarmDialog> other;
  int saves = 0;

  DialogPage() {
    frame.mainView = &mainView;
    frame.uuid = QStringLiteral("dev");
    window.resize(900, 640);
  }
  // Dropping the dialogs in the destructor body means the page is still whole while they go. A
  // dialog that calls back to the main view or its host on its way out finds them alive.
  ~DialogPage() override {
    area.reset();
    trigger.reset();
    other.reset();
  }

  // The interface asks for a const method that returns a mutable frame, hence the cast. It is well
  // defined because the pages in these tests are not const objects.
  ConfigureFrameInterface* DialogFrame() const override { return const_cast<RecordingConfigureFrame*>(&frame); }
  COMBOBOXNOTIFY* DialogComboOwner() override { return this; }
  void SaveArea() override {
    // Counted before the check for a dialog, so the number is that of the requests made, not of
    // the records written. The dialog is kept, as Save alone does not close it.
    ++saves;
    if (area) area->Save();
  }
  // Closing happens inside the dialog's own button handler: the dialog is
  // deleted once that handler has returned.
  void CancelArea() override {
    // Stop comes before the handover so that the stream ends at once and not at some later turn of
    // the event loop. Tests read the "stop dev" call directly after Cancel.
    if (area) area->Stop();
    // release() empties the pointer immediately, so a test sees the dialog as closed right after
    // the click, while the object itself lives until the event loop handles the deferred deletion.
    if (area) area.release()->deleteLater();
  }
  // OK is Store followed by the same closing as Cancel. The order matters: after CancelTrigger the
  // pointer is null and there would be nothing left to store.
  void SaveTrigger() override {
    if (trigger) trigger->Store();
    CancelTrigger();
  }
  void CancelTrigger() override {
    if (trigger) trigger.release()->deleteLater();
  }
  void SaveOtherAlarmTrigger() override {
    if (other) other->Store();
    CancelOtherAlarmTrigger();
  }
  void CancelOtherAlarmTrigger() override {
    if (other) other.release()->deleteLater();
  }
  void ComboBoxNotify(int32_t tag) override {
    if (tag == MotionAreaDialog::kChannelComboTag && area) area->SwitchChannel();
    // Each row's type combo carries the base tag plus its channel, with room for 32 channels: base
    // + 2 becomes TypeChanged(2). Notifications with another tag, such as those of the sensitivity
    // combo, change nothing here.
    if (tag >= AlarmTriggerDialog::kTypeComboTag && tag < AlarmTriggerDialog::kTypeComboTag + 32 && trigger)
      trigger->TypeChanged(tag - AlarmTriggerDialog::kTypeComboTag);
  }

  void openArea(int channel) {
    area = std::make_unique<MotionAreaDialog>(platform::Rect{0, 0, 900, 640}, *this, areas, channel);
    platform::ViewFrame::addSubview(&window, area.get());
  }
  // Type and counts go in twice, once to FrameIn for the dialog's height and once to the dialog
  // for its lines. They must be the same values, or the frame would not fit the lines built.
  void openOther(int type, int outputs) {
    configure::AlarmCounts counts;
    counts.n = 4;
    counts.m = outputs;
    other = std::make_unique<OtherAlarmDialog>(
        OtherAlarmDialog::FrameIn(platform::Rect{0, 0, 900, 640}, type, counts), *this, buffers, type, counts);
    platform::ViewFrame::addSubview(&window, other.get());
  }
  void openTrigger(const Scope& scope) {
    trigger = std::make_unique<AlarmTriggerDialog>(platform::Rect{0, 0, 900, 640}, *this, triggers, scope);
    platform::ViewFrame::addSubview(&window, trigger.get());
  }
};

_motion_detect_info grid(uint16_t w, uint16_t h, uint32_t sensitivity = 3) {
  _motion_detect_info info;
  info.sensitivity = sensitivity;
  info.gridWidth = w;
  info.gridHeight = h;
  // Bit 6 is set in every seventh byte of the whole array, also behind the cells in use. A 22 x 18
  // grid takes 3 bytes a row, 54 bytes in all, so a stray write into the remaining bytes shows up
  // when records are compared.
  for (size_t i = 0; i < info.pData.size(); ++i) info.pData[i] = static_cast<uint8_t>(i % 7 == 0 ? 0x40 : 0);
  return info;
}

void press(QWidget* view, QPoint at) { QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at); }
void dialogDragTo(QWidget* view, QPoint at) {
  // A move during a drag has no button of its own but reports the left one as held. The event is
  // built by hand and sent straight to the view, so positions far outside the view reach it too.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &move);
}
void release(QWidget* view, QPoint at) { QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at); }

// Chooses a value in a combo as the operator would and tells its owner.
void chooseInDialog(BaseNSComboBox* combo, int value) {
  ASSERT_NE(combo, nullptr);
  combo->SetIntVale(value);
  // The notification carries the combo's tag, by which the page picks SwitchChannel or
  // TypeChanged. A combo without a delegate just keeps the new value.
  if (combo->delegate()) combo->delegate()->ComboBoxNotify(combo->tag());
}

// Builds 40-byte records: the index in bytes 0 and 1, low byte first, a 1 in byte 2 and the name
// from byte 4. {4, "gate"} gives 04 00 01 00, then the four letters and zeros. A name longer than
// 36 bytes would make its record longer and shift those after it.
QByteArray presetRecords(std::initializer_list<std::pair<int, const char*>> presets) {
  QByteArray bytes;
  for (const auto& [index, name] : presets) {
    QByteArray record(40, '\0');
    record[0] = static_cast<char>(index);
    record[1] = static_cast<char>(index >> 8);
    record[2] = 1;
    record.replace(4, int(qstrlen(name)), name);
    bytes += record;
  }
  return bytes;
}
// A view without a copy, valid as long as the byte array. In the calls below the array is a
// temporary that lives until the end of the full expression, so it can be read during the call but
// must not be kept.
std::span<const uint8_t> span(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size())};
}

}  // namespace

TEST(MotionAreaDialog, OpeningAsksLiveVideoAndLaysTheGridOverTheTile) {
  DialogPage page;
  page.frame.videoChannels = 4;
  page.areas[1] = grid(22, 18, 6);
  page.openArea(1);
  auto* dialog = page.area.get();
  EXPECT_EQ(page.mainView.calls, QStringList{"live dev 1"});
  ASSERT_NE(dialog->m_pAreaChannelCombo(), nullptr);
  EXPECT_EQ(dialog->m_pAreaChannelCombo()->items().size(), 4);
  // Values count from zero and texts from one: channel 1 reads "Channel 2", and below, sensitivity
  // 6 reads "7".
  EXPECT_EQ(dialog->m_pAreaChannelCombo()->GetIntValue(), 1);
  EXPECT_EQ(dialog->m_pAreaChannelCombo()->GetStrValue(), "Channel 2");
  EXPECT_EQ(dialog->m_pAreaSenseCombo()->items().size(), 8);
  EXPECT_EQ(dialog->m_pAreaSenseCombo()->GetIntValue(), 6);
  EXPECT_EQ(dialog->m_pAreaSenseCombo()->GetStrValue(), "7");
  ASSERT_NE(dialog->m_Player(), nullptr);
  ASSERT_NE(dialog->m_pAreaSetView(), nullptr);
  const auto tile = platform::ViewFrame::frame(dialog->m_Player());
  // The grid lies on the picture, inside the tile's border, in whole cells.
  const auto grid = platform::ViewFrame::frame(dialog->m_pAreaSetView());
  EXPECT_EQ(grid, platform::ViewFrame::frame(dialog->m_Player()->imageView()));
  const double inset = Player_UI::kInset;
  EXPECT_EQ(grid, (platform::Rect{inset, inset, tile.width - 2 * inset, tile.height - 2 * inset}));
  // Without a remainder each of the 22 columns and 18 rows has the same whole size, which is what
  // lets the other tests compute a cell's position by plain division.
  EXPECT_EQ(std::fmod(grid.width, 22), 0) << grid.width;
  EXPECT_EQ(std::fmod(grid.height, 18), 0) << grid.height;
  EXPECT_LE(tile.width, 900 - 60);
  // Making the width divisible by 22 columns can cost at most 21 points, so the tile stays wider
  // than 840 - 22 = 818.
  EXPECT_GT(tile.width, 900 - 60 - 22);
  EXPECT_EQ(dialog->m_pAreaSetView()->parentWidget(), dialog->m_Player());
  EXPECT_TRUE(dialog->m_Player()->getSupportMouse());
}

TEST(MotionAreaDialog, ABottomLeftPressSetsBitZeroOfTheLastDeviceRow) {
  DialogPage page;
  auto record = grid(22, 18);
  page.areas[0] = record;
  page.openArea(0);
  MotionConfigureView* view = page.area->m_pAreaSetView();
  // Two points above the lower edge is inside the last row, and x = 1 is inside column 0.
  press(view, QPoint(1, view->height() - 2));
  release(view, QPoint(1, view->height() - 2));
  EXPECT_EQ(page.areas[0], record);  // nothing stored before Save
  QTest::mouseClick(page.area->saveButton(), Qt::LeftButton);
  EXPECT_EQ(page.saves, 1);
  ASSERT_TRUE(page.area);  // the dialog stays open
  auto expected = record;
  // 22 columns need 3 bytes a row, so row 17 starts at byte 51, and column 0 is its lowest bit. 51
  // is not a multiple of 7, so the byte was 0 and the press sets the bit.
  expected.pData[17 * 3] |= 0x01;
  EXPECT_EQ(page.areas[0], expected);
  EXPECT_EQ(page.mainView.calls, QStringList{"live dev 0"});  // Save sends nothing
  EXPECT_TRUE(page.frame.saves.isEmpty());
}

TEST(MotionAreaDialog, ADragPaintsInThePressModeAndIgnoresPositionsOutside) {
  DialogPage page;
  page.areas[0] = grid(22, 18);
  // The pattern is wiped so that every bit found later comes from the drag.
  page.areas[0].pData.fill(0);
  page.openArea(0);
  MotionConfigureView* view = page.area->m_pAreaSetView();
  const int cw = view->width() / 22;
  const int ch = view->height() / 18;
  // Top row (device row 0) from column 0 to 3, then far outside the view.
  press(view, QPoint(cw / 2, ch / 2));
  for (int c = 1; c < 4; ++c) dialogDragTo(view, QPoint(c * cw + cw / 2, ch / 2));
  // Positions outside must be skipped, not moved to the nearest cell. Clamped, the second would
  // set column 21 in byte 2 and the third row 17 in byte 51, and the loop over the other bytes
  // would find them.
  dialogDragTo(view, QPoint(-5000, -5000));
  dialogDragTo(view, QPoint(view->width() + 5000, ch / 2));
  dialogDragTo(view, QPoint(cw / 2, view->height() + 5000));
  release(view, QPoint(0, 0));
  auto saved = [&] {
    page.area->Save();
    return page.areas[0];
  };
  auto device = saved();
  // Columns 0 to 3 are bits 0 to 3, which makes 0x0F.
  EXPECT_EQ(device.pData[0], 0x0F);
  for (size_t i = 1; i < 640; ++i) ASSERT_EQ(device.pData[i], 0) << i;
  // A press on a set cell clears, and the drag clears set cells only.
  press(view, QPoint(cw + cw / 2, ch / 2));
  dialogDragTo(view, QPoint(2 * cw + cw / 2, ch / 2));
  dialogDragTo(view, QPoint(2 * cw + cw / 2, ch + ch / 2));
  // The release lies on cell 0, which is still set. Bit 0 surviving in 0x09 shows that a release
  // does not paint.
  release(view, QPoint(0, 0));
  device = saved();
  EXPECT_EQ(device.pData[0], 0x09);
  EXPECT_EQ(device.pData[3], 0x00);
}

TEST(MotionAreaDialog, SwitchingChannelStopsTheStreamAndDropsUnsavedEdits) {
  DialogPage page;
  page.frame.videoChannels = 4;
  page.areas[0] = grid(22, 18, 1);
  page.areas[2] = grid(16, 12, 5);
  // A copy of all channels' records, to show at the end that neither the switch nor Cancel wrote
  // the unsaved press into them.
  const auto before = page.areas;
  page.openArea(0);
  MotionConfigureView* view = page.area->m_pAreaSetView();
  press(view, QPoint(2, 2));
  chooseInDialog(page.area->m_pAreaChannelCombo(), 2);
  // The old stream is stopped before the new one is requested, and each happens once.
  EXPECT_EQ(page.mainView.calls, (QStringList{"live dev 0", "stop dev", "live dev 2"}));
  EXPECT_EQ(page.area->m_iAreaChannel(), 2);
  EXPECT_EQ(page.area->m_pAreaSenseCombo()->GetIntValue(), 5);
  EXPECT_EQ(page.area->m_pAreaSetView(), view);  // the same view, the new channel's grid
  EXPECT_EQ(view->edit().m_iActureMotionInfo(), page.areas[2]);
  EXPECT_EQ(page.area->m_Player()->GetPlayerChannel(), 2);
  page.CancelArea();
  EXPECT_EQ(page.mainView.calls.last(), "stop dev");
  EXPECT_EQ(page.areas, before);
}

TEST(MotionAreaDialog, SaveThenCancelKeepsTheEditCancelAloneDropsIt) {
  for (bool save : {true, false}) {
    DialogPage page;
    page.areas[0] = grid(22, 18, 2);
    page.openArea(0);
    chooseInDialog(page.area->m_pAreaSenseCombo(), 7);
    // Byte 0 holds 0x40 from the pattern, so setting cell 0 gives 0x41 if the edit is saved.
    press(page.area->m_pAreaSetView(), QPoint(1, 1));  // the view's top left: device row 0, cell 0
    if (save) QTest::mouseClick(page.area->saveButton(), Qt::LeftButton);
    QTest::mouseClick(page.area->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(page.area);
    EXPECT_EQ(page.mainView.calls, (QStringList{"live dev 0", "stop dev"}));
    EXPECT_EQ(page.areas[0].sensitivity, save ? 7u : 2u);
    EXPECT_EQ(page.areas[0].pData[0], save ? 0x41 : 0x40);
  }
}

TEST(MotionAreaDialog, GridsThatCannotBeEditedShowNoCellsAndComeBackUnchanged) {
  // The first two have no cells. 80 x 80 needs 10 bytes a row, 800 in all, and 8 x 641 needs 641,
  // one more than the 640 a record holds. 900 x 1 fits with 113 bytes, but has more columns than
  // the 840 points available for the tile.
  for (auto [w, h] : {std::pair<uint16_t, uint16_t>{0, 18}, {22, 0}, {80, 80}, {8, 641}, {900, 1}}) {
    DialogPage page;
    page.areas[0] = grid(w, h, 4);
    const auto before = page.areas[0];
    page.openArea(0);
    MotionConfigureView* view = page.area->m_pAreaSetView();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->width(), 0);
    press(view, QPoint(1, 1));
    dialogDragTo(view, QPoint(view->width() / 2, view->height() / 2));
    view->grab();  // draws without touching a cell
    page.area->Save();
    EXPECT_EQ(page.areas[0], before) << w << " x " << h;
  }
}

TEST(AlarmTriggerDialog, OpensWithTheSourceValues) {
  DialogPage page;
  page.frame.videoChannels = 4;
  page.frame.alarmCount = 3;
  page.frame.ptz.readPresets(1, span(presetRecords({{4, "gate"}, {9, "door"}})), 2);
  auto& t = page.triggers;
  t.m_lAlarmToBuzz[2] = 1;
  // Bits 1 and 3 are both set, but the combo can show one channel. It takes the lowest, bit 1,
  // which is value 2 because 0 stands for none; hence also five items for four channels.
  t.m_lAlarmToBigview[2] = 0b1010;
  // Bit 2 belongs to the third output. Bit 40 is beyond the three outputs and has no box.
  t.m_lAlarmToOutput[2] = 0b100 | (uint64_t{1} << 40);
  t.m_lAlarmToRecord[2] = 0b0011;
  // The table is laid out source by source: source times channel count plus channel. Source 2 with
  // four channels makes this entry 9 and the next one 11.
  t.m_lAlarmToPTZ[2 * 4 + 1] = {.ucToPreset = 9, .cIsEnablePreset = 1};
  t.m_lAlarmToPTZ[2 * 4 + 3] = {.cIsEnableTrack = 1};
  page.openTrigger(Scope{2, 4, 3, 0, false, false});
  auto* d = page.trigger.get();
  EXPECT_TRUE(d->m_pTiggerBuzz()->isOn());
  EXPECT_FALSE(d->m_pTiggerEmail()->isOn());
  EXPECT_EQ(d->m_pTiggerFullscreen()->GetIntValue(), 2);
  EXPECT_EQ(d->m_pTiggerFullscreen()->items().size(), 5);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(d->m_pTiggerAlarmOut(k)->GetCheckState(), k == 2) << k;
  EXPECT_EQ(d->m_pTiggerAlarmOut(3), nullptr);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(d->m_pTiggerRecord(k)->GetCheckState(), k < 2) << k;
  EXPECT_EQ(d->m_pTiggerTypeCombo(1)->GetIntValue(), 1);
  EXPECT_EQ(d->m_pTiggerNoCombo(1)->GetStrValue(), "door");
  EXPECT_EQ(d->m_pTiggerTypeCombo(3)->GetIntValue(), 3);
  EXPECT_EQ(d->m_pTiggerNoCombo(3)->GetStrValue(), "1");
  EXPECT_EQ(d->m_pTiggerTypeCombo(0)->GetIntValue(), 0);
  // The row of the source's own channel is disabled, the others are not.
  EXPECT_FALSE(d->m_pTiggerTypeCombo(2)->chooseButton()->isEnabled());
  EXPECT_FALSE(d->m_pTiggerNoCombo(2)->chooseButton()->isEnabled());
  EXPECT_TRUE(d->m_pTiggerTypeCombo(1)->chooseButton()->isEnabled());
  EXPECT_FALSE(d->m_pTiggerNoCombo(0)->chooseButton()->isEnabled());  // type none
}

TEST(AlarmTriggerDialog, OkKeepsTheOutsideBitsAndStoresFullScreenAsOneBit) {
  DialogPage page;
  page.frame.videoChannels = 32;
  page.frame.alarmCount = 2;
  page.frame.nvr = true;
  auto& t = page.triggers;
  // These bits lie beyond the two outputs, and those below beyond the 32 channels, so the dialog
  // has no boxes for them and must hand them back unchanged.
  t.m_lAlarmToOutput[5] = 0xF0;
  t.m_lAlarmToRecord[5] = 0xFFFF'0000'0000'0000;
  page.openTrigger(Scope{5, 32, 2, 0, false, true});
  EXPECT_EQ(page.trigger->m_pTiggerTypeCombo(0), nullptr);  // no PTZ table on an NVR
  // Value 32 is channel 32, stored as bit 31.
  chooseInDialog(page.trigger->m_pTiggerFullscreen(), 32);
  QTest::mouseClick(page.trigger->m_pTiggerAlarmOut(1), Qt::LeftButton);
  QTest::mouseClick(page.trigger->m_pTiggerRecord(31), Qt::LeftButton);
  page.trigger->m_pTiggerEmail()->setOn(true);
  QTest::mouseClick(page.trigger->okButton(), Qt::LeftButton);
  EXPECT_FALSE(page.trigger);
  EXPECT_EQ(t.m_lAlarmToBigview[5], uint64_t{1} << 31);
  // Box 1 adds bit 1, so 0xF0 becomes 0xF2. In the same way record box 31 adds 0x80000000 below
  // the kept upper 16 bits.
  EXPECT_EQ(t.m_lAlarmToOutput[5], 0xF2u);
  EXPECT_EQ(t.m_lAlarmToRecord[5], 0xFFFF'0000'8000'0000);
  EXPECT_EQ(t.m_lAlarmToEmail[5], 1);
  EXPECT_EQ(t.m_lAlarmToPTZ, AlarmTriggerArrays{}.m_lAlarmToPTZ);
}

TEST(AlarmTriggerDialog, ChangingATypeOffersItsNumbersAndOkSetsOnlyItsFlag) {
  DialogPage page;
  page.frame.videoChannels = 3;
  page.frame.alarmCount = 0;
  page.frame.ptz.readPresets(0, span(presetRecords({{6, "yard"}})), 1);
  auto& t = page.triggers;
  for (int c = 0; c < 3; ++c) {
    // All three actions are enabled at once, with distinct numbers, so the results show which
    // flags and numbers OK touches and which it leaves.
    t.m_lAlarmToPTZ[c] = {.ucToPreset = 6, .ucBackPreset = 2, .cIsEnablePreset = 1, .cIsEnableBack = 1,
                          .ucToCruise = 8, .cIsEnableCruise = 1, .cIsEnableTrack = 1, .ucToTrack = 5};
  }
  page.openTrigger(Scope{0, 3, 0, 0, true, false});
  auto* d = page.trigger.get();
  EXPECT_EQ(d->m_pTiggerAlarmOut(0), nullptr);  // no outputs
  EXPECT_EQ(d->m_pTiggerRecord(0), nullptr);    // video loss: no record boxes
  EXPECT_EQ(d->m_pTiggerTypeCombo(1)->GetIntValue(), 1);  // several flags: preset shown
  chooseInDialog(d->m_pTiggerTypeCombo(1), 2);  // cruise on a channel without cruises
  EXPECT_EQ(d->m_pTiggerNoCombo(1)->items().size(), 1);
  EXPECT_EQ(d->m_pTiggerNoCombo(1)->GetStrValue(), "No cruise");
  chooseInDialog(d->m_pTiggerTypeCombo(2), 0);
  EXPECT_FALSE(d->m_pTiggerNoCombo(2)->chooseButton()->isEnabled());
  EXPECT_EQ(d->m_pTiggerNoCombo(2)->GetStrValue(), "");
  QTest::mouseClick(d->okButton(), Qt::LeftButton);
  // The untouched row is stored as the preset it showed: the cruise and track flags are cleared,
  // while the back preset and the unused numbers stay.
  EXPECT_EQ(t.m_lAlarmToPTZ[0], (_to_ptz{.ucToPreset = 6, .ucBackPreset = 2, .cIsEnablePreset = 1, .cIsEnableBack = 1,
                                         .ucToCruise = 8, .ucToTrack = 5}));
  // The "No cruise" item has the value 0, which replaces cruise 8. Preset 6 stays although its
  // flag is cleared.
  EXPECT_EQ(t.m_lAlarmToPTZ[1], (_to_ptz{.ucToPreset = 6, .ucBackPreset = 2, .cIsEnableBack = 1, .ucToCruise = 0,
                                         .cIsEnableCruise = 1, .ucToTrack = 5}));
  // Type none clears the three action flags and keeps every number.
  EXPECT_EQ(t.m_lAlarmToPTZ[2], (_to_ptz{.ucToPreset = 6, .ucBackPreset = 2, .cIsEnableBack = 1, .ucToCruise = 8,
                                         .ucToTrack = 5}));
}

TEST(AlarmTriggerDialog, PresetOnAChannelWithoutPresetsStoresZero) {
  DialogPage page;
  page.frame.videoChannels = 2;
  page.triggers.m_lAlarmToPTZ[1] = {.ucToPreset = 12, .cIsEnablePreset = 1};
  page.openTrigger(Scope{0, 2, 0, 0, false, false});
  EXPECT_EQ(page.trigger->m_pTiggerNoCombo(1)->items().size(), 0);
  QTest::mouseClick(page.trigger->okButton(), Qt::LeftButton);
  // The empty number combo yields 0, so the former preset 12 is not kept, while the flag stays
  // set.
  EXPECT_EQ(page.triggers.m_lAlarmToPTZ[1], (_to_ptz{.ucToPreset = 0, .cIsEnablePreset = 1}));
}

TEST(AlarmTriggerDialog, TriggerAllShowsSensorZeroAndWritesEverySensorCancelWritesNone) {
  for (bool ok : {true, false}) {
    DialogPage page;
    page.frame.videoChannels = 2;
    page.frame.alarmCount = 1;
    auto& t = page.triggers;
    t.m_lAlarmToBuzz[0] = 1;
    t.m_lAlarmToOutput[0] = 1;
    t.m_lAlarmToBigview[0] = 2;
    t.m_lAlarmToPTZ[1] = {.cIsEnableTrack = 1};
    const auto before = t;
    // Source -1 stands for all sensors; the fourth value, 4, is how many are written.
    page.openTrigger(Scope{-1, 2, 1, 4, false, false});
    EXPECT_TRUE(page.trigger->m_pTiggerBuzz()->isOn());
    EXPECT_EQ(page.trigger->m_pTiggerFullscreen()->GetIntValue(), 2);
    // Nothing is disabled for all sensors.
    EXPECT_TRUE(page.trigger->m_pTiggerTypeCombo(0)->chooseButton()->isEnabled());
    QTest::mouseClick(ok ? page.trigger->okButton() : page.trigger->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(page.trigger);
    if (!ok) {
      EXPECT_EQ(t, before);
      continue;
    }
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(t.m_lAlarmToBuzz[s], 1) << s;
      EXPECT_EQ(t.m_lAlarmToOutput[s], 1u) << s;
      EXPECT_EQ(t.m_lAlarmToBigview[s], 2u) << s;
      // With two channels, channel 1 of sensor s is entry s * 2 + 1, so sensor 3 is checked at
      // entry 7.
      EXPECT_EQ(t.m_lAlarmToPTZ[s * 2 + 1].action(), _to_ptz::kTrack) << s;
    }
    // Sensor 4 is the first one past the count and must stay untouched.
    EXPECT_EQ(t.m_lAlarmToBuzz[4], 0);
  }
}

TEST(AlarmTriggerDialog, DetachedTypeCombosStopReportingAndOkThenWritesNothing) {
  DialogPage page;
  page.frame.videoChannels = 2;
  page.triggers.m_lAlarmToPTZ[0] = {.ucToCruise = 3, .cIsEnableCruise = 1};
  page.openTrigger(Scope{1, 2, 0, 0, false, false});
  // Detaching may delete the combo, so it is watched through a QPointer and its delegate is
  // checked only if it still exists.
  QPointer<BaseNSComboBox> type = page.trigger->m_pTiggerTypeCombo(0);
  ASSERT_TRUE(type);
  // An edit made before detaching, so the comparison at the end would notice if OK still stored
  // it.
  page.trigger->m_pTiggerBuzz()->setOn(true);
  page.trigger->DetachTypeCombos();
  EXPECT_EQ(page.trigger->m_pTiggerTypeCombo(0), nullptr);
  if (type) {
    EXPECT_EQ(type->delegate(), nullptr);
  }
  const auto before = page.triggers;
  page.SaveTrigger();
  EXPECT_EQ(page.triggers, before);
}

// The other-alarm dialog on its own: the lines a type shows, what OK
// stores into the buffers (only the shown outputs' bits, the hidden e-mail
// switch's own value) and a Cancel that stores nothing.
TEST(OtherAlarmDialog, OkStoresTheShownLinesAndCancelLeavesTheBuffers) {
  DialogPage page;
  page.buffers.m_lAlarmToEmail[2] = 1;
  // Bit 0 is the first output, shown as a checked box. Bit 63 is far beyond the three outputs and
  // must survive OK.
  page.buffers.m_lAlarmToOutput[2] = 0x8000000000000001ull;
  page.openOther(2, 3);
  OtherAlarmDialog* dialog = page.other.get();
  ASSERT_NE(dialog->okButton(), nullptr);
  ASSERT_NE(dialog->cancelButton(), nullptr);
  // 2 + 1 output line, no e-mail line for a lost network: 3 lines of 40
  // points and 90 for the band and margins.
  EXPECT_EQ(platform::ViewFrame::frame(dialog), (platform::Rect{60, 640 - 40 - 210, 780, 210}));
  EXPECT_TRUE(dialog->m_pTiggerEmail()->isHidden());
  EXPECT_EQ(dialog->m_pTiggerDiskCombo(), nullptr);
  ASSERT_NE(dialog->m_pTiggerAlarmOut(2), nullptr);
  EXPECT_EQ(dialog->m_pTiggerAlarmOut(3), nullptr);
  EXPECT_TRUE(dialog->m_pTiggerAlarmOut(0)->GetCheckState());
  dialog->m_pTiggerAlarmOut(2)->SetCheckState(true);
  dialog->m_pTiggerBuzz()->setOn(true);
  QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
  EXPECT_FALSE(page.other);
  EXPECT_EQ(page.buffers.m_lAlarmToBuzz[2], 1);
  EXPECT_EQ(page.buffers.m_lAlarmToEmail[2], 1);
  // Bits 0 and 63 from before plus bit 2 from the third box.
  EXPECT_EQ(page.buffers.m_lAlarmToOutput[2], 0x8000000000000005ull);

  page.buffers.m_lTriggerDiskSize = 256;
  page.openOther(0, 0);
  ASSERT_NE(page.other->m_pTiggerDiskCombo(), nullptr);
  EXPECT_EQ(page.other->m_pTiggerDiskCombo()->GetIntValue(), 256);
  EXPECT_FALSE(page.other->m_pTiggerEmail()->isHidden());
  EXPECT_EQ(page.other->m_pTiggerAlarmOut(0), nullptr);
  // Both the disk size and the buzzer are changed, so Cancel has something to drop.
  page.other->m_pTiggerDiskCombo()->SetIntVale(-1);
  page.other->m_pTiggerBuzz()->setOn(true);
  QTest::mouseClick(page.other->cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(page.other);
  EXPECT_EQ(page.buffers.m_lTriggerDiskSize, 256);
  EXPECT_EQ(page.buffers.m_lAlarmToBuzz[0], 0);
}
