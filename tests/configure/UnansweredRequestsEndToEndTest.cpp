// Recorders that lose a request to enter configure mode or a save, answer
// one late, or never tell their capabilities, end to end against the
// simulated recorder: every wait ends and is told, each acknowledgement goes
// to its own request, and no page saves what its controls could not show.
// Every Save is pressed on the page's key; the test clock drives the waits.
#include "ConfigureLinkRig.h"
#include "configure/DVRLocalItemView.h"
#include "configure/ROV3BasicItemView.h"
#include "configure/ROV3LiveItemView.h"
#include "configure/records/ConfigReplyWait.h"
#include "device/AcknowledgedRequests.h"
#include "ui/BaseNSComboBox.h"

using linktest::spinFor;
using linktest::spinUntil;

namespace {

constexpr int64_t kAckWait = device::AcknowledgedRequests::kWaitMilliseconds;

class UnansweredRequests : public configuretest::ConfigureLinkRig {
 protected:
  UnansweredRequests() : ConfigureLinkRig("unanswered-requests-e2e") {}

  // A plausible recorder, connected, and an entry's page built from its reply.
  ConfigureItemBaseView* ConnectedOn(int group, int tag) {
    recorder.configStore().fillPlausible(4, 4, 2);
    Connect();
    return OpenBuilt(group, tag);
  }
  // Save goes and the recorder's answer is told.
  void SavesAndIsTold(ConfigureItemBaseView* page) {
    EXPECT_FALSE(Saved(page).isEmpty());
    EXPECT_EQ(Tip(page), Text("Configure_Save_Succeed"));
  }
  qsizetype Sent(uint32_t command) const { return recorder.packetsWith(command).size(); }
  // Presses Save and waits until the recorder has the block.
  void PressSaveAndWait(ConfigureItemBaseView* page) {
    const auto before = Sent(0x404);
    PressSaveKey(page);
    ASSERT_TRUE(spinUntil([&] { return Sent(0x404) > before; })) << "tip: " << Tip(page).toStdString();
    spinFor(50);
  }
  // Runs the test clock to the end of the acknowledgement's wait, checking
  // that the frame still waits 1 ms before it.
  void RunOutTheAcknowledgementsWait() {
    const auto told = alerts->shown().size();
    clock.advance(kAckWait - 1);
    EXPECT_TRUE(frame->overlayShowing()) << "a slow recorder is still waited for";
    EXPECT_EQ(alerts->shown().size(), told);
    clock.advance(1);
    EXPECT_FALSE(frame->overlayShowing());
  }
  // The tags of the tree's rows drawn as chosen.
  QList<int> LitRows() const {
    QList<int> lit;
    for (NSActionColorView* row : frame->rowViews()) {
      if (row && row->red() == 0 && row->green() == 0 && row->blue() == 1) lit << row->tag();
    }
    return lit;
  }
};

// ---- an acknowledgement that never comes, or comes late

// Save on Live, and the recorder loses the save: after the wait the overlay
// goes and the operator is told that it is not known whether the recorder
// took it. Leaving and entering again, the entry's answer opens the entry
// (not "Settings saved."), and the next save's answer is its own.
TEST_F(UnansweredRequests, ASaveNeverAnsweredIsToldAndTheNextEntryAndSaveGetTheirOwnAnswers) {
  auto& store = recorder.configStore();
  ConfigureItemBaseView* live = ConnectedOn(3, 3);
  ASSERT_TRUE(live);
  store.lostCommands = {0x404};
  PressSaveAndWait(live);
  RunOutTheAcknowledgementsWait();
  EXPECT_EQ(AlertTexts(), QStringList{Text("Configure_Save_No_Answer")});
  alerts->answer(1);
  EXPECT_NE(Tip(live), Text("Configure_Save_Succeed"));
  store.lostCommands.clear();

  const auto leaves = Sent(0x402);
  Click(1);
  EXPECT_TRUE(spinUntil([&] { return Sent(0x402) > leaves; })) << "the leave goes out";
  ConfigureItemBaseView* basic = OpenBuilt(2, 2);
  ASSERT_TRUE(qobject_cast<ROV3BasicItemView*>(basic));
  EXPECT_TRUE(frame->m_bEnterConfigure());
  EXPECT_FALSE(AlertTexts().contains(Text("Configure_Save_Succeed"))) << AlertTexts().join("; ").toStdString();
  SavesAndIsTold(basic);
  EXPECT_EQ(AlertTexts().size(), 1);
}

// The request to enter is lost: after the wait the overlay goes and the
// operator is told; the recorder may be inside configure mode, so choosing
// Local sends the leave, and choosing the entry again asks once more.
TEST_F(UnansweredRequests, AnEntryNeverAnsweredIsToldAndALeaveStillGoesOut) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  Connect();
  store.lostCommands = {0x401};
  Click(2);
  ASSERT_TRUE(spinUntil([&] { return Sent(0x401) == 1; }));
  spinFor(50);
  RunOutTheAcknowledgementsWait();
  EXPECT_EQ(AlertTexts(), QStringList{Text("Configure_Enter_No_Answer")});
  alerts->answer(1);
  EXPECT_FALSE(frame->m_bEnterConfigure());

  Click(1);
  EXPECT_TRUE(spinUntil([&] { return Sent(0x402) == 1; })) << "the recorder may be inside: the leave goes out";
  store.lostCommands.clear();
  ConfigureItemBaseView* basic = OpenBuilt(2, 2);
  ASSERT_TRUE(qobject_cast<ROV3BasicItemView*>(basic));
  SavesAndIsTold(basic);
}

// The save's answer comes after its wait ran out: it is dropped, the
// operator is not told "Settings saved.", and the next save's answer is
// its own.
TEST_F(UnansweredRequests, ASaveAnswerAfterItsWaitIsDropped) {
  auto& store = recorder.configStore();
  ConfigureItemBaseView* live = ConnectedOn(3, 3);
  ASSERT_TRUE(live);
  store.saveRefused = true;
  store.holdSaveAnswers = true;
  PressSaveAndWait(live);
  RunOutTheAcknowledgementsWait();
  EXPECT_EQ(AlertTexts(), QStringList{Text("Configure_Save_No_Answer")});
  alerts->answer(1);
  store.holdSaveAnswers = false;
  store.saveRefused = false;
  ReleaseHeldBlocks();
  spinFor(200);
  EXPECT_EQ(AlertTexts().size(), 1) << AlertTexts().join("; ").toStdString();
  EXPECT_NE(Tip(live), Text("Configure_Save_Failed")) << "the late refusal answers nothing that waits";
  SavesAndIsTold(live);
}

// ---- a late answer ahead of the next save's own

struct CrossingCase {
  const char* name;
  int group;
  int entry;
  // The first save is refused (the second taken), or taken (the second refused).
  bool firstRefused;
  // Between the two the operator picks another video output (Basic).
  bool changeOutput;
};

class CrossedAnswers : public UnansweredRequests, public ::testing::WithParamInterface<CrossingCase> {};

// A recorder that answers in order but slowly: the first save's answer
// comes after its wait, ahead of the answer to the save pressed again at
// once, and nothing tells the two apart. The second save is told as not
// known (the recorder did answer: an earlier answer was owed), never with
// the other save's verdict; the late second answer answers nothing. The output change stays unsaved, so the next Save
// carries it and the recorder ends with it.
TEST_P(CrossedAnswers, TheNextSaveIsToldAsNotKnown) {
  const CrossingCase c = GetParam();
  auto& store = recorder.configStore();
  ConfigureItemBaseView* page = ConnectedOn(c.group, c.entry);
  ASSERT_TRUE(page);
  store.saveRefused = c.firstRefused;
  store.holdSaveAnswers = true;
  PressSaveAndWait(page);
  RunOutTheAcknowledgementsWait();
  ASSERT_EQ(AlertTexts(), QStringList{Text("Configure_Save_No_Answer")});
  alerts->answer(1);
  store.holdSaveAnswers = false;
  store.saveRefused = !c.firstRefused;
  uint32_t chosen = 0;
  auto* basic = qobject_cast<ROV3BasicItemView*>(page);
  if (c.changeOutput) {
    ASSERT_TRUE(basic);
    chosen = configuretest::get32(store.current(276), 0) == 8 ? 4 : 8;
    basic->combo(ROV3BasicItemView::VideoOutput)->SetLongValue(chosen);
    basic->ComboBoxNotify(ROV3BasicItemView::VideoOutput);
  }
  PressSaveAndWait(page);
  store.saveRefused = false;
  ReleaseHeldBlocks();
  ASSERT_TRUE(spinUntil([&] { return !frame->overlayShowing(); })) << "the second save's wait ends";
  spinFor(100);
  EXPECT_EQ(AlertTexts(), (QStringList{Text("Configure_Save_No_Answer"), Text("Configure_Save_Answer_Not_Known")}));
  EXPECT_NE(Tip(page), Text("Configure_Save_Succeed"));
  EXPECT_NE(Tip(page), Text("Configure_Save_Failed"));
  alerts->answer(1);

  const QByteArray block = Saved(page);
  EXPECT_EQ(Tip(page), Text("Configure_Save_Succeed")) << "nothing is owed any more";
  if (c.changeOutput) {
    const QByteArray output = ItemOf(block, 276);
    ASSERT_EQ(output.size(), 4) << "the output goes again";
    EXPECT_EQ(configuretest::get32(output, 0), chosen);
    EXPECT_EQ(configuretest::get32(store.current(276), 0), chosen);
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, CrossedAnswers,
                         ::testing::Values(CrossingCase{"LiveLateYesThenRefused", 3, 3, false, false},
                                           CrossingCase{"LiveLateNoThenTaken", 3, 3, true, false},
                                           CrossingCase{"BasicLateYesThenRefusedOutput", 2, 2, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an answer owed for good: every later save answered at once

struct OwedCase {
  const char* name;
  int group;
  int entry;
  // The later saves are refused (else taken).
  bool laterRefused;
};

class OwedAnswer : public UnansweredRequests, public ::testing::WithParamInterface<OwedCase> {};

// The recorder lost a save, so its answer is owed for good, and the answer
// to each later Save, which the recorder gives at once, may be that one:
// each is told that an earlier answer is owed and it is not known whether
// the settings were taken, never that the recorder did not answer nor with
// a verdict. Choosing the entry again settles it: Save is told its own answer.
TEST_P(OwedAnswer, EveryLaterSaveIsToldThatAnEarlierAnswerIsOwed) {
  const OwedCase c = GetParam();
  auto& store = recorder.configStore();
  ConfigureItemBaseView* page = ConnectedOn(c.group, c.entry);
  ASSERT_TRUE(page);
  store.lostCommands = {0x404};
  PressSaveAndWait(page);
  RunOutTheAcknowledgementsWait();
  ASSERT_EQ(AlertTexts(), QStringList{Text("Configure_Save_No_Answer")});
  alerts->answer(1);
  store.lostCommands.clear();
  store.saveRefused = c.laterRefused;
  for (int press = 1; press <= 2; ++press) {
    PressSaveAndWait(page);
    ASSERT_TRUE(spinUntil([&] { return alerts->isShowing() && !frame->overlayShowing(); })) << "Save " << press;
    EXPECT_EQ(AlertTexts().size(), press + 1);
    EXPECT_EQ(AlertTexts().last(), Text("Configure_Save_Answer_Not_Known")) << "Save " << press;
    EXPECT_NE(Tip(page), Text("Configure_Save_Succeed"));
    EXPECT_NE(Tip(page), Text("Configure_Save_Failed"));
    alerts->answer(1);
  }
  store.saveRefused = false;
  page = OpenBuilt(c.group, c.entry);
  ASSERT_TRUE(page);
  SavesAndIsTold(page);
  EXPECT_EQ(AlertTexts().size(), 3) << AlertTexts().join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, OwedAnswer,
                         ::testing::Values(OwedCase{"LiveTaken", 3, 3, false}, OwedCase{"LiveRefused", 3, 3, true},
                                           OwedCase{"BasicTaken", 2, 2, false},
                                           OwedCase{"RecordingTaken", 4, 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save the recorder lost: its answer never comes, so the next one's
// cannot be taken for its own until the recorder shows it answered
// everything before; its reply to the entry chosen again does.
TEST_F(UnansweredRequests, AReplyToALaterQuerySettlesWhatIsOwed) {
  auto& store = recorder.configStore();
  ConfigureItemBaseView* live = ConnectedOn(3, 3);
  ASSERT_TRUE(live);
  store.lostCommands = {0x404};
  PressSaveAndWait(live);
  RunOutTheAcknowledgementsWait();
  alerts->answer(1);
  store.lostCommands.clear();
  live = OpenBuilt(3, 3);
  ASSERT_TRUE(live);
  SavesAndIsTold(live);
  EXPECT_EQ(AlertTexts().size(), 1) << AlertTexts().join("; ").toStdString();
}

// ---- an entry that did not open

struct UnopenedEntryCase {
  const char* name;
  // The late refusal of a save comes ahead of the entry's answer (else the
  // request to enter is lost).
  bool crossesLateRefusal;
  const char* told;
};

class UnopenedEntry : public UnansweredRequests, public ::testing::WithParamInterface<UnopenedEntryCase> {};

// Live is chosen from the local page and its entry does not open: the
// recorder lost the request, or an earlier save's refusal, past its wait,
// came ahead of the entry's answer and cannot be told from it. The operator
// is told which, the local page stays and the tree lights it, not Live;
// choosing Live again opens it and its Save is told its own answer.
TEST_P(UnopenedEntry, TheTreeLightsThePageOnShow) {
  const UnopenedEntryCase c = GetParam();
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  Connect();
  if (c.crossesLateRefusal) {
    ConfigureItemBaseView* live = OpenBuilt(3, 3);
    ASSERT_TRUE(live);
    store.saveRefused = true;
    store.holdSaveAnswers = true;
    PressSaveAndWait(live);
    RunOutTheAcknowledgementsWait();
    ASSERT_EQ(AlertTexts(), QStringList{Text("Configure_Save_No_Answer")});
    alerts->answer(1);
    store.holdSaveAnswers = false;
    store.saveRefused = false;
    const auto leaves = Sent(0x402);
    Click(1);
    ASSERT_TRUE(spinUntil([&] { return Sent(0x402) > leaves; }));
  } else {
    store.lostCommands = {0x401};
  }
  ASSERT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
  const auto told = AlertTexts().size();
  const auto enters = Sent(0x401);
  Click(3);
  ASSERT_TRUE(spinUntil([&] { return Sent(0x401) > enters; }));
  spinFor(50);
  if (c.crossesLateRefusal) ReleaseHeldBlocks();
  else RunOutTheAcknowledgementsWait();
  ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  spinFor(100);
  EXPECT_EQ(AlertTexts().mid(told), QStringList{Text(c.told)});
  alerts->answer(1);
  EXPECT_FALSE(frame->overlayShowing());
  EXPECT_TRUE(qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView()));
  EXPECT_EQ(LitRows(), QList<int>{1});
  EXPECT_EQ(frame->m_pSelectConfig(), frame->rowView(1));
  EXPECT_EQ(frame->m_iSelectedItem(), 1);

  store.lostCommands.clear();
  ConfigureItemBaseView* live = OpenBuilt(3, 3);
  ASSERT_TRUE(qobject_cast<ROV3LiveItemView*>(live));
  EXPECT_EQ(LitRows(), QList<int>{3});
  SavesAndIsTold(live);
  EXPECT_EQ(AlertTexts().size(), told + 1) << AlertTexts().join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entries, UnopenedEntry,
                         ::testing::Values(UnopenedEntryCase{"RequestLost", false, "Configure_Enter_No_Answer"},
                                           UnopenedEntryCase{"CrossesALateRefusal", true,
                                                             "Configure_Enter_Answer_Not_Known"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a query left unanswered, then a page asking some of its items

// The capabilities' query is lost; after its wait PTZ > Advanced asks for
// its lists and the recorder answers at once: the answer is the page's.
TEST_F(UnansweredRequests, APageAfterTheLostCapabilitiesQueryTakesItsOwnAnswer) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  store.setPtz(0, 2, 1);
  store.lostQueries = {0xFC01};
  Connect();
  Click(8);
  Click(27);
  ASSERT_TRUE(spinUntil([&] { return !recorder.packetsWith(0x403).isEmpty(); }));
  spinFor(50);
  clock.advance(configure::ConfigReplyWait::kMilliseconds);
  ASSERT_EQ(AlertTexts(), QStringList{Text("Configure_Query_No_Answer")});
  alerts->answer(1);
  store.lostQueries.clear();
  ConfigureItemBaseView* page = OpenBuilt(8, 27);
  ASSERT_TRUE(page);
  EXPECT_TRUE(frame->ptzLists().presetsReadWhole(0));
  SavesAndIsTold(page);
}

// The page's query goes unanswered in time; Default is pressed and its
// answer comes behind the late one: the page shows the factory values,
// never the late current ones as defaults.
TEST_F(UnansweredRequests, ADefaultAfterAQueryLeftUnansweredShowsTheDefaults) {
  auto& store = recorder.configStore();
  ASSERT_TRUE(ConnectedOn(3, 3));
  store.heldReplies = {259};
  const auto asked = store.queries().size();
  Click(2);
  ASSERT_TRUE(spinUntil([&] { return store.queries().size() > asked; }));
  spinFor(50);
  clock.advance(configure::ConfigReplyWait::kMilliseconds);
  ASSERT_EQ(AlertTexts(), QStringList{Text("Configure_Query_No_Answer")});
  alerts->answer(1);
  store.heldReplies.clear();
  auto* basic = qobject_cast<ROV3BasicItemView*>(frame->m_pConfigureBaseView());
  ASSERT_TRUE(basic && basic->m_pBaseViewDefaultBtn());
  basic->m_pBaseViewDefaultBtn()->click();
  ASSERT_TRUE(spinUntil([&] { return !recorder.packetsWith(0x405).isEmpty(); }));
  spinFor(50);
  ReleaseHeldBlocks();
  ASSERT_TRUE(spinUntil([&] { return frame->saveJudge().builtFromReply(0) && !frame->overlayShowing(); }));
  spinFor(100);
  const QByteArray factory = store.item(259).factory.left(36).split('\0').first();
  ASSERT_NE(factory, store.current(259).left(36).split('\0').first());
  EXPECT_EQ(basic->m_pDeviceName()->getText(), QString::fromLatin1(factory));
}

// ---- a reply that trickles in

// One reply packet that takes 20 s to come, a piece every 5 s: the wait
// goes on while its bytes come, and the page is built from it.
TEST_F(UnansweredRequests, AReplyTricklingInForTwentySecondsIsTaken) {
  auto& store = recorder.configStore();
  ASSERT_TRUE(ConnectedOn(3, 3));
  // Nothing of the recorder's own comes between the pieces.
  recorder.config().answerHeartbeats = false;
  recorder.config().holdAnswers = true;
  const auto asked = store.queries().size();
  Click(2);
  ASSERT_TRUE(spinUntil([&] { return store.queries().size() > asked; }));
  spinFor(50);
  const QByteArray reply = recorder.takeHeldAnswers();
  recorder.config().holdAnswers = false;
  ASSERT_GT(reply.size(), 4 * 24);
  const qsizetype piece = (reply.size() + 3) / 4;
  for (qsizetype at = 0; at < reply.size(); at += piece) {
    clock.advance(5000);
    recorder.answer(reply.mid(at, piece));
    spinFor(150);
    EXPECT_TRUE(alerts->shown().isEmpty()) << "given up at byte " << at;
  }
  ConfigureItemBaseView* basic = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    basic = qobject_cast<ROV3BasicItemView*>(frame->m_pConfigureBaseView());
    return basic && frame->saveJudge().builtFromReply(basic->m_iSelectSubItem) && !frame->overlayShowing();
  }));
  SavesAndIsTold(basic);
}

// ---- a client held up while it waits for a reply

// The client is stopped for longer than the reply wait while the recorder
// holds its answer back: at the resume the wait starts again, so the
// recorder is not blamed for the client's own pause.
class PausedReplyWait : public UnansweredRequests {
 protected:
  static constexpr int64_t kReplyWait = configure::ConfigReplyWait::kMilliseconds;

  // Basic is chosen in the tree, its query's answer is held, and the client is held up
  // well past the wait's end.
  void RefreshAndHoldUpTheClient() {
    auto& store = recorder.configStore();
    ASSERT_TRUE(ConnectedOn(3, 3));
    recorder.config().holdAnswers = true;
    const auto asked = store.queries().size();
    Click(2);
    ASSERT_TRUE(spinUntil([&] { return store.queries().size() > asked; }));
    spinFor(50);
    clock.stall(kReplyWait + 10000);
    clock.advance(0);
    spinFor(50);
    EXPECT_TRUE(alerts->shown().isEmpty()) << AlertTexts().join("; ").toStdString();
    EXPECT_TRUE(frame->overlayShowing()) << "the wait starts again from the resume";
  }
};

TEST_F(PausedReplyWait, ARecorderThatNeverAnswersIsToldAWholeWaitAfterTheResume) {
  RefreshAndHoldUpTheClient();
  clock.advance(kReplyWait - 1);
  spinFor(50);
  EXPECT_TRUE(alerts->shown().isEmpty()) << AlertTexts().join("; ").toStdString();
  clock.advance(1);
  EXPECT_EQ(AlertTexts(), QStringList{Text("Configure_Query_No_Answer")});
  EXPECT_FALSE(frame->overlayShowing());
}

TEST_F(PausedReplyWait, AReplyThatComesAfterTheResumeIsTaken) {
  RefreshAndHoldUpTheClient();
  clock.advance(kReplyWait / 2);
  const QByteArray held = recorder.takeHeldAnswers();
  recorder.config().holdAnswers = false;
  ASSERT_FALSE(held.isEmpty());
  recorder.answer(held);
  ConfigureItemBaseView* basic = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    basic = qobject_cast<ROV3BasicItemView*>(frame->m_pConfigureBaseView());
    return basic && frame->saveJudge().builtFromReply(basic->m_iSelectSubItem) && !frame->overlayShowing();
  }));
  EXPECT_TRUE(alerts->shown().isEmpty()) << AlertTexts().join("; ").toStdString();
  SavesAndIsTold(basic);
}

// ---- an edit while the rest of a reply is on its way

// Basic comes in two blocks seconds apart; between them the operator
// renames the recorder (an item of the first block) and picks another
// video output (one of the second): the rest refills the page and both
// changes stay; Save sends them, and the recorder's own values for the rest.
TEST_F(UnansweredRequests, EditsMadeBeforeTheRestOfAReplyStay) {
  auto& store = recorder.configStore();
  auto* basic = qobject_cast<ROV3BasicItemView*>(BasicFromHalfItsReply());
  ASSERT_TRUE(basic && basic->m_pDeviceName());
  ASSERT_FALSE(frame->saveJudge().ledger().delivered(280)) << "the rest is still to come";
  basic->m_pDeviceName()->selectAll();
  QTest::keyClicks(basic->m_pDeviceName(), "Yard");
  const uint32_t held = configuretest::get32(store.current(276), 0);
  const uint32_t chosen = held == 8 ? 4 : 8;
  basic->combo(ROV3BasicItemView::VideoOutput)->SetLongValue(chosen);
  basic->ComboBoxNotify(ROV3BasicItemView::VideoOutput);
  const QMap<int, QByteArray> before = Held({258, 261, 266, 267, 269, 270, 272, 274, 280});

  store.holdSecondBlocks = false;
  ReleaseHeldBlocks();
  ASSERT_TRUE(spinUntil([&] { return frame->saveJudge().ledger().delivered(280) && !frame->overlayShowing(); }));
  ASSERT_EQ(frame->m_pConfigureBaseView(), basic);
  EXPECT_EQ(basic->m_pDeviceName()->getText(), "Yard");
  EXPECT_EQ(basic->combo(ROV3BasicItemView::VideoOutput)->GetLongValue(), static_cast<int32_t>(chosen));
  const QByteArray block = Saved(basic);
  EXPECT_EQ(ItemOf(block, 259).left(5), QByteArray("Yard\0", 5));
  const QByteArray output = ItemOf(block, 276);
  ASSERT_EQ(output.size(), 4) << "the output the operator picked goes";
  EXPECT_EQ(configuretest::get32(output, 0), chosen);
  ExpectCarriedAsHeld(block, before);
  EXPECT_EQ(Tip(basic), Text("Configure_Save_Succeed"));
}

// ---- capabilities that come late, or never

struct CapabilityCase {
  const char* name;
  int group;
  int entry;
  int item;
};

class CapabilityPages : public UnansweredRequests, public ::testing::WithParamInterface<CapabilityCase> {};

// The capabilities' reply comes after the query's wait: it is still taken,
// and Save sends the recorder's own values, byte for byte.
TEST_P(CapabilityPages, LateCapabilitiesAreTaken) {
  const CapabilityCase c = GetParam();
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  store.heldReplies = {0xFC01};
  Connect();
  Click(c.group);
  Click(c.entry);
  ASSERT_TRUE(spinUntil([&] { return !store.queries().isEmpty(); }));
  spinFor(50);
  clock.advance(configure::ConfigReplyWait::kMilliseconds);
  ASSERT_EQ(AlertTexts(), QStringList{Text("Configure_Query_No_Answer")});
  alerts->answer(1);
  store.heldReplies.clear();
  ReleaseHeldBlocks();
  spinFor(200);
  const QByteArray before = store.current(static_cast<uint16_t>(c.item));
  ConfigureItemBaseView* page = OpenBuilt(c.group, c.entry);
  ASSERT_TRUE(page);
  const QByteArray block = Saved(page);
  EXPECT_EQ(ItemOf(block, c.item).toHex(), before.toHex());
  EXPECT_EQ(Tip(page), Text("Configure_Save_Succeed"));
}

// A recorder that never tells the capabilities a page's choices are made
// of: the page opens, its Save is refused and told, nothing is sent.
TEST_P(CapabilityPages, UnknownCapabilitiesRefuseTheSave) {
  const CapabilityCase c = GetParam();
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  for (int id = 0xFC01; id <= 0xFC3A; ++id) store.omitted.insert(static_cast<uint16_t>(id));
  Connect();
  ConfigureItemBaseView* page = OpenBuilt(c.group, c.entry);
  ASSERT_TRUE(page);
  EXPECT_EQ(SavesSent(page), 0);
  EXPECT_EQ(Tip(page), Text("Configure_Save_Capabilities_Unknown"));
}

// The recorder lost the entry's capability query: once its wait ran out,
// choosing the entry asks the capabilities the page needs again, ahead of
// the page's own items, and Save sends the recorder's own values, byte for
// byte (the tip of a refused Save says to choose the entry again).
TEST_P(CapabilityPages, ChoosingTheEntryAsksTheCapabilitiesNotToldAgain) {
  const CapabilityCase c = GetParam();
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  store.lostCommands = {0x403};
  Connect();
  Click(c.group);
  Click(c.entry);
  ASSERT_TRUE(spinUntil([&] { return Sent(0x403) == 1; }));
  spinFor(50);
  clock.advance(configure::ConfigReplyWait::kMilliseconds);
  ASSERT_EQ(AlertTexts(), QStringList{Text("Configure_Query_No_Answer")});
  alerts->answer(1);
  store.lostCommands.clear();
  const QByteArray before = store.current(static_cast<uint16_t>(c.item));
  ConfigureItemBaseView* page = OpenBuilt(c.group, c.entry);
  ASSERT_TRUE(page);
  const auto queries = store.queries();
  ASSERT_GE(queries.size(), 2);
  const QList<uint16_t> capabilities = queries[queries.size() - 2];
  ASSERT_FALSE(capabilities.isEmpty());
  for (uint16_t id : capabilities) EXPECT_TRUE(id >= 0xFC01 && id <= 0xFC3A) << id;
  EXPECT_FALSE(queries.last().contains(0xFC01));
  const QByteArray block = Saved(page);
  EXPECT_EQ(ItemOf(block, c.item).toHex(), before.toHex());
  EXPECT_EQ(Tip(page), Text("Configure_Save_Succeed"));
}

INSTANTIATE_TEST_SUITE_P(Entries, CapabilityPages,
                         ::testing::Values(CapabilityCase{"MainStream", 4, 10, 1025},
                                           CapabilityCase{"SerialPort", 8, 26, 515}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a refused Basic save keeps the output change

// The video output changed and saved, the recorder refuses: the next Save
// carries the output again, and the recorder ends with it.
TEST_F(UnansweredRequests, ARefusedBasicSaveKeepsTheVideoOutputChange) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  Connect();
  auto* basic = qobject_cast<ROV3BasicItemView*>(OpenBuilt(2, 2));
  ASSERT_TRUE(basic);
  const uint32_t held = configuretest::get32(store.current(276), 0);
  const uint32_t chosen = held == 8 ? 4 : 8;
  basic->combo(ROV3BasicItemView::VideoOutput)->SetLongValue(chosen);
  basic->ComboBoxNotify(ROV3BasicItemView::VideoOutput);
  store.saveRefused = true;
  const QByteArray first = ItemOf(Saved(basic), 276);
  ASSERT_EQ(first.size(), 4);
  EXPECT_EQ(configuretest::get32(first, 0), chosen);
  EXPECT_EQ(Tip(basic), Text("Configure_Save_Failed"));
  store.saveRefused = false;
  const QByteArray again = ItemOf(Saved(basic), 276);
  ASSERT_EQ(again.size(), 4) << "the output goes again";
  EXPECT_EQ(configuretest::get32(again, 0), chosen);
  EXPECT_EQ(configuretest::get32(store.current(276), 0), chosen);
  EXPECT_TRUE(ItemOf(Saved(basic), 276).isEmpty()) << "once taken it goes no more";
}

}  // namespace
