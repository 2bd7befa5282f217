#pragma once

#include "device/VideoFrame.h"

namespace device {

// Where a device's video frames go, from the session to the tile: the
// session's owner, the hub, the pages, the grids and the tiles all take
// them through this one call, on the main thread. A receiver that keeps
// the frame keeps the value; it must not tear the session down from inside
// the call, only defer that.
class VideoFrameEvents {
 public:
  virtual ~VideoFrameEvents() = default;

  virtual void OnVideoFrame(const VideoFrame& /*frame*/) {}
};

}  // namespace device
