#pragma once

#include "live/LiveChannelChooser.h"
#include "live/LivePanelHost.h"

#include <QPointer>

#include <memory>

class LiveAlarmPanel;
class LiveColorPanel;
class LivePtzPanel;
class LiveTalkPanel;
class QWidget;

namespace platform {
class Popover;
}

// The live page's pop-over panels (PTZ, colour, talk, the alarm list and the
// channel chooser) and the page's one pop-over, which shows one of them at a
// time beside the key or tile that asked. The panels live outside the view
// tree between showings; the pop-over is made when one is first shown and
// deleted when it closes, giving its panel back. Main thread only.
class LivePanels {
 public:
  // play puts the channel the chooser picks into its tile.
  LivePanels(LivePanelHost& host, LiveChannelChooser::Play play);
  ~LivePanels();
  LivePanels(const LivePanels&) = delete;
  LivePanels& operator=(const LivePanels&) = delete;

  LivePtzPanel* ptz() const { return m_pPtzView.get(); }
  LiveColorPanel* color() const { return m_pColorView.get(); }
  LiveTalkPanel* talk() const { return m_pTalkView.get(); }
  LiveAlarmPanel* alarm() const { return m_pAlarmView.get(); }
  LiveChannelChooser* chooser() const { return m_pServerListTable.get(); }
  QWidget* content(LivePanelHost::PopoverKind kind) const;
  platform::Popover* popover() const { return m_popover; }

  void open(LivePanelHost::PopoverKind kind, QWidget* anchor);
  // Deletes the pop-over without telling its closed handler; its panel goes
  // back out of the view tree.
  void deletePopover();

 private:
  std::unique_ptr<LivePtzPanel> m_pPtzView;
  std::unique_ptr<LiveColorPanel> m_pColorView;
  std::unique_ptr<LiveTalkPanel> m_pTalkView;
  std::unique_ptr<LiveAlarmPanel> m_pAlarmView;
  std::unique_ptr<LiveChannelChooser> m_pServerListTable;
  QPointer<platform::Popover> m_popover;
};
