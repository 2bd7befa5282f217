#pragma once

#include <QList>

#include <cstdint>
#include <deque>
#include <optional>

namespace configure {

// The queries on one link whose replies may still come, oldest first, and
// which query each reply block answers. A recorder answers the queries of
// a link in the order they were sent, each in one block or more, every
// item in the order it was asked, and may leave items (or a whole query)
// out. A block that goes on with, or repeats the items of, the query the
// block before it answered (that answer not yet whole) is that query's; any
// other block answers the oldest query that still waits for the block's
// first item, unless that one was replaced and the query now waited for
// could have the same answer; the queries before it wait for nothing more
// (their recorder left the rest out). Each query is the frame's (the
// capabilities and PTZ lists on entering configure mode) or the page's on
// show; a later
// query of the page replaces the earlier ones (another entry, sub-page or
// Default), and leaving the page or the frame replaces them all. A block of
// a replaced query, or of none, is still taken off the line, so what comes
// after it is attributed right.
class ConfigQueryQueue {
 public:
  enum class Asker { Frame, Page };

  // The query a block answers, as the frame routes it.
  struct Attribution {
    // 0: the block answers no query that waits.
    uint64_t serial = 0;
    Asker asker = Asker::Page;
    bool defaults = false;
    // The query's last id (its end marker) and the sub-page it was made for.
    int lastItem = 0;
    int subPage = 0;
    // The query is still the latest of its asker: its block is taken.
    bool latest = false;
    // The item begins its block.
    bool blockStart = false;
    // The requests to enter or save sent after the oldest query the block
    // may answer: the recorder has answered every one sent before.
    uint64_t requestsSince = 0;
    bool answersQuery() const { return serial != 0; }
    // The block is taken: it answers its asker's latest query.
    bool taken() const { return answersQuery() && latest; }
  };

  // A query about to go out; returns its serial. A page's query replaces
  // the page's earlier ones; the frame's replaces every earlier one.
  uint64_t sent(const QList<int>& items, bool defaults, Asker asker, int subPage = 0);
  // A request to enter configure mode or to save went out on the link.
  void requestSent() { ++m_requests; }
  // The page was closed: none of its queries is wanted any more.
  void replacePageQueries() { m_latestPage = 0; }
  // The frame left configure mode or the device: no query is wanted.
  void replaceAll() { m_latestPage = m_latestFrame = 0; }
  // The link is gone: nothing more comes of anything it was asked.
  void clear();

  // An item of a reply arrived (end: the last of its block).
  Attribution arrived(int itemId, bool end);

  // A query of the page that waits for its reply (the latest one).
  uint64_t latestPageQuery() const { return m_latestPage; }
  uint64_t latestFrameQuery() const { return m_latestFrame; }
  size_t waiting() const { return m_queries.size(); }

 private:
  struct Query {
    uint64_t serial = 0;
    Asker asker = Asker::Page;
    QList<int> items;
    bool defaults = false;
    int subPage = 0;
    // The items before this position were answered or passed over.
    qsizetype next = 0;
    // Where its answer began; -1 before any answer.
    qsizetype first = -1;
    // The requests to enter or save sent before it.
    uint64_t requestsBefore = 0;
  };

  bool isLatest(const Query& query) const;
  Attribution attribution(const Query& query, bool blockStart) const;
  // The oldest query that waits for the item: the ones before it are done.
  // A block that goes on with the query the block before it answered, or
  // repeats its items (a recorder repeats the item at the split), is that
  // query's, replaced or not.
  void startBlock(int itemId);
  // The item goes on with, or repeats, the answer of the query begun: one
  // it asked after the item its answer began with (a fresh answer of a
  // query asking the same begins with that item again).
  static bool continues(const Query& query, int itemId);
  // A replaced query's answer and a later query's cannot be told apart on
  // the wire when the later one asks nothing the replaced one did not ask,
  // alike (current values or defaults): the same items of the same kind
  // hold the same values. When the query found was replaced and has had no
  // answer yet, and the first later query still waited for (the latest of
  // its asker) is one such and waits for the item, the block goes to it: a
  // query the recorder never answered then does not take the answer of
  // each one asked after it (the same entry chosen again, or a page asking
  // some of the items of the capabilities' query).
  size_t waitedFor(size_t k, int itemId) const;
  static bool sameAnswer(const Query& replaced, const Query& later);

  std::deque<Query> m_queries;
  // The query the open block answers (a copy: a query answered whole
  // leaves the line at its last item).
  std::optional<Query> m_block;
  bool m_blockOpen = false;
  // The requests to enter or save sent before the oldest query the open
  // block may answer.
  uint64_t m_blockRequestsBefore = 0;
  uint64_t m_requests = 0;
  uint64_t m_serial = 0;
  uint64_t m_latestPage = 0;
  uint64_t m_latestFrame = 0;
};

}  // namespace configure
