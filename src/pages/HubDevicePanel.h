#pragma once

// What the main view's hub asks of the device panel after connection
// changes. Main thread only.
class HubDevicePanel {
 public:
  virtual ~HubDevicePanel() = default;
  // Redraws the visible list (states and channel rows).
  virtual void RefreshServerListTable() = 0;
  // Rebuilds the tree after the list changed as a whole.
  virtual void ReloadData() = 0;
};
