// The PTZ page end to end: the real hub and link against the simulated
// recorder; the saved blocks, the PTZ commands and the live requests are
// taken at the simulator.
#include "PageShots.h"
#include "ConfigureLinkRig.h"
#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/CruisePreviewDialog.h"
#include "configure/CruiseDialogs.h"
#include "configure/ROV3PTZItemView.h"
#include "configure/records/PtzLists.h"
#include "tile/Player_UI.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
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

QString ptzText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

// One PTZ command as the recorder took it.
struct PagesPtz {
  // The brace lists in the tests fill these in this order, so {2, 16, 5} is channel 2, command 16,
  // index 5.
  uint32_t channel, command, index;
  bool operator==(const PagesPtz&) const = default;
};
// Lets a failed comparison print the commands in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const PagesPtz& p) {
  return out << "{channel " << p.channel << ", command " << p.command << ", index " << p.index << "}";
}

// An entry takes 40 bytes: a 16-bit index, a byte of 1, a zero byte and the name in 36 bytes. The
// list's item length follows from that: 2 entries make 80 bytes, 1638 make 65520.
QByteArray presets(const std::vector<std::pair<int, QByteArray>>& entries) {
  QByteArray out;
  for (const auto& [index, name] : entries) {
    SimBytes::u16(out, static_cast<uint32_t>(index));
    SimBytes::u8(out, 1);
    SimBytes::u8(out, 0);
    SimBytes::text(out, name, 36);
  }
  return out;
}

// Opens the page's two sub-pages, 26 and 27, and reads back what the simulator received. The
// recorder keeps its packets for the whole test, so the fixture remembers how far it has read and
// hands out the ones after that.
class PtzPagesEndToEnd : public configuretest::ConfigureLinkRig {
 protected:
  PtzPagesEndToEnd() : ConfigureLinkRig("ptz-pages-e2e") {}

  ROV3PTZItemView* Page() { return qobject_cast<ROV3PTZItemView*>(frame->m_pConfigureBaseView()); }
  // Gives Enter a test for readiness: the address field of the last row and the choose-all box
  // both exist. With 4 rows that is index 3, so a page still half built is not taken.
  ROV3PTZItemView* SerialPort(int rows) {
    return Enter<ROV3PTZItemView>(8, 26, [rows](ROV3PTZItemView* p) {
      return p->m_pSerialAddress(rows - 1) && p->m_pSerialChooseAll();
    });
  }
  // In setButton the first number is the kind of dialog (0 presets, 1 cruises, 2 track) and the
  // second the channel. The last channel's preset key stands for the whole table being built.
  ROV3PTZItemView* Advanced(int rows) {
    return Enter<ROV3PTZItemView>(8, 27, [rows](ROV3PTZItemView* p) { return p->setButton(0, rows - 1) != nullptr; });
  }
  // The PTZ commands since the last call.
  std::vector<PagesPtz> Commands() {
    std::vector<PagesPtz> out;
    const auto packets = recorder.packetsWith(0x702);
    // Starts where the last call stopped, so a command checked once is not counted again in a
    // later step of the same test.
    for (qsizetype k = m_seenPtz; k < packets.size(); ++k) {
      const QByteArray d = SimPackets::data(packets[k]);
      // The channel is the word at offset 0, the command the one at 8 and the index the one at 12.
      // The word at 4 is not compared.
      out.push_back({get32(d, 0), get32(d, 8), get32(d, 12)});
    }
    m_seenPtz = packets.size();
    return out;
  }
  // Compares the exact sequence, and uses up what it reads. With an empty list the first wait is
  // over at once, so the check becomes that no command comes within the 50 ms that follow.
  bool CommandsArrive(const std::vector<PagesPtz>& expected) {
    std::vector<PagesPtz> got;
    const bool arrived = spinUntil([&] {
      auto more = Commands();
      got.insert(got.end(), more.begin(), more.end());
      return got.size() >= expected.size();
    });
    // Nothing further on the way.
    linktest::spinUntil([] { return false; }, 50);
    auto more = Commands();
    got.insert(got.end(), more.begin(), more.end());
    EXPECT_EQ(got, expected);
    return arrived && got == expected;
  }
  // The live channel masks the client asked for since the last call.
  std::vector<uint32_t> LiveMasks() {
    std::vector<uint32_t> out;
    // The masks of 0x201 are listed before those of 0x202, so the result is not in order of
    // arrival. The tests use it to clear what came before a step and to ask whether something came
    // after it.
    QList<QByteArray> packets = recorder.packetsWith(0x201);
    packets += recorder.packetsWith(0x202);
    for (const auto& p : packets) out.push_back(get32(SimPackets::data(p), 12));
    // The min keeps the start inside the list should it be shorter than at the last call.
    std::vector<uint32_t> fresh(out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), m_seenLive)), out.end());
    m_seenLive = out.size();
    return fresh;
  }
  // The pad sends one command on the press and another on the release, so one call here normally
  // gives two commands to expect.
  void Press(BaseActionButton* button) {
    ASSERT_TRUE(button);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
  }
  // The clip is 160 by 96, and a test that waits for a video width of 160 in the tile thereby
  // knows that this picture was decoded. ASSERT returns from this helper alone, not from the test
  // that calls it.
  void WithClip() {
    const QString clip = sim::SimClip::generate(testenv::scratchDir("ptz-pages-clip"), 25, 160, 96);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    recorder.setClip(sim::SimClip::load(clip));
    recorder.config().autoStream = true;
  }

  // Packets already handed out, counted from the start of the test. GoogleTest builds a new
  // fixture for each test, so both counts begin at zero.
  qsizetype m_seenPtz = 0;
  size_t m_seenLive = 0;
};

}  // namespace

// ---- serial ports

TEST_F(PtzPagesEndToEnd, SerialSaveAndChooseAll) {
  recorder.config().videoInputs = 4;
  Connect();
  ROV3PTZItemView* page = SerialPort(4);
  ASSERT_TRUE(page);
  EXPECT_EQ(LastQuery(0x403), (QList<int>{515}));
  EXPECT_EQ(page->m_pTitleLable()->stringValue(), ptzText("Configure_PTZ_SerialPort"));
  EXPECT_EQ(page->m_pSerialAddress(2)->text(), "3");
  EXPECT_EQ(page->m_pSerialProtocol(1)->GetStrValue(), "PELCO-P");

  QByteArray save = Saved(page);
  ASSERT_EQ(save.size(), 36);
  // The second word of the 12-byte head is the number of items. The 8 bytes after the head
  // describe the item, low byte first: 0302 is 0x0203 = 515, then 4 records, 16 bytes in all, 4
  // bytes a record.
  EXPECT_EQ(save.left(20), QByteArray::fromHex("0c0000000100000003000000"
                                               "0302040010000400"));
  // A record is baud rate, protocol, address, enable. 06010201 is row 1: baud value 6, protocol 1
  // (the PELCO-P shown above), address 2, enabled.
  EXPECT_EQ(save.mid(20), QByteArray::fromHex("06000101060102010600030106010401"));

  // Choose-all: the row's enable, baud rate and protocol, each channel's own address.
  page->m_pSerialAddress(1)->setText("77");
  QTest::mouseClick(page->m_pSerialChooseAll(), Qt::LeftButton);
  // While choose-all is on, the channel rows are locked and the common row takes the input. Its
  // address field stays locked too, because two channels on one line must be able to keep
  // different addresses.
  EXPECT_FALSE(page->m_pSerialEnable(0)->isCheckEnabled());
  EXPECT_FALSE(page->m_pSerialBaud(0)->chooseButton()->isEnabled());
  EXPECT_FALSE(page->m_pSerialAddress(0)->isEnabled());
  EXPECT_TRUE(page->m_pSerialEnableAll()->isCheckEnabled());
  EXPECT_FALSE(page->m_pSerialAddressAll()->isEnabled());
  page->m_pSerialBaudAll()->SetIntVale(7);
  page->m_pSerialProtocolAll()->SetIntVale(1);
  // The common enable was on, so this one click turns it off, and the last byte of the four
  // records below becomes 00.
  QTest::mouseClick(page->m_pSerialEnableAll(), Qt::LeftButton);
  save = Saved(page);
  // Row 1 goes out as 07014d00: the common baud value 7 and protocol 1, its own address 77 = 0x4d,
  // and the common enable, now off.
  EXPECT_EQ(save.mid(20), QByteArray::fromHex("0701010007014d000701030007010400"));

  // An empty address refuses the save, also while choose-all is on.
  for (bool all : {true, false}) {
    // The first pass runs with choose-all still on from the steps above; the second turns it off
    // and tries the same empty address again.
    if (!all) QTest::mouseClick(page->m_pSerialChooseAll(), Qt::LeftButton);
    page->m_pSerialAddress(2)->setText("");
    const auto before = recorder.packetsWith(0x404).size();
    page->m_pBaseViewSaveBtn()->click();
    EXPECT_TRUE(page->tipShowing()) << all;
    EXPECT_EQ(page->m_pTipInformation()->stringValue(), ptzText("Configure_PTZ_SerialPort_Address_Nil")) << all;
    // A save sent by mistake would need a moment to reach the recorder, so the count is compared
    // after 50 ms and not at once.
    linktest::spinUntil([] { return false; }, 50);
    EXPECT_EQ(recorder.packetsWith(0x404).size(), before) << all;
  }

  // Factory values refill the channel rows only.
  QTest::mouseClick(page->m_pSerialChooseAll(), Qt::LeftButton);
  page->DefaultResponse();
  // The field was left empty above, so the 0 can come only from the factory reply. That reply is
  // asked for with 0x405, the current values with 0x403, for the same item 515.
  ASSERT_TRUE(spinUntil([&] { return page->m_pSerialAddress(2)->text() == "0"; }));
  EXPECT_EQ(LastQuery(0x405), (QList<int>{515}));
  EXPECT_TRUE(page->m_pSerialChooseAll()->GetCheckState());

  // An address past 255 or with a letter is refused while typed.
  QTest::mouseClick(page->m_pSerialChooseAll(), Qt::LeftButton);
  // The digits 2 and 25 are still in range and the 6 goes past 255; the field then ends up empty
  // and does not keep the 25. The alert is answered in each round so that the next one has to
  // raise its own.
  for (const char* typed : {"256", "1a"}) {
    page->m_pSerialAddress(0)->setText("");
    QTest::keyClicks(page->m_pSerialAddress(0), typed);
    EXPECT_TRUE(page->m_pSerialAddress(0)->text().isEmpty()) << typed;
    EXPECT_TRUE(alerts->isShowing()) << typed;
    alerts->answer(1);
  }
}

TEST_F(PtzPagesEndToEnd, SerialRepliesOutOfRange) {
  recorder.config().videoInputs = 4;
  // Channel 0's protocol 9 is none of the device's; the reply holds 40 records.
  QByteArray serial;
  // The addresses start at 20 so that a record can be told by its address: channel 3 has 23. The
  // reply carries ten times as many records as there are channels.
  for (int c = 0; c < 40; ++c) {
    SimBytes::u8(serial, 7);
    SimBytes::u8(serial, c == 0 ? 9 : 1);
    SimBytes::u8(serial, static_cast<uint32_t>(c + 20));
    SimBytes::u8(serial, 1);
  }
  recorder.configStore().setItem(515, serial, 40);
  Connect();
  ROV3PTZItemView* page = SerialPort(4);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->m_pSerialProtocol(0)->GetStrValue(), "PELCO-D");
  const QByteArray save = Saved(page);
  ASSERT_EQ(save.size(), 36);
  // The unknown protocol 9 is shown as the first one and saved as 0, while the rest of the record
  // is kept: baud value 7, address 20 = 0x14, enabled.
  EXPECT_EQ(save.mid(20, 4), QByteArray::fromHex("07001401"));
  // Channel 3's record starts at 20 + 4 * 3 = 32 and is the last of the 36 bytes, so records 4 to
  // 39 of the reply are not sent back.
  EXPECT_EQ(save.mid(32, 4), QByteArray::fromHex("07011701"));

}

TEST_F(PtzPagesEndToEnd, SerialReplyOfThreeBytes) {
  recorder.config().videoInputs = 4;
  // One byte short of a single 4-byte record. The rows are still built, with address 0, which is
  // why the save has to be stopped separately.
  recorder.configStore().setItem(515, QByteArray(3, '\x05'), 1);
  Connect();
  ROV3PTZItemView* page = SerialPort(4);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->m_pSerialAddress(3)->text(), "0");
  // Four lines of zeros would go back for the three bytes: nothing is sent.
  const auto saves = recorder.packetsWith(0x404).size();
  page->SaveResponse();
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), ptzText("Configure_Save_Failed"));
  QTest::qWait(100);
  EXPECT_EQ(recorder.packetsWith(0x404).size(), saves);
}

TEST_F(PtzPagesEndToEnd, FortyChannelsServeThirtyTwo) {
  recorder.config().videoInputs = 40;
  Connect();
  ROV3PTZItemView* page = SerialPort(32);
  ASSERT_TRUE(page);
  // Rows are numbered from 0, so 31 is the last and index 32 gives null. The save holds 20 bytes
  // of headers and 32 records, 148 bytes.
  EXPECT_FALSE(page->m_pSerialAddress(32));
  EXPECT_EQ(Saved(page).size(), 20 + 4 * 32);
  Click(27);
  ASSERT_TRUE(spinUntil([&] { return page->setButton(0, 31) != nullptr; }));
  EXPECT_FALSE(page->setButton(0, 32));
  const QByteArray save = Saved(page);
  // The table stops at 32 rows, but the save covers all 40 channels: 40 preset items and 40 cruise
  // items. Entry 39 is the last preset item, 0xF800 + 39 = 0xF827.
  EXPECT_EQ(get32(save, 4), 80u);
  EXPECT_EQ(get16(save, 12 + 8 * 39), 0xF827u);
}

TEST_F(PtzPagesEndToEnd, NoChannels) {
  recorder.config().videoInputs = 0;
  Connect();
  ROV3PTZItemView* page = Enter<ROV3PTZItemView>(8, 26, [](ROV3PTZItemView* p) { return p->m_pSerialChooseAll(); });
  ASSERT_TRUE(page);
  // With no rows the item is still sent, with 0 records and 0 bytes; the record size of 4 stays in
  // its header.
  EXPECT_EQ(Saved(page), QByteArray::fromHex("0c0000000100000003000000" "0302000000000400"));
  // Sub-page 27 asks for nothing, so no reply builds it: Save sends
  // nothing and says so.
  page->ShowSubItem(27);
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_EQ(Tip(page), ptzText("Configure_Save_Failed"));
}

// ---- the advanced save

TEST_F(PtzPagesEndToEnd, AdvancedSaveWithoutPresetsOrCruises) {
  recorder.config().videoInputs = 4;
  for (int c = 0; c < 4; ++c) recorder.configStore().setPtz(c, 0, 0);
  Connect();
  ROV3PTZItemView* page = Advanced(4);
  ASSERT_TRUE(page);
  // One query asks for both lists of all channels: the presets of channel c are item 0xF800 + c,
  // its cruises 0xF840 + c. The save keeps this order, presets first.
  EXPECT_EQ(LastQuery(0x403), (QList<int>{0xF800, 0xF801, 0xF802, 0xF803, 0xF840, 0xF841, 0xF842, 0xF843}));
  EXPECT_EQ(page->m_pTitleLable()->stringValue(), ptzText("Configure_PTZ_Advanced"));
  // Cleared first, so that the 1 read after the save must have been set by it.
  platform::LocalSettings::SetNeedRequestPtz(0);
  const QByteArray save = Saved(page);
  // 12 bytes of head and 8 entries of 8 bytes, with no data behind them. An empty list still names
  // its record size: 40 for a preset, 48 for a cruise.
  ASSERT_EQ(save.size(), 76);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(get16(save, 12 + 8 * k), static_cast<uint32_t>(k < 4 ? 0xF800 + k : 0xF840 + k - 4)) << k;
    EXPECT_EQ(get16(save, 14 + 8 * k), 0u) << k;
    EXPECT_EQ(get16(save, 16 + 8 * k), 0u) << k;
    EXPECT_EQ(get16(save, 18 + 8 * k), k < 4 ? 40u : 48u) << k;
  }
  EXPECT_EQ(platform::LocalSettings::GetNeedRequestPtz(), 1);
}

TEST_F(PtzPagesEndToEnd, CruisesRenumberedWithTheirOwnPoints) {
  recorder.config().videoInputs = 2;
  recorder.configStore().setPtz(0, 0, 0);
  recorder.configStore().setItem(0xF801, presets({{4, "door"}, {9, "yard"}}), 2);
  // Cruise 3 has two points, cruise 7 one; cruise 7's run is stored first.
  QByteArray cruises;
  // A cruise head takes 48 bytes and ends with the offset of its points, counted from the start of
  // the item. Two heads fill 96 bytes, so cruise 7's single 4-byte point lies at 96 and cruise 3's
  // two points begin at 100.
  auto head = [&](uint32_t number, uint32_t points, const QByteArray& name, uint32_t at) {
    SimBytes::u32(cruises, number);
    SimBytes::u32(cruises, points);
    SimBytes::text(cruises, name, 36);
    SimBytes::u32(cruises, at);
  };
  head(3, 2, "first", 96 + 4);
  head(7, 1, "second", 96);
  for (uint32_t v : {9u, 8u}) SimBytes::u8(cruises, v);
  SimBytes::u16(cruises, 60);
  for (uint32_t v : {4u, 1u}) SimBytes::u8(cruises, v);
  SimBytes::u16(cruises, 5);
  for (uint32_t v : {9u, 3u}) SimBytes::u8(cruises, v);
  SimBytes::u16(cruises, 10);
  recorder.configStore().setItem(0xF841, cruises, 2);
  Connect();
  ROV3PTZItemView* page = Advanced(2);
  ASSERT_TRUE(page);
  auto read = frame->ptzLists().GetChannelCruiseAtomArray(1);
  ASSERT_EQ(read.size(), 2u);
  ASSERT_EQ(read[0]->m_PresetArray().size(), 2u);
  // Preset 4 is the start of the run at 100. Reading the points in stored order would give preset
  // 9 here, so this shows that the offsets are followed.
  EXPECT_EQ(read[0]->m_PresetArray()[0].m_iPresetIndex(), 4);
  ASSERT_EQ(read[1]->m_PresetArray().size(), 1u);
  EXPECT_EQ(read[1]->m_PresetArray()[0].m_iWellTime(), 60);
  // A point on preset 300 goes out as 44, its low byte.
  read[1]->m_PresetArray()[0].setM_iPresetIndex(300);

  const QByteArray save = Saved(page);
  // The head is 12 bytes and the four entries 32. Channel 1's two presets take 80 and its cruises
  // 2 * 48 + 3 * 4 = 108; channel 0 has neither.
  ASSERT_EQ(save.size(), 12 + 32 + 80 + 108);
  EXPECT_EQ(get16(save, 12 + 8 * 3 + 4), 108u);
  const QByteArray data = save.mid(12 + 32 + 80);
  // The numbers 3 and 7 go out as 0 and 1, the positions in the list. The points are laid out
  // again in list order, the first run at 96 and the second at 96 + 2 * 4 = 104.
  EXPECT_EQ(get32(data, 0), 0u);
  EXPECT_EQ(get32(data, 4), 2u);
  EXPECT_EQ(data.mid(8, 5), "first");
  EXPECT_EQ(get32(data, 44), 96u);
  EXPECT_EQ(get32(data, 48), 1u);
  EXPECT_EQ(get32(data, 52), 1u);
  EXPECT_EQ(get32(data, 92), 104u);
  EXPECT_EQ(data.mid(96), QByteArray::fromHex("040105000903" "0a00" "2c083c00"));
  // The renumbering touches the sent bytes alone; the page's own list keeps number 3.
  EXPECT_EQ(read[0]->m_iCruiseIndex(), 3);
}

TEST_F(PtzPagesEndToEnd, TooManyPresetsStopTheSave) {
  recorder.config().videoInputs = 2;
  std::vector<std::pair<int, QByteArray>> many;
  // An item's length is a 16-bit field: 1638 presets of 40 bytes make 65520 and fit, 1639 make
  // 65560 and pass 65535.
  for (int k = 0; k < 1638; ++k) many.push_back({k, "p"});
  recorder.configStore().setItem(0xF801, presets(many), 1638);
  Connect();
  ROV3PTZItemView* page = Advanced(2);
  ASSERT_TRUE(page);
  ASSERT_EQ(frame->ptzLists().GetChannelPresetAtomArray(1).size(), 1638u);
  const QByteArray full = Saved(page);
  EXPECT_EQ(get16(full, 12 + 8 + 2), 1638u);
  EXPECT_EQ(get16(full, 12 + 8 + 4), 65520u);
  // One more preset than an item carries: nothing is sent.
  many.push_back({2000, "extra"});
  const QByteArray extra = presets(many);
  // The list is filled directly, without a reply, because a reply's item has the same length
  // limit. The new reading replaces the 1638 presets and does not add to them.
  frame->ptzLists().readPresets(1, {reinterpret_cast<const uint8_t*>(extra.constData()), size_t(extra.size())}, 1639);
  ASSERT_EQ(frame->ptzLists().GetChannelPresetAtomArray(1).size(), 1639u);
  const auto before = recorder.packetsWith(0x404).size();
  page->m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(page->m_pTipInformation()->stringValue(), ptzText("Configure_Save_Failed"));
  linktest::spinUntil([] { return false; }, 50);
  EXPECT_EQ(recorder.packetsWith(0x404).size(), before);
}

// ---- presets

TEST_F(PtzPagesEndToEnd, RenamedPresetComesBackFromTheDevice) {
  recorder.config().videoInputs = 2;
  Connect();
  ROV3PTZItemView* page = Advanced(2);
  ASSERT_TRUE(page);
  QTest::mouseClick(page->setButton(0, 0), Qt::LeftButton);
  ASSERT_TRUE(page->m_pAdvaceBaseView());
  ASSERT_TRUE(page->m_pPresetName(3));
  EXPECT_FALSE(page->m_pPresetName(4));
  // The key's tag is the preset's own index and not its row: row 2 holds preset 3. The index in
  // the PTZ command comes from it.
  EXPECT_EQ(page->presetSetButton(2)->tag(), 3);
  page->m_pPresetName(0)->setText("renamed");
  QTest::mouseClick(page->m_pPresetEnable(1), Qt::LeftButton);
  // SavePreset writes the names and enables into the lists in memory and closes the dialog; the
  // recorder gets them with the page's Save.
  page->SavePreset();
  EXPECT_FALSE(page->m_pAdvaceBaseView());
  EXPECT_EQ(frame->ptzLists().GetChannelPresetAtomArray(0)[0]->m_strPresetName(), "renamed");
  EXPECT_FALSE(frame->ptzLists().GetChannelPresetAtomArray(0)[1]->m_bPresetEnable());
  // Nothing reached the device.
  EXPECT_TRUE(recorder.packetsWith(0x404).isEmpty());

  // Going to the serial ports and back asks the recorder again, and its reply overwrites the
  // rename that was not saved.
  Click(26);
  ASSERT_TRUE(spinUntil([&] { return page->m_pSerialAddress(1) != nullptr; }));
  Click(27);
  ASSERT_TRUE(spinUntil([&] { return page->setButton(0, 1) != nullptr; }));
  EXPECT_EQ(frame->ptzLists().GetChannelPresetAtomArray(0)[0]->m_strPresetName(), "Preset 1");
}

TEST_F(PtzPagesEndToEnd, PresetSetDialogAndPad) {
  recorder.config().videoInputs = 4;
  recorder.config().ptzMask = 0x0F;
  WithClip();
  Connect();
  // The lists are changed before sub-page 27 opens, since that is when they are asked for. Channel
  // 3 gets presets 8 and 11 so that an index cannot be mistaken for a position.
  recorder.configStore().setPtz(2, 6, 0);
  recorder.configStore().setItem(0xF803, presets({{8, "gate"}, {11, "yard"}}), 2);
  ROV3PTZItemView* page = Advanced(4);
  ASSERT_TRUE(page);
  LiveMasks();
  QTest::mouseClick(page->setButton(0, 2), Qt::LeftButton);
  ASSERT_TRUE(page->presetSetButton(4));
  ASSERT_EQ(page->presetSetButton(4)->tag(), 5);
  QTest::mouseClick(page->presetSetButton(4), Qt::LeftButton);
  ASSERT_TRUE(page->m_pPtzVideoView());
  EXPECT_EQ(page->m_pPtzVideoView()->tag(), ROV3PTZItemView::kPresetSetViewTag);
  // Opening the dialog already moves the camera: command 16 goes to preset 5, and the dialog's
  // first key then sends 15 for the same preset.
  EXPECT_TRUE(CommandsArrive({{2, 16, 5}}));
  ASSERT_TRUE(spinUntil([&] { return !LiveMasks().empty(); }));
  EXPECT_EQ(recorder.liveMask(), 1u << 2);

  QTest::mouseClick(page->m_pPtzVideoView()->findChildren<BaseNSButton*>().first(), Qt::LeftButton);
  EXPECT_TRUE(CommandsArrive({{2, 15, 5}}));

  // Zoom + sends 11, its release 0 with index 0; stop sends 0 twice.
  Press(page->padButton(1611));
  EXPECT_TRUE(CommandsArrive({{2, 11, 0}, {2, 0, 0}}));
  Press(page->padButton(1604));
  EXPECT_TRUE(CommandsArrive({{2, 0, 0}, {2, 0, 0}}));
  for (int tag = 1600; tag <= 1614; ++tag) Press(page->padButton(tag));
  std::vector<PagesPtz> all;
  // The commands of pad keys 1600 to 1614 in tag order, so 1603 sends 1 and 1611 sends 11. With
  // the 0 of each release the 15 keys give 30 commands.
  for (int command : {3, 5, 7, 1, 0, 2, 6, 8, 4, 9, 10, 11, 12, 13, 14}) {
    all.push_back({2, static_cast<uint32_t>(command), 0});
    all.push_back({2, 0, 0});
  }
  EXPECT_TRUE(CommandsArrive(all));

  // Channel 3: live video moves there, its first preset is chosen and gone to.
  page->m_pPresetChannelCombo()->SetIntVale(3);
  page->ComboBoxNotify(ROV3PTZItemView::kPresetChannelTag);
  EXPECT_EQ(page->m_pSetItemIndex()->items().size(), 2);
  EXPECT_EQ(page->m_pSetItemIndex()->GetIntValue(), 8);
  EXPECT_TRUE(CommandsArrive({{3, 16, 8}}));
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 1u << 3; }));
  Press(page->padButton(1612));
  EXPECT_TRUE(CommandsArrive({{3, 12, 0}, {3, 0, 0}}));

  // Live video reaches the tile.
  ASSERT_TRUE(page->m_Player());
  EXPECT_TRUE(spinUntil([&] { return page->m_Player()->engine().VideoWidth() == 160; }, 10000));

  page->CancelPresetVideoSet();
  EXPECT_FALSE(page->m_pPtzVideoView());
  EXPECT_FALSE(page->m_Player());
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 0; }));
  EXPECT_TRUE(page->m_pAdvaceBaseView() && page->m_pAdvaceBaseView()->isVisible());
}

TEST_F(PtzPagesEndToEnd, ChannelWithoutPresetsSendsNothing) {
  recorder.config().videoInputs = 2;
  Connect();
  recorder.configStore().setPtz(1, 0, 0);
  ROV3PTZItemView* page = Advanced(2);
  ASSERT_TRUE(page);
  // A channel without presets has no row whose key could be clicked, so the dialog is opened
  // through the page's own method.
  page->m_iPresetSetChannel = 1;
  page->PresetSetResponse(1);
  ASSERT_TRUE(page->m_pSetItemIndex());
  EXPECT_TRUE(page->m_pSetItemIndex()->items().isEmpty());
  page->SavePresetVideoSet();
  // Covers both steps above: neither opening the dialog nor its save sends a command when no
  // preset can be chosen. The pad needs no preset and still works.
  EXPECT_TRUE(CommandsArrive({}));
  Press(page->padButton(1600));
  EXPECT_TRUE(CommandsArrive({{1, 3, 0}, {1, 0, 0}}));
}

// ---- track

TEST_F(PtzPagesEndToEnd, TrackRecordsOnTheDialogsChannel) {
  recorder.config().videoInputs = 4;
  Connect();
  ROV3PTZItemView* page = Advanced(4);
  ASSERT_TRUE(page);
  QTest::mouseClick(page->setButton(2, 1), Qt::LeftButton);
  ASSERT_TRUE(page->m_pPtzVideoView());
  EXPECT_EQ(page->m_pPtzVideoView()->tag(), ROV3PTZItemView::kTrackViewTag);
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 1u << 1; }));
  // The dialog was opened from channel 1's key, but recording must follow the combo box: the
  // commands below go to channel 3.
  page->m_pSetChannelCombo()->SetIntVale(3);
  page->ComboBoxNotify(ROV3PTZItemView::kTrackChannelTag);
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 1u << 3; }));

  QTest::mouseClick(page->m_pTrackSaveBtn(), Qt::LeftButton);
  EXPECT_TRUE(CommandsArrive({{3, 27, 0}}));
  EXPECT_EQ(page->m_pTrackSaveBtn()->title(), ptzText("Configure_PTZ_Advanced_Track_StopRecord"));
  // Command 27 starts a recording and 28 ends it. The channel is locked in between, so the 28 goes
  // to the channel that is recording.
  EXPECT_FALSE(page->m_pSetChannelCombo()->chooseButton()->isEnabled());
  Press(page->padButton(1603));
  EXPECT_TRUE(CommandsArrive({{3, 1, 0}, {3, 0, 0}}));
  QTest::mouseClick(page->m_pTrackSaveBtn(), Qt::LeftButton);
  EXPECT_TRUE(CommandsArrive({{3, 28, 0}}));
  EXPECT_EQ(page->m_pTrackSaveBtn()->title(), ptzText("Configure_PTZ_Advanced_Track_StartRecord"));

  // Return while recording stops the recording first, as Stop does.
  QTest::mouseClick(page->m_pTrackSaveBtn(), Qt::LeftButton);
  EXPECT_TRUE(CommandsArrive({{3, 27, 0}}));
  page->TrackCancel();
  EXPECT_TRUE(CommandsArrive({{3, 28, 0}}));
  EXPECT_FALSE(page->m_pPtzVideoView());
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 0; }));
  // Return when not recording sends nothing.
  QTest::mouseClick(page->setButton(2, 1), Qt::LeftButton);
  page->TrackCancel();
  EXPECT_TRUE(CommandsArrive({}));

  // A new dialog starts not recording.
  QTest::mouseClick(page->setButton(2, 0), Qt::LeftButton);
  EXPECT_FALSE(page->m_bRecording);
  QTest::mouseClick(page->m_pTrackSaveBtn(), Qt::LeftButton);
  EXPECT_TRUE(CommandsArrive({{0, 27, 0}}));
  // Leaving the sub-page while recording stops the recording too.
  Click(26);
  EXPECT_TRUE(CommandsArrive({{0, 28, 0}}));
  EXPECT_FALSE(page->m_pPtzVideoView());
}

// ---- leaving the sub-page

TEST_F(PtzPagesEndToEnd, LeavingTheSubPageEndsItsDialogs) {
  recorder.config().videoInputs = 2;
  Connect();
  ROV3PTZItemView* page = Advanced(2);
  ASSERT_TRUE(page);
  QTest::mouseClick(page->setButton(0, 0), Qt::LeftButton);
  QTest::mouseClick(page->presetSetButton(0), Qt::LeftButton);
  ASSERT_TRUE(page->m_Player());
  // The live request is waited for before leaving, so that the mask of 0 further down is the end
  // of this video and not the state before it began.
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 1u; }));
  Click(26);
  ASSERT_TRUE(spinUntil([&] { return page->m_pSerialAddress(1) != nullptr; }));
  EXPECT_FALSE(page->m_pPtzVideoView());
  EXPECT_FALSE(page->m_pAdvaceBaseView());
  EXPECT_FALSE(page->m_Player());
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0; }));
  // The pad's combo boxes are gone with their dialog.
  EXPECT_FALSE(page->m_pPresetChannelCombo());

  // A rebuild of the same sub-page ends the open dialogs as well.
  Click(27);
  ASSERT_TRUE(spinUntil([&] { return page->setButton(2, 1) != nullptr; }));
  QTest::mouseClick(page->setButton(2, 1), Qt::LeftButton);
  ASSERT_TRUE(page->m_Player());
  // The rebuild replaces the keys, so setButton is asked again afterwards instead of keeping the
  // earlier pointer.
  page->SetupUI();
  EXPECT_FALSE(page->m_Player());
  EXPECT_FALSE(page->m_pPtzVideoView());
  EXPECT_TRUE(page->setButton(2, 1));

  // Leaving the group closes the page with its tile.
  QTest::mouseClick(page->setButton(2, 1), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 2u; }));
  Click(2);
  // The page is closed by now, so this looks at the recorder and no longer at the page.
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0; }));
}

// ---- cruises through the page

TEST_F(PtzPagesEndToEnd, CruisePreviewInThePagesLayers) {
  recorder.config().videoInputs = 4;
  Connect();
  ROV3PTZItemView* page = Advanced(4);
  ASSERT_TRUE(page);
  QTest::mouseClick(page->setButton(1, 1), Qt::LeftButton);
  auto& cruise = page->cruiseDialogs();
  ASSERT_TRUE(cruise.m_pAdvaceBaseView());
  // The page and the cruise dialogs share the same layers, which lets the page close a cruise
  // dialog when its sub-page is left.
  EXPECT_EQ(page->m_pAdvaceBaseView(), cruise.m_pAdvaceBaseView());
  EXPECT_EQ(cruise.m_pChannelCuriseArray().count(), 3);
  // The modify key works on the selected row, so the row is chosen first.
  cruise.m_pAdvaceBaseView()->selectRow(1);
  QTest::mouseClick(cruise.m_pAdvaceBaseView()->modifyButton(), Qt::LeftButton);
  ASSERT_TRUE(page->m_pCrusieSetView());
  EXPECT_EQ(page->m_pCrusieSetView(), cruise.m_pCrusieSetView());
  QTest::mouseClick(cruise.m_pCrusieSetView()->previewButton(), Qt::LeftButton);
  ASSERT_TRUE(page->m_pPtzVideoView());
  EXPECT_EQ(page->m_pPtzVideoView()->tag(), ROV3PTZItemView::kCruisePreviewViewTag);
  ASSERT_TRUE(page->m_Player());
  EXPECT_TRUE(page->padButton(1600) == nullptr);
  ASSERT_TRUE(spinUntil([&] { return recorder.packetsWith(0x708).size() == 1; }));
  // The preview is first asked for with 0x708, whose first word is the channel; command 22 then
  // starts cruise 1.
  EXPECT_EQ(get32(SimPackets::data(recorder.packetsWith(0x708).first()), 0), 1u);
  EXPECT_TRUE(CommandsArrive({{1, 22, 1}}));
  ASSERT_TRUE(spinUntil([&] { return recorder.liveMask() == 2u; }));

  // A refusal alerts and keeps the preview until Return.
  recorder.config().cruisePreviewRefused = true;
  alerts->answer(1);
  QTest::mouseClick(cruise.m_pCrusieSetView()->previewButton(), Qt::LeftButton);
  EXPECT_TRUE(CommandsArrive({{1, 23, 1}}));
  ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  EXPECT_EQ(alerts->current().message, ptzText("Configure_PTZ_Advanced_Cruise_Preview_Failed"));
  alerts->answer(1);
  EXPECT_TRUE(page->m_pPtzVideoView() && page->m_Player());

  // Leaving the sub-page ends the preview as its Return does, and the dialogs under it.
  Click(26);
  ASSERT_TRUE(spinUntil([&] { return page->m_pSerialAddress(3) != nullptr; }));
  // The 23 is sent once more here although the second preview was refused, because its dialog was
  // still open.
  EXPECT_TRUE(CommandsArrive({{1, 23, 1}}));
  EXPECT_FALSE(page->m_pPtzVideoView());
  EXPECT_FALSE(page->m_pCrusieSetView());
  EXPECT_FALSE(page->m_pAdvaceBaseView());
  EXPECT_FALSE(page->m_Player());
  EXPECT_TRUE(spinUntil([&] { return recorder.liveMask() == 0; }));
}

// Pictures for a person to look at (pageshots: where they go, what each is
// checked for). The preset-set dialog shows its pad over live video.
TEST_F(PtzPagesEndToEnd, Screenshots) {
  recorder.config().videoInputs = 4;
  const QString clip = sim::SimClip::generate(testenv::scratchDir("ptz-pages-shots"), 100, 352, 288);
  ASSERT_FALSE(clip.isEmpty());
  recorder.setClip(sim::SimClip::load(clip));
  recorder.config().autoStream = true;
  Connect();
  // The short wait lets the frame settle and paint before its picture is taken and checked.
  auto shoot = [&](const char* name) {
    QTest::qWait(100);
    pageshots::take(*frame, name);
  };
  ROV3PTZItemView* page = SerialPort(4);
  ASSERT_TRUE(page);
  shoot("ptz-serial-port");
  Click(27);
  ASSERT_TRUE(spinUntil([&] { return page->setButton(0, 3) != nullptr; }));
  shoot("ptz-advanced");
  QTest::mouseClick(page->setButton(0, 0), Qt::LeftButton);
  shoot("ptz-preset-list");
  QTest::mouseClick(page->presetSetButton(1), Qt::LeftButton);
  ASSERT_TRUE(page->m_Player());
  // The tile must show the 352-wide clip before the picture is taken, or the pad would be shot
  // over an empty tile.
  ASSERT_TRUE(spinUntil([&] { return page->m_Player()->engine().VideoWidth() == 352; }, 10000));
  QTest::qWait(500);
  shoot("ptz-preset-set");
  // The dialogs are closed from the top down: first the video over the preset list, then the list,
  // so that the track key can be reached.
  page->CancelPresetVideoSet();
  page->CancelPreset();
  QTest::mouseClick(page->setButton(2, 1), Qt::LeftButton);
  // The tile is tested before its engine is used, since it may not exist yet in the first rounds
  // of the wait.
  ASSERT_TRUE(spinUntil([&] { return page->m_Player() && page->m_Player()->engine().VideoWidth() == 352; }, 10000));
  QTest::qWait(500);
  shoot("ptz-track");
}
