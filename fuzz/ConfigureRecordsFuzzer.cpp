// Configuration blocks as a device may send them: the block reader, then each
// item through the capability, preset and cruise readers and the schedule copy.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/ConfigBlockReader.h"
#include "configure/records/ConfigReplyRouter.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/PtzLists.h"
#include "configure/records/ScheduleHeldCopy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const device::ConfigBlockReader reader(bytes);
  if (reader.items().size() > reader.claimedCount()) __builtin_trap();
  configure::ConfigReplyRouter router;
  router.setChannelCount(size ? data[0] : 0);
  configure::DeviceCapabilities caps;
  configure::PtzLists lists;
  configure::ScheduleHeldCopy schedule;
  for (const auto& item : reader.items()) {
    const auto route = router.route(item.itemId, false);
    switch (route.kind) {
      case configure::ConfigReplyRoute::Kind::Capability: caps.parse(item.itemId, item.payload); break;
      case configure::ConfigReplyRoute::Kind::Preset: lists.readPresets(route.channel, item.payload); break;
      case configure::ConfigReplyRoute::Kind::Cruise:
        lists.readCruises(route.channel, item.payload, item.elementCount);
        break;
      case configure::ConfigReplyRoute::Kind::Page:
        schedule.replace(item.payload, router.channelCount());
        schedule.storeAll(schedule.record(0));
        (void)schedule.saveBlock(item.itemId);
        break;
    }
    // The whole payload read again as every kind, whatever its id says.
    caps.parse(0xFC2A, item.payload);
    caps.parse(0xFC19, item.payload);
    caps.parse(0xFC1B, item.payload);
    lists.readCruises(0, item.payload, item.elementCount);
  }
  if (caps.m_PtzProtocolNameArray().size() != static_cast<qsizetype>(caps.m_PtzProtocolIDArray().size())) {
    __builtin_trap();
  }
  for (const auto& cruise : lists.m_PtzCruiseArray()) {
    if (cruise.m_iPrsetsNumInCrusie() != static_cast<int>(cruise.m_PresetArray().size())) __builtin_trap();
  }
  return 0;
}
