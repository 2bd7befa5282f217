/*
 * Edits a private copy of one channel's cruises between open and saveInto. open filters the
 * frame's list by channel and drops whatever the copy held before, and saveInto hands the copy
 * back for that same channel. Rows are positions in the copy, so after remove the later rows move
 * up by one.
 */
#include "configure/records/CruiseWorkingList.h"

#include "configure/records/PtzLists.h"

namespace configure {

void CruiseWorkingList::open(int channel, const PtzLists& lists) {
  m_channel = channel;
  m_cruises.clear();
  for (const device::CruiseAtom& cruise : lists.m_PtzCruiseArray()) {
    if (cruise.m_iCruiseInChannel() == channel) m_cruises.push_back(cruise);
  }
}

// The pointer leads into the vector, so open, append or remove can leave it dangling; use it
// before the next change.
const device::CruiseAtom* CruiseWorkingList::at(int row) const {
  if (row < 0 || row >= count()) return nullptr;
  return &m_cruises[static_cast<size_t>(row)];
}

std::string CruiseWorkingList::nameAt(int row) const {
  const device::CruiseAtom* cruise = at(row);
  return cruise ? cruise->m_strCrusieName() : std::string();
}

bool CruiseWorkingList::canAdd(uint32_t maxCruiseNumPerChannel) const {
  // A limit of 0 allows no cruise at all.
  return static_cast<uint64_t>(m_cruises.size()) < maxCruiseNumPerChannel;
}

void CruiseWorkingList::append(device::CruiseAtom cruise) { m_cruises.push_back(std::move(cruise)); }

bool CruiseWorkingList::replace(int row, device::CruiseAtom cruise) {
  // at doubles as the range check, which keeps a negative row away from the size_t cast.
  if (!at(row)) return false;
  m_cruises[static_cast<size_t>(row)] = std::move(cruise);
  return true;
}

bool CruiseWorkingList::remove(int row) {
  if (!at(row)) return false;
  m_cruises.erase(m_cruises.begin() + row);
  return true;
}

void CruiseWorkingList::saveInto(PtzLists& lists) const { lists.replaceChannelCruises(m_channel, m_cruises); }

}  // namespace configure
