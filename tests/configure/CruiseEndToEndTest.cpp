// The PTZ page's cruise dialogs end to end: the real hub and link against the
// simulated recorder; the preview record, the PTZ commands, the live
// requests and the advanced save are taken at the simulator.
#include "PageShots.h"
#include "ConfigureLinkRig.h"
#include "configure/CruiseDialogs.h"
#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/CruisePreviewDialog.h"
#include "configure/ROV3PTZItemView.h"
#include "device/ConfigBlockReader.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/GlobalFunctions.h"

#include "SimBytes.h"
#include "SimClip.h"

using configuretest::get16;
using configuretest::get32;
using linktest::spinUntil;
using sim::SimBytes;
using sim::SimPackets;

namespace {

QString cruiseText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

// One PTZ command, taken from bytes 0, 8 and 12 of a packet's data; the number at byte 4 is left
// out. The defaulted equality lets a test compare whole lists, so a missing, extra or misplaced
// command fails it.
struct CruisePtz {
  uint32_t channel, command, index;
  bool operator==(const CruisePtz&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CruisePtz& p) {
  return out << "{channel " << p.channel << ", command " << p.command << ", index " << p.index << "}";
}

// One cruise of a saved cruise item: its head and its points.
struct SavedCruise {
  // The number as the block carries it, which is the cruise's place within its channel counted
  // from 0.
  uint32_t number;
  QByteArray name;
  // The raw points, four bytes each: preset, speed, then the dwell as 16 bits with the low byte
  // first. 02 07 14 00 is preset 2 at speed 7 for 20.
  QByteArray points;
  bool operator==(const SavedCruise&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SavedCruise& c) {
  return out << "{" << c.number << " '" << c.name.toStdString() << "' " << c.points.toHex().toStdString() << "}";
}

// Drives the page by mouse clicks and reads what reached the recorder. A test sets the recorder
// up, connects, opens the advanced page and then one channel's list; the editor is opened from the
// list and the preview from the editor. PTZ commands are read in steps, preview records as the
// full history, so a count of one means something different for the two.
class CruiseEndToEnd : public configuretest::ConfigureLinkRig {
 protected:
  CruiseEndToEnd() : ConfigureLinkRig("cruise-e2e") {}

  void SetUp() override {
    ConfigureLinkRig::SetUp();
    recorder.config().videoInputs = 4;
  }
  // Opens entry 27 of group 8. The page counts as built once the button of channel 3, the last of
  // the four inputs set above, exists; with fewer inputs this wait would not be met.
  ROV3PTZItemView* Advanced() {
    return Enter<ROV3PTZItemView>(8, 27, [](ROV3PTZItemView* p) { return p->setButton(1, 3) != nullptr; });
  }
  // Tests keep this reference while dialogs open, close and are rebuilt. The dialog pointers it
  // hands out become null when their dialog closes, so they are asked for again after such a step.
  CruiseDialogs& Dialogs(ROV3PTZItemView* page) { return page->cruiseDialogs(); }
  void OpenList(ROV3PTZItemView* page, int channel) {
    QTest::mouseClick(page->setButton(1, channel), Qt::LeftButton);
    ASSERT_TRUE(Dialogs(page).m_pAdvaceBaseView());
  }
  static void Press(BaseNSButton* button) {
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The arguments come as preset, dwell, speed, while the record carries preset, speed, dwell: 3,
  // 10, 4 goes out as 03 04 0a 00.
  void SetRow(CruiseEditorDialog* editor, int row, int preset, int dwell, int speed) {
    editor->m_pCruisePresetCombo(row)->SetIntVale(preset);
    editor->m_pCruisePresetTimeCombo(row)->SetIntVale(dwell);
    editor->m_pCruisePresetSpeedCombo(row)->SetIntVale(speed);
  }
  // Gives the PTZ commands that came since the last call and counts them as seen. A call whose
  // result is dropped therefore clears whatever arrived before the step under test.
  std::vector<CruisePtz> Commands() {
    std::vector<CruisePtz> out;
    const auto packets = recorder.packetsWith(0x702);
    for (qsizetype k = m_seenPtz; k < packets.size(); ++k) {
      const QByteArray d = SimPackets::data(packets[k]);
      out.push_back({get32(d, 0), get32(d, 8), get32(d, 12)});
    }
    m_seenPtz = packets.size();
    return out;
  }
  // The commands that arrive, waiting for as many as expected and a little more.
  std::vector<CruisePtz> CommandsAfter(size_t expected) {
    std::vector<CruisePtz> got;
    spinUntil([&] {
      auto more = Commands();
      got.insert(got.end(), more.begin(), more.end());
      return got.size() >= expected;
    });
    // A condition that stays false runs the wait to its limit of 50, so that a surplus command
    // also arrives and spoils the comparison. With 0 expected, this wait is what makes an empty
    // list mean that nothing was sent.
    spinUntil([] { return false; }, 50);
    auto more = Commands();
    got.insert(got.end(), more.begin(), more.end());
    return got;
  }
  // Gives the records of the whole test, with nothing counted as seen, so a size of 1 at the end
  // shows that the later steps sent no second one.
  QList<QByteArray> Previews() {
    QList<QByteArray> out;
    for (const auto& p : recorder.packetsWith(0x708)) out << SimPackets::data(p);
    return out;
  }
  // Answered alerts stay in this list, so it tells what was shown during the test and not what is
  // open now.
  QStringList AlertTexts() const {
    QStringList out;
    for (const auto& a : alerts->shown()) out << a.message;
    return out;
  }
  // The cruises of one channel's cruise item in a saved block.
  static std::vector<SavedCruise> CruisesIn(const QByteArray& block, int channel) {
    const device::ConfigBlockReader reader(
        {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});
    for (const auto& item : reader.items()) {
      // The channel is part of the item id: channel 3's cruises are in item 0xF843.
      if (item.itemId != 0xF840 + channel) continue;
      const QByteArray data(reinterpret_cast<const char*>(item.payload.data()), qsizetype(item.payload.size()));
      std::vector<SavedCruise> out;
      // The heads stand one after another, 48 bytes each, from the start of the payload. A count
      // larger than the payload can hold ends at the last head that fits.
      for (int k = 0; k < item.elementCount && 48 * (k + 1) <= data.size(); ++k) {
        const QByteArray head = data.mid(48 * k, 48);
        // Within a head the number is at 0, the point count at 4, the name at 8 to 43 and the
        // place of the points at 44, counted from the start of the payload.
        QByteArray name = head.mid(8, 36);
        EXPECT_EQ(name.back(), '\0') << "the name field ends in a zero";
        name.truncate(name.indexOf('\0'));
        out.push_back({get32(head, 0), name, data.mid(int(get32(head, 44)), 4 * int(get32(head, 4)))});
      }
      return out;
    }
    // A block with no item for the channel gives the same empty list as an item without cruises.
    return {};
  }
  // Gives the recorder a picture to stream; tests call it before they connect. The clip's size can
  // be recognised at the player, as the screenshots do by waiting for its width.
  void WithClip(int width = 160, int height = 96, int frames = 25) {
    const QString clip = sim::SimClip::generate(testenv::scratchDir("cruise-e2e-clip"), frames, width, height);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    recorder.setClip(sim::SimClip::load(clip));
    recorder.config().autoStream = true;
  }

  qsizetype m_seenPtz = 0;
};

}  // namespace

TEST_F(CruiseEndToEnd, ThePreviewRecordThenRunOnAcceptanceAndStopOnReturn) {
  // Channel 1 has presets 1 to 5 and two cruises.
  recorder.configStore().setPtz(1, 5, 2);
  WithClip();
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  OpenList(page, 1);
  CruiseDialogs& dialogs = Dialogs(page);
  EXPECT_EQ(dialogs.numberOfRowsInTableView(), 2);
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  CruiseEditorDialog* editor = dialogs.m_pCrusieSetView();
  ASSERT_TRUE(editor);
  SetRow(editor, 0, 3, 10, 4);
  // Row 1 between the two filled rows is left as it opened, and the record below closes the gap:
  // two points, with presets 3 and 5.
  SetRow(editor, 2, 5, 60, 1);
  Commands();
  Press(editor->previewButton());
  ASSERT_TRUE(spinUntil([&] { return !Previews().isEmpty(); }));
  // Channel 1, number 2 and two points, each in four bytes, then the points. The channel's two
  // cruises are 0 and 1, so the new one is 2.
  EXPECT_EQ(Previews().first().toHex(' '), "01 00 00 00 02 00 00 00 02 00 00 00 03 04 0a 00 05 01 3c 00");
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{1, 22, 2}})) << "accepted: the cruise runs";
  ASSERT_TRUE(dialogs.m_pPtzVideoView());
  EXPECT_EQ(page->m_pPtzVideoView(), dialogs.m_pPtzVideoView());
  EXPECT_EQ(page->m_pPtzVideoView()->tag(), 1301);
  ASSERT_TRUE(page->m_Player());
  // The mask has one bit for each channel with live video: 1 << 1 is 0x2.
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0x2; }));
  EXPECT_TRUE(page->padButton(1600) == nullptr) << "the cruise preview has no pad";

  Press(dialogs.m_pPtzVideoView()->returnButton());
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{1, 23, 2}}));
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0; })) << "live video stops";
  EXPECT_FALSE(page->m_Player());
  EXPECT_FALSE(dialogs.m_pPtzVideoView());
  EXPECT_EQ(dialogs.m_pCrusieSetView(), editor) << "the editor stays";
  EXPECT_TRUE(AlertTexts().isEmpty());
  EXPECT_EQ(Previews().size(), 1);
}

TEST_F(CruiseEndToEnd, ARefusedPreviewAlertsAndRunsNothing) {
  recorder.config().cruisePreviewRefused = true;
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  OpenList(page, 0);
  CruiseDialogs& dialogs = Dialogs(page);
  dialogs.CruiseModifyResponse();
  EXPECT_FALSE(dialogs.m_pCrusieSetView()) << "no row selected";
  dialogs.m_pAdvaceBaseView()->selectRow(1);
  Press(dialogs.m_pAdvaceBaseView()->modifyButton());
  ASSERT_TRUE(dialogs.m_pCrusieSetView());
  Commands();
  Press(dialogs.m_pCrusieSetView()->previewButton());
  ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  EXPECT_EQ(AlertTexts(), QStringList{cruiseText("Configure_PTZ_Advanced_Cruise_Preview_Failed")});
  // The modified cruise in row 1 previews as number 1, with its three points.
  ASSERT_EQ(Previews().size(), 1);
  EXPECT_EQ(Previews().first().left(12).toHex(' '), "00 00 00 00 01 00 00 00 03 00 00 00");
  EXPECT_TRUE(CommandsAfter(0).empty());
  EXPECT_TRUE(dialogs.m_pPtzVideoView()) << "the preview stays until Return";
  alerts->answer(1);
  Press(dialogs.m_pPtzVideoView()->returnButton());
  // Return sends the stop although the refused preview sent no run command before it.
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{0, 23, 1}}));
}

TEST_F(CruiseEndToEnd, AnswersCountOnlyForAnOpenPreviewOfTheConfiguredDevice) {
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  const QString uuid = frame->m_strDeviceUUID();
  // No editor open: an answer starts nothing and says nothing.
  hub.ConnectAtom_OnRequesetPreviewResult(uuid, true);
  hub.ConnectAtom_OnRequesetPreviewResult(uuid, false);
  OpenList(page, 2);
  Press(Dialogs(page).m_pAdvaceBaseView()->addButton());
  // An open editor is not enough; the preview itself must be open for an answer to count.
  hub.ConnectAtom_OnRequesetPreviewResult(uuid, true);
  EXPECT_TRUE(CommandsAfter(0).empty());
  EXPECT_TRUE(AlertTexts().isEmpty());
  // With the preview open, another device's answer does not count.
  Press(Dialogs(page).m_pCrusieSetView()->previewButton());
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{2, 22, 3}})) << "the recorder's own acceptance";
  // If these counted, the acceptance would show as a second run command and the refusal as an
  // alert.
  hub.ConnectAtom_OnRequesetPreviewResult(QStringLiteral("another-device"), true);
  hub.ConnectAtom_OnRequesetPreviewResult(QStringLiteral("another-device"), false);
  EXPECT_TRUE(CommandsAfter(0).empty());
  EXPECT_TRUE(AlertTexts().isEmpty());
}

TEST_F(CruiseEndToEnd, AddBeyondTheMostCruisesShowsMaxCount) {
  // Sets the most cruises of a channel to 3, which channel 1 already has.
  recorder.configStore().setU32(0xFC29, 3);
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  OpenList(page, 1);  // three cruises
  CruiseDialogs& dialogs = Dialogs(page);
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  EXPECT_FALSE(dialogs.m_pCrusieSetView());
  EXPECT_EQ(AlertTexts(), QStringList{cruiseText("Configure_PTZ_Advanced_Cruise_MaxCount")});
  alerts->answer(1);
  // The limit is held against the list being edited: with one row deleted and nothing saved yet,
  // there is room again.
  dialogs.m_pAdvaceBaseView()->selectRow(0);
  Press(dialogs.m_pAdvaceBaseView()->deleteButton());
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  EXPECT_TRUE(dialogs.m_pCrusieSetView());
  EXPECT_EQ(alerts->shown().size(), 1);
}

TEST_F(CruiseEndToEnd, ADeviceAllowingNoCruisesAndOddPointLimits) {
  // Zero is taken as a limit of none, not as the absence of a limit.
  recorder.configStore().setU32(0xFC29, 0);
  recorder.configStore().setU32(0xFC27, 100);
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  OpenList(page, 0);
  CruiseDialogs& dialogs = Dialogs(page);
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  EXPECT_FALSE(dialogs.m_pCrusieSetView());
  EXPECT_EQ(AlertTexts(), QStringList{cruiseText("Configure_PTZ_Advanced_Cruise_MaxCount")});
  alerts->answer(1);
  // Modifying has no limit; 100 points per cruise give the editor's 32 rows.
  dialogs.m_pAdvaceBaseView()->selectRow(0);
  Press(dialogs.m_pAdvaceBaseView()->modifyButton());
  ASSERT_TRUE(dialogs.m_pCrusieSetView());
  EXPECT_EQ(dialogs.m_pCrusieSetView()->rowCount(), 32);
}

TEST_F(CruiseEndToEnd, NoPointRowsMakeACruiseWithoutPoints) {
  recorder.configStore().setU32(0xFC27, 0);
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  OpenList(page, 3);
  CruiseDialogs& dialogs = Dialogs(page);
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  ASSERT_TRUE(dialogs.m_pCrusieSetView());
  EXPECT_EQ(dialogs.m_pCrusieSetView()->rowCount(), 0);
  Press(dialogs.m_pCrusieSetView()->previewButton());
  ASSERT_TRUE(spinUntil([&] { return !Previews().isEmpty(); }));
  EXPECT_EQ(Previews().first().toHex(' '), "03 00 00 00 03 00 00 00 00 00 00 00");
  dialogs.CruisePreviewOK();
  Press(dialogs.m_pCrusieSetView()->saveButton());
  Press(dialogs.m_pAdvaceBaseView()->saveButton());
  const auto saved = CruisesIn(Saved(page), 3);
  ASSERT_EQ(saved.size(), 4u);
  // The channel's fourth cruise has number 3, the name the editor starts with and an empty point
  // list.
  EXPECT_EQ(saved[3], (SavedCruise{3, "Cruise", {}}));
}

TEST_F(CruiseEndToEnd, CancelLeavesTheSaveAsReadAndSaveSendsTheNewList) {
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  const QByteArray asRead = Saved(page);
  const auto channel0 = CruisesIn(asRead, 0);
  ASSERT_EQ(channel0.size(), 2u);
  EXPECT_EQ(channel0[0].number, 0u) << "read as 1 and 2, saved by place";
  EXPECT_EQ(channel0[1].number, 1u);

  // Adds, edits and deletes, then Cancel: the save is the same.
  OpenList(page, 0);
  CruiseDialogs& dialogs = Dialogs(page);
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  Press(dialogs.m_pCrusieSetView()->saveButton());
  dialogs.m_pAdvaceBaseView()->selectRow(0);
  Press(dialogs.m_pAdvaceBaseView()->modifyButton());
  dialogs.m_pCrusieSetView()->m_pCruiseNameEdit()->setText("edited");
  Press(dialogs.m_pCrusieSetView()->saveButton());
  dialogs.m_pAdvaceBaseView()->selectRow(1);
  Press(dialogs.m_pAdvaceBaseView()->deleteButton());
  // The editor's save changes the open list alone; the page takes the list over when the list's
  // own save is pressed. Cancel therefore drops the addition, the edit and the deletion together.
  Press(dialogs.m_pAdvaceBaseView()->cancelButton());
  EXPECT_FALSE(dialogs.m_pAdvaceBaseView());
  EXPECT_EQ(Saved(page), asRead);

  // Now saved: channel 0's cruises go to the end of the list; the block is
  // still in channel order, each channel's own cruises in their order.
  OpenList(page, 0);
  dialogs.m_pAdvaceBaseView()->selectRow(0);
  Press(dialogs.m_pAdvaceBaseView()->deleteButton());
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  CruiseEditorDialog* editor = dialogs.m_pCrusieSetView();
  SetRow(editor, 0, 2, 20, 7);
  SetRow(editor, 1, 4, 30, 8);
  // A name set from code is not held to the typing limit; it goes out cut
  // at a character boundary to 35 bytes.
  editor->m_pCruiseNameEdit()->setText(QString(34, 'n') + QChar(0x00E9));
  Press(editor->saveButton());
  Press(dialogs.m_pAdvaceBaseView()->saveButton());
  const auto& list = frame->ptzLists().m_PtzCruiseArray();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back().m_iCruiseInChannel(), 0);
  EXPECT_EQ(list[list.size() - 2].m_iCruiseInChannel(), 0);
  const QByteArray saved = Saved(page);
  const auto now = CruisesIn(saved, 0);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0], (SavedCruise{0, channel0[1].name, channel0[1].points}));
  EXPECT_EQ(now[1], (SavedCruise{1, QByteArray(34, 'n'), QByteArray::fromHex("02071400" "04081e00")}));
  for (int c = 1; c < 4; ++c) EXPECT_EQ(CruisesIn(saved, c), CruisesIn(asRead, c)) << c;
  // Heads have a fixed size and names a fixed field, so the length of the new name does not count;
  // one point less is 4 bytes less.
  EXPECT_EQ(saved.size(), asRead.size() - 4) << "one cruise of 3 points replaced by one of 2";
}

TEST_F(CruiseEndToEnd, ARebuildEndsEveryDialogAsItsOwnCancelOrReturn) {
  WithClip();
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  const QByteArray asRead = Saved(page);
  OpenList(page, 1);
  CruiseDialogs& dialogs = Dialogs(page);
  dialogs.m_pAdvaceBaseView()->selectRow(0);
  Press(dialogs.m_pAdvaceBaseView()->deleteButton());
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  Press(dialogs.m_pCrusieSetView()->previewButton());
  // The channel opened with three cruises, and the new one previews as 3 even though row 0 was
  // deleted just before.
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{1, 22, 3}}));
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 0x2; }));
  // The advanced entry again: asked anew and rebuilt.
  Click(27);
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{1, 23, 3}}));
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0; }));
  EXPECT_FALSE(page->m_Player());
  // The button was there before the click too, so the wait also asks that the list is gone.
  ASSERT_TRUE(spinUntil([&] { return page->setButton(1, 3) != nullptr && !dialogs.m_pAdvaceBaseView(); }));
  EXPECT_FALSE(dialogs.m_pCrusieSetView());
  EXPECT_FALSE(dialogs.m_pPtzVideoView());
  EXPECT_FALSE(page->m_pAdvaceBaseView());
  EXPECT_EQ(Saved(page), asRead) << "the list was cancelled";

  // Leaving for the serial ports with a preview running stops it too.
  OpenList(page, 2);
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  Press(dialogs.m_pCrusieSetView()->previewButton());
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{2, 22, 3}}));
  Click(26);
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{2, 23, 3}}));
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0; }));
  // And leaving the PTZ group.
  ASSERT_TRUE(spinUntil([&] { return page->m_pSerialChooseAll() != nullptr; }));
  Click(27);
  ASSERT_TRUE(spinUntil([&] { return page->setButton(1, 3) != nullptr; }));
  OpenList(page, 3);
  Press(dialogs.m_pAdvaceBaseView()->addButton());
  Press(dialogs.m_pCrusieSetView()->previewButton());
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{3, 22, 3}}));
  Click(2);
  EXPECT_EQ(CommandsAfter(1), (std::vector<CruisePtz>{{3, 23, 3}}));
}

// Pictures for a person to look at (pageshots: where they go, what each is
// checked for). The cruise editor, and its preview over live video.
TEST_F(CruiseEndToEnd, Screenshots) {
  WithClip(352, 288, 100);
  Connect();
  ROV3PTZItemView* page = Advanced();
  ASSERT_TRUE(page);
  OpenList(page, 0);
  CruiseDialogs& dialogs = Dialogs(page);
  auto shoot = [&](const char* name) {
    QTest::qWait(100);
    pageshots::take(*frame, name);
  };
  dialogs.m_pAdvaceBaseView()->selectRow(1);
  shoot("cruise-list");
  Press(dialogs.m_pAdvaceBaseView()->modifyButton());
  SetRow(dialogs.m_pCrusieSetView(), 3, 4, 30, 6);
  shoot("cruise-editor");
  Press(dialogs.m_pCrusieSetView()->previewButton());
  // The width of 352 comes from the clip, so reaching it shows that video arrived and not merely
  // that a player exists. The longer limit leaves time for that.
  ASSERT_TRUE(spinUntil([&] { return page->m_Player() && page->m_Player()->engine().VideoWidth() == 352; }, 10000));
  QTest::qWait(500);
  shoot("cruise-preview");
}
