/*
 * Holds the configuration entries of one device and flattens them into display rows. build decides
 * the entries, toggle flips a group's open flag, and rows reads both, so the rows have to be
 * fetched again after either call. The open flags live in the entries, so each build closes all
 * groups.
 */
#include "configure/records/ConfigTree.h"

#include "configure/records/ConfigPageTag.h"
#include "device/Family.h"

#include <algorithm>

namespace configure {

void ConfigTree::build(int serverType, bool nvr) {
  using T = ConfigPageTag;
  m_entries.clear();
  m_entries.push_back({T::Local, {}, false});
  if (serverType != device::Family::kRov3) return;
  // With Local these are 9 entries, and their sub tags number 3 + 3 + 8 + 2 + 2 = 18: fully open
  // that makes the 27 rows of kMaxRows, which has to follow when a tag is added here.
  const std::vector<Entry> all = {
      {T::Basic, {}, false},
      {T::Live, {}, false},
      {T::Record, {T::RecordMasterStream, T::RecordBasic, T::RecordOSD}, false},
      {T::Schedule, {T::ScheduleRecord, T::ScheduleMotion, T::ScheduleSensor}, false},
      {T::Alarm,
       {T::AlarmMotion, T::AlarmMotionSchedule, T::AlarmSensor, T::AlarmSensorSchedule, T::AlarmVideoLoss,
        T::AlarmOther, T::AlarmOut, T::AlarmOutSchedule},
       false},
      {T::Network, {T::NetworkSubStream, T::NetworkEmail}, false},
      {T::PTZ, {T::PtzSerialPort, T::PtzAdvanced}, false},
      {T::User, {}, false},
  };
  for (Entry entry : all) {
    // A hidden entry goes together with its sub tags; one that stays loses only the sub tags that
    // are hidden themselves.
    if (nvr && T::hiddenOnNvr(entry.tag)) continue;
    if (nvr) std::erase_if(entry.subTags, [](int tag) { return T::hiddenOnNvr(tag); });
    m_entries.push_back(std::move(entry));
  }
}

std::vector<ConfigTree::Row> ConfigTree::rows() const {
  std::vector<Row> out;
  for (const Entry& entry : m_entries) {
    const bool group = ConfigPageTag::isGroup(entry.tag);
    out.push_back({entry.tag, false, group, group && entry.expanded});
    // A closed group's sub tags give no rows, though contains still finds them.
    if (!entry.expanded) continue;
    for (int sub : entry.subTags) out.push_back({sub, true, false, false});
  }
  return out;
}

bool ConfigTree::toggle(int groupTag) {
  for (Entry& entry : m_entries) {
    if (entry.tag == groupTag && ConfigPageTag::isGroup(groupTag)) {
      entry.expanded = !entry.expanded;
      return true;
    }
  }
  return false;
}

bool ConfigTree::contains(int tag) const {
  return std::any_of(m_entries.begin(), m_entries.end(), [tag](const Entry& e) {
    return e.tag == tag || std::find(e.subTags.begin(), e.subTags.end(), tag) != e.subTags.end();
  });
}

}  // namespace configure
