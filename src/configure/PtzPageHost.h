#pragma once

#include <QString>

class MainViewInterface;

// What the PTZ page's advanced table and preview tile need of the page:
// the set buttons' actions and the main view that carries live video.
class PtzPageHost {
 public:
  virtual ~PtzPageHost() = default;

  // The set buttons of the advanced table, tag 1100 + channel: a channel's
  // preset list, cruise list and track dialog.
  virtual void PresetResponse(int tag) = 0;
  virtual void CruiseResponse(int tag) = 0;
  virtual void TrackResponse(int tag) = 0;
  // Live video of the device the page configures.
  virtual MainViewInterface* mainView() const = 0;
  virtual QString deviceUuid() const = 0;
};
