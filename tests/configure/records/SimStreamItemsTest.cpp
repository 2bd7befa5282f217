// The simulated recorder's stream, record, overlay and e-mail items, read
// with the client's readers and written back with its savers.
#include <gtest/gtest.h>

#include "SimConfigStore.h"
#include "SimPackets.h"
#include "TestPackets.h"
#include "device/ConfigBlockReader.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/EmailRecords.h"
#include "configure/records/OsdRecords.h"
#include "configure/records/RecordBasicRecords.h"
#include "configure/records/StreamEncodeBuffers.h"
#include "configure/records/StreamEncodeTable.h"

using namespace configure;
using device::ConfigBlockReader;

namespace {
// The result views the array's own bytes and copies nothing, so the array must stay alive while
// the span is in use.
std::span<const uint8_t> itemBytesOf(const QByteArray& a) {
  return {reinterpret_cast<const uint8_t*>(a.constData()), static_cast<size_t>(a.size())};
}
// The items of one reply, handed to take().
template <typename Take>
void askAndTake(sim::SimConfigStore& store, const QList<int>& ids, Take take) {
  // ASSERT macros need a void function, and a failed one leaves only this helper: the calling test
  // goes on with whatever has been taken so far.
  QList<QByteArray> answers;
  ASSERT_TRUE(store.handle(0x403, testpackets::queryEntries(ids), &answers));
  ASSERT_EQ(answers.size(), 1);
  const QByteArray data = sim::SimPackets::data(answers[0]);
  const ConfigBlockReader reader(itemBytesOf(data));
  ASSERT_TRUE(reader.complete());
  // The counts must match, so an item left out or sent twice fails here before take sees anything.
  ASSERT_EQ(reader.items().size(), static_cast<size_t>(ids.size()));
  for (const auto& item : reader.items()) EXPECT_TRUE(take(item.itemId, item.payload)) << item.itemId;
}
}  // namespace

TEST(SimStreamItems, StreamsReadAndSavedBack) {
  sim::SimConfigStore store;
  store.fillPlausible(8, 4, 2);
  DeviceCapabilities caps;
  const auto& capIds = DeviceCapabilities::queryIds();
  // The lambda returns true itself, so this step only fills caps and judges no item.
  askAndTake(store, QList<int>(capIds.begin(), capIds.end()), [&](int id, auto payload) {
    caps.parse(id, payload);
    return true;
  });
  StreamEncodeBuffers master(StreamEncodeBuffers::kMasterItem);
  askAndTake(store, {260, 1025, 1033}, [&](int id, auto payload) { return master.take(id, payload); });
  EXPECT_TRUE(master.pal());
  EXPECT_TRUE(master.m_bRecordStreamNeedSpec);
  // Channels 0 and 7 differ in resolution, rate, encode type, quality and bitrate, so mixing up
  // records or fields would show.
  EXPECT_EQ(master.m_iEncodeInfo[0], (_encode_info{0x08, 6, 1, 4, 0, 1024}));
  EXPECT_EQ(master.m_iEncodeInfo[7], (_encode_info{0x02, 25, 2, 5, 0, 512}));

  StreamTableSetup setup;
  setup.channelCount = 8;
  // The table is set up from what was read, not from constants, so a misread pal or spec could
  // show up as a changed record on the way back.
  setup.pal = master.pal();
  setup.showEncodeAndBitrate = true;
  setup.spec = master.m_iSpecREC;
  StreamEncodeTable table;
  table.build(setup, caps, master.m_iEncodeInfo);
  EXPECT_EQ(table.row(7).encode.longValue(), 2);
  // Encode type 2 switches the quality choice off, but the quality is still saved: channel 7 has
  // to come back with 5.
  EXPECT_FALSE(table.row(7).quality.enabled);
  const auto block = table.saveBlock();
  ASSERT_TRUE(block);
  QList<QByteArray> answers;
  ASSERT_TRUE(store.handle(0x404, QByteArray(reinterpret_cast<const char*>(block->data()),
                                             static_cast<qsizetype>(block->size())),
                           &answers));
  EXPECT_EQ(sim::SimPackets::command(answers[0]), 0x40001u);
  EXPECT_EQ(store.item(1025).elementCount, 8);
  // Eight records of 12 bytes each make 96.
  EXPECT_EQ(store.current(1025).size(), 96);
  // A fresh object, so the equality below can only come from what the store now holds.
  StreamEncodeBuffers again(StreamEncodeBuffers::kMasterItem);
  askAndTake(store, {1025}, [&](int id, auto payload) { return again.take(id, payload); });
  EXPECT_EQ(again.m_iEncodeInfo, master.m_iEncodeInfo);

  // The block saved above held only item 1025, so the sub stream still has its filled values.
  StreamEncodeBuffers sub(StreamEncodeBuffers::kSubItem);
  askAndTake(store, {260, 1026}, [&](int id, auto payload) { return sub.take(id, payload); });
  EXPECT_EQ(sub.m_iEncodeInfo[3], (_encode_info{0x02, 6, 1, 3, 0, 256}));
}

TEST(SimStreamItems, RecordOverlayAndMailItems) {
  sim::SimConfigStore store;
  store.fillPlausible(4, 4, 2);
  RecordBasicRecords rb;
  askAndTake(store, {275, 769, 770, 771, 772, 773}, [&](int id, auto payload) { return rb.take(id, payload); });
  EXPECT_EQ(rb.m_lRecyleRecord, 1u);
  EXPECT_EQ(rb.row(1).pre, 10);
  EXPECT_EQ(rb.row(1).post, 60);
  // Two days of 86400 seconds, 172800, which is more than 16 bits can hold.
  EXPECT_EQ(rb.row(2).expiry, 2 * 86400);
  EXPECT_TRUE(rb.row(0).audio);
  EXPECT_FALSE(rb.row(1).audio);

  OsdRecords osd;
  askAndTake(store, {529, 530}, [&](int id, auto payload) { return osd.take(id, payload); });
  // The two overlay items carry different values, so swapping 529 and 530 would fail.
  EXPECT_EQ(osd.m_TimestampOSD[3], (_osd_info{10, 90, 1}));
  EXPECT_EQ(osd.m_CameraOSD[1], (_osd_info{70, 5, 0}));

  EmailRecords mail;
  askAndTake(store, {1546, 1547, 1548}, [&](int id, auto payload) { return mail.take(id, payload); });
  EXPECT_EQ(mail.m_iMailSendInfo.server, "smtp.example.com");
  EXPECT_EQ(mail.m_iMailSendInfo.port, 25u);
  // The count covers the empty last address too: three slots, two of them in use.
  EXPECT_EQ(mail.m_iReceiveAddressCount, 3);
  EXPECT_EQ(mail.m_strReceiveAddress, (QStringList{"ops@example.com", "guard@example.com", ""}));
  EXPECT_EQ(mail.m_lAttachImage, 0u);
}
