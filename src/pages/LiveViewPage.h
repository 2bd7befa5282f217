#pragma once

#include "pages/HubLivePage.h"
#include "ui/BaseView_UI.h"

// The live page as the main view creates and drives it: restore and save
// the tile layout, let go of every tile (recordings finished, decode threads
// stopped), stop the dwell timer and follow the device panel; the device
// events reach it through the hub. The live page derives from this; the
// bodies here do nothing, so that an empty live page can stand in (the media
// calls it leaves to the live page: the stand-in takes no media, saying so with
// device::IgnoresMedia).
class LiveViewPage : public BaseView_UI, public HubLivePage {
  Q_OBJECT
 public:
  explicit LiveViewPage(const platform::Rect& frame) : BaseView_UI(frame) {}

  virtual void ReadModeAndChannelFromFile() {}
  void SaveModeAndChannelToFile() override {}
  virtual void ReleaseAllResource() {}
  virtual void StopDwellTimer() {}
  // The device panel was shown (YES) or slid away (NO): the grid follows.
  virtual void ResizeUI(bool /*panelShown*/) {}
  virtual void UpdateHideBtnState(bool /*panelShown*/) {}

  // HubLivePage
  void OnChannelColor(const QString&, int, uint32_t) override {}
  void UpdateAlarmInfo(const QString&) override {}
  void showPtzView(int, int) override {}
  void OnChannelState(const QString&, int, int) override {}
  void UpdatePlayerChannel(const QString&, int, int) override {}
  void PlayPageChannel(const QString&) override {}
  void UpdateDeviceName(const QString&, const QString&, int) override {}
  void PlayChannel(const QString&, int, const QString&, int, const QString&) override {}
  bool PlayDragChannel(const QString&, int, const QString&, int, const platform::Point&, const QString&) override {
    return false;
  }
  bool IsDevicePlaying(const QString&, int) override { return false; }
  bool GetDwellState() override { return false; }
};
