#pragma once

#include <QString>

#include "ui/BaseView_UI.h"

// A page of the detail area other than the live page (pictures, playback,
// configuration, information) as the main view drives it: which device it
// shows (an empty UUID for none) and the clean-up when it is left. The pages
// derive from this; the bodies here only keep the device, so that an empty
// page can stand in.
class DetailPage : public BaseView_UI {
  Q_OBJECT
 public:
  explicit DetailPage(const platform::Rect& frame) : BaseView_UI(frame) {}

  // Playback, configuration and information pages.
  virtual void SetupDeviceUI(const QString& uuid, int /*channelCount*/, int /*serverType*/) { m_deviceUUID = uuid; }
  // The pictures page.
  virtual void SetupImageUI(const QString& uuid) { m_deviceUUID = uuid; }
  // Before the page goes: playback lets go of its players, configuration
  // leaves the device's configuration mode.
  virtual void releaseAllResource() {}
  virtual void DoLeaveWork() {}

  const QString& deviceUUID() const { return m_deviceUUID; }

 private:
  QString m_deviceUUID;
};
