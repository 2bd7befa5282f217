// The basic, live and users pages against a recording frame: what each asks,
// what each save sends byte for byte, the confirmations and alerts in their
// order.
#include <gtest/gtest.h>

#include "PageShots.h"
#include "../live/FakeMainView.h"
#include "RecordingConfigureFrame.h"
#include "ProcessStateGuard.h"
#include "configure/ROV3BasicItemView.h"
#include "configure/ROV3LiveItemView.h"
#include "configure/ROV3UserItemView.h"
#include "device/ConfigBlockReader.h"
#include "platform/AlertService.h"
#include "platform/ManualScheduler.h"
#include "platform/RecordingAlertPresenter.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"

#include <QItemSelectionModel>
#include <QTest>

using configure::UserRights;

namespace {

// Writes the low byte first, as the items carry their numbers: 0x44 gives 44 00 00 00 and 256
// gives 00 01 00 00.
QByteArray generalU32(uint32_t v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>(v >> (8 * i)));
  return b;
}
// Cuts the text to the field and fills the rest with zeros: "Front door" in 36 bytes is 10 bytes
// of text and 26 zeros. A text of the full width gets no ending zero.
QByteArray generalText(const QByteArray& s, int width) { return s.left(width) + QByteArray(width - qMin(width, int(s.size())), '\0'); }
// Each byte goes through uint8_t first; where char is signed, a byte such as 0xC3 would otherwise
// widen to a negative number.
uint32_t generalGet16(const QByteArray& b, int at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}
uint32_t generalGet32(const QByteArray& b, int at) { return generalGet16(b, at) | (generalGet16(b, at + 2) << 16); }
// The item ids of a saved block in their order. The item count is at byte 4, and the directory
// starts at byte 12 with 8 bytes per item, the id in the first two.
QList<int> ids(const QByteArray& block) {
  QList<int> out;
  for (uint32_t i = 0; i < generalGet32(block, 4); ++i) out << static_cast<int>(generalGet16(block, 12 + 8 * static_cast<int>(i)));
  return out;
}
// The payload of an item in a saved block.
QByteArray generalPayloadOf(const QByteArray& block, int id) {
  const device::ConfigBlockReader reader(
      {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});
  for (const auto& item : reader.items()) {
    if (item.itemId == id) return QByteArray(reinterpret_cast<const char*>(item.payload.data()), qsizetype(item.payload.size()));
  }
  // An id that is not in the block gives no bytes, and reading a number from those is out of
  // range, so this is for ids a save is known to carry.
  return {};
}

// Gives the same user name for any device. The users page chooses its buttons by that name, so a
// test changes it before building the page.
class UserMainView : public FakeMainView {
 public:
  QString user = QStringLiteral("admin");
  QString GetUserName(const QString&) override { return user; }
};

class GeneralPages : public ::testing::Test {
 protected:
  // The capabilities are set before any page is built. A test that needs another one, such as
  // 0xFC0F with a single bit, sets it and then builds a new page.
  void SetUp() override {
    frame.mainView = &main;
    Caps(0xFC01, 16);
    Caps(0xFC04, 16);
    Caps(0xFC0F, 3);
    Caps(0xFC13, 8);
    Caps(0xFC15, 8);
    Caps(0xFC16, 8);
    Caps(0xFC17, 0xFF);
  }
  void Caps(int id, uint32_t v) {
    const QByteArray b = generalU32(v);
    frame.caps.parse(id, {reinterpret_cast<const uint8_t*>(b.constData()), 4});
  }
  // The count is how many elements the payload holds, for example one name per channel, and not
  // its size in bytes.
  template <typename Page>
  void Item(Page& page, int id, const QByteArray& payload, int count = 1) {
    frame.deliver(page, id, reinterpret_cast<const uint8_t*>(payload.constData()), int(payload.size()), count);
  }
  QString Tip(ConfigureItemBaseView& page) { return page.tipShowing() ? page.m_pTipInformation()->stringValue() : QString(); }
  QString L(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

  // The order matters, since members are destroyed in reverse: the guard, from which the clock and
  // the alerts below come, outlives the frame, and so does the main view the frame points to.
  ProcessStateGuard state;
  platform::ManualScheduler& clock = state.clock();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  UserMainView main;
  RecordingConfigureFrame frame;
};

// ---- basic

class BasicPage : public GeneralPages {
 protected:
  // Twelve of the fifteen ids the page asks for are answered; the other three stay without a
  // reply. The standard, 260, starts at 1 and the output, 276, at 16, and both stay out of a save
  // until they are changed.
  void SetUp() override {
    GeneralPages::SetUp();
    page = std::make_unique<ROV3BasicItemView>(platform::Rect{0, 0, 900, 700});
    frame.open(*page);
    page->QueryConfigureItem(false);
    Item(*page, 258, generalU32(3));
    Item(*page, 259, generalText("Front door", 36));
    Item(*page, 260, generalU32(1));
    Item(*page, 261, generalU32(1));
    Item(*page, 266, generalU32(2));
    Item(*page, 267, generalU32(2));
    Item(*page, 269, generalU32(9));
    Item(*page, 270, generalU32(77));
    Item(*page, 272, generalU32(0x44) + generalU32(1));
    Item(*page, 274, generalU32(120));
    Item(*page, 276, generalU32(16));
    Item(*page, 280, generalU32(4));
    frame.endBlock(*page);
  }
  std::unique_ptr<ROV3BasicItemView> page;
};

TEST_F(BasicPage, AsksFifteenIdsAndSavesTenItemsWithoutChanges) {
  ASSERT_EQ(frame.queries.size(), 1);
  EXPECT_EQ(frame.queries[0].items.size(), 15);
  EXPECT_EQ(page->m_pDeviceName()->getText(), "Front door");
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  const QByteArray block = frame.saves[0];
  // The size is a head of 12, ten directory entries of 8 and payloads of 76: eight numbers of 4,
  // the name of 36 and item 272 with 8. Items 260 and 276 are missing because nothing changed
  // them.
  EXPECT_EQ(block.size(), 168);
  EXPECT_EQ(ids(block), (QList<int>{258, 259, 261, 266, 267, 269, 270, 272, 274, 280}));
  EXPECT_EQ(generalGet32(generalPayloadOf(block, 274), 0), 120u) << "a delay no entry carries goes back as it came";
  EXPECT_EQ(generalGet32(generalPayloadOf(block, 270), 0), 77u);
  EXPECT_EQ(generalPayloadOf(block, 272), generalU32(0x44) + generalU32(1));
  EXPECT_TRUE(alerts->shown().isEmpty());
  page->DefaultResponse();
  EXPECT_TRUE(frame.queries.last().defaults);
}

// A changed output goes once the device took it: a save the device refused
// or never answered leaves it to go again.
TEST_F(BasicPage, TheOutputIsSavedUntilTheDeviceTookIt) {
  page->combo(ROV3BasicItemView::VideoOutput)->SetLongValue(8);
  page->ComboBoxNotify(ROV3BasicItemView::VideoOutput);
  frame.savesAccepted = false;
  page->SaveResponse();
  frame.savesAccepted = true;
  page->SaveResponse();
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 3);
  // Save 0 was refused and save 1 accepted, and both carry the output between the first nine items
  // and 280. One more number adds 8 bytes of directory and 4 of payload, so 168 becomes 180.
  for (int k : {0, 1}) {
    EXPECT_EQ(frame.saves[k].size(), 180) << k;
    ASSERT_EQ(ids(frame.saves[k]).mid(9), (QList<int>{276, 280})) << k;
    EXPECT_EQ(generalGet32(generalPayloadOf(frame.saves[k], 276), 0), 8u) << k;
  }
  EXPECT_EQ(frame.saves[2].size(), 168);
}

TEST_F(BasicPage, AStandardChangeIsConfirmedEveryTimeAndCancelSendsNothing) {
  page->combo(ROV3BasicItemView::VideoFormat)->SetLongValue(0);
  page->ComboBoxNotify(ROV3BasicItemView::VideoFormat);
  page->m_pDeviceName()->setText(QStringLiteral(""));
  page->SaveResponse();
  ASSERT_TRUE(alerts->isShowing());
  EXPECT_EQ(alerts->current().message, L("Configure_Basic_Alert")) << "asked before the name is checked";
  alerts->answer(platform::kAlertAlternate);
  EXPECT_TRUE(frame.saves.isEmpty());
  page->SaveResponse();
  alerts->answer(platform::kAlertDefault);
  EXPECT_TRUE(frame.saves.isEmpty());
  EXPECT_EQ(Tip(*page), L("Configure_Basic_Alert_DeviceNameNil"));
  page->m_pDeviceName()->setText(QStringLiteral("Gate"));
  // The second round repeats the save after the first was accepted: the standard still differs
  // from the one the page was built with, so it is asked about and sent again.
  for (int i = 0; i < 2; ++i) {
    page->SaveResponse();
    ASSERT_TRUE(alerts->isShowing()) << i;
    alerts->answer(platform::kAlertDefault);
  }
  ASSERT_EQ(frame.saves.size(), 2);
  for (const QByteArray& block : frame.saves) {
    EXPECT_EQ(block.size(), 180);
    EXPECT_EQ(ids(block).mid(0, 3), (QList<int>{258, 259, 260}));
    EXPECT_EQ(generalGet32(generalPayloadOf(block, 260), 0), 0u);
  }
}

// A reply refills the page while the video standard question is open: the
// question goes with the choice it asked about, the tip says nothing was
// saved, and the next Save goes on from the refilled controls.
TEST_F(BasicPage, ARefillTakesTheStandardQuestionAwayAndSaysNothingWasSaved) {
  const struct {
    const char* name;
    void (ROV3BasicItemView::*refill)();
  } refills[] = {{"a defaults reply refills it", &ROV3BasicItemView::UpdateUI},
                 {"a reply builds it again", &ROV3BasicItemView::SetupUI}};
  for (const auto& c : refills) {
    SCOPED_TRACE(c.name);
    // Lets the tip of the round before run out; it has the same text and would otherwise satisfy
    // this round's check.
    clock.advance(ConfigureItemBaseView::kTipMilliseconds);
    const qsizetype saves = frame.saves.size();
    page->combo(ROV3BasicItemView::VideoFormat)->SetLongValue(0);
    page->ComboBoxNotify(ROV3BasicItemView::VideoFormat);
    page->SaveResponse();
    ASSERT_TRUE(alerts->isShowing());
    (page.get()->*c.refill)();
    EXPECT_FALSE(alerts->isShowing()) << "the question about a choice the page no longer shows is still open";
    EXPECT_FALSE(platform::AlertService::isOpen());
    EXPECT_FALSE(alerts->answer(platform::kAlertDefault));
    EXPECT_EQ(frame.saves.size(), saves);
    EXPECT_EQ(Tip(*page), L("Configure_Save_Failed"));
    page->SaveResponse();
    EXPECT_FALSE(alerts->isShowing()) << "the refilled standard is the one shown when the page was built";
    ASSERT_EQ(frame.saves.size(), saves + 1);
    EXPECT_FALSE(ids(frame.saves.last()).contains(260));
  }
}

// The page goes (another entry, the frame leaves) while the question is open:
// the question goes with it.
TEST_F(BasicPage, TheStandardQuestionGoesWithThePage) {
  page->combo(ROV3BasicItemView::VideoFormat)->SetLongValue(0);
  page->ComboBoxNotify(ROV3BasicItemView::VideoFormat);
  page->SaveResponse();
  ASSERT_TRUE(alerts->isShowing());
  page->DoCloseWork();
  EXPECT_FALSE(alerts->isShowing());
  EXPECT_FALSE(platform::AlertService::isOpen());
  EXPECT_TRUE(frame.saves.isEmpty());
}

TEST_F(BasicPage, AStandardTheDeviceDoesNotOfferCountsAsUnchanged) {
  // The value 0x2 leaves one standard to choose, and the device's own, 0, is not it. The page
  // takes that as no change: it asks nothing and leaves 260 out of the save.
  Caps(0xFC0F, 0x2);
  ROV3BasicItemView palOnly({0, 0, 900, 700});
  frame.open(palOnly);
  Item(palOnly, 259, generalText("X", 36));
  Item(palOnly, 260, generalU32(0));
  frame.endBlock(palOnly);
  EXPECT_EQ(palOnly.combo(ROV3BasicItemView::VideoFormat)->items().size(), 1);
  palOnly.SaveResponse();
  EXPECT_FALSE(alerts->isShowing());
  ASSERT_EQ(frame.saves.size(), 1);
  EXPECT_FALSE(ids(frame.saves[0]).contains(260));
}

TEST_F(BasicPage, NoClientLimitGivesNoEntriesAndTheDeviceValueGoesBack) {
  // With a limit of 0 the combo has no entry that could carry the device's 6, so the save must
  // take the number from what was read and not from the control.
  Caps(0xFC13, 0);
  ROV3BasicItemView page2({0, 0, 900, 700});
  frame.open(page2);
  Item(page2, 259, generalText("X", 36));
  Item(page2, 280, generalU32(6));
  frame.endBlock(page2);
  EXPECT_TRUE(page2.combo(ROV3BasicItemView::MaxClients)->items().isEmpty());
  page2.SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  EXPECT_EQ(generalGet32(generalPayloadOf(frame.saves[0], 280), 0), 6u);
}

// ---- live

class LivePage : public GeneralPages {
 protected:
  // Builds the page for a number of channels, which the frame is told before the page is made.
  // Channel 1 gets the flag 256 and the others 1, so a test can tell shown from not shown.
  std::unique_ptr<ROV3LiveItemView> Built(int channels) {
    frame.videoChannels = channels;
    auto page = std::make_unique<ROV3LiveItemView>(platform::Rect{0, 0, 900, 700});
    frame.open(*page);
    page->QueryConfigureItem(false);
    QByteArray names;
    QByteArray flags;
    for (int c = 0; c < channels; ++c) {
      names += generalText("Cam " + QByteArray::number(c + 1), 36);
      flags += generalU32(c == 1 ? 256 : 1);
    }
    Item(*page, 513, names, channels);
    Item(*page, 514, flags, channels);
    frame.endBlock(*page);
    return page;
  }
};

TEST_F(LivePage, AnEightChannelSaveCarriesNamesAndFlags) {
  auto page = Built(8);
  EXPECT_EQ(frame.queries[0].items, (QList<int>{513, 514}));
  EXPECT_FALSE(page->m_pShowNameCheck(1)->GetCheckState()) << "256 reads as not shown";
  page->m_pNameEdit(7)->setText(QStringLiteral("Yard"));
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  const QByteArray block = frame.saves[0];
  ASSERT_EQ(block.size(), 348);
  // Names start at 28, after the head of 12 and two directory entries of 8. Eight names of 36
  // bytes end at 316, where the flags begin.
  EXPECT_EQ(block.mid(28 + 36 * 7, 5), QByteArray("Yard\0", 5));
  EXPECT_EQ(generalGet32(block, 316), 1u);
  // Channel 1 came with 256 and is saved as 0: the page writes the state of the box, not the
  // number it read.
  EXPECT_EQ(generalGet32(block, 320), 0u);
}

TEST_F(LivePage, ChooseAllSavesTheAllChannelsFlagEverywhere) {
  auto page = Built(4);
  page->m_pShowNameCheck(2)->SetCheckState(false);
  // This tick is here to be cleared: the notice for choose-all resets the box, so it has to be
  // ticked again before the save.
  page->m_pShowNameAllCheck()->SetCheckState(true);
  page->m_pChooseAllCheck()->SetCheckState(true);
  page->CheckBoxNotify(ROV3LiveItemView::kChooseAllTag);
  EXPECT_FALSE(page->m_pShowNameAllCheck()->GetCheckState()) << "ticking choose-all clears the all box first";
  EXPECT_FALSE(page->m_pShowNameCheck(0)->isCheckEnabled());
  page->m_pShowNameAllCheck()->SetCheckState(true);
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  // Channel 2's own box is off and it still gets 1, since with choose-all the one box stands for
  // all four channels.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(generalGet32(frame.saves[0], 28 + 36 * 4 + 4 * c), 1u) << c;
  page->m_pChooseAllCheck()->SetCheckState(false);
  page->CheckBoxNotify(ROV3LiveItemView::kChooseAllTag);
  EXPECT_TRUE(page->m_pShowNameCheck(0)->isCheckEnabled());
  EXPECT_FALSE(page->m_pShowNameCheck(2)->GetCheckState()) << "its own state kept";
}

TEST_F(LivePage, AnEmptyNameStopsTheSaveAfterTakingTheNamesBefore) {
  auto page = Built(4);
  page->m_pNameEdit(0)->setText(QStringLiteral("Hall"));
  page->m_pNameEdit(3)->setText(QStringLiteral(""));
  page->SaveResponse();
  EXPECT_TRUE(frame.saves.isEmpty());
  EXPECT_EQ(Tip(*page), L("Configure_Live_ChannelNameBlank"));
  EXPECT_EQ(page->settings().m_CameraName[0], "Hall");
}

TEST_F(LivePage, MoreThanThirtyTwoChannelsShowAndSaveThirtyTwo) {
  auto page = Built(40);
  EXPECT_NE(page->m_pNameEdit(31), nullptr);
  EXPECT_EQ(page->m_pNameEdit(32), nullptr);
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  // The 40 here is the bytes per channel, 36 for the name and 4 for the flag, and not the 40
  // channels the page was built with: 28 + 1280 is 1308.
  EXPECT_EQ(frame.saves[0].size(), 28 + 40 * 32);
}

// ---- users

QByteArray userRecord(uint32_t group, const QByteArray& name, const QByteArray& password, uint32_t authority = 0x7FF) {
  // One record of 140 bytes: three numbers, six masks of two words each with the low word first,
  // the name at 60, the password at 96 and 8 zero bytes at 132. A mask of 0xF covers channels 0 to
  // 3.
  QByteArray r = generalU32(0) + generalU32(authority) + generalU32(group);
  for (int m = 0; m < 6; ++m) r += generalU32(0xF) + generalU32(0);
  r += generalText(name, 36) + generalText(password, 36);
  r += QByteArray(8, '\0');
  return r;
}

class UsersPage : public GeneralPages {
 protected:
  std::unique_ptr<ROV3UserItemView> Built(const QByteArray& reply) {
    auto page = std::make_unique<ROV3UserItemView>(platform::Rect{0, 0, 900, 700});
    frame.open(*page);
    page->QueryConfigureItem(false);
    Item(*page, 278, reply, int(reply.size() / 140));
    frame.endBlock(*page);
    return page;
  }
  // Slots 0, 5 and 9 are in use and the others have an empty name, so a test can see the gaps
  // close.
  QByteArray Table() {
    QByteArray reply;
    for (int s = 0; s < 64; ++s) {
      if (s == 0) reply += userRecord(1, "admin", "root");
      else if (s == 5) reply += userRecord(4, "guest", QByteArray("\xC3(", 2), 0x4003);
      else if (s == 9) reply += userRecord(2, "boss", "b");
      else reply += userRecord(0, "", "");
    }
    return reply;
  }
  void Select(ROV3UserItemView& page, int row) {
    page.m_pUserTable()->selectionModel()->select(page.m_pUserTable()->model()->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Records start at 20, after the head of 12 and one directory entry of 8.
  QByteArray Slot(const QByteArray& block, int s) { return block.mid(20 + 140 * s, 140); }
};

TEST_F(UsersPage, ListsTheSlotsInUseAndSavesThemPackedByteForByte) {
  const QByteArray reply = Table();
  auto page = Built(reply);
  ASSERT_EQ(page->accounts().size(), 3u);
  EXPECT_EQ(page->cellText(1, 0), "guest");
  EXPECT_EQ(page->cellText(2, 1), L("Configure_Account_UI_UserType_Advance"));
  EXPECT_EQ(page->cellText(0, 2), "00-00-00-00-00-00");
  EXPECT_FALSE(page->m_pBaseViewDefaultBtn()->isVisibleTo(page.get()));
  page->SaveResponse();
  ASSERT_EQ(frame.saves.size(), 1);
  const QByteArray block = frame.saves[0];
  // The block has 64 records however few accounts there are: 20 + 64 * 140. The used ones move to
  // the front, slot 5 to 1 and slot 9 to 2, and the rest are zero.
  ASSERT_EQ(block.size(), 8980);
  EXPECT_EQ(Slot(block, 0), reply.mid(0, 140));
  EXPECT_EQ(Slot(block, 1), reply.mid(5 * 140, 140));
  EXPECT_EQ(Slot(block, 2), reply.mid(9 * 140, 140));
  for (int s = 3; s < 64; ++s) EXPECT_EQ(Slot(block, s), QByteArray(140, '\0')) << s;
}

TEST_F(UsersPage, OnlyTheAdministratorGetsAddDeleteAndSetup) {
  auto admin = Built(Table());
  EXPECT_NE(admin->pageButton(3), nullptr);
  main.user = QStringLiteral("guest");
  auto guest = Built(Table());
  // For another account button 0 is the change of the own password, and there is no button 1.
  EXPECT_EQ(guest->pageButton(1), nullptr);
  ASSERT_NE(guest->pageButton(0), nullptr);
  EXPECT_EQ(guest->pageButton(0)->title(), L("Configure_Account_UI_ChangePassword"));
  // This name belongs to no account in the table. The password dialog opens, but without the field
  // for the old password, and its save leaves it open.
  main.user = QStringLiteral("nobody");
  auto nobody = Built(Table());
  nobody->ChangeUserPasswordResponse();
  ASSERT_NE(nobody->m_pBaseView(), nullptr);
  EXPECT_EQ(nobody->m_pOldUserPasswordEdit(), nullptr);
  nobody->SaveUserPassword();
  EXPECT_NE(nobody->m_pBaseView(), nullptr) << "nothing happens without a current account";
}

TEST_F(UsersPage, AddingKeepsTheOthersUnchangedAndChecksInOrder) {
  const QByteArray reply = Table();
  auto page = Built(reply);
  page->AddUserResponse();
  ASSERT_NE(page->m_pBaseView(), nullptr);
  EXPECT_EQ(page->m_pBaseView()->tag(), ROV3UserItemView::kUserDialogTag);
  EXPECT_EQ(page->generalBox(UserRights::DigitalDevice), nullptr) << "not an NVR";
  page->m_pUserNameEdit()->setText(QStringLiteral("admin"));
  page->SaveUserResponse(false);
  EXPECT_EQ(alerts->current().message, L("Configure_Account_Username_Exist"));
  alerts->answer(1);
  // Names are compared with their case, so "Admin" passes next to "admin" and the password check
  // is reached.
  page->m_pUserNameEdit()->setText(QStringLiteral("Admin"));
  page->m_pUserPasswordEdit()->setText(QStringLiteral("pw"));
  page->m_pConfirmUserPasswordEdit()->setText(QStringLiteral("px"));
  page->SaveUserResponse(false);
  EXPECT_EQ(alerts->current().message, L("Configure_Account_Password_Mismatch"));
  alerts->answer(1);
  page->m_pConfirmUserPasswordEdit()->setText(QStringLiteral("pw"));
  page->channelBox(UserRights::Playback, 2)->SetCheckState(false);
  // The type change comes after channel 2 was unticked. It ticks the setup right, and the mask
  // 1011 below shows that it leaves the channel boxes alone.
  page->m_pUserTypeCombo()->SetLongValue(2);
  page->ComboBoxNotify(1);
  EXPECT_TRUE(page->generalBox(UserRights::SystemSetup)->GetCheckState());
  page->SaveUserResponse(false);
  EXPECT_EQ(page->m_pBaseView(), nullptr);
  ASSERT_EQ(page->accounts().size(), 4u);
  const auto& added = page->accounts()[3];
  EXPECT_EQ(added.group(), 2u);
  EXPECT_EQ(added.authority() & 0x8000, 0u);
  EXPECT_TRUE(added.authority() & 0x100);
  EXPECT_EQ(static_cast<uint64_t>(added.mask(configure::_user_info::PlaybackCH)), 0b1011ull);
  page->SaveResponse();
  const QByteArray block = frame.saves.last();
  EXPECT_EQ(Slot(block, 1), reply.mid(5 * 140, 140)) << "the password that is not UTF-8 goes back unchanged";
  EXPECT_EQ(Slot(block, 3).mid(60, 6), QByteArray("Admin\0", 6));
}

TEST_F(UsersPage, EditingRebuildsTheRightsAndKeepsNameAndPassword) {
  const QByteArray reply = Table();
  auto page = Built(reply);
  page->SetupUserResponse();
  EXPECT_EQ(alerts->current().message, L("Configure_Account_Select_Alert"));
  alerts->answer(1);
  Select(*page, 0);
  page->SetupUserResponse();
  EXPECT_EQ(alerts->current().message, L("Configure_Account_Change_Admin"));
  alerts->answer(1);
  Select(*page, 1);
  page->SetupUserResponse();
  ASSERT_NE(page->m_pBaseView(), nullptr);
  EXPECT_EQ(page->m_pUserPasswordEdit(), nullptr) << "no password when editing";
  EXPECT_FALSE(page->m_pUserNameEdit()->isEnabled());
  // The argument is true for an edit and false for an addition. The rights are built anew from the
  // boxes, while the password is kept as the bytes that were read.
  page->SaveUserResponse(true);
  const auto& edited = page->accounts()[1];
  EXPECT_EQ(edited.authority() & 0x4000, 0u) << "an edit drops the bit no box stands for";
  EXPECT_EQ(edited.passwordBytes(), QByteArray("\xC3(", 2));
  EXPECT_EQ(edited.group(), 4u);
}

TEST_F(UsersPage, DeleteAsksAndRemovesTheAccountItWasAskedAbout) {
  auto page = Built(Table());
  Select(*page, 0);
  page->DeleteUserResponse();
  // Deleting the administrator is asked about like any other deletion and refused after the
  // confirmation.
  alerts->answer(platform::kAlertDefault);
  EXPECT_EQ(alerts->current().message, L("Configure_Account_Delete_Admin"));
  alerts->answer(1);
  EXPECT_EQ(page->accounts().size(), 3u);
  Select(*page, 2);
  page->DeleteUserResponse();
  // The selection moves while the question is open, so a deletion by the row selected at the
  // answer would take "guest" instead of "boss".
  Select(*page, 1);
  alerts->answer(platform::kAlertDefault);
  ASSERT_EQ(page->accounts().size(), 2u);
  EXPECT_EQ(page->accounts()[1].name(), "guest") << "the account asked about went, not the one selected later";
}

TEST_F(UsersPage, TheOwnPasswordChecksInOrderAndTheFieldsClearOnClose) {
  auto page = Built(Table());
  page->ChangeUserPasswordResponse();
  ASSERT_EQ(page->m_pBaseView()->tag(), ROV3UserItemView::kPasswordDialogTag);
  page->m_pOldUserPasswordEdit()->setText(QStringLiteral("wrong"));
  page->SaveUserPassword();
  EXPECT_EQ(alerts->current().message, L("Configure_Account_Password_OldCheck"));
  alerts->answer(1);
  page->m_pOldUserPasswordEdit()->setText(QStringLiteral("root"));
  page->SaveUserPassword();
  EXPECT_EQ(alerts->current().message, L("Configure_Account_Password_Invalid"));
  alerts->answer(1);
  page->m_pUserPasswordEdit()->setText(QStringLiteral("new"));
  page->m_pConfirmUserPasswordEdit()->setText(QStringLiteral("new"));
  // The guarded pointer becomes null when the field is deleted. If the field still exists after
  // the close, it must be blank already.
  QPointer<BaseNSPasswordEdit> field = page->m_pUserPasswordEdit();
  page->SaveUserPassword();
  EXPECT_EQ(page->m_pBaseView(), nullptr);
  EXPECT_EQ(page->accounts()[0].passwordBytes(), "new");
  if (field) {
    EXPECT_TRUE(field->getText().isEmpty());
  }
}

TEST_F(UsersPage, SixtyFourAccountsRefuseAnotherAdd) {
  QByteArray reply = userRecord(1, "admin", "");
  for (int s = 1; s < 64; ++s) reply += userRecord(4, "u" + QByteArray::number(s), "");
  auto page = Built(reply);
  page->AddUserResponse();
  EXPECT_EQ(page->m_pBaseView(), nullptr);
  EXPECT_EQ(alerts->current().message, L("Configure_Account_MaxCount"));
}

}  // namespace

namespace {

// The keys in a dialog's title band, found by their titles.
BaseNSButton* bandKey(QWidget* dialog, const QString& title) {
  // A dialog that did not open gives null, as a missing title does; the tests assert on the key
  // before they click it.
  if (!dialog) return nullptr;
  for (BaseNSButton* key : dialog->findChildren<BaseNSButton*>()) {
    if (key->title() == title) return key;
  }
  return nullptr;
}

TEST_F(UsersPage, TheDialogsKeysSaveAndCancelAsTheirOperationsDo) {
  auto page = Built(Table());
  page->AddUserResponse();
  BaseNSButton* cancel = bandKey(page->m_pBaseView(), L("Configure_Account_User_Cancel"));
  ASSERT_NE(cancel, nullptr);
  // The keys are clicked here, where the tests above call the operations directly, so that the
  // link from key to operation is covered.
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(page->m_pBaseView(), nullptr);
  EXPECT_EQ(page->accounts().size(), 3u);

  Select(*page, 1);
  page->SetupUserResponse();
  BaseNSButton* save = bandKey(page->m_pBaseView(), L("Configure_Account_User_Save"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->tag(), 1) << "the save key of an edit";
  page->m_pUserTypeCombo()->SetLongValue(2);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(page->m_pBaseView(), nullptr);
  EXPECT_EQ(page->accounts()[1].group(), 2u);

  page->ChangeUserPasswordResponse();
  ASSERT_NE(page->m_pBaseView(), nullptr);
  EXPECT_EQ(page->m_pBaseView()->tag(), ROV3UserItemView::kPasswordDialogTag);
  page->m_pOldUserPasswordEdit()->setText(QStringLiteral("root"));
  page->m_pUserPasswordEdit()->setText(QStringLiteral("next"));
  page->m_pConfirmUserPasswordEdit()->setText(QStringLiteral("next"));
  save = bandKey(page->m_pBaseView(), L("Configure_Account_Password_Save"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->tag(), 0);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(page->m_pBaseView(), nullptr);
  EXPECT_EQ(page->accounts()[0].passwordBytes(), "next");

  page->ChangeUserPasswordResponse();
  cancel = bandKey(page->m_pBaseView(), L("Configure_Account_Password_Cancel"));
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(page->m_pBaseView(), nullptr);
}

// Pictures of the users page and of its two dialogs for a person to look
// at (pageshots: where they go, what each is checked for).
TEST_F(UsersPage, Screenshots) {
  frame.videoChannels = 12;
  auto page = Built(Table());
  auto shoot = [&](const char* name) {
    page->show();
    QCoreApplication::processEvents();
    pageshots::take(*page, name);
  };
  // Row 1 is selected because an edit of the administrator in row 0 would end in an alert and
  // leave no dialog to picture.
  Select(*page, 1);
  shoot("users");
  page->AddUserResponse();
  shoot("users-add");
  page->CancelUserResponse();
  page->SetupUserResponse();
  shoot("users-edit");
  page->CancelUserResponse();
  page->ChangeUserPasswordResponse();
  shoot("users-password");
  page->CancelUserPassword();
}

}  // namespace
