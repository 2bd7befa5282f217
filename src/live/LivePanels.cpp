/*
 * Builds the five panels once and lends them to a single pop-over. content maps a kind to its
 * panel, and open shows that panel, making the pop-over if none is up.
 */
#include "live/LivePanels.h"

#include "live/LiveAlarmPanel.h"
#include "live/LiveColorPanel.h"
#include "live/LivePtzPanel.h"
#include "live/LiveTalkPanel.h"
#include "platform/Popover.h"

LivePanels::LivePanels(LivePanelHost& host, LiveChannelChooser::Play play)
    : m_pPtzView(std::make_unique<LivePtzPanel>(host)),
      m_pColorView(std::make_unique<LiveColorPanel>(host)),
      m_pTalkView(std::make_unique<LiveTalkPanel>(host)),
      m_pAlarmView(std::make_unique<LiveAlarmPanel>()),
      m_pServerListTable(std::make_unique<LiveChannelChooser>(host, std::move(play))) {}

// Runs before the members are destroyed, so the pop-over is gone while the panels still exist.
LivePanels::~LivePanels() { deletePopover(); }

QWidget* LivePanels::content(LivePanelHost::PopoverKind kind) const {
  switch (kind) {
    case LivePanelHost::ColorPopover: return m_pColorView.get();
    case LivePanelHost::PtzPopover: return m_pPtzView.get();
    case LivePanelHost::TalkPopover: return m_pTalkView.get();
    case LivePanelHost::AlarmPopover: return m_pAlarmView.get();
    case LivePanelHost::ChooserPopover: return m_pServerListTable.get();
  }
  return nullptr;
}

void LivePanels::open(LivePanelHost::PopoverKind kind, QWidget* anchor) {
  QWidget* content = this->content(kind);
  if (!content) return;
  if (!m_popover) {
    m_popover = new platform::Popover();
    // The pop-over itself calls this handler, so it is deleted later; clearing the pointer now
    // makes the next open build a new one.
    m_popover->setClosedHandler([this] {
      if (m_popover) m_popover->deleteLater();
      m_popover = nullptr;
    });
  }
  m_popover->setContentView(content);
  m_popover->showRelativeTo(anchor, anchor ? anchor->rect() : QRect());
}

void LivePanels::deletePopover() {
  if (!m_popover) return;
  // Without this, a close during the delete could queue a second deletion.
  m_popover->setClosedHandler(nullptr);
  delete m_popover.data();
}
