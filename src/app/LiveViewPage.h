#pragma once

class BaseView_UI;
class HubLivePage;

// The live page as the main view drives it: its view (added to the detail
// area, which owns it), its side the hub sends device events to, and the
// calls around building and leaving it: restore and save the tile layout,
// let go of every tile (recordings finished, decode threads stopped), stop
// the dwell timer and follow the device panel. Once the view is gone every
// call does nothing.
class LiveViewPage {
 public:
  virtual ~LiveViewPage() = default;

  virtual BaseView_UI* view() const = 0;
  virtual HubLivePage* hubPage() const = 0;
  virtual void ReadModeAndChannelFromFile() = 0;
  virtual void SaveModeAndChannelToFile() = 0;
  virtual void ReleaseAllResource() = 0;
  virtual void StopDwellTimer() = 0;
  // The device panel was shown (YES) or slid away (NO): the grid follows.
  virtual void ResizeUI(bool panelShown) = 0;
  virtual void UpdateHideBtnState(bool panelShown) = 0;
};
