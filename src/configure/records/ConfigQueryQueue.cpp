/*
 * Keeps the sent queries in a line and works out which of them each arriving reply item belongs
 * to. sent() appends a query; arrived() lets startBlock() pick the query at a block's first item
 * and follows that choice until the block ends. Progress is kept in the copy m_block and written
 * back to the front of the line. Calls must follow the order of the traffic on the link, because
 * the matching rests on that order.
 */
#include "configure/records/ConfigQueryQueue.h"

#include "configure/records/ConfigureLog.h"

namespace configure {

uint64_t ConfigQueryQueue::sent(const QList<int>& items, bool defaults, Asker asker, int subPage) {
  const uint64_t serial = ++m_serial;
  // An empty query uses up a serial but never waits and replaces nothing. Serials start at 1,
  // which leaves 0 free to mean none.
  if (items.isEmpty()) return serial;
  m_queries.push_back({serial, asker, items, defaults, subPage, 0, -1, m_requests});
  if (asker == Asker::Page) {
    m_latestPage = serial;
  } else {
    m_latestFrame = serial;
    m_latestPage = 0;
  }
  return serial;
}

// The serial and request counters run on, so a serial from before the clear is not given out
// again.
void ConfigQueryQueue::clear() {
  m_queries.clear();
  m_block.reset();
  m_blockOpen = false;
  replaceAll();
}

bool ConfigQueryQueue::isLatest(const Query& query) const {
  return query.serial == (query.asker == Asker::Page ? m_latestPage : m_latestFrame);
}

ConfigQueryQueue::Attribution ConfigQueryQueue::attribution(const Query& query, bool blockStart) const {
  return {query.serial, query.asker, query.defaults, query.items.isEmpty() ? 0 : query.items.last(),
          query.subPage, isLatest(query), blockStart, m_requests - m_blockRequestsBefore};
}

bool ConfigQueryQueue::sameAnswer(const Query& replaced, const Query& later) {
  if (replaced.defaults != later.defaults) return false;
  // The later query may ask for less but not more: {2} can share the answer of {1, 2, 3}, but not
  // the other way round.
  for (int id : later.items) {
    if (!replaced.items.contains(id)) return false;
  }
  return true;
}

size_t ConfigQueryQueue::waitedFor(size_t k, int itemId) const {
  const Query& found = m_queries[k];
  if (found.next != 0 || isLatest(found)) return k;
  for (size_t j = k + 1; j < m_queries.size(); ++j) {
    const Query& later = m_queries[j];
    if (!isLatest(later)) continue;
    // The first later query still wanted settles it; if it does not qualify, the search ends and
    // the block stays with k.
    return later.next == 0 && later.items.contains(itemId) && sameAnswer(found, later) ? j : k;
  }
  return k;
}

bool ConfigQueryQueue::continues(const Query& query, int itemId) {
  // Take items {1, 2, 3} with the answer begun at 1 and next at 2: a block starting with 3 goes
  // on, one with 2 repeats, and one with 1 counts as a fresh answer.
  return query.first >= 0 && query.next < query.items.size() && query.items[query.first] != itemId &&
         query.items.indexOf(itemId, query.first + 1) >= 0;
}

void ConfigQueryQueue::startBlock(int itemId) {
  // The query the block before answered is still the oldest in the line
  // while its answer is not whole.
  if (m_block && !m_queries.empty() && m_queries.front().serial == m_block->serial &&
      continues(m_queries.front(), itemId)) {
    m_block = m_queries.front();
    m_blockRequestsBefore = m_block->requestsBefore;
    return;
  }
  // Cleared first so that a block nobody waits for is attributed to no query, not to the one
  // before.
  m_block.reset();
  for (size_t k = 0; k < m_queries.size(); ++k) {
    if (m_queries[k].items.indexOf(itemId, m_queries[k].next) < 0) continue;
    // The oldest query the block may answer: every request before it was
    // answered before the block came.
    m_blockRequestsBefore = m_queries[k].requestsBefore;
    const size_t answered = waitedFor(k, itemId);
    // Replies come in the order of their queries: the older ones were left
    // unanswered, or their rest was.
    if (answered > 0) qCInfo(lcConfigure) << answered << "earlier queries left unanswered by the recorder";
    // The chosen query itself stays and becomes the front, where arrived() expects it when writing
    // progress back.
    m_queries.erase(m_queries.begin(), m_queries.begin() + static_cast<std::ptrdiff_t>(answered));
    m_block = m_queries.front();
    return;
  }
}

ConfigQueryQueue::Attribution ConfigQueryQueue::arrived(int itemId, bool end) {
  const bool blockStart = !m_blockOpen;
  if (blockStart) startBlock(itemId);
  m_blockOpen = !end;
  if (!m_block) {
    Attribution none;
    none.blockStart = blockStart;
    return none;
  }
  // The item answers the block's query from where its answer stands.
  const qsizetype at = m_block->items.indexOf(itemId, m_block->next);
  // An item repeated at a split lies before next and is not found, so the position stays put
  // instead of moving back.
  if (at >= 0) {
    if (m_block->first < 0) m_block->first = at;
    m_block->next = at + 1;
  }
  // Once the query has left the line the front is another one, so serials are compared; the
  // block's remaining items are still attributed through the copy.
  if (!m_queries.empty() && m_queries.front().serial == m_block->serial) {
    m_queries.front().next = m_block->next;
    m_queries.front().first = m_block->first;
    if (m_block->next >= m_block->items.size()) m_queries.pop_front();
  }
  return attribution(*m_block, blockStart);
}

}  // namespace configure
