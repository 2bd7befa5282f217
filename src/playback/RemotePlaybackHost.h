#pragma once

#include <cstdint>

// What the remote playback panel asks of the page that opened it.
class RemotePlaybackHost {
 public:
  virtual ~RemotePlaybackHost() = default;
  // Asks the device to play channel from begin to end (seconds since 1970)
  // and then for its last stream error.
  virtual void RequestPlaybackData(int channel, int64_t begin, int64_t end) = 0;
  // A frame index to report to the device.
  virtual void PlayBackIndexFeedback(int32_t frameIndex) = 0;
  // Stops the device's playback, leaving the panel open (a seek).
  virtual void StopDevicePlayback() = 0;
  // The panel's close button: stop the playback and remove the panel.
  virtual void StopRemoteFile() = 0;
};
