#pragma once

#include "device/MediaEvents.h"

#include <QString>

#include <cstdint>

// What the main view's hub hands the playback page: only events of the
// device the page shows (PageDeviceUUID), its media among them. Main thread
// only.
class HubPlaybackPage : public device::MediaEvents {
 public:
  ~HubPlaybackPage() override = default;

  // The device the page shows; "" for none (then nothing reaches it).
  virtual QString PageDeviceUUID() const = 0;

  virtual void SearchTimeResult(int channel, int64_t start, int64_t end, bool endFlag) = 0;
  virtual void SearchEventResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) = 0;
  virtual void SearchFileResult(int channel, int64_t start, int64_t end, int eventType, bool endFlag) = 0;
  virtual void SearchNoDataResult() = 0;
  virtual void OnQuertyLastError(int32_t errorCode) = 0;
  // The device's link: a lost-link tile state (3 network error, 4 off line)
  // or 2 once it is logged in again.
  virtual void UpdatePlayerChannel(int /*state*/) {}
};
