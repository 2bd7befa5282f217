// The configuration frame's queries and its routing of their replies: every
// block goes to the query it answers, only the latest queries' are taken,
// capability, preset and cruise items are the frame's, every other item goes
// to the page that asked it and feeds the judge of its Save.
#include "configure/ConfigureView.h"
#include "configure/records/ConfigureLog.h"
#include "device/ConfigBlockReader.h"
#include "pages/MainViewInterface.h"
#include "pages/ReplyBytes.h"
#include "ui/BaseView_UI.h"

#include <algorithm>
#include <utility>

using configure::ConfigReplyRoute;
using Asker = configure::ConfigQueryQueue::Asker;
using Attribution = configure::ConfigQueryQueue::Attribution;

void ConfigureView::QuertyConfigureItem(const QList<int>& items, bool defaults) {
  if (items.isEmpty()) return;
  if (!m_mode.inside()) {
    qCInfo(lcConfigure) << "query outside configure mode, not sent";
    if (m_linkLost) alert("Device_State_Offline");
    return;
  }
  askUnknownCapabilities();
  // The page's save waits for the reply of this query.
  if (m_page) {
    const QList<int> pageItems = m_router.pageItems(items);
    m_judge.pageQuerySent(std::span<const int>(pageItems.constData(), pageItems.size()));
  }
  sendQuery(items, defaults, Asker::Page);
}

// While a capability the shown sub-page's choices are made of is not told
// (the answer to the entry's query never came, or left it out), every
// capability not told is asked again ahead of the page's own query (the
// page reads more of them than its choices), so that choosing the entry
// again is what gets them. Not while the entry's query still waits.
void ConfigureView::askUnknownCapabilities() {
  if (!m_page || m_showOnCapabilities) return;
  const std::vector<int> needed = m_page->neededCapabilities();
  if (std::all_of(needed.begin(), needed.end(), [this](int id) { return m_caps.isKnown(id); })) return;
  QList<int> unknown;
  for (int id : configure::DeviceCapabilities::queryIds()) {
    if (!m_caps.isKnown(id)) unknown.append(id);
  }
  qCInfo(lcConfigure) << "asking again" << unknown.size() << "capabilities the recorder has not told";
  sendQuery(unknown, false, Asker::Frame);
}

void ConfigureView::sendQuery(const QList<int>& items, bool defaults, Asker asker) {
  if (items.isEmpty()) return;
  if (m_bgView) m_bgView->ShowProgressControl();
  if (!m_mainView) return;
  m_router.noteQuery(items, defaults);
  m_replyWait.sent(m_queries.sent(items, defaults, asker, m_page ? m_page->m_iSelectSubItem : 0));
  m_mainView->QuertyConfigureItem(m_uuid, items, defaults);
}

// The recorder left the latest query out: the frame is usable again, the
// page stays as it was (unbuilt, its Save refused), and what the recorder
// still sends for it is a replaced query's.
void ConfigureView::replyWaitEnded() {
  qCInfo(lcConfigure) << "no answer to the latest query within" << configure::ConfigReplyWait::kMilliseconds
                      << "ms: counted as left out";
  m_showOnCapabilities = false;
  m_queries.replaceAll();
  if (m_bgView) m_bgView->HideProgressControl();
  alert("Configure_Query_No_Answer");
}

void ConfigureView::OnConfigureReplyArriving() { m_replyWait.arriving(); }

void ConfigureView::pageRefill(ConfigReplyRoute::FollowUp followUp, const Attribution& query) {
  using FollowUp = ConfigReplyRoute::FollowUp;
  if (!m_page || query.asker != Asker::Page) return;
  if (followUp != FollowUp::SetupUI && followUp != FollowUp::UpdateUI) return;
  m_page->TakeReplyEnd(followUp == FollowUp::UpdateUI);
  m_judge.blockEnded(query.subPage);
  // What the answer shows, the operator's changes aside.
  m_answerSerial = query.serial;
  m_builtItems = shownItems();
  // The rest of the answer rebuilt the page; the operator's changes show again.
  const auto kept = std::exchange(m_keptChanges, {});
  if (!kept.empty()) {
    qCInfo(lcConfigure) << "the rest of a reply refilled the page;" << kept.size() << "items the operator changed are kept";
    for (const ShownItem& change : kept) {
      m_page->TakeReplyItem(change.item, reinterpret_cast<const uint8_t*>(change.bytes.constData()),
                            static_cast<int>(change.bytes.size()), change.count);
    }
    m_page->TakeReplyEnd(true);
  }
}

void ConfigureView::pageBlockBegins(const Attribution& query) {
  m_keptChanges.clear();
  if (query.serial != m_answerSerial || !m_page || m_page->builtSubPage() != query.subPage) return;
  for (const ShownItem& now : shownItems()) {
    if (std::find(m_builtItems.begin(), m_builtItems.end(), now) == m_builtItems.end()) m_keptChanges.push_back(now);
  }
}

std::vector<ConfigureView::ShownItem> ConfigureView::shownItems() const {
  std::vector<ShownItem> items;
  if (!m_page) return items;
  const PageSaveBlock shown = m_page->EditedBlock();
  if (!shown.block) return items;
  const device::ConfigBlockReader reader(*shown.block);
  for (const device::ConfigBlockItem& item : reader.items()) {
    items.push_back({item.itemId,
                     QByteArray(reinterpret_cast<const char*>(item.payload.data()), static_cast<qsizetype>(item.payload.size())),
                     item.elementCount});
  }
  return items;
}

void ConfigureView::OnConfigureCommand(int item, const uint8_t* data, int length, int number, int elementLength,
                                       bool end) {
  if (m_bgView) m_bgView->HideProgressControl();
  const auto payload = replyBytes(data, length);
  // Every block goes to the query it answers; only the latest query's are taken.
  const Attribution query = m_queries.arrived(item, end);
  m_replyWait.arrived(query.serial, end);
  // The recorder answers in order: whatever it owed for the requests sent
  // before the query has come.
  if (query.blockStart && query.answersQuery()) m_mainView->ConfigureQueryAnswered(m_uuid, query.requestsSince);
  if (!query.taken()) {
    // The capabilities are the device's whenever they come: a late answer
    // to an entry's query still fills what the pages' choices are made of.
    if (query.answersQuery() && query.asker == Asker::Frame &&
        m_router.route(item, end, query.lastItem, query.defaults).kind == ConfigReplyRoute::Kind::Capability) {
      takeCapability(item, payload);
    }
    if (query.blockStart) {
      qCInfo(lcConfigure) << "reply block dropped:" << (query.answersQuery() ? "its query was replaced" : "it answers no query")
                          << "(first item" << item << ")";
    }
    return;
  }
  const ConfigReplyRoute route = m_router.route(item, end, query.lastItem, query.defaults);
  switch (route.kind) {
    case ConfigReplyRoute::Kind::Capability: {
      takeCapability(item, payload);
      // The capabilities read on entering show the chosen page at their
      // last item, or at the end of their reply when the recorder left it out.
      if (route.followUp == ConfigReplyRoute::FollowUp::ShowDetail || end) showOnCapabilities(query);
      return;
    }
    case ConfigReplyRoute::Kind::Preset:
      m_ptz.readPresets(route.channel, payload, number);
      if (end) showOnCapabilities(query);
      return;
    case ConfigReplyRoute::Kind::Cruise:
      m_ptz.readCruises(route.channel, payload, number);
      pageRefill(route.followUp, query);
      if (end) showOnCapabilities(query);
      return;
    case ConfigReplyRoute::Kind::Page:
      // Only the page that asked takes its items.
      if (!m_page || query.asker != Asker::Page) return;
      if (query.blockStart) pageBlockBegins(query);
      m_judge.itemDelivered(item, payload.size(), number, elementLength);
      m_page->TakeReplyItem(item, payload.data(), static_cast<int>(payload.size()), number);
      pageRefill(route.followUp, query);
      return;
  }
}

bool ConfigureView::replyLacks(int itemId) const {
  // The presets and cruises are the frame's: a channel's list the latest
  // reply did not give whole was not read.
  const ConfigReplyRoute route = m_router.route(itemId, false);
  if (route.kind == ConfigReplyRoute::Kind::Preset) return !m_ptz.presetsReadWhole(route.channel);
  if (route.kind == ConfigReplyRoute::Kind::Cruise) return !m_ptz.cruisesReadWhole(route.channel);
  return m_judge.ledger().lacks(itemId);
}

void ConfigureView::takeCapability(int item, std::span<const uint8_t> payload) {
  const auto effect = m_caps.parse(item, payload);
  if (effect.kind == configure::CapabilityEffect::Kind::RecordEncodeAndMaxbit) {
    m_mainView->SetRecordHaveEncodeAndMaxbit(effect.value);
  } else if (effect.kind == configure::CapabilityEffect::Kind::NetEncodeAndMaxbit) {
    m_mainView->SetNetHaveEnvodeAndMaxbit(effect.value);
  }
}

void ConfigureView::showOnCapabilities(const Attribution& query) {
  // Unless a page was asked for meanwhile.
  if (query.asker != Asker::Frame || !m_showOnCapabilities || m_queries.latestPageQuery() != 0) return;
  m_showOnCapabilities = false;
  ShowDetailView();
}
