#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>

#include <cstdint>

namespace sim {

// The configuration side of a simulated ROV3 recorder: a payload per item id
// (current and factory values), the answer to the request to enter configure
// mode, queries (0x403, 0x405) answered with the stored items as blocks
// {12, n, 3}, saves (0x404) taken into the store and acknowledged, and the
// requests to leave (0x402). Its packets are built with the simulators' own
// byte code. Ids it does not hold are answered with a zero u32. Configure
// mode is kept per link, as a recorder keeps it: entered by an accepted
// 0x401, left by 0x402 or when the link closes; a query, save, factory query
// or leave outside it is still answered, and noted.
class SimConfigStore {
 public:
  struct Item {
    QByteArray current;
    QByteArray factory;
    uint16_t elementCount = 1;
    // The element length the head gives; 0: the payload length over the count.
    uint16_t elementLength = 0;
  };

  // A payload of elementCount records (the element length is the payload
  // length over the count unless given); the factory value is the current
  // one unless given.
  void setItem(uint16_t id, const QByteArray& current, uint16_t elementCount = 1, uint16_t elementLength = 0);
  void setFactory(uint16_t id, const QByteArray& factory);
  void setU32(uint16_t id, uint32_t value);
  void removeItem(uint16_t id) { m_items.remove(id); }
  bool hasItem(uint16_t id) const { return m_items.contains(id); }
  bool isEmpty() const { return m_items.isEmpty(); }
  QByteArray current(uint16_t id) const { return m_items.value(id).current; }
  Item item(uint16_t id) const { return m_items.value(id); }

  // A recorder of this many channels, sensors and alarm outputs with the
  // capabilities, PTZ lists and schedules a real one reports; items already
  // set are kept.
  void fillPlausible(int channels, int sensors, int alarmOutputs);
  // The PTZ items of one channel: presets 1..presetCount and cruiseCount
  // cruises of three points each.
  void setPtz(int channel, int presetCount, int cruiseCount);

  // Behaviour on request.
  bool enterRefused = false;
  bool saveRefused = false;
  // Replies of two or more items come as two blocks.
  bool splitReplies = false;
  // With splitReplies, the second block of each reply waits until the
  // test takes it (a recorder that is slow with the rest of a reply). A
  // recorder answers one link in order: while blocks wait, every later
  // answer (replies and acknowledgements) waits behind them.
  bool holdSecondBlocks = false;
  QList<QByteArray> takeHeldBlocks();
  // Ids left out of every reply, as a recorder leaves out the items it does
  // not have; a query of nothing but those is not answered.
  QSet<uint16_t> omitted;
  QSet<uint16_t> repeated;
  // A reply that carries one of these ids comes as two blocks split after
  // it, the second beginning with it again (a recorder that repeats the
  // item at the split).
  QSet<uint16_t> repeatedAtSplit;
  // The acknowledgement of a save waits until the test takes it (a
  // recorder slow to answer a save); every later answer waits behind it.
  bool holdSaveAnswers = false;
  // Replies that carry one of these ids wait until the test (or the
  // simulator's timer) takes them (a recorder slow with them); every later
  // answer waits behind them.
  QSet<uint16_t> heldReplies;
  // Commands the recorder loses (a request to enter configure mode, a
  // save): taken off the link, neither carried out nor answered.
  QSet<uint32_t> lostCommands;
  // Queries (0x403, 0x405) that ask for one of these ids are lost likewise.
  QSet<uint16_t> lostQueries;
  // Saves counted from 1 on this recorder: those it refuses (besides every
  // one while saveRefused), and those whose acknowledgement waits as with
  // holdSaveAnswers (a recorder slow to answer that save).
  QSet<int> refusedSaves;
  QSet<int> lateSaves;

  // The packets to send for a configuration command (empty for others and
  // for a leave); true when the command was one of the store's.
  bool handle(uint32_t command, const QByteArray& data, QList<QByteArray>* answers);

  const QList<QByteArray>& saves() const { return m_saves; }
  const QList<QList<uint16_t>>& queries() const { return m_queries; }
  int enterCount() const { return m_enters; }
  int leaveCount() const { return m_leaves; }
  // The link the mode belongs to closed.
  void linkClosed() { m_inside = false; }
  bool inConfigureMode() const { return m_inside; }
  // The commands that came outside configure mode, in order.
  const QList<uint32_t>& outsideMode() const { return m_outside; }

  static QByteArray block(const QList<uint16_t>& ids, const QMap<uint16_t, Item>& items, bool factory);

 private:
  // The basic, live and user items.
  void fillGeneral(int channels);
  // Every block of the reply, in order.
  QList<QByteArray> answerQuery(const QByteArray& data, bool factory);
  // Sends the first `now` answers unless answers wait already; the others
  // wait behind them.
  void deliver(const QList<QByteArray>& answers, qsizetype now, QList<QByteArray>* out);
  void takeSave(const QByteArray& data, bool refused);
  // The query asks for one of lostQueries.
  bool lostQuery(const QByteArray& data) const;

  QMap<uint16_t, Item> m_items;
  QList<QByteArray> m_saves;
  QList<QByteArray> m_held;
  QList<QList<uint16_t>> m_queries;
  int m_enters = 0;
  int m_leaves = 0;
  bool m_inside = false;
  QList<uint32_t> m_outside;
};

}  // namespace sim
