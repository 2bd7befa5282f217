// The record and network pages end to end: the real hub and link against
// the simulated recorder; the saved blocks and the test mail are taken at
// the simulator.
#include "ConfigureLinkRig.h"
#include "configure/ROV3NetworkItemView.h"
#include "configure/ROV3RecordItemView.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/GlobalFunctions.h"

using configure::StreamEncodeTable;
using configuretest::get16;
using configuretest::get32;
using linktest::spinUntil;
using sim::SimPackets;

namespace {

QString streamEndToEndText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

class StreamPagesEndToEnd : public configuretest::ConfigureLinkRig {
 protected:
  StreamPagesEndToEnd() : ConfigureLinkRig("stream-pages-e2e") {}

  // Opens sub-item 10 of group 4 and waits until the table has the expected rows and row 0 has its
  // rate box. The rows depend on the recorder's reply, which arrives later, so a test asserts the
  // returned pointer before it uses the page.
  ROV3RecordItemView* MasterStream(int rows) {
    return Enter<ROV3RecordItemView>(4, 10, [rows](ROV3RecordItemView* p) {
      return p->streamTable().rowCount() == rows && p->streamView().rateCombo(0);
    });
  }
};

}  // namespace

TEST_F(StreamPagesEndToEnd, MasterStreamBlocksAsTheRecorderTakesThem) {
  // The recorder gets its inputs and product type before Connect, because the page is built from
  // what it reports.
  recorder.config().videoInputs = 8;
  recorder.config().productType = 10672;
  Connect();
  ROV3RecordItemView* page = MasterStream(8);
  ASSERT_TRUE(page);
  EXPECT_EQ(LastQuery(0x403), (QList<int>{260, 1025, 1033}));
  auto& view = page->streamView();
  ASSERT_TRUE(view.chooseAllBox());
  EXPECT_FALSE(page->m_pResourceLable()->isHidden());
  QByteArray save = Saved(page);
  // Block header 12, item header 8, eight records of 12 bytes and a closing zero word: 12 + 8 + 96
  // + 4 = 120.
  ASSERT_EQ(save.size(), 120);
  EXPECT_EQ(get16(save, 12), 1025u);
  EXPECT_EQ(get16(save, 14), 8u);
  EXPECT_EQ(get16(save, 16), 96u);
  EXPECT_EQ(get16(save, 18), 12u);
  EXPECT_EQ(get32(save, 116), 0u);
  EXPECT_EQ(static_cast<uint8_t>(save[20 + 2]), 1);  // the recorder's encode type, shown and saved

  // Choose-all: the row's five values in every record; the rows keep theirs.
  QTest::mouseClick(view.chooseAllBox(), Qt::LeftButton);
  save = Saved(page);
  const QByteArray first = save.mid(20, 12);
  for (int c = 1; c < 8; ++c) EXPECT_EQ(save.mid(20 + 12 * c, 12), first) << c;
  // Row 0 still shows its own D1. The 0x08 below is the first byte of a record, its resolution, as
  // sent from the choose-all row.
  EXPECT_EQ(view.resolutionCombo(0)->GetStrValue(), "D1");
  EXPECT_EQ(static_cast<uint8_t>(first[0]), 0x08);

  // Factory values after an ordinary reply with 1033.
  page->DefaultResponse();
  // The query travels over the link, so the test waits until the simulator has the packet before
  // it reads the item list.
  ASSERT_TRUE(spinUntil([&] { return !recorder.packetsWith(0x405).isEmpty(); }));
  EXPECT_EQ(LastQuery(0x405), (QList<int>{260, 1025, 1033}));
}

TEST_F(StreamPagesEndToEnd, MasterStreamWithoutColumnsOrSpecRule) {
  recorder.config().videoInputs = 4;
  recorder.configStore().setU32(0xFC31, 0);
  // With 1033 missing from the replies, the page also leaves it out of its factory-value query at
  // the end; in the test above the reply has it and the query asks all three items.
  recorder.configStore().omitted = {1033};
  Connect();
  ROV3RecordItemView* page = MasterStream(4);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->streamView().encodeCombo(0));
  const QByteArray save = Saved(page);
  ASSERT_EQ(save.size(), 72);
  for (int c = 0; c < 4; ++c) {
    // Records start at offset 20 and take 12 bytes. Without an encode box, byte 2 and the last
    // word of each go out as 0.
    EXPECT_EQ(static_cast<uint8_t>(save[20 + 12 * c + 2]), 0) << c;
    EXPECT_EQ(get32(save, 20 + 12 * c + 8), 0u) << c;
  }
  page->DefaultResponse();
  ASSERT_TRUE(spinUntil([&] { return !recorder.packetsWith(0x405).isEmpty(); }));
  EXPECT_EQ(LastQuery(0x405), (QList<int>{260, 1025}));
}

TEST_F(StreamPagesEndToEnd, HdChipRecorderListsAndNoFrameResource) {
  recorder.config().videoInputs = 8;
  recorder.config().productType = 10600;
  Connect();
  ROV3RecordItemView* page = MasterStream(8);
  ASSERT_TRUE(page);
  auto& view = page->streamView();
  for (int c = 0; c < 4; ++c) {
    ASSERT_EQ(view.resolutionCombo(c)->items().size(), 2) << c;
    EXPECT_EQ(view.resolutionCombo(c)->items()[0]->m_strItemTitle, "720P");
    EXPECT_EQ(view.resolutionCombo(c)->items()[1]->m_strItemTitle, "1080P");
  }
  for (int c = 4; c < 8; ++c) {
    ASSERT_EQ(view.resolutionCombo(c)->items().size(), 1) << c;
    EXPECT_EQ(view.resolutionCombo(c)->GetStrValue(), "D1");
  }
  EXPECT_FALSE(view.chooseAllBox());
  EXPECT_TRUE(page->m_pResourceLable()->isHidden());
}

TEST_F(StreamPagesEndToEnd, RecordBasicsAndOverlayBlocks) {
  recorder.config().videoInputs = 8;
  recorder.config().audioInputs = 4;
  Connect();
  auto* page = Enter<ROV3RecordItemView>(4, 11, [](ROV3RecordItemView* p) { return p->m_pRecordEnableCheck(7); });
  ASSERT_TRUE(page);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(page->m_pAuidoEnableCheck(c) != nullptr, c < 4) << c;
  const QByteArray basics = Saved(page);
  // Six item headers end at 12 + 6 * 8 = 60. Then follow one word for item 275, four lists of 8
  // words (4 * 32 bytes) and 4 audio words: 60 + 4 + 128 + 16 = 208. The sixth header, 773, stands
  // at 52.
  ASSERT_EQ(basics.size(), 208);
  EXPECT_EQ(get16(basics, 52), 773u);
  EXPECT_EQ(get16(basics, 54), 4u);
  EXPECT_EQ(get32(basics, 64 + 4 + 4 * 8), 10u);  // channel 1's pre-record

  Click(12);
  ASSERT_TRUE(spinUntil([&] { return page->m_pTimestamp(7); }));
  QTest::mouseClick(page->timestampButton(2), Qt::LeftButton);
  ASSERT_TRUE(page->m_pTouchPadView());
  EXPECT_EQ(page->m_pHLable()->stringValue(), "10");
  EXPECT_EQ(page->m_pVLable()->stringValue(), "90");
  const QByteArray osd = Saved(page);
  // Two item headers end at 28. Eight time-stamp records of 8 bytes follow, then eight for the
  // camera names from 28 + 64 = 92. A record is x and y with 16 bits each, then the enable word.
  ASSERT_EQ(osd.size(), 28 + 16 * 8);
  EXPECT_EQ(get16(osd, 12), 529u);
  EXPECT_EQ(get16(osd, 20), 530u);
  EXPECT_EQ(get16(osd, 28 + 8 * 2), 10u);
  EXPECT_EQ(get16(osd, 28 + 64 + 8 * 1), 70u);
  EXPECT_EQ(get32(osd, 28 + 64 + 8 * 1 + 4), 0u);
}

TEST_F(StreamPagesEndToEnd, SixteenChannelOverlays) {
  recorder.config().videoInputs = 16;
  Connect();
  auto* page = Enter<ROV3RecordItemView>(4, 12, [](ROV3RecordItemView* p) { return p->m_pTimestamp(15); });
  ASSERT_TRUE(page);
  // Two lists of 16 records: 28 + 2 * 16 * 8 = 284.
  EXPECT_EQ(Saved(page).size(), 284);
}

TEST_F(StreamPagesEndToEnd, SubStreamAndMail) {
  recorder.config().videoInputs = 4;
  recorder.configStore().setU32(0xFC32, 0);
  Connect();
  auto* sub = Enter<ROV3NetworkItemView>(7, 24, [](ROV3NetworkItemView* p) { return p->streamView().rateCombo(3); });
  ASSERT_TRUE(sub);
  EXPECT_EQ(LastQuery(0x403), (QList<int>{260, 1026}));
  const QByteArray stream = Saved(sub);
  ASSERT_EQ(stream.size(), 72);
  EXPECT_EQ(get16(stream, 12), 1026u);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(static_cast<uint8_t>(stream[20 + 12 * c + 2]), 0) << c;

  Click(25);
  ASSERT_TRUE(spinUntil([&] { return sub->m_pReceiveAddress(2) != nullptr; }));
  EXPECT_EQ(sub->m_pSmtpServer()->text(), "smtp.example.com");
  sub->m_pSmtpPort()->setText("65536");
  // Counted before the refused click, so that saves + 1 after the good save also shows that port
  // 65536 sent nothing. 65535 is the highest port 16 bits can hold.
  const auto saves = recorder.packetsWith(0x404).size();
  sub->m_pBaseViewSaveBtn()->click();
  EXPECT_EQ(sub->m_pTipInformation()->stringValue(), streamEndToEndText("Configure_Network_Email_Port_Invalid"));
  sub->m_pSmtpPort()->setText("65535");
  const QByteArray mail = Saved(sub);
  EXPECT_EQ(recorder.packetsWith(0x404).size(), saves + 1);
  ASSERT_EQ(mail.size(), 424);
  EXPECT_EQ(get32(mail, 40), 65535u);

  // Each round counts the test mails first and waits for one more, so the packet it reads is its
  // own. It also waits for its own text, as the tip of the first round may still be showing in the
  // second.
  for (bool fails : {false, true}) {
    recorder.config().emailTestFails = fails;
    const auto tests = recorder.packetsWith(0xF04).size();
    QTest::mouseClick(sub->testButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return recorder.packetsWith(0xF04).size() == tests + 1; }));
    // 180 bytes of server and sender data plus three receiver slots of 68 bytes: 384.
    EXPECT_EQ(SimPackets::data(recorder.packetsWith(0xF04).last()).size(), 384);
    const QString expected = streamEndToEndText(fails ? "Configure_Network_Email_Test_Failed" : "Configure_Network_Email_Test_Succeed");
    EXPECT_TRUE(spinUntil([&] { return sub->tipShowing() && sub->m_pTipInformation()->stringValue() == expected; }));
  }
}
