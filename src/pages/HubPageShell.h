#pragma once

#include "platform/Geometry.h"

class DeviceItem;

// The window side of the main view, as its hub needs it: moving the open
// page to another device and placing points. The op 0 picks the first
// device, 1 the given one, 2 the first other than the given one.
class HubPageShell {
 public:
  virtual ~HubPageShell() = default;
  // The page that is open (pictures, playback, configuration or
  // information) picks its device anew; nothing when none is open.
  virtual void SetupOpenPage(DeviceItem* item, int opType) = 0;
  // A device chosen in the flat list (the open page shows it).
  virtual void ShowDeviceOnPage(DeviceItem* item) = 0;
  // A point of the main view in the live page's points.
  virtual platform::Point LivePagePoint(const platform::Point& mainViewPoint) = 0;
  // The busy overlay over the main view.
  virtual void ShowPageProgress() = 0;
  virtual void HidePageProgress() = 0;
};
