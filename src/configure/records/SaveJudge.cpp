/*
 * Decides whether a page's save may go out and, if not, gives the reason and the item or
 * capability at fault. A page is opened, its query sent, its items delivered and its block ended;
 * these calls feed the ledger and the built sub-page that the judging reads. judgeKey checks the
 * state alone, judge adds the bytes of the block.
 */
#include "configure/records/SaveJudge.h"

#include "configure/records/PtzLists.h"

namespace configure {

const char* SaveJudge::Verdict::why() const {
  switch (reason) {
    case Reason::None: return "nothing holds it back";
    case Reason::NoPage: return "no page on show";
    case Reason::LinkLost: return "the link is lost";
    case Reason::OutsideConfigureMode: return "outside configure mode";
    case Reason::NotBuiltFromItsReply: return "the shown sub-page is not built from its own reply";
    case Reason::CapabilityUnknown: return "a capability its choices need is not known";
    case Reason::NotDelivered: return "an item it carries was never delivered";
    case Reason::BeyondItsReply: return "an item it carries goes beyond what its reply delivered whole";
    case Reason::PtzListNotWhole: return "a channel's presets or cruises were not read whole";
    case Reason::Unwritable: return "the page could not write its block";
    case Reason::RefusedByPage: return "the page refused its controls' values";
    case Reason::AskedFirst: return "the page asks the operator first";
    case Reason::RefusedByDevice: return "the device refused it";
  }
  return "";
}

void SaveJudge::pageOpened() {
  m_page = true;
  m_awaiting = false;
  m_built = kNone;
  // Forgets the former page's items and its table marks too, so tables have to be noted after the
  // page opens.
  m_ledger.clear();
}

void SaveJudge::pageQuerySent(std::span<const int> pageItems) {
  m_awaiting = true;
  // Asking again clears earlier deliveries of these items, so a save carrying their records is
  // held back until they come anew.
  m_ledger.expect(pageItems);
}

void SaveJudge::itemDelivered(int itemId, size_t length, int elementCount, int elementLength) {
  m_ledger.note(itemId, length, elementCount, elementLength);
}

void SaveJudge::blockEnded(int subPage) {
  m_awaiting = false;
  m_built = subPage;
}

// The first failing check gives the verdict, so a lost link hides a missing capability.
SaveJudge::Verdict SaveJudge::judgeKey(const Now& now) const {
  if (!m_page) return {Reason::NoPage};
  if (now.linkLost) return {Reason::LinkLost};
  if (!now.inside) return {Reason::OutsideConfigureMode};
  if (!builtFromReply(now.shownSubPage)) return {Reason::NotBuiltFromItsReply};
  if (now.unknownCapability) return {Reason::CapabilityUnknown, now.unknownCapability};
  return {};
}

SaveJudge::Verdict SaveJudge::judge(std::span<const uint8_t> block, const Now& now) const {
  const Verdict key = judgeKey(now);
  if (!key.send()) return key;
  if (const auto item = m_ledger.firstBeyondReply(block)) {
    // The ledger names the item in both cases; whether any reply delivered it tells the two
    // reasons apart.
    return {m_ledger.delivered(*item) ? Reason::BeyondItsReply : Reason::NotDelivered, *item};
  }
  // Asked last, so a preset or cruise item that already fails in the ledger is reported with the
  // ledger's reason.
  if (const auto item = m_ptz.firstNotReadWhole(block, now.ptzChannels)) return {Reason::PtzListNotWhole, *item};
  return {};
}

}  // namespace configure
