#pragma once

class MainViewInterface;
class Player_UI;
class QString;
class QWidget;

// What the live page's panels need of the page: the main view, the selected
// tile of the visible grid, the hidden talk tile, switching listening off on
// the visible grid, and the page's one pop-over.
class LivePanelHost {
 public:
  // The pop-over contents.
  enum PopoverKind { ColorPopover = 0, PtzPopover = 1, TalkPopover = 2, AlarmPopover = 3, ChooserPopover = 4 };

  virtual ~LivePanelHost() = default;
  virtual MainViewInterface* mainView() const = 0;
  virtual Player_UI* selectedTile() const = 0;
  virtual Player_UI* talkTile() const = 0;
  virtual void closeListening() = 0;
  // Whether the visible grid shows that device channel.
  virtual bool IsDevicePlaying(const QString& uuid, int channel) = 0;
  virtual void openPopover(PopoverKind kind, QWidget* anchor) = 0;
};
