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
// first item; the queries before that one wait for nothing more (their
// recorder left the rest out). Each query is the frame's (the capabilities
// and PTZ lists on entering configure mode) or the page's on show; a later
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
    bool answersQuery() const { return serial != 0; }
    // The block is taken: it answers its asker's latest query.
    bool taken() const { return answersQuery() && latest; }
  };

  // A query about to go out; returns its serial. A page's query replaces
  // the page's earlier ones; the frame's replaces every earlier one.
  uint64_t sent(const QList<int>& items, bool defaults, Asker asker, int subPage = 0);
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
  // Two queries that ask the same items alike cannot be told apart on the
  // wire. When the query found has had no answer yet and a later one like it
  // is the latest (with nothing but replaced queries between them), the
  // block goes to the latest: a query the recorder never answered then does
  // not take the answer of every one asked again after it.
  size_t latestAlike(size_t k) const;
  static bool alike(const Query& a, const Query& b);

  std::deque<Query> m_queries;
  // The query the open block answers (a copy: a query answered whole
  // leaves the line at its last item).
  std::optional<Query> m_block;
  bool m_blockOpen = false;
  uint64_t m_serial = 0;
  uint64_t m_latestPage = 0;
  uint64_t m_latestFrame = 0;
};

}  // namespace configure
