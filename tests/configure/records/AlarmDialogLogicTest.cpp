/*
 * Checks the logic behind two alarm dialogs without opening a window: turning view points into
 * motion grid cells and editing them, and moving trigger settings between shared arrays and a
 * form. The geometry functions keep no state, while MotionAreaEdit holds a device record plus the
 * paint mode that a press sets and later drags follow. AlarmTriggerForm works in two steps: Open
 * reads the shown source out of the arrays, and StoreInto writes the form to each target of a
 * Scope. The arrays also hold bits and numbers the form does not show, so several cases check what
 * a store must leave alone.
 */
#include <gtest/gtest.h>

#include "configure/records/AlarmTriggerForm.h"
#include "configure/records/MotionAreaEdit.h"
#include "configure/records/MotionAreaGeometry.h"

using namespace configure;
using Form = AlarmTriggerForm;
using Scope = AlarmTriggerForm::Scope;

namespace {
_motion_detect_info grid(uint16_t width, uint16_t height) {
  _motion_detect_info info;
  info.gridWidth = width;
  info.gridHeight = height;
  return info;
}
// Stands in for a preset or cruise lookup that finds nothing, whatever the channel.
std::vector<int> noValues(int) { return {}; }
}  // namespace

TEST(MotionAreaGeometry, ThePreviewIsAWholeNumberOfPointsPerCell) {
  struct Case {
    double roomW, roomH;
    uint16_t gw, gh;
    double w, h;
  } cases[] = {
      {640, 480, 22, 18, 638, 468},   // 29 x 22, 26 x 18
      {704, 576, 22, 18, 704, 576},   // already whole
      {21, 17, 22, 18, 21, 17},       // less than a point a cell: as it is
      {640, 480, 0, 18, 640, 480},    // no grid
      {640, 480, 80, 80, 640, 480},   // does not fit the cell bytes
      {-5, -1, 22, 18, 0, 0},
      {640, 480, 1, 1, 640, 480},
  };
  for (const auto& c : cases) {
    // Each side is rounded down to a multiple of its cell count: 640 / 22 gives 29 points, so the
    // width is 638, and 480 / 18 gives 26, so the height is 468. An 80 x 80 grid needs 10 bytes a
    // row and so 800 bytes, more than the 640 cell bytes of the record, and the room comes back
    // unrounded. Negative room becomes 0.
    EXPECT_EQ(MotionAreaGeometry::PreviewSize(c.roomW, c.roomH, grid(c.gw, c.gh)),
              (MotionAreaGeometry::Size{c.w, c.h}))
        << c.roomW << "x" << c.roomH << " grid " << c.gw << "x" << c.gh;
  }
}

TEST(MotionAreaGeometry, PointsMapToDisplayCellsAndOutsidePointsToNone) {
  // 22 x 18 cells over 638 x 468 points: 29 x 26 points a cell.
  const auto g = grid(22, 18);
  struct Case {
    double x, y;
    int column, row;  // -1: none
  } cases[] = {
      {0, 0, 0, 0},          {28.9, 25.9, 0, 0},    {29, 26, 1, 1},       {637.9, 467.9, 21, 17},
      {638, 100, -1, -1},    {100, 468, -1, -1},    {-0.1, 5, -1, -1},    {5, -0.1, -1, -1},
      {1e9, 1e9, -1, -1},    {-1e9, -1e9, -1, -1},  {320, 234, 11, 9},
  };
  for (const auto& c : cases) {
    // The cell is the point divided by the cell size, rounded down: 320 / 29 gives column 11 and
    // 234 / 26 gives row 9. The far edges are exclusive, so 637.9 is still column 21 while 638 has
    // no cell. Slightly negative points must not round towards zero into cell 0.
    const auto cell = MotionAreaGeometry::CellAt(c.x, c.y, 638, 468, g);
    if (c.column < 0) {
      EXPECT_FALSE(cell.has_value()) << c.x << "," << c.y;
    } else {
      // Has to be an ASSERT, because the next check dereferences the optional.
      ASSERT_TRUE(cell.has_value()) << c.x << "," << c.y;
      EXPECT_EQ(*cell, (MotionAreaGeometry::Cell{c.column, c.row})) << c.x << "," << c.y;
    }
  }
  // A view less than a point per cell, or a grid that cannot be edited,
  // has no cells at all.
  EXPECT_FALSE(MotionAreaGeometry::CellAt(1, 1, 21, 468, g).has_value());
  // One grid has no columns and the other is too big for the cell bytes; neither may lead to a
  // division or to an index, although the point itself lies inside the view.
  EXPECT_FALSE(MotionAreaGeometry::CellAt(1, 1, 638, 468, grid(0, 18)).has_value());
  EXPECT_FALSE(MotionAreaGeometry::CellAt(1, 1, 638, 468, grid(80, 80)).has_value());
  EXPECT_FALSE(MotionAreaGeometry::CellAt(1, 1, 0, 0, g).has_value());
  // The rectangle starts at the cell index times the cell size, 2 * 29 = 58 and 3 * 26 = 78. The
  // box is the same cell drawn in by one point on all four sides, so it starts one further and is
  // two smaller.
  EXPECT_EQ(MotionAreaGeometry::CellRect({2, 3}, {29, 26}), (MotionAreaGeometry::Rect{58, 78, 29, 26}));
  EXPECT_EQ(MotionAreaGeometry::CellBox({2, 3}, {29, 26}), (MotionAreaGeometry::Rect{59, 79, 27, 24}));
}

// A press inverts the cell under it and remembers the new state as the mode; a drag then writes
// that state instead of toggling. This is why a drag may cross the same cell many times without
// flicker. With 29 points a column, x = 5, 35 and 64 are columns 0, 1 and 2.
TEST(MotionAreaEdit, APressTogglesOneCellAndADragPaintsInThePressMode) {
  MotionAreaEdit edit;
  edit.SetMotionAreaInfo(grid(22, 18));
  EXPECT_TRUE(edit.m_bAddOrDelArea());
  // Press on a clear cell: set, and the drag sets.
  ASSERT_TRUE(edit.Press(5, 5, 638, 468));
  EXPECT_TRUE(edit.m_iMotionInfo().cell(0, 0));
  EXPECT_TRUE(edit.m_bAddOrDelArea());
  edit.Drag(35, 5, 638, 468);
  edit.Drag(35, 5, 638, 468);  // the same cell again stays set
  edit.Drag(5, 5, 638, 468);   // back over the pressed cell: still set
  EXPECT_TRUE(edit.m_iMotionInfo().cell(1, 0));
  EXPECT_TRUE(edit.m_iMotionInfo().cell(0, 0));
  // Press on a set cell: cleared, and the drag clears, set or not.
  ASSERT_TRUE(edit.Press(35, 5, 638, 468));
  EXPECT_FALSE(edit.m_iMotionInfo().cell(1, 0));
  EXPECT_FALSE(edit.m_bAddOrDelArea());
  edit.Drag(5, 5, 638, 468);
  // Column 2 was clear already. A drag that toggled would set it here, so this tells painting from
  // toggling.
  edit.Drag(64, 5, 638, 468);
  EXPECT_FALSE(edit.m_iMotionInfo().cell(0, 0));
  EXPECT_FALSE(edit.m_iMotionInfo().cell(2, 0));
  // Far outside: nothing changes, the mode stays.
  const auto before = edit.m_iMotionInfo();
  // The mode is "clear" at this point, so a missed press that reset it to its initial "set" would
  // show up in the last check.
  EXPECT_FALSE(edit.Press(-1e6, 1e6, 638, 468));
  EXPECT_FALSE(edit.Drag(1e6, -3, 638, 468));
  EXPECT_FALSE(edit.Drag(639, 467, 638, 468));
  EXPECT_EQ(edit.m_iMotionInfo(), before);
  EXPECT_FALSE(edit.m_bAddOrDelArea());
}

TEST(MotionAreaEdit, TheBottomLeftCellIsBitZeroOfTheDeviceLastRow) {
  MotionAreaEdit edit;
  edit.SetMotionAreaInfo(grid(22, 18));
  // View rows count upwards from the bottom, device rows downwards from the top, so view row 0 is
  // device row 17. A row of 22 cells takes 3 whole bytes, which puts its first byte at 17 * 3 =
  // 51, and column 0 is the lowest bit.
  edit.Press(1, 1, 638, 468);
  const auto device = edit.GetMotionAreaInfo();
  EXPECT_EQ(device.pData[17 * 3], 0x01);
  EXPECT_EQ(device.pData[0], 0);
  // The top-left of the view is the device's first row.
  edit.Press(1, 467, 638, 468);
  EXPECT_EQ(edit.GetMotionAreaInfo().pData[0], 0x01);
}

TEST(MotionAreaEdit, ARecordComesBackUnchangedWithEverythingOutsideTheGrid) {
  // The first three grids can be edited: 13 x 7 uses two bytes a row with three spare bits, and 22
  // x 1 is a single row. The others cannot: no columns, 800 bytes needed, and 641 bytes needed,
  // one more than the record holds.
  for (auto [w, h] : {std::pair<uint16_t, uint16_t>{22, 18}, {13, 7}, {22, 1}, {0, 18}, {80, 80}, {8, 641}}) {
    auto info = grid(w, h);
    info.sensitivity = 7;
    // Fills the spare bits of each row and the bytes behind the last row too. The round trip has
    // to carry them along, since a record rebuilt from its visible cells alone would lose them.
    for (size_t i = 0; i < 640; ++i) info.pData[i] = static_cast<uint8_t>(i * 13 + 1);
    MotionAreaEdit edit;
    edit.SetMotionAreaInfo(info);
    EXPECT_EQ(edit.GetMotionAreaInfo(), info) << w << " x " << h;
    // Presses over a grid that cannot be edited change nothing either.
    edit.Press(1, 1, 640, 480);
    // Only these grids are compared again, because on an editable grid the press above rightly
    // changes a cell.
    if (!info.hasEditableGrid()) {
      EXPECT_EQ(edit.GetMotionAreaInfo(), info) << w << " x " << h;
    }
  }
}

// A source from 0 to 31 targets itself, whatever the sensor count. Source -1 means all sensors: it
// targets 0 up to the sensor count, capped at 32, and shows sensor 0 even when there are no
// sensors. Other values target nothing and show -1.
TEST(AlarmTriggerForm, ScopesAndTheirTargets) {
  struct Case {
    int source, sensors;
    std::vector<int> targets;
    int shown;
  } cases[] = {
      {0, 4, {0}, 0},        {31, 0, {31}, 31},       {32, 4, {}, -1},       {-2, 4, {}, -1},
      {-1, 3, {0, 1, 2}, 0}, {-1, 0, {}, 0},          {-1, 255, {}, 0},
  };
  std::vector<int> all32;
  for (int s = 0; s < 32; ++s) all32.push_back(s);
  // Fills in the last row, the one with 255 sensors. The index is fixed, so a row inserted before
  // it must move it along.
  cases[6].targets = all32;
  for (const auto& c : cases) {
    Scope scope;
    scope.source = c.source;
    scope.sensors = c.sensors;
    EXPECT_EQ(scope.targets(), c.targets) << c.source << " with " << c.sensors;
    EXPECT_EQ(scope.shownSource(), c.shown) << c.source;
  }
}

TEST(AlarmTriggerForm, OpeningShowsTheSourceValues) {
  AlarmTriggerArrays arrays;
  arrays.m_lAlarmToBuzz[2] = 5;
  arrays.m_lAlarmToEmail[2] = 0;
  arrays.m_lAlarmToBigview[2] = (uint64_t{1} << 3) | (uint64_t{1} << 1) | (uint64_t{1} << 40);
  arrays.m_lAlarmToOutput[2] = 0xF5;
  arrays.m_lAlarmToRecord[2] = 0xFFFF0003;
  Scope scope{2, 4, 2, 0, false, false};
  // Masks are cut to what the dialog has boxes for: with 2 outputs 0xF5 becomes 0x1, and with 4
  // channels 0xFFFF0003 becomes 0x3. Any buzzer value other than 0 counts as on. Full screen is
  // shown as channel number plus one, leaving 0 for none, so lowest bit 1 gives 2.
  const auto form = Form::Open(arrays, scope, noValues, noValues);
  EXPECT_TRUE(form.buzzer);
  EXPECT_FALSE(form.email);
  EXPECT_EQ(form.fullScreen, 2);  // the lowest channel of several
  EXPECT_EQ(form.outputBoxes, 0x1u);
  EXPECT_EQ(form.recordBoxes, 0x3u);

  // Only bits from channels the device has count for full screen.
  arrays.m_lAlarmToBigview[2] = uint64_t{1} << 4;
  // Bit 4 would be a fifth channel, but the scope has four, so none is shown.
  EXPECT_EQ(Form::Open(arrays, scope, noValues, noValues).fullScreen, 0);
  scope.channels = 32;
  arrays.m_lAlarmToBigview[2] = uint64_t{1} << 31;
  EXPECT_EQ(Form::Open(arrays, scope, noValues, noValues).fullScreen, 32);
}

TEST(AlarmTriggerForm, OpeningShowsEachChannelsPtzAction) {
  AlarmTriggerArrays arrays;
  const int n = 6;
  auto& e = arrays.m_lAlarmToPTZ;
  // PTZ entries lie source by source with one entry per channel, at source * channels + channel.
  // Source 1 of 6 channels therefore starts at 6.
  const size_t base = 1 * n;  // source 1
  e[base + 0] = {.ucToPreset = 7, .cIsEnablePreset = 1};
  e[base + 1] = {.ucToPreset = 9, .cIsEnablePreset = 1};  // not among the presets
  e[base + 2] = {.ucToPreset = 3, .cIsEnablePreset = 1, .ucToCruise = 2, .cIsEnableCruise = 1, .cIsEnableTrack = 1};
  e[base + 3] = {.ucToCruise = 2, .cIsEnableCruise = 1};
  e[base + 4] = {.cIsEnableTrack = 1, .ucToTrack = 4};
  e[base + 5] = {.ucToPreset = 3, .cIsEnablePreset = 1};  // a channel without presets
  const auto presets = [](int channel) { return channel == 5 ? std::vector<int>{} : std::vector<int>{3, 7}; };
  const auto cruises = [](int) { return std::vector<int>{1, 2}; };
  const auto form = Form::Open(arrays, Scope{1, n, 0, 0, false, false}, presets, cruises);
  struct Row {
    int type, number;
  } rows[] = {{1, 7}, {1, 3}, {1, 3}, {2, 2}, {3, 0}, {1, 0}};
  for (int c = 0; c < n; ++c) {
    EXPECT_EQ(form.ptzType[c], rows[c].type) << c;
    EXPECT_EQ(form.ptzNumber[c], rows[c].number) << c;
  }
}

// An empty preset list stays empty yet enabled, whereas an empty cruise list gets a single 0 and a
// kind of its own. Unknown types behave like type 0: one 0, disabled.
TEST(AlarmTriggerForm, NumberChoicesPerType) {
  struct Case {
    int type;
    std::vector<int> presets, cruises;
    Form::NumberChoices::Kind kind;
    std::vector<int> values;
    bool enabled;
  } cases[] = {
      {0, {1}, {1}, Form::NumberChoices::kEmpty, {0}, false},
      {1, {4, 5}, {}, Form::NumberChoices::kPresets, {4, 5}, true},
      {1, {}, {1}, Form::NumberChoices::kPresets, {}, true},
      {2, {}, {6, 2}, Form::NumberChoices::kCruises, {6, 2}, true},
      {2, {1}, {}, Form::NumberChoices::kCruiseNone, {0}, true},
      {3, {}, {}, Form::NumberChoices::kTrack, {0}, true},
      {9, {1}, {1}, Form::NumberChoices::kEmpty, {0}, false},
  };
  for (const auto& c : cases) {
    const auto choices = Form::ChoicesFor(c.type, c.presets, c.cruises);
    EXPECT_EQ(choices.kind, c.kind) << c.type;
    EXPECT_EQ(choices.values, c.values) << c.type;
    EXPECT_EQ(choices.enabled, c.enabled) << c.type;
  }
  // The wanted number 12 must not come through when there is nothing to choose from.
  EXPECT_EQ(Form::Selected(Form::ChoicesFor(1, {}, {}), 12), 0);  // no preset: 0
}

TEST(AlarmTriggerForm, OkKeepsTheBitsOutsideTheDialog) {
  AlarmTriggerArrays arrays;
  arrays.m_lAlarmToOutput[0] = 0xFFFF'FFFF'FFFF'FFF0;
  arrays.m_lAlarmToRecord[0] = 0xA5A5'0000'0000'0000;
  Form form;
  form.outputBoxes = 0x5;
  form.recordBoxes = 0x2;
  form.fullScreen = 3;
  form.buzzer = true;
  Scope scope{0, 4, 3, 0, false, true};
  // Only the low bits that have boxes are replaced: three for the outputs, four for the record
  // channels. The form's 3 for full screen turns back into bit 2.
  form.StoreInto(arrays, scope);
  EXPECT_EQ(arrays.m_lAlarmToOutput[0], 0xFFFF'FFFF'FFFF'FFF5);  // bit 1 cleared, bits from 3 up kept
  EXPECT_EQ(arrays.m_lAlarmToRecord[0], 0xA5A5'0000'0000'0002);
  EXPECT_EQ(arrays.m_lAlarmToBigview[0], uint64_t{1} << 2);
  EXPECT_EQ(arrays.m_lAlarmToBuzz[0], 1);
  EXPECT_EQ(arrays.m_lAlarmToEmail[0], 0);
  for (int s = 1; s < 32; ++s) EXPECT_EQ(arrays.m_lAlarmToOutput[s], 0u) << s;

  // Outputs of 32 and more: every bit from 32 up is kept.
  arrays.m_lAlarmToOutput[1] = ~uint64_t{0};
  Form none;
  // A count of 255 is capped at 32 before the mask is made, since shifting a 64-bit value by 64 or
  // more is undefined. The empty form clears the low half.
  none.StoreInto(arrays, Scope{1, 4, 255, 0, false, true});
  EXPECT_EQ(arrays.m_lAlarmToOutput[1], 0xFFFF'FFFF'0000'0000);

  // The video-loss table has no record boxes: its masks stay.
  arrays.m_lAlarmToRecord[2] = 0x77;
  none.StoreInto(arrays, Scope{2, 4, 0, 0, true, true});
  EXPECT_EQ(arrays.m_lAlarmToRecord[2], 0x77u);
}

// Unlike the output and record masks, this one is replaced as a whole: of the old 0xFF nothing
// outside the chosen bit survives, not even bits past the channel count. Zero, a negative number,
// or a channel beyond the count stores an empty mask, and a count of 255 acts as 32.
TEST(AlarmTriggerForm, FullScreenIsASingleBit) {
  struct Case {
    int shown, n;
    uint64_t mask;
  } cases[] = {{0, 32, 0}, {1, 32, 1}, {32, 32, uint64_t{1} << 31}, {5, 4, 0}, {32, 255, uint64_t{1} << 31}, {-1, 4, 0}};
  for (const auto& c : cases) {
    AlarmTriggerArrays arrays;
    arrays.m_lAlarmToBigview[0] = 0xFF;
    Form form;
    form.fullScreen = c.shown;
    form.StoreInto(arrays, Scope{0, c.n, 0, 0, false, true});
    EXPECT_EQ(arrays.m_lAlarmToBigview[0], c.mask) << c.shown << " of " << c.n;
  }
}

TEST(AlarmTriggerForm, OkSetsOneEnableFlagAndItsNumberOnly) {
  const int n = 5;
  AlarmTriggerArrays arrays;
  for (int c = 0; c < n; ++c) {
    arrays.m_lAlarmToPTZ[3 * n + c] = {.ucToPreset = 11, .ucBackPreset = 12, .cIsEnablePreset = 1, .cIsEnableBack = 1,
                                       .ucToCruise = 13, .cIsEnableCruise = 1, .cIsEnableTrack = 1, .ucToTrack = 14};
  }
  Form form;
  form.ptzType = {0, 1, 2, 3, 2};
  form.ptzNumber = {9, 4, 6, 0, 0};
  // For each channel the preset, cruise and track flags are cleared, then the chosen flag is set
  // and its number written. Numbers of the actions not chosen stay, as do the back preset and its
  // flag. Channel 0 has type 0, so its number 9 goes nowhere.
  form.StoreInto(arrays, Scope{3, n, 0, 0, false, false});
  const _to_ptz expected[] = {
      {.ucToPreset = 11, .ucBackPreset = 12, .cIsEnableBack = 1, .ucToCruise = 13, .ucToTrack = 14},
      {.ucToPreset = 4, .ucBackPreset = 12, .cIsEnablePreset = 1, .cIsEnableBack = 1, .ucToCruise = 13, .ucToTrack = 14},
      {.ucToPreset = 11, .ucBackPreset = 12, .cIsEnableBack = 1, .ucToCruise = 6, .cIsEnableCruise = 1, .ucToTrack = 14},
      {.ucToPreset = 11, .ucBackPreset = 12, .cIsEnableBack = 1, .ucToCruise = 13, .cIsEnableTrack = 1, .ucToTrack = 0},
      {.ucToPreset = 11, .ucBackPreset = 12, .cIsEnableBack = 1, .ucToCruise = 0, .cIsEnableCruise = 1, .ucToTrack = 14},
  };
  for (int c = 0; c < n; ++c) EXPECT_EQ(arrays.m_lAlarmToPTZ[3 * n + c], expected[c]) << c;
  // Entries of other sources are not touched.
  EXPECT_EQ(arrays.m_lAlarmToPTZ[2 * n + 4], _to_ptz{});
  // Source 3 covers entries 15 to 19; 14 and 20 are the neighbours that a wrong stride would hit.
  EXPECT_EQ(arrays.m_lAlarmToPTZ[4 * n], _to_ptz{});

  // On an NVR nothing of the PTZ entries changes.
  AlarmTriggerArrays nvr = arrays;
  Form other;
  other.StoreInto(nvr, Scope{3, n, 0, 0, false, true});
  EXPECT_EQ(nvr.m_lAlarmToPTZ, arrays.m_lAlarmToPTZ);
}

TEST(AlarmTriggerForm, TriggerAllWritesSensorZerosSettingsToEverySensor) {
  const int n = 4;
  AlarmTriggerArrays arrays;
  arrays.m_lAlarmToBuzz[0] = 1;
  arrays.m_lAlarmToEmail[0] = 1;
  arrays.m_lAlarmToBigview[0] = 1 << 2;
  arrays.m_lAlarmToOutput[0] = 0x3;
  arrays.m_lAlarmToRecord[0] = 0x9;
  arrays.m_lAlarmToPTZ[1] = {.ucToCruise = 1, .cIsEnableCruise = 1};
  arrays.m_lAlarmToOutput[2] = 0xF0;  // bits above m on sensor 2 stay
  const Scope scope{Form::kAllSensors, n, 4, 3, false, false};
  const auto cruises = [](int) { return std::vector<int>{0, 1}; };
  // With all sensors in scope, Open reads sensor 0 and StoreInto then writes sensors 0 to 2. The
  // cruise lookup must offer 1, or the form would show another number and spread that one.
  const auto form = Form::Open(arrays, scope, noValues, cruises);
  form.StoreInto(arrays, scope);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(arrays.m_lAlarmToBuzz[s], 1) << s;
    EXPECT_EQ(arrays.m_lAlarmToEmail[s], 1) << s;
    EXPECT_EQ(arrays.m_lAlarmToBigview[s], uint64_t{1} << 2) << s;
    // Masked to the four outputs, because sensor 2 keeps its own upper bits: 0xF0 becomes 0xF3
    // below.
    EXPECT_EQ(arrays.m_lAlarmToOutput[s] & 0xF, 0x3u) << s;
    EXPECT_EQ(arrays.m_lAlarmToRecord[s], 0x9u) << s;
    EXPECT_EQ(arrays.m_lAlarmToPTZ[s * n + 1].action(), _to_ptz::kCruise) << s;
    EXPECT_EQ(arrays.m_lAlarmToPTZ[s * n + 1].ucToCruise, 1) << s;
  }
  EXPECT_EQ(arrays.m_lAlarmToOutput[2], 0xF3u);
  EXPECT_EQ(arrays.m_lAlarmToBuzz[3], 0);  // past the last sensor
}

TEST(AlarmTriggerForm, EntriesWithEveryFlagSetAreStoredAsTheShownAction) {
  const int n = 2;
  AlarmTriggerArrays arrays;
  arrays.m_lAlarmToPTZ[0] = {.ucToPreset = 5, .cIsEnablePreset = 1, .ucToCruise = 1, .cIsEnableCruise = 1,
                             .cIsEnableTrack = 1, .ucToTrack = 1};
  const Scope scope{1, n, 0, 0, false, false};
  Scope own = scope;
  own.source = 0;
  const auto presets = [](int) { return std::vector<int>{5}; };
  const auto form = Form::Open(arrays, own, presets, noValues);
  EXPECT_EQ(form.ptzType[0], _to_ptz::kPreset);
  // Opening and confirming without a change still alters the entry: the preset shown stays
  // enabled, while the cruise and track flags go and their numbers remain.
  form.StoreInto(arrays, own);
  EXPECT_EQ(arrays.m_lAlarmToPTZ[0], (_to_ptz{.ucToPreset = 5, .cIsEnablePreset = 1, .ucToCruise = 1, .ucToTrack = 1}));
  // A channel without presets stores preset 0.
  Form empty = Form::Open(arrays, own, noValues, noValues);
  // The preset flag survives the first store, so the type is still preset here, now with the
  // number 0.
  empty.StoreInto(arrays, own);
  EXPECT_EQ(arrays.m_lAlarmToPTZ[0].ucToPreset, 0);
  EXPECT_EQ(arrays.m_lAlarmToPTZ[0].cIsEnablePreset, 1);
}
