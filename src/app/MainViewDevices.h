#pragma once

class LiveViewPage;

// The main view's device side as the window parts drive it: the connect
// pass when the live page is built, stopping live streams and disconnecting
// at log-off, and dropping every device at an account reset. The device hub
// implements it; the bodies here do nothing (no devices).
class MainViewDevices {
 public:
  virtual ~MainViewDevices() = default;

  // The live page that is open, null when none is.
  virtual void setLivePage(LiveViewPage* /*page*/) {}
  virtual void ConnectServerList() {}
  virtual void CloseAllChannel() {}
  virtual void DestroyAllConnect() {}
  virtual void ResetAccount() {}
};
