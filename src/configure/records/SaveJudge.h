#pragma once

#include <cstdint>
#include <span>

#include "configure/records/ReplyItemLedger.h"

namespace configure {

class PtzLists;

// Whether a Save may go to the device, and why not. The frame's query and
// reply routing feeds it (only blocks of the page's latest query reach it);
// it reads the PTZ lists. Each question carries the frame's state at that
// moment (Now). A Save asks judgeKey() before the page builds its block and
// judge(block) before the block is sent; the frame alone tells the operator
// what a refusal means.
class SaveJudge {
 public:
  enum class Reason {
    // Nothing holds the save back.
    None,
    // No page is on show.
    NoPage,
    // The link was lost; the device is not in configure mode.
    LinkLost,
    // The device is not in configure mode.
    OutsideConfigureMode,
    // The shown sub-page was not built from the reply of its latest query.
    NotBuiltFromItsReply,
    // A capability the shown sub-page's choices need is not known: its
    // controls cannot show every value the block would carry.
    CapabilityUnknown,
    // An item the save carries was asked and its reply never delivered it.
    NotDelivered,
    // An item the save carries goes beyond the whole records its reply
    // delivered (or a table's count beyond its whole slots).
    BeyondItsReply,
    // A channel's presets or cruises that the save carries were not read
    // whole from the latest reply, or not at all.
    PtzListNotWhole,
    // The page could not write its block.
    Unwritable,
    // The page refused its own controls' values (with its own text).
    RefusedByPage,
    // The page asks the operator first; it saves again once answered.
    AskedFirst,
    // The device refused the save.
    RefusedByDevice,
  };

  struct Verdict {
    Reason reason = Reason::None;
    // The item that holds the save back, or 0.
    int item = 0;
    bool send() const { return reason == Reason::None; }
    // For the log line.
    const char* why() const;
    bool operator==(const Verdict&) const = default;
  };

  // The frame's state when a Save is judged.
  struct Now {
    // Inside configure mode.
    bool inside = false;
    // The link was lost while a page showed.
    bool linkLost = false;
    // The sub-page the page shows (the page's own tag on a page without).
    int shownSubPage = 0;
    // The channels whose presets and cruises the frame reads.
    int ptzChannels = 0;
    // A capability the shown sub-page needs and the device has not told; 0: none.
    int unknownCapability = 0;
  };

  explicit SaveJudge(const PtzLists& ptz) : m_ptz(ptz) {}

  // A page was opened (its table items given after) or closed.
  void pageOpened();
  void pageClosed() { m_page = false; }
  void noteTable(int itemId) { m_ledger.noteTable(itemId); }
  // The page's query went out: its page items count as not delivered
  // until a block of it brings them.
  void pageQuerySent(std::span<const int> pageItems);
  // An item of a block of the page's latest query.
  void itemDelivered(int itemId, size_t length, int elementCount, int elementLength);
  // A block of the page's latest query ended: the sub-page is built from it.
  void blockEnded(int subPage);

  Verdict judgeKey(const Now& now) const;
  Verdict judge(std::span<const uint8_t> block, const Now& now) const;

  const ReplyItemLedger& ledger() const { return m_ledger; }
  bool builtFromReply(int shownSubPage) const { return m_page && !m_awaiting && m_built == shownSubPage; }

 private:
  static constexpr int kNone = -1;

  const PtzLists& m_ptz;
  bool m_page = false;
  bool m_awaiting = false;
  int m_built = kNone;
  ReplyItemLedger m_ledger;
};

}  // namespace configure
