// The record and network pages against a recording stand-in of the frame:
// what they ask, what they show and the blocks they save.
#include <gtest/gtest.h>

#include <QTest>

#include <type_traits>

#include "PageShots.h"
#include "FakeMainView.h"
#include "RecordingConfigureFrame.h"
#include "configure/ROV3NetworkItemView.h"
#include "configure/ROV3RecordItemView.h"
#include "configure/TouchPad.h"
#include "platform/TextFormat.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSSwitch.h"
#include "ui/GlobalFunctions.h"

using configure::StreamEncodeTable;

namespace {

constexpr uint32_t CIF = 0x02, D1 = 0x08, P1080 = 0x10, P720 = 0x20;

QByteArray words(std::initializer_list<uint32_t> values) {
  QByteArray out;
  for (uint32_t v : values) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  return out;
}
// A view, not a copy: it is valid while the array lives. In bytes(words({...})) the temporary
// lasts to the end of the full expression, which covers the call it is passed to.
std::span<const uint8_t> bytes(const QByteArray& a) {
  return {reinterpret_cast<const uint8_t*>(a.constData()), static_cast<size_t>(a.size())};
}
uint32_t streamGet16(const QByteArray& b, int at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t streamGet32(const QByteArray& b, int at) { return streamGet16(b, at) | (streamGet16(b, at + 2) << 16); }
// One 12-byte record per channel: resolution, rate, an encode byte of 1, a byte of 4, then the
// words 0 and 1024. Saved blocks hold the same layout from offset 20.
QByteArray records(int n, uint8_t resolution, uint8_t rate) {
  QByteArray out;
  for (int c = 0; c < n; ++c) {
    out.append(static_cast<char>(resolution));
    out.append(static_cast<char>(rate));
    out.append(char(1));
    out.append(char(4));
    out += words({0, 1024});
  }
  return out;
}
QString streamText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }
// The tip carries two numbers, the resource left and a quarter of it rounded down: resource(6)
// expects 6 and 1.
QString resource(int remaining) {
  return platform::TextFormat::fill(streamText("Configure_Record_Resource_Tip"), {remaining, remaining / 4});
}

class StreamMainView : public FakeMainView {
 public:
  int net = 1;
  int record = 1;
  QList<QByteArray> mails;
  QStringList mailDevices;
  void CheckEmail(const QString& uuid, const uint8_t* data, int length) override {
    // Takes a copy of the bytes, since the pointer need not be valid once the call is over.
    mails << QByteArray(reinterpret_cast<const char*>(data), length);
    mailDevices << uuid;
  }
  int32_t GetNetHaveEnvodeAndMaxbit() override { return net; }
  // With 0 here the master table comes without its encode and bit-rate boxes.
  int32_t GetRecordHaveEncodeAndMaxbit() override { return record; }
};

class StreamPages : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.mainView = &main;
    // The same values go in under two ids. The 100s are the frame resource the tests reckon with:
    // 16 channels at CIF and rate 1 leave 84. A test parses 0xFC1B again when it needs another
    // total.
    for (int id : {0xFC1B, 0xFC1F}) frame.caps.parse(id, bytes(words({0x7F, 100, 25, 100, 30, CIF, 25, 30})));
    for (int id : {0xFC1D, 0xFC21}) frame.caps.parse(id, bytes(words({3, 1})));
    for (int id : {0xFC1C, 0xFC20}) frame.caps.parse(id, bytes(words({1, 2, 3, 4, 5, 6, 4})));
    for (int id : {0xFC1E, 0xFC22}) frame.caps.parse(id, bytes(words({512, 1024, 2048, 1024})));
    frame.caps.parse(0xFC1A, bytes(words({30})));
  }
  // The order matters: the frame is opened and the item selected before the page builds its parts,
  // and ShowSubItem comes last because it needs those parts and sends the query.
  template <typename Page>
  std::unique_ptr<Page> Make(int tag) {
    auto page = std::make_unique<Page>(platform::Rect{0, 0, 1000, 700});
    frame.open(*page);
    page->setSelectedItem(tag);
    // The network page lays out its fixed parts when it is made.
    if constexpr (!std::is_same_v<Page, ROV3NetworkItemView>) page->InitUI();
    page->ShowSubItem(tag);
    return page;
  }
  // Delivers the items in the order given and ends the block once, after the last. The element
  // count passed is 1 even for a payload of 16 records, so the tests do not depend on it for the
  // number of rows.
  template <typename Page>
  void Reply(Page& page, const QList<std::pair<int, QByteArray>>& items, bool defaults = false) {
    for (const auto& [id, payload] : items) {
      frame.deliver(page, id, reinterpret_cast<const uint8_t*>(payload.constData()), static_cast<int>(payload.size()),
                    1);
    }
    frame.endBlock(page, defaults);
  }
  // The operator picks a value in a combo box.
  static void Choose(StreamTableView& view, BaseNSComboBox* box, int64_t value) {
    // Setting the value and then calling ComboBoxNotify stands for the operator's pick; the tag
    // tells the view which box it was. A failed ASSERT leaves this helper, not the test that
    // called it.
    ASSERT_TRUE(box);
    box->SetLongLongValue(value);
    view.ComboBoxNotify(box->tag());
  }
  QString Tip(ConfigureItemBaseView& page) {
    // A hidden tip counts as empty, so text left from an earlier message cannot satisfy a check.
    return page.tipShowing() ? page.m_pTipInformation()->stringValue() : QString();
  }

  // Declared before the frame, which keeps a pointer to it: members are destroyed in reverse
  // order, so the frame goes first.
  StreamMainView main;
  RecordingConfigureFrame frame;
};

}  // namespace

TEST_F(StreamPages, MasterStreamAsksShowsAndSaves) {
  frame.videoChannels = 8;
  // The total is raised to 1000: eight CIF channels at rate 25 use 200 and leave 800, where the
  // usual 100 would not cover them.
  frame.caps.parse(0xFC1B, bytes(words({0x7F, 1000, 25, 1000, 30, CIF, 25, 30})));
  auto page = Make<ROV3RecordItemView>(10);
  ASSERT_EQ(frame.queries.size(), 1);
  EXPECT_EQ(frame.queries[0].items, (QList<int>{260, 1025, 1033}));
  EXPECT_EQ(page->m_pTitleLable()->stringValue(), streamText("Configure_Record_UI_MasterSteam"));
  Reply(*page, {{260, words({1})}, {1025, records(8, CIF, 25)}});
  EXPECT_EQ(page->m_pResourceLable()->stringValue(), resource(800));
  EXPECT_FALSE(page->m_pResourceLable()->isHidden());
  auto& view = page->streamView();
  ASSERT_TRUE(view.chooseAllBox());
  EXPECT_EQ(view.rateCombo(0)->items().size(), 25);
  EXPECT_EQ(view.resolutionCombo(0)->GetStrValue(), "CIF");
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  const QByteArray save = frame.saves[0];
  // Block header 12, item header 8, records 8 * 12 and a closing zero word make 120. Offset 16
  // holds the payload length 96 and offset 18 the record length 12.
  ASSERT_EQ(save.size(), 120);
  EXPECT_EQ(streamGet16(save, 12), 1025u);
  EXPECT_EQ(streamGet16(save, 14), 8u);
  EXPECT_EQ(streamGet16(save, 16), 96u);
  EXPECT_EQ(streamGet16(save, 18), 12u);
  EXPECT_EQ(streamGet32(save, 116), 0u);
  // Choose-all: every record carries the row's values, the rows keep theirs.
  QTest::mouseClick(view.chooseAllBox(), Qt::LeftButton);
  Choose(view, view.rateCombo(StreamEncodeTable::kChooseAll), 12);
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 2);
  for (int c = 0; c < 8; ++c) {
    // In a record, offset 1 is the rate, just picked as 12, and offset 3 the byte that records()
    // fills with 4.
    EXPECT_EQ(static_cast<uint8_t>(frame.saves[1][20 + 12 * c + 1]), 12);
    EXPECT_EQ(static_cast<uint8_t>(frame.saves[1][20 + 12 * c + 3]), 4);
  }
  EXPECT_EQ(view.rateCombo(3)->GetLongLongValue(), 25);
  // A factory-default query after a reply without 1033 asks 260 and 1025.
  page->DefaultResponse();
  EXPECT_EQ(frame.queries.last().items, (QList<int>{260, 1025}));
  EXPECT_TRUE(frame.queries.last().defaults);
  // The item is handed straight to the page, with no end of block; having received 1033 is enough
  // for the next factory query to ask for it.
  page->OnConfigureCommand(1033, reinterpret_cast<const uint8_t*>(words({0}).constData()), 4, 1);
  page->DefaultResponse();
  EXPECT_EQ(frame.queries.last().items, (QList<int>{260, 1025, 1033}));
  page->DoCloseWork();
  EXPECT_FALSE(view.chooseAllBox());
}

TEST_F(StreamPages, MasterResolutionChangeBuildsTheListBeforeTheCheck) {
  frame.productType = 10672;
  frame.caps.parse(0xFC1B, bytes(words({0x7F, 100, 400, 100, 400, CIF, 25, 30})));
  auto page = Make<ROV3RecordItemView>(10);
  Reply(*page, {{260, words({1})}, {1025, records(4, CIF, 10)}});
  auto& view = page->streamView();
  EXPECT_EQ(page->m_pResourceLable()->stringValue(), resource(60));
  Choose(view, view.resolutionCombo(1), P1080);
  // The 1080P list is 1 .. 15 and its maximum 15 costs 120: lowered to (100 - 30) / 8.
  EXPECT_EQ(view.rateCombo(1)->items().size(), 15);
  // 70 / 8 is 8.75, so the rate becomes 8: it costs 64 and leaves 6, while 9 would cost 72 and
  // exceed the 70 that the three other rows leave.
  EXPECT_EQ(view.rateCombo(1)->GetLongLongValue(), 8);
  EXPECT_EQ(Tip(*page), streamText("Configure_Record_Alert_AutoChange"));
  EXPECT_EQ(page->m_pResourceLable()->stringValue(), resource(100 - 30 - 64));
  // Row 0 keeps its 25 rates: the shorter list belongs to the row whose resolution changed.
  EXPECT_EQ(view.rateCombo(0)->items().size(), 25);
}

TEST_F(StreamPages, MasterWithoutFrameResourceAndOnAnHdChip) {
  frame.needShowFrameResource = false;
  frame.hdChip = true;
  frame.videoChannels = 8;
  main.record = 0;
  auto recs = records(8, D1, 5);
  // Byte 0 of a record is its resolution, so this makes channel 2 a 1080P channel among D1 ones.
  // It is offered the two HD sizes, while channel 5 gets D1 alone.
  recs[2 * 12] = static_cast<char>(P1080);
  auto page = Make<ROV3RecordItemView>(10);
  Reply(*page, {{260, words({1})}, {1025, recs}});
  auto& view = page->streamView();
  EXPECT_FALSE(view.chooseAllBox());
  EXPECT_TRUE(page->m_pResourceLable()->isHidden());
  EXPECT_EQ(view.resolutionCombo(2)->items().size(), 2);
  EXPECT_EQ(view.resolutionCombo(2)->GetStrValue(), "1080P");
  EXPECT_EQ(view.resolutionCombo(2)->items()[0]->m_strItemTitle, "720P");
  ASSERT_EQ(view.resolutionCombo(5)->items().size(), 1);
  EXPECT_EQ(view.resolutionCombo(5)->GetStrValue(), "D1");
  EXPECT_FALSE(view.encodeCombo(0));
  EXPECT_FALSE(view.bitrateCombo(0));
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  for (int c = 0; c < 8; ++c) {
    // The reply carried 1 and 1024 in these places. Without boxes for them the page saves 0, not
    // the values it received.
    EXPECT_EQ(static_cast<uint8_t>(frame.saves[0][20 + 12 * c + 2]), 0);
    EXPECT_EQ(streamGet32(frame.saves[0], 20 + 12 * c + 8), 0u);
  }
}

TEST_F(StreamPages, SubStreamChooseAllLowersToTheShare) {
  frame.videoChannels = 16;
  auto page = Make<ROV3NetworkItemView>(24);
  EXPECT_EQ(frame.queries[0].items, (QList<int>{260, 1026}));
  Reply(*page, {{260, words({1})}, {1026, records(16, CIF, 1)}});
  auto& view = page->streamView();
  EXPECT_FALSE(view.rateCombo(0)->chooseButton()->isEnabled());
  EXPECT_EQ(page->m_pResourceLable()->stringValue(), resource(84));
  QTest::mouseClick(view.chooseAllBox(), Qt::LeftButton);
  // The row starts at 25, the share of 16 channels is 6.
  EXPECT_EQ(view.rateCombo(StreamEncodeTable::kChooseAll)->GetLongLongValue(), 6);
  EXPECT_EQ(Tip(*page), streamText("Configure_Record_Alert_AutoChange"));
  EXPECT_EQ(page->m_pResourceLable()->stringValue(), resource(4));
  // A resolution change leaves the rate list as it is.
  QTest::mouseClick(view.chooseAllBox(), Qt::LeftButton);
  // The second click has turned choose-all off, so row 0's own boxes count again and its D1 ends
  // up in byte 20 of the block.
  Choose(view, view.resolutionCombo(0), D1);
  EXPECT_EQ(view.rateCombo(0)->items().size(), 25);
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  EXPECT_EQ(frame.saves[0].size(), 24 + 12 * 16);
  EXPECT_EQ(streamGet16(frame.saves[0], 12), 1026u);
  EXPECT_EQ(static_cast<uint8_t>(frame.saves[0][20]), D1);
}

TEST_F(StreamPages, RecordBasicsRowsAndBlock) {
  frame.videoChannels = 8;
  frame.audioChannels = 4;
  auto page = Make<ROV3RecordItemView>(11);
  EXPECT_EQ(frame.queries[0].items, (QList<int>{275, 769, 770, 771, 772, 773}));
  Reply(*page, {{275, words({1})},
                {769, words({1, 0, 1, 1, 1, 1, 1, 1})},
                {770, words({10, 15, 5, 5, 5, 5, 5, 5})},
                {771, words({30, 25, 60, 60, 60, 60, 60, 60})},
                {772, words({0, 2 * 86400, 0, 0, 0, 0, 0, 0})},
                {773, words({1, 1, 0, 1})}});
  for (int c = 0; c < 8; ++c) EXPECT_EQ(page->m_pAuidoEnableCheck(c) != nullptr, c < 4) << c;
  EXPECT_EQ(page->m_pPostAlarmCombo(1)->GetLongLongValue(), 10);  // 25 is not offered
  // The value is in seconds and the box shows days: 2 * 86400 appears as 2, and 0 as never.
  EXPECT_EQ(page->m_pExpiredCombo(1)->GetStrValue(), "2");
  EXPECT_EQ(page->m_pExpiredCombo(0)->GetStrValue(), streamText("Configure_Record_RB_Never"));
  EXPECT_EQ(page->m_pPreAlarmCombo(0)->items().size(), 6);
  EXPECT_TRUE(page->m_pRecycleRecSwitch()->isOn());
  EXPECT_FALSE(page->m_pRecordEnableAll()->isCheckEnabled());
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  const QByteArray save = frame.saves[0];
  // Six item headers end at 12 + 6 * 8 = 60. The recycle word is there, the four lists for eight
  // channels start at 64, 96, 128 and 160, and the four audio words at 192 end the block at 208.
  ASSERT_EQ(save.size(), 208);
  EXPECT_EQ(streamGet32(save, 60), 1u);
  EXPECT_EQ(streamGet32(save, 64 + 4), 0u);
  EXPECT_EQ(streamGet32(save, 96 + 4), 15u);
  // The reply had 25 here. The box could not show it and fell to 10, and what the box shows is
  // what is saved.
  EXPECT_EQ(streamGet32(save, 128 + 4), 10u);
  EXPECT_EQ(streamGet32(save, 160 + 4), 2u * 86400);
  EXPECT_EQ(streamGet32(save, 192 + 8), 0u);
  // Choose-all with the row as built: record on, audio on, 10, 30, never.
  QTest::mouseClick(page->m_pRecordBasicChooseAll(), Qt::LeftButton);
  // Choose-all disables the rows' own boxes and enables those of its row, whose values then go
  // into every channel's record.
  EXPECT_FALSE(page->m_pRecordEnableCheck(0)->isCheckEnabled());
  EXPECT_TRUE(page->m_pRecordEnableAll()->isCheckEnabled());
  page->SaveResponse();
  const QByteArray all = frame.saves[1];
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(streamGet32(all, 64 + 4 * c), 1u);
    EXPECT_EQ(streamGet32(all, 96 + 4 * c), 10u);
    EXPECT_EQ(streamGet32(all, 128 + 4 * c), 30u);
    EXPECT_EQ(streamGet32(all, 160 + 4 * c), 0u);
  }
  for (int a = 0; a < 4; ++a) EXPECT_EQ(streamGet32(all, 192 + 4 * a), 1u);
}

TEST_F(StreamPages, OsdTableDialogAndBlock) {
  frame.videoChannels = 16;
  auto page = Make<ROV3RecordItemView>(12);
  EXPECT_EQ(frame.queries[0].items, (QList<int>{529, 530}));
  QByteArray stamps, names;
  for (int c = 0; c < 16; ++c) {
    // The first word holds x in its low half and y in its high half, both in percent; the second
    // is the enable flag. Camera names are on for even channels and off for odd ones, so that a
    // record taken from the wrong channel would show.
    stamps += words({10 | (90u << 16), 1});
    names += words({70 | (5u << 16), c % 2 ? 0u : 1u});
  }
  Reply(*page, {{529, stamps}, {530, names}});
  EXPECT_TRUE(page->m_pTimestamp(3)->GetCheckState());
  EXPECT_FALSE(page->m_pCameraName(1)->GetCheckState());
  // Index 16, one past the last channel, is the button of the choose-all row. It is disabled until
  // choose-all is on, and then the channel buttons are disabled instead.
  EXPECT_FALSE(page->cameraButton(16)->isEnabled());

  // Channel 3's time stamp at (10, 90).
  QTest::mouseClick(page->timestampButton(3), Qt::LeftButton);
  ASSERT_TRUE(page->m_pTouchPadView());
  EXPECT_TRUE(page->m_pBaseView()->isHidden());
  EXPECT_EQ(page->m_pChannelLable()->stringValue(),
            platform::TextFormat::fill(streamText("Configure_Record_OSD_Set_Channel"), {4}));
  EXPECT_EQ(page->m_pTouchPadView()->m_pTextLable()->text(), "1984-11-12 00:00:00");
  EXPECT_EQ(page->m_pHLable()->stringValue(), "10");
  EXPECT_EQ(page->m_pVLable()->stringValue(), "90");
  TouchPad* pad = page->m_pTouchPadView();
  // Both coordinates are rounded up so that a percentage cut to a whole number does not fall
  // short: at a width of 401, 401 / 4 = 100 would read 24, while (401 + 3) / 4 = 101 reads 25.
  QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint((pad->width() + 3) / 4, (pad->height() + 1) / 2));
  EXPECT_EQ(page->m_pHLable()->stringValue(), "25");
  EXPECT_EQ(page->m_pVLable()->stringValue(), "50");
  // Saving with the dialog open keeps its position first.
  page->SaveResponse();
  EXPECT_FALSE(page->m_pTouchPadView());
  ASSERT_EQ(frame.saves.size(), 1);
  const QByteArray save = frame.saves[0];
  ASSERT_EQ(save.size(), 284);
  // Records take 8 bytes from offset 28, so channel 3 has x at 52, y at 54 and its enable word at
  // 56. The camera names start 16 * 8 bytes further on, at 156.
  EXPECT_EQ(streamGet16(save, 28 + 8 * 3), 25u);
  EXPECT_EQ(streamGet16(save, 28 + 8 * 3 + 2), 50u);
  EXPECT_EQ(streamGet32(save, 28 + 8 * 3 + 4), 1u);
  EXPECT_EQ(streamGet32(save, 28 + 128 + 8 * 1 + 4), 0u);

  // The choose-all row's camera-name dialog moves every channel, keeps bEnable.
  QTest::mouseClick(page->m_pOSDChooseAll(), Qt::LeftButton);
  EXPECT_TRUE(page->m_pCameraNameAll()->GetCheckState());
  EXPECT_FALSE(page->cameraButton(0)->isEnabled());
  QTest::mouseClick(page->cameraButton(16), Qt::LeftButton);
  ASSERT_TRUE(page->m_pTouchPadView());
  EXPECT_EQ(page->m_pChannelLable()->stringValue(), streamText("Configure_Record_OSD_Set_Channel_All"));
  EXPECT_EQ(page->m_pHLable()->stringValue(), "0");
  pad = page->m_pTouchPadView();
  // A press outside the pad must not produce a negative percentage.
  QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(page->m_pHLable()->stringValue(), "0");
  page->SavePosition();
  for (int c = 0; c < 16; ++c) EXPECT_EQ(page->osdRecords().m_CameraOSD[static_cast<size_t>(c)].x, 0);
  // SavePosition moves the channels but leaves their flags alone, so channel 1 is still off. The
  // save that follows writes 1 for each channel, because choose-all is on and both checks of its
  // row are set.
  EXPECT_EQ(page->osdRecords().m_CameraOSD[1].bEnable, 0u);
  page->SaveResponse();
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(streamGet32(frame.saves[1], 28 + 8 * c + 4), 1u);
    EXPECT_EQ(streamGet32(frame.saves[1], 28 + 128 + 8 * c + 4), 1u);
  }
}

TEST(TouchPad, ReadsAndPlacesOnA400PointPad) {
  struct Recorder : TOUCHPADMESSAGE {
    QList<QPointF> points;
    void OnTouchMessage(QPointF p) override { points << p; }
  } recorder;
  QWidget host;
  host.resize(600, 400);
  TouchPad pad({0, 0, 400, 200});
  // Both widgets are on the stack and a QWidget deletes its children. The pad is declared after
  // the host, so it is destroyed first and leaves the host's child list; the other way round the
  // host would delete an object that was not made with new.
  pad.setParent(&host);
  pad.setDelegate(&recorder);
  QTest::mouseClick(&pad, Qt::LeftButton, {}, QPoint(100, 50));
  ASSERT_EQ(recorder.points.size(), 1);
  EXPECT_EQ(recorder.points[0], QPointF(100, 50));
  // QRect's bottom is y + height - 1, so a bottom of 49 means that the text ends right above the
  // touched point at y = 50.
  EXPECT_EQ(pad.m_pTextLable()->geometry().bottomLeft(), QPoint(100, 50 - 1));
  pad.SetPosition(25, 90);
  // SetPosition takes percentages: 25 of a width of 400 is 100, and 90 of a height of 200 is 180.
  EXPECT_EQ(pad.m_pTextLable()->geometry().left(), 100);
  EXPECT_EQ(pad.m_pTextLable()->geometry().bottom() + 1, 180);
  EXPECT_FALSE(pad.isMultipleTouchEnabled());
  // At the pad's far corner the sample keeps inside it; the reading is the pointer's.
  QTest::mouseClick(&pad, Qt::LeftButton, {}, QPoint(398, 198));
  EXPECT_EQ(recorder.points.last(), QPointF(398, 198));
  BaseNSLable* sample = pad.m_pTextLable();
  EXPECT_LE(sample->x() + sample->fontMetrics().horizontalAdvance(sample->text()), 400);
  EXPECT_LE(sample->geometry().bottom(), 199);
  EXPECT_GE(sample->y(), 0);
  TouchPad empty({0, 0, 0, 0});
  // With no width or height there is no position to compare; the call just has to return.
  empty.SetPosition(50, 50);
}

TEST_F(StreamPages, EmailShowsSavesAndTests) {
  auto page = Make<ROV3NetworkItemView>(25);
  EXPECT_EQ(frame.queries[0].items, (QList<int>{1546, 1547, 1548}));
  EXPECT_EQ(page->m_pTitleLable()->stringValue(), streamText("Configure_Network_UI_Email"));
  QByteArray send = words({1, 25});
  // 68 characters fill the field with no zero byte at the end, so reading has to stop at the
  // field's length and saving has to write all 68 back.
  send += QByteArray(68, 's');
  send += QByteArray("me@example.com").leftJustified(68, '\0');
  send += QByteArray("secret").leftJustified(36, '\0');
  QByteArray receivers = QByteArray("a@x").leftJustified(68, '\0') + QByteArray("b@x").leftJustified(68, '\0') +
                     QByteArray(68, '\0');
  Reply(*page, {{1546, send}, {1547, receivers}, {1548, words({1})}});
  EXPECT_EQ(page->m_pSmtpServer()->text(), QString(68, 's'));
  EXPECT_EQ(page->m_pSendPassword()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(page->m_pSendPassword()->text(), "secret");
  // Three slots of 68 bytes give three address boxes, the empty third one included.
  ASSERT_TRUE(page->m_pReceiveAddress(2));
  EXPECT_FALSE(page->m_pReceiveAddress(3));
  EXPECT_TRUE(page->m_pSSLCheck()->isOn());
  EXPECT_TRUE(page->m_pEmailAttachImage()->isOn());
  page->m_pSmtpPort()->setText("65536");
  page->SaveResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  EXPECT_EQ(Tip(*page), streamText("Configure_Network_Email_Port_Invalid"));
  page->m_pSmtpPort()->setText("65535");
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  // Three item headers end at 36. Then come 180 bytes of server and sender data (two words, two
  // fields of 68, a password of 36), 204 of receivers and the attach word: 424. The port is the
  // second word, at 40.
  EXPECT_EQ(frame.saves[0].size(), 424);
  EXPECT_EQ(frame.saves[0].mid(44, 68), QByteArray(68, 's'));
  EXPECT_EQ(streamGet32(frame.saves[0], 40), 65535u);
  EXPECT_EQ(streamGet32(frame.saves[0], 420), 1u);

  QTest::mouseClick(page->testButton(), Qt::LeftButton);
  ASSERT_EQ(main.mails.size(), 1);
  EXPECT_EQ(main.mailDevices[0], frame.uuid);
  // The test mail is the same data without headers and attach word: 180 + 204 = 384. Receiver n
  // therefore starts at 180 + 68 * n.
  ASSERT_EQ(main.mails[0].size(), 384);
  EXPECT_EQ(main.mails[0].mid(180, 3), "a@x");
  EXPECT_EQ(main.mails[0].mid(248, 3), "b@x");
  page->OnCheckEmailResult(true);
  EXPECT_EQ(Tip(*page), streamText("Configure_Network_Email_Test_Succeed"));
  page->OnCheckEmailResult(false);
  EXPECT_EQ(Tip(*page), streamText("Configure_Network_Email_Test_Failed"));

  // No receiver slot: 220 bytes, the attach flag at 216.
  page->ShowSubItem(25);
  // 67 bytes are one short of a slot, so no address box is made and no receiver bytes go back: 36
  // + 180 + 4 = 220.
  Reply(*page, {{1546, send}, {1547, QByteArray(67, 'x')}, {1548, words({0})}});
  EXPECT_FALSE(page->m_pReceiveAddress(0));
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 2);
  EXPECT_EQ(frame.saves[1].size(), 220);
  EXPECT_EQ(streamGet32(frame.saves[1], 216), 0u);
}

// The position dialog's own keys: OK keeps the position, Cancel drops it;
// either way the table comes back.
TEST_F(StreamPages, OsdPositionKeysKeepOrDropThePosition) {
  frame.videoChannels = 4;
  auto page = Make<ROV3RecordItemView>(12);
  QByteArray stamps, names;
  for (int c = 0; c < 4; ++c) {
    stamps += words({10 | (90u << 16), 1});
    names += words({70 | (5u << 16), 1});
  }
  Reply(*page, {{529, stamps}, {530, names}});
  // Finds a key of the dialog by the text it shows. It gives null when the dialog is closed or no
  // title matches, so the result is asserted before the click.
  auto key = [&](const char* title) -> BaseNSButton* {
    if (!page->m_pTouchPadBaseView()) return nullptr;
    for (BaseNSButton* b : page->m_pTouchPadBaseView()->findChildren<BaseNSButton*>()) {
      if (b->title() == streamText(title)) return b;
    }
    return nullptr;
  };
  auto dragTo = [&](double x, double y) {
    TouchPad* pad = page->m_pTouchPadView();
    QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(int(pad->width() * x), int(pad->height() * y)));
  };
  QTest::mouseClick(page->cameraButton(1), Qt::LeftButton);
  ASSERT_TRUE(page->m_pTouchPadView());
  dragTo(0.5, 0.5);
  BaseNSButton* cancel = key("Configure_Record_OSD_Set_Cancel");
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(page->m_pTouchPadView());
  EXPECT_FALSE(page->m_pBaseView()->isHidden());
  EXPECT_EQ(page->osdRecords().m_CameraOSD[1].x, 70);

  QTest::mouseClick(page->cameraButton(1), Qt::LeftButton);
  ASSERT_TRUE(page->m_pTouchPadView());
  dragTo(0.5, 0.5);
  // Read before the OK click, because the dialog closes with it. Taking the expected values from
  // the labels keeps the check free of the pad's size and rounding.
  const int x = page->m_pHLable()->stringValue().toInt();
  const int y = page->m_pVLable()->stringValue().toInt();
  BaseNSButton* ok = key("Configure_Record_OSD_Set_OK");
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_FALSE(page->m_pTouchPadView());
  EXPECT_FALSE(page->m_pBaseView()->isHidden());
  EXPECT_EQ(page->osdRecords().m_CameraOSD[1].x, x);
  EXPECT_EQ(page->osdRecords().m_CameraOSD[1].y, y);
  EXPECT_EQ(page->osdRecords().m_CameraOSD[0].x, 70) << "the other channels keep theirs";
}

// Pictures of every sub-page and of the position dialog for a person to
// look at (pageshots: where they go, what each is checked for).
TEST_F(StreamPages, Screenshots) {
  frame.videoChannels = 8;
  frame.audioChannels = 4;
  auto shoot = [&](QWidget& page, const char* name) {
    // The page has to be visible and get some time in the event loop to lay itself out and paint
    // before its picture is taken.
    page.show();
    QTest::qWait(50);
    pageshots::take(page, name);
  };
  auto master = Make<ROV3RecordItemView>(10);
  Reply(*master, {{260, words({1})}, {1025, records(8, CIF, 10)}});
  shoot(*master, "master-stream");
  master->ShowSubItem(11);
  Reply(*master, {{275, words({1})}, {769, words({1, 1, 0, 1, 1, 1, 1, 1})}, {770, words({10, 10, 10, 10, 5, 5, 5, 5})},
                  {771, words({30, 30, 60, 60, 60, 60, 60, 60})}, {772, words({0, 86400, 0, 0, 0, 0, 0, 0})},
                  {773, words({1, 0, 1, 1})}});
  shoot(*master, "record-basics");
  master->ShowSubItem(12);
  QByteArray stamps, names;
  for (int c = 0; c < 8; ++c) {
    stamps += words({10 | (90u << 16), 1});
    names += words({70 | (5u << 16), 1});
  }
  Reply(*master, {{529, stamps}, {530, names}});
  shoot(*master, "osd");
  master->PositonSetResponse(master->timestampButton(3));
  shoot(*master, "osd-position");
  auto network = Make<ROV3NetworkItemView>(24);
  Reply(*network, {{260, words({1})}, {1026, records(8, CIF, 6)}});
  shoot(*network, "sub-stream");
  network->ShowSubItem(25);
  QByteArray send = words({1, 25}) + QByteArray("smtp.example.com").leftJustified(68, '\0') +
                    QByteArray("me@example.com").leftJustified(68, '\0') + QByteArray("secret").leftJustified(36, '\0');
  // 136 bytes are two slots of 68, so the page shows one address and one empty box.
  Reply(*network, {{1546, send}, {1547, QByteArray("ops@example.com").leftJustified(136, '\0')}, {1548, words({1})}});
  shoot(*network, "email");
}
