// The simulated recorder's configuration store, read with the client's block
// reader and item readers: two codes written apart must agree.
#include <gtest/gtest.h>

#include "SimConfigStore.h"
#include "SimPackets.h"
#include "TestPackets.h"
#include "device/ConfigBlockReader.h"
#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/PtzLists.h"
#include "configure/records/ScheduleHeldCopy.h"

using namespace configure;
using device::ConfigBlockReader;

namespace {
// The span only points into the array, so the QByteArray has to outlive the reader built on it;
// the tests keep it in a named local for that.
std::span<const uint8_t> storeBytesOf(const QByteArray& a) {
  return {reinterpret_cast<const uint8_t*>(a.constData()), static_cast<size_t>(a.size())};
}
// A query that yields no packet still counts as handled, so callers have to check the size of the
// list before indexing it.
QList<QByteArray> ask(sim::SimConfigStore& store, uint32_t command, const QList<int>& ids) {
  QList<QByteArray> answers;
  EXPECT_TRUE(store.handle(command, testpackets::queryEntries(ids), &answers));
  return answers;
}
}  // namespace

TEST(SimConfigStore, AnswersTheCapabilityQueryTheClientReads) {
  sim::SimConfigStore store;
  store.fillPlausible(4, 4, 2);
  const auto answers = ask(store, 0x403, DeviceCapabilities::queryList(4, false));
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(sim::SimPackets::command(answers[0]), 0x40002u);
  const QByteArray data = sim::SimPackets::data(answers[0]);
  const ConfigBlockReader reader(storeBytesOf(data));
  EXPECT_TRUE(reader.complete());
  EXPECT_EQ(reader.headLength(), 12u);
  EXPECT_EQ(reader.constant(), 3u);
  ASSERT_EQ(reader.items().size(), 43u);
  EXPECT_EQ(reader.items().back().itemId, 0xFC32);
  DeviceCapabilities caps;
  PtzLists lists;
  for (const auto& item : reader.items()) {
    // Ids are tested from the highest range down, and the offset within a range is the channel:
    // 0xF843 is below the capabilities, so it goes to readCruises as channel 3.
    if (item.itemId >= 0xFC01) caps.parse(item.itemId, item.payload);
    else if (item.itemId >= 0xF840) lists.readCruises(item.itemId - 0xF840, item.payload, item.elementCount);
    else lists.readPresets(item.itemId - 0xF800, item.payload, item.elementCount);
  }
  EXPECT_EQ(caps.m_lDeviceNameMaxLen(), 32u);
  EXPECT_EQ(caps.m_PtzProtocolNameArray(), QStringList({"PELCO-D", "PELCO-P"}));
  EXPECT_EQ(caps.m_MajorBitrateRange().size(), 6u);
  EXPECT_EQ(lists.GetChannelPresetAtomArray(0).size(), 4u);
  EXPECT_EQ(lists.GetChannelCruiseAtomArray(0).size(), 2u);
  ASSERT_EQ(lists.GetChannelCruiseAtomArray(3).size(), 3u);
  EXPECT_EQ(lists.GetChannelCruiseAtomArray(3)[0]->m_PresetArray().size(), 3u);
  EXPECT_EQ(lists.GetChannelCruiseAtomArray(3)[0]->m_strCrusieName(), "Cruise 1");
}

// The switches act on a 0x405 query: 0xFC01 is left out, 0xFC04 comes twice, and the reply is
// spread over two packets, each a complete block.
TEST(SimConfigStore, SplitOmittedRepeatedAndFactoryAnswers) {
  sim::SimConfigStore store;
  store.fillPlausible(2, 2, 1);
  store.splitReplies = true;
  store.omitted = {0xFC01};
  store.repeated = {0xFC04};
  const auto answers = ask(store, 0x405, {0xFC01, 0xFC02, 0xFC04, 1281});
  ASSERT_EQ(answers.size(), 2);
  // Ids are gathered across both packets in arrival order, so the check below holds wherever the
  // split falls.
  QList<int> ids;
  for (const auto& packet : answers) {
    const QByteArray data = sim::SimPackets::data(packet);
    const ConfigBlockReader reader(storeBytesOf(data));
    EXPECT_TRUE(reader.complete());
    for (const auto& item : reader.items()) ids.append(item.itemId);
    // Item 1281 is in only one of the two packets, so find gives null for the other.
    if (const auto* schedule = reader.find(1281)) {
      ScheduleHeldCopy copy;
      copy.replace(schedule->payload, 2);
      EXPECT_TRUE(copy.complete());
      EXPECT_TRUE(copy.record(1)[6].all()) << "factory schedules are full weeks";
    }
  }
  EXPECT_EQ(ids, (QList<int>{0xFC02, 0xFC04, 0xFC04, 1281}));
  EXPECT_EQ(store.queries().size(), 1);
  // With its only id omitted the query gets no packet at all, rather than a packet with an empty
  // block.
  store.omitted = {0xFC32};
  EXPECT_TRUE(ask(store, 0x403, {0xFC32}).isEmpty());
}

TEST(SimConfigStore, SavesAreKeptAndAcknowledged) {
  sim::SimConfigStore store;
  store.fillPlausible(1, 1, 1);
  ConfigBlockWriter writer;
  std::vector<uint8_t> week(1344, 0);
  writer.addRecords(1282, 1, 1344, week);
  const auto block = writer.build();
  ASSERT_TRUE(block);
  const QByteArray save(reinterpret_cast<const char*>(block->data()), static_cast<qsizetype>(block->size()));
  QList<QByteArray> answers;
  ASSERT_TRUE(store.handle(0x404, save, &answers));
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(sim::SimPackets::command(answers[0]), 0x40001u);
  // The store keeps the bare records without the block's headers, while saves() keeps the whole
  // block as it was sent.
  EXPECT_EQ(store.current(1282), QByteArray(1344, '\0'));
  EXPECT_EQ(store.saves(), QList<QByteArray>{save});
  store.saveRefused = true;
  // The list is emptied before the next call, so that answers[0] can only be the reply to that
  // call.
  answers.clear();
  store.handle(0x404, save, &answers);
  EXPECT_EQ(sim::SimPackets::command(answers[0]), 0x40004u);
  answers.clear();
  store.enterRefused = true;
  store.handle(0x401, {}, &answers);
  EXPECT_EQ(sim::SimPackets::command(answers[0]), 0x40004u);
  answers.clear();
  // Leaving is handled but sends no reply, unlike the refused enter above, which is answered and
  // still counted.
  EXPECT_TRUE(store.handle(0x402, {}, &answers));
  EXPECT_TRUE(answers.isEmpty());
  EXPECT_EQ(store.leaveCount(), 1);
  EXPECT_EQ(store.enterCount(), 1);
  EXPECT_FALSE(store.handle(0x501, {}, &answers));
}

TEST(SimConfigStore, FillingKeepsItemsAlreadySet) {
  sim::SimConfigStore store;
  EXPECT_TRUE(store.isEmpty());
  // Set before the fill: this value must survive it, while items not yet set, such as 0xFC32, are
  // added.
  store.setU32(0xFC01, 99);
  store.fillPlausible(4, 4, 2);
  const QByteArray value = store.current(0xFC01);
  ASSERT_EQ(value.size(), 4);
  EXPECT_EQ(static_cast<uint8_t>(value[0]), 99);
  EXPECT_TRUE(store.hasItem(0xFC32));
  // One week of 1344 bytes for each of four channels, 5376 bytes.
  EXPECT_EQ(store.item(1281).elementCount, 4);
  EXPECT_EQ(store.current(1281).size(), 4 * 1344);
}
