// Each reply block goes to the query that asked it, end to end against the
// simulated recorder: a block of a replaced query builds, refills and saves
// nothing; replies are judged as the pages read them; items the device has
// no records of hold nothing back. Every Save is pressed on the page's key
// and compared with what the recorder held before it was pressed.
#include "ConfigureLinkRig.h"
#include "SimBytes.h"
#include "configure/DVRLocalItemView.h"
#include "configure/ROV3PTZItemView.h"
#include "configure/records/PtzLists.h"
#include "device/ConfigBlockReader.h"
#include "ui/BaseNSComboBox.h"
#include "ui/GlobalFunctions.h"

using linktest::spinFor;
using linktest::spinUntil;
using sim::SimBytes;

namespace {

QString attributionText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

std::span<const uint8_t> spanOf(const QByteArray& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

QByteArray bytesOf(std::span<const uint8_t> span) {
  return QByteArray(reinterpret_cast<const char*>(span.data()), static_cast<qsizetype>(span.size()));
}

// A channel's cruises as names and point counts, read as the frame reads them.
QStringList cruisesOf(const QByteArray& payload, int count) {
  configure::PtzLists lists;
  lists.readCruises(0, spanOf(payload), count);
  QStringList out;
  for (const auto* cruise : lists.GetChannelCruiseAtomArray(0)) {
    out << QString::fromStdString(cruise->m_strCrusieName()) + ":" + QString::number(cruise->m_PresetArray().size());
  }
  return out;
}

class ReplyAttributionEndToEnd : public configuretest::ConfigureLinkRig {
 protected:
  ReplyAttributionEndToEnd() : ConfigureLinkRig("reply-attribution-e2e") {}

  ConfigureItemBaseView* Open(int group, int tag) { return OpenBuilt(group, tag); }
  // From now on the recorder answers in two blocks, the second one (and all
  // it answers after it) held until released.
  void SplitAndHold() {
    recorder.configStore().splitReplies = true;
    recorder.configStore().holdSecondBlocks = true;
  }
  void Answered() { EXPECT_TRUE(spinUntil([&] { return !frame->overlayShowing(); })); }
};

// ---- a reply in two blocks, its query replaced while the second comes

struct Replacement {
  const char* name;
  bool defaults;
};

class PtzAdvancedWhileCruisesCome : public ReplyAttributionEndToEnd,
                                    public ::testing::WithParamInterface<Replacement> {};

// The presets come first, the cruises later; meanwhile the operator presses
// Default or clicks the entry again. Each channel's lists come from the
// latest query's reply alone: Save sends the cruises the recorder held
// (current or factory) once, never the two replies' together.
TEST_P(PtzAdvancedWhileCruisesCome, SaveSendsTheLatestRepliesCruisesOnly) {
  const Replacement replacement = GetParam();
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  // The factory cruises: as many as the current ones (the recorder's head
  // counts them alike), other names and points.
  QByteArray factory;
  for (uint32_t c = 0; c < 2; ++c) {
    SimBytes::u32(factory, c + 1);
    SimBytes::u32(factory, c + 1);
    SimBytes::text(factory, "Factory tour " + QByteArray::number(c + 1), 36);
    SimBytes::u32(factory, 96 + 4 * c);
  }
  for (uint32_t p = 0; p < 3; ++p) {
    SimBytes::u8(factory, 2 + p);
    SimBytes::u8(factory, 3);
    SimBytes::u16(factory, 10);
  }
  store.setFactory(0xF840, factory);
  Connect();
  auto* page = qobject_cast<ROV3PTZItemView*>(Open(8, 27));
  ASSERT_TRUE(page);
  const sim::SimConfigStore::Item held = store.item(0xF840);
  const QStringList expected =
      cruisesOf(replacement.defaults ? held.factory : held.current, held.elementCount);
  ASSERT_EQ(expected.size(), 2);
  ASSERT_NE(cruisesOf(held.factory, 2), cruisesOf(held.current, 2));

  SplitAndHold();
  Click(27);
  Answered();
  const qsizetype asked = store.queries().size();
  if (replacement.defaults) {
    ASSERT_TRUE(page->m_pBaseViewDefaultBtn());
    page->m_pBaseViewDefaultBtn()->click();
  } else {
    Click(27);
  }
  // The second query's answer waits behind the first one's cruises.
  ASSERT_TRUE(spinUntil([&] { return store.queries().size() > asked; }));
  store.holdSecondBlocks = false;
  ReleaseHeldBlocks();
  ASSERT_TRUE(spinUntil([&] { return !frame->overlayShowing(); }));
  spinFor(150);
  page = qobject_cast<ROV3PTZItemView*>(frame->m_pConfigureBaseView());
  ASSERT_TRUE(page);

  const QByteArray block = Saved(page);
  const device::ConfigBlockReader reader(spanOf(block));
  const device::ConfigBlockItem* saved = reader.find(0xF840);
  ASSERT_TRUE(saved);
  EXPECT_EQ(cruisesOf(bytesOf(saved->payload), saved->elementCount), expected);
  EXPECT_TRUE(spinUntil([&] { return Tip(page) == attributionText("Configure_Save_Succeed"); }));
}

INSTANTIATE_TEST_SUITE_P(Replacements, PtzAdvancedWhileCruisesCome,
                         ::testing::Values(Replacement{"DefaultPressed", true}, Replacement{"EntryClickedAgain", false}),
                         [](const ::testing::TestParamInfo<Replacement>& info) { return std::string(info.param.name); });

// A device page's reply comes in two blocks; the operator goes to the local
// page before the second. It never reaches the local page: its controls are
// built once and an unsaved edit stays.
TEST_F(ReplyAttributionEndToEnd, ALateReplyNeverRebuildsTheLocalPage) {
  recorder.configStore().fillPlausible(4, 4, 2);
  Connect();
  ASSERT_TRUE(Open(3, 3));
  SplitAndHold();
  Click(3);
  Answered();
  recorder.configStore().holdSecondBlocks = false;
  Click(1);
  auto* local = qobject_cast<DVRLocalItemView*>(frame->m_pConfigureBaseView());
  ASSERT_TRUE(local && local->m_pRecordClipSize());
  const qsizetype combos = local->findChildren<BaseNSComboBox*>().size();
  BaseNSComboBox* clip = local->m_pRecordClipSize();
  const int edited = clip->GetIntValue() == 8 ? 10 : 8;
  clip->SetIntVale(edited);
  ASSERT_EQ(clip->GetIntValue(), edited);
  ReleaseHeldBlocks();
  spinFor(200);
  ASSERT_EQ(frame->m_pConfigureBaseView(), local);
  EXPECT_EQ(local->findChildren<BaseNSComboBox*>().size(), combos);
  EXPECT_EQ(local->m_pRecordClipSize(), clip);
  EXPECT_EQ(clip->GetIntValue(), edited) << "the unsaved edit stays";
}

// ---- replies read as the pages read them

// A recorder that fills the element length loosely (the live names as one
// element of 144 bytes, counted 4): the bytes cover what the save sends,
// which goes as the recorder held it.
TEST_F(ReplyAttributionEndToEnd, ALooseElementLengthHoldsNothingBack) {
  auto& store = recorder.configStore();
  store.fillPlausible(4, 4, 2);
  store.setItem(513, store.current(513), 4, 144);
  ASSERT_EQ(store.current(513).size(), 144);
  Connect();
  ConfigureItemBaseView* page = Open(3, 3);
  ASSERT_TRUE(page);
  const QByteArray names = store.current(513);
  const QByteArray flags = store.current(514);
  const QByteArray block = Saved(page);
  const device::ConfigBlockReader reader(spanOf(block));
  ASSERT_TRUE(reader.find(513) && reader.find(514));
  EXPECT_EQ(bytesOf(reader.find(513)->payload).toHex(), names.toHex());
  EXPECT_EQ(bytesOf(reader.find(514)->payload).toHex(), flags.toHex());
}

// ---- items of no records on this device

struct NoRecords {
  const char* name;
  int group;
  int tag;
  uint8_t audioInputs;
  uint8_t sensorInputs;
  uint8_t alarmOutputs;
  QList<uint16_t> omitted;
  // The save goes (else it is held back and told).
  bool saves;
};

class ItemsOfNoRecords : public ReplyAttributionEndToEnd, public ::testing::WithParamInterface<NoRecords> {};

// A recorder leaves out the items its own counts say it has no records of:
// Save goes, those items carry no records and every other item goes as the
// recorder held it. A preset list that never came is never saved back.
TEST_P(ItemsOfNoRecords, HoldNothingBack) {
  const NoRecords kind = GetParam();
  recorder.config().audioInputs = kind.audioInputs;
  recorder.config().sensorInputs = kind.sensorInputs;
  recorder.config().alarmOutputs = kind.alarmOutputs;
  auto& store = recorder.configStore();
  store.fillPlausible(4, kind.sensorInputs, kind.alarmOutputs);
  store.omitted = QSet<uint16_t>(kind.omitted.begin(), kind.omitted.end());
  Connect();
  ConfigureItemBaseView* page = Open(kind.group, kind.tag);
  ASSERT_TRUE(page);
  if (!kind.saves) {
    EXPECT_EQ(SavesSent(page), 0);
    EXPECT_EQ(Tip(page), attributionText("Configure_Save_Not_All_Read"));
    return;
  }
  // The items have no records here: nothing on the page shows one as not read.
  for (uint16_t id : kind.omitted) EXPECT_TRUE(page->controlsOf(id).empty()) << id;
  QMap<uint16_t, QByteArray> before;
  for (uint16_t id = 1; id < 0xF800; ++id) {
    if (store.hasItem(id)) before[id] = store.current(id);
  }
  const QByteArray block = Saved(page);
  const device::ConfigBlockReader reader(spanOf(block));
  ASSERT_FALSE(reader.items().empty());
  bool carriesOmitted = false;
  for (const auto& item : reader.items()) {
    if (kind.omitted.contains(item.itemId)) {
      carriesOmitted = true;
      EXPECT_EQ(item.elementCount, 0) << item.itemId;
      EXPECT_TRUE(item.payload.empty()) << item.itemId;
    } else {
      EXPECT_EQ(bytesOf(item.payload).toHex(), before.value(item.itemId).toHex()) << item.itemId;
    }
  }
  EXPECT_TRUE(carriesOmitted) << "the save carries the items left out";
  EXPECT_TRUE(spinUntil([&] { return Tip(page) == attributionText("Configure_Save_Succeed"); }));
}

INSTANTIATE_TEST_SUITE_P(
    Recorders, ItemsOfNoRecords,
    ::testing::Values(NoRecords{"RecordBasicsWithoutAudioInputs", 4, 11, 0, 4, 2, {773}, true},
                      NoRecords{"SensorAlarmsWithoutSensors", 6, 18, 4, 0, 2, {2061, 2062}, true},
                      NoRecords{"AlarmOutputsWithoutOutputs", 6, 22, 4, 4, 0, {1795, 1796}, true},
                      NoRecords{"PresetsOfAChannelNeverDelivered", 8, 27, 4, 4, 2, {0xF801}, false}),
    [](const ::testing::TestParamInfo<NoRecords>& info) { return std::string(info.param.name); });

}  // namespace
