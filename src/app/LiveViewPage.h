#pragma once

#include "ui/BaseView_UI.h"

// What the main view asks of the live page it creates: restore and save the
// tile layout, let go of every tile (recordings finished, decode threads
// stopped), stop the dwell timer and follow the device panel. The live page
// derives from this; the bodies here do nothing, so that the main view can
// show an empty live page while there is no other.
class LiveViewPage : public BaseView_UI {
  Q_OBJECT
 public:
  explicit LiveViewPage(const platform::Rect& frame) : BaseView_UI(frame) {}

  virtual void ReadModeAndChannelFromFile() {}
  virtual void SaveModeAndChannelToFile() {}
  virtual void ReleaseAllResource() {}
  virtual void StopDwellTimer() {}
  // The device panel was shown (YES) or slid away (NO): the grid follows.
  virtual void ResizeUI(bool /*panelShown*/) {}
  virtual void UpdateHideBtnState(bool /*panelShown*/) {}
};
