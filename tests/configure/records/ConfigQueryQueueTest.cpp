/*
 * Replays sequences of queries, page changes and reply blocks, and checks which query each block
 * is taken for. Replies carry item ids but no query number, so the queue has to work out the owner
 * from the ids and from the order of sending. A query that was replaced stays in line, so that its
 * late reply is recognised and dropped instead of being shown as the answer to a newer one. The
 * table covers this matching; the two tests after it cover the count of requests sent since a
 * query and the moment a query leaves the line.
 */
#include <gtest/gtest.h>

#include "configure/records/ConfigQueryQueue.h"

#include <string>
#include <vector>

using configure::ConfigQueryQueue;
using Asker = ConfigQueryQueue::Asker;

namespace {

// One step of a link: a query sent (named by a letter), the page closed,
// the frame left, the link lost, or a reply block of the given items.
struct QueueStep {
  // Query and Default are both sent for the page, FrameQuery for the frame. All three take the
  // next letter, so in Query, FrameQuery, Query the last one is 'C'.
  enum Kind { Query, Default, FrameQuery, PageClosed, FrameLeft, LinkLost, Block } kind;
  QList<int> items = {};
  // For a block: the query it is taken for ('A' for the first, ...),
  // '-' dropped as a replaced query's, '0' answering none.
  char expected = '-';
};

struct QueueCase {
  const char* name;
  std::vector<QueueStep> steps;
};

// These four ids also open kCapabilities, so a block that starts with them can belong to either
// query. That overlap drives the last cases of the table.
const QList<int> kPtz = {0xF800, 0xF801, 0xF840, 0xF841};
const QList<int> kBasic = {258, 259, 271, 280};
// Shares no id with the other lists, so a block of these ids can answer no other query.
const QList<int> kLive = {513, 514};
const QList<int> kMain = {260, 1025, 1033};
// The capabilities' query of a recorder that is not an NVR: its PTZ lists first.
const QList<int> kCapabilities = {0xF800, 0xF801, 0xF840, 0xF841, 0xFC01, 0xFC32};

// Each case is a complete history for a fresh queue. Where two cases differ in one step, that step
// decides: a repeated Query may take the first reply, because the same items were asked alike,
// while a Default sent after a Query may not, because the first reply may hold the current values.
std::vector<QueueCase> queueCases() {
  using S = QueueStep;
  // As an example, take the split reply with a Default in between. 'A' asks four ids and gets two,
  // then 'B' asks for the defaults of the same four. The next block holds the other two, so it
  // finishes 'A' and is dropped, and the two blocks after it go to 'B'. If ids alone decided, the
  // page would show two current values among the defaults.
  return {
      {"one query, one block", {{S::Query, kBasic}, {S::Block, kBasic, 'A'}}},
      {"one query, two blocks", {{S::Query, kPtz}, {S::Block, {0xF800, 0xF801}, 'A'}, {S::Block, {0xF840, 0xF841}, 'A'}}},
      {"Default while the rest of a split reply comes: the rest is the replaced query's",
       {{S::Query, kPtz},
        {S::Block, {0xF800, 0xF801}, 'A'},
        {S::Default, kPtz},
        {S::Block, {0xF840, 0xF841}, '-'},
        {S::Block, {0xF800, 0xF801}, 'B'},
        {S::Block, {0xF840, 0xF841}, 'B'}}},
      {"the entry clicked again before any reply: the latest takes the first reply, the same items asked alike",
       {{S::Query, kPtz}, {S::Query, kPtz}, {S::Block, kPtz, 'B'}, {S::Block, kPtz, '0'}}},
      {"a query left wholly unanswered, then the same query again, and again",
       {{S::Query, kBasic}, {S::Query, kBasic}, {S::Block, kBasic, 'B'}, {S::Query, kBasic}, {S::Block, kBasic, 'C'}}},
      {"a split reply's first block, then the entry again: the rest is still the first query's",
       {{S::Query, kPtz}, {S::Block, {0xF800, 0xF801}, 'A'}, {S::Query, kPtz}, {S::Block, {0xF840, 0xF841}, '-'},
        {S::Block, kPtz, 'B'}}},
      {"Default before any reply: the reply is the current query's, not the defaults'",
       {{S::Query, kPtz}, {S::Default, kPtz}, {S::Block, kPtz, '-'}, {S::Block, kPtz, 'B'}}},
      {"the capabilities between two like queries keep their reply",
       {{S::Query, kBasic}, {S::FrameQuery, {0xFC01}}, {S::Query, kBasic}, {S::Block, kBasic, '-'}, {S::Block, {0xFC01}, 'B'},
        {S::Block, kBasic, 'C'}}},
      {"another entry while a reply comes", {{S::Query, kBasic}, {S::Query, kLive}, {S::Block, kBasic, '-'}, {S::Block, kLive, 'B'}}},
      {"an item left out of a whole reply", {{S::Query, kBasic}, {S::Block, {258, 259, 280}, 'A'}, {S::Query, kBasic}, {S::Block, {258, 259, 280}, 'B'}}},
      {"a query left wholly unanswered, then another",
       {{S::Query, {278}}, {S::Query, kLive}, {S::Block, kLive, 'B'}, {S::Query, kLive}, {S::Block, kLive, 'C'}}},
      {"a reply whose rest never comes, then a query of other items",
       {{S::Query, kBasic}, {S::Block, {258, 259}, 'A'}, {S::Query, kLive}, {S::Block, kLive, 'B'}}},
      {"a reply whose rest never comes, then the same query again",
       {{S::Query, kBasic}, {S::Block, {258, 259}, 'A'}, {S::Default, kBasic}, {S::Block, kBasic, 'B'}}},
      {"the page closed while its reply comes", {{S::Query, kBasic}, {S::PageClosed}, {S::Block, kBasic, '-'}}},
      {"the frame left configure mode while a reply comes", {{S::Query, kLive}, {S::FrameLeft}, {S::Block, kLive, '-'}}},
      {"a block nobody asked for", {{S::Query, kLive}, {S::Block, kLive, 'A'}, {S::Block, kLive, '0'}}},
      {"the link lost: a later block answers nothing", {{S::Query, kLive}, {S::LinkLost}, {S::Block, kLive, '0'}}},
      {"the capabilities, then the page asked on their last item",
       {{S::FrameQuery, {0xF800, 0xFC01, 0xFC32}}, {S::Block, {0xF800, 0xFC01, 0xFC32}, 'A'}, {S::Query, kBasic},
        {S::Block, kBasic, 'B'}}},
      {"a page query replaces nothing of the frame's",
       {{S::FrameQuery, {0xFC01, 0xFC32}}, {S::Query, kBasic}, {S::Block, {0xFC01, 0xFC32}, 'A'}, {S::Block, kBasic, 'B'}}},
      {"a repeated item at the split goes on with its query",
       {{S::Query, kBasic}, {S::Block, {258, 259}, 'A'}, {S::Block, {259, 271, 280}, 'A'}, {S::Query, kLive},
        {S::Block, kLive, 'B'}}},
      {"items repeated at the split go on with their query",
       {{S::Query, kBasic}, {S::Block, {258, 259, 271}, 'A'}, {S::Block, {259, 271, 280}, 'A'}}},
      {"a repeated item at the split of a replaced query's reply is never the later one's",
       {{S::Query, kMain},
        {S::Block, kMain, 'A'},
        {S::Default, kMain},
        {S::Block, {260, 1025}, 'B'},
        {S::Query, kMain},
        {S::Block, {1025, 1033}, '-'},
        {S::Block, {260, 1025}, 'C'},
        {S::Block, {1025, 1033}, 'C'}}},
      {"the rest of a replaced query's reply after the entry asked again alike",
       {{S::Query, kMain}, {S::Block, {260, 1025}, 'A'}, {S::Query, kMain}, {S::Block, {1025, 1033}, '-'},
        {S::Block, {260, 1025}, 'B'}, {S::Block, {1025, 1033}, 'B'}}},
      {"an id asked twice is answered twice", {{S::Query, {258, 258}}, {S::Block, {258}, 'A'}, {S::Block, {258}, 'A'}}},
      {"the capabilities left unanswered, then PTZ Advanced: its answer is its own",
       {{S::FrameQuery, kCapabilities}, {S::FrameLeft}, {S::Query, kPtz}, {S::Block, kPtz, 'B'}, {S::Query, kLive},
        {S::Block, kLive, 'C'}}},
      {"the capabilities' late answer while PTZ Advanced waits: the same lists, its capabilities kept",
       {{S::FrameQuery, kCapabilities}, {S::FrameLeft}, {S::Query, kPtz}, {S::Block, kCapabilities, 'B'},
        {S::Block, kPtz, '0'}}},
      {"a later query asking more than the replaced one: the block stays the replaced one's",
       {{S::Query, kPtz}, {S::FrameLeft}, {S::FrameQuery, kCapabilities}, {S::Block, kPtz, '-'},
        {S::Block, kCapabilities, 'B'}}},
      {"a Default after a replaced query: the block may be the current values, the replaced one's",
       {{S::Query, kPtz}, {S::FrameLeft}, {S::Default, kPtz}, {S::Block, kPtz, '-'}, {S::Block, kPtz, 'B'}}},
  };
}

}  // namespace

TEST(ConfigQueryQueue, EachBlockGoesToTheQueryItAnswers) {
  for (const QueueCase& c : queueCases()) {
    ConfigQueryQueue queue;
    // Serial and defaults flag of each query sent, indexed by its letter: 'A' is 0.
    std::vector<uint64_t> serials;
    std::vector<bool> defaults;
    int stepNo = 0;
    for (const QueueStep& step : c.steps) {
      ++stepNo;
      switch (step.kind) {
        case QueueStep::Query:
        case QueueStep::Default:
          // The queue hands out the serial, so the test keeps it and does not assume a numbering.
          serials.push_back(queue.sent(step.items, step.kind == QueueStep::Default, Asker::Page, 27));
          defaults.push_back(step.kind == QueueStep::Default);
          break;
        case QueueStep::FrameQuery:
          serials.push_back(queue.sent(step.items, false, Asker::Frame));
          defaults.push_back(false);
          break;
        case QueueStep::PageClosed: queue.replacePageQueries(); break;
        // The queries stay in line as replaced: a reply that comes later still answers one but is
        // not taken.
        case QueueStep::FrameLeft: queue.replaceAll(); break;
        // Here the queries are forgotten altogether, so a later block answers none, where after
        // FrameLeft it would be dropped as a replaced query's.
        case QueueStep::LinkLost: queue.clear(); break;
        case QueueStep::Block:
          // Items arrive one at a time, with the end flag on the last. The whole block must share
          // one owner: in the late capabilities case, 0xFC01 and 0xFC32 are taken for 'B' although
          // 'B' asked only the PTZ ids, because the block began as its answer.
          for (qsizetype k = 0; k < step.items.size(); ++k) {
            const bool end = k + 1 == step.items.size();
            const auto got = queue.arrived(step.items[k], end);
            const std::string where = std::string(c.name) + ", step " + std::to_string(stepNo);
            // The queue is not told where a block starts. It has to conclude that from the end
            // flag of the item before.
            EXPECT_EQ(got.blockStart, k == 0) << where;
            if (step.expected == '0') {
              EXPECT_FALSE(got.answersQuery()) << where;
            } else if (step.expected == '-') {
              // A dropped block still answers a query, which sets it apart from one that nobody
              // asked for.
              EXPECT_TRUE(got.answersQuery()) << where;
              EXPECT_FALSE(got.taken()) << where;
            } else {
              const auto q = static_cast<size_t>(step.expected - 'A');
              // Stops before the vectors are indexed if a case names a query it never sent.
              ASSERT_LT(q, serials.size()) << where;
              EXPECT_TRUE(got.taken()) << where;
              EXPECT_EQ(got.serial, serials[q]) << where;
              EXPECT_EQ(got.defaults, defaults[q]) << where;
            }
          }
          break;
      }
    }
  }
}

// A block tells how many requests to enter or save went out after the
// oldest query it may answer: the recorder has answered all the others.
TEST(ConfigQueryQueue, ABlockCountsTheRequestsSentAfterTheOldestQueryItMayAnswer) {
  ConfigQueryQueue queue;
  queue.sent(kCapabilities, false, Asker::Frame);
  queue.requestSent();
  // The capabilities' query is now replaced but still unanswered, so it remains a possible owner
  // of the next block.
  queue.replaceAll();
  queue.sent(kPtz, false, Asker::Page);
  queue.requestSent();
  // 0xF800 is in both lists. The block is taken for the page's query, yet the count starts at the
  // older one: two requests followed the capabilities and only one followed the page's query.
  const auto ptz = queue.arrived(0xF800, false);
  EXPECT_TRUE(ptz.taken()) << "the page's own answer";
  EXPECT_EQ(ptz.requestsSince, 2u) << "it may be the capabilities' late answer";
  for (int id : {0xF801, 0xF840}) EXPECT_EQ(queue.arrived(id, false).requestsSince, 2u);
  // The end flag closes the block, so the next item starts a new one.
  queue.arrived(0xF841, true);
  queue.sent(kLive, false, Asker::Page);
  queue.requestSent();
  // These ids occur in neither earlier query, so the count starts at the latest one and gives 1,
  // not the 3 requests sent in all.
  EXPECT_EQ(queue.arrived(513, false).requestsSince, 1u);
  EXPECT_EQ(queue.arrived(514, true).requestsSince, 1u);
}

// The first item already reports the query's last id and the sub-page given when it was sent.
// After the block that completes the answer, the query no longer waits, but its serial remains the
// page's latest, so the page can still tell its own answer from an older one.
TEST(ConfigQueryQueue, AQueryAnsweredWholeLeavesTheLine) {
  ConfigQueryQueue queue;
  queue.sent(kLive, false, Asker::Page, 3);
  EXPECT_EQ(queue.waiting(), 1u);
  const auto first = queue.arrived(513, false);
  EXPECT_EQ(first.lastItem, 514);
  EXPECT_EQ(first.subPage, 3);
  queue.arrived(514, true);
  EXPECT_EQ(queue.waiting(), 0u);
  EXPECT_EQ(queue.latestPageQuery(), first.serial) << "still the page's latest, answered";
}
