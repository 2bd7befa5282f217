// Configuration replies as a device may send them, through every reader of
// the frame and the pages: the block reader, then each item through the
// capability, preset and cruise readers and the page records (users, alarms,
// schedules with their copy, master and sub streams, e-mail, OSD, record
// basics, basic and live settings, PTZ serial ports); the whole input also as
// a network information and an online-user reply. Inputs run up to a full
// cruise item of 65,535 bytes. (The search records are read by the session
// itself and reached by the ROV3 receive target.)
#include <cstddef>
#include <cstdint>
#include <span>

#include "configure/records/AlarmPageBuffers.h"
#include "configure/records/BasicSettings.h"
#include "configure/records/ConfigReplyRouter.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/EmailRecords.h"
#include "configure/records/LiveSettings.h"
#include "configure/records/OsdRecords.h"
#include "configure/records/PtzLists.h"
#include "configure/records/PtzSerialTable.h"
#include "configure/records/RecordBasicRecords.h"
#include "configure/records/ScheduleHeldCopy.h"
#include "configure/records/StreamEncodeBuffers.h"
#include "configure/records/UserTable.h"
#include "device/ConfigBlockReader.h"
#include "playback/records/_network_info.h"
#include "playback/records/_online_user_info.h"

namespace {
constexpr long kPageChannels = 32;

// A cruise item never yields more points than its bytes behind the heads
// hold, and its reading replaces the channel's cruises.
void readCruisesBounded(configure::PtzLists& lists, int channel, std::span<const uint8_t> payload, int count) {
  lists.readCruises(channel, payload, count);
  size_t heads = 0;
  size_t points = 0;
  for (const auto& cruise : lists.m_PtzCruiseArray()) {
    if (cruise.m_iCruiseInChannel() != channel) continue;
    if (cruise.m_iPrsetsNumInCrusie() != static_cast<int>(cruise.m_PresetArray().size())) __builtin_trap();
    ++heads;
    points += cruise.m_PresetArray().size();
  }
  if (heads * configure::PtzLists::kCruiseRecord > payload.size()) __builtin_trap();
  if (points > (payload.size() - heads * configure::PtzLists::kCruiseRecord) / 4) __builtin_trap();
}

struct PageRecords {
  configure::ScheduleHeldCopy schedule;
  configure::AlarmPageBuffers alarms;
  configure::StreamEncodeBuffers master{configure::StreamEncodeBuffers::kMasterItem};
  configure::StreamEncodeBuffers sub{configure::StreamEncodeBuffers::kSubItem};
  configure::EmailRecords email;
  configure::OsdRecords osd;
  configure::RecordBasicRecords record;
  configure::BasicSettings basic;
  configure::LiveSettings live;
  configure::PtzSerialTable serial;

  void take(const device::ConfigBlockItem& item, long channels) {
    (void)configure::UserTable::read(item.payload);
    const auto counts = configure::AlarmCounts::clamped(kPageChannels, kPageChannels, kPageChannels, false);
    alarms.take(item.itemId, item.payload, counts);
    master.take(item.itemId, item.payload);
    sub.take(item.itemId, item.payload);
    email.take(item.itemId, item.payload);
    osd.take(item.itemId, item.payload);
    record.take(item.itemId, item.payload);
    basic.read(item.itemId, item.payload);
    live.read(item.itemId, item.payload);
    serial.read(item.itemId, item.payload);
    schedule.replace(item.payload, channels);
    schedule.storeAll(schedule.record(0));
    (void)schedule.saveBlock(item.itemId);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const device::ConfigBlockReader reader(bytes);
  if (reader.items().size() > reader.claimedCount()) __builtin_trap();
  configure::ConfigReplyRouter router;
  router.setChannelCount(size ? data[0] : 0);
  configure::DeviceCapabilities caps;
  configure::PtzLists lists;
  PageRecords pages;
  for (const auto& item : reader.items()) {
    const auto route = router.route(item.itemId, false);
    switch (route.kind) {
      case configure::ConfigReplyRoute::Kind::Capability: caps.parse(item.itemId, item.payload); break;
      case configure::ConfigReplyRoute::Kind::Preset:
        lists.readPresets(route.channel, item.payload, item.elementCount);
        break;
      case configure::ConfigReplyRoute::Kind::Cruise:
        readCruisesBounded(lists, route.channel, item.payload, item.elementCount);
        break;
      case configure::ConfigReplyRoute::Kind::Page: pages.take(item, router.channelCount()); break;
    }
    // The whole payload read again as every kind, whatever its id says.
    caps.parse(0xFC2A, item.payload);
    caps.parse(0xFC19, item.payload);
    caps.parse(0xFC1B, item.payload);
    readCruisesBounded(lists, 0, item.payload, item.elementCount);
  }
  if (caps.m_PtzProtocolNameArray().size() != static_cast<qsizetype>(caps.m_PtzProtocolIDArray().size())) {
    __builtin_trap();
  }
  (void)playback::_network_info::decode(bytes);
  (void)playback::_online_user_info::decodeReply(bytes);
  return 0;
}
