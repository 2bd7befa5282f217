#pragma once

#include "device/AudioBlock.h"
#include "device/AudioFormat.h"
#include "device/VideoFormat.h"
#include "device/VideoFrame.h"

namespace device {

// Where a device's media goes, from the session to the tile: the session's
// owner, the hub, the pages, the grids and the tiles all take the video
// frames, the video format, the audio format and the audio blocks through
// these four calls, each a value, on the main thread, in the order the
// device sent them. Every stage implements all four; one that takes none
// says so by deriving from IgnoresMedia. A receiver that keeps a value
// keeps it whole; it must not tear the session down from inside a call,
// only defer that.
class MediaEvents {
 public:
  virtual ~MediaEvents() = default;

  virtual void OnVideoFrame(const VideoFrame& frame) = 0;
  virtual void OnVideoFormat(const VideoFormat& format) = 0;
  virtual void OnAudioFormat(const AudioFormat& format) = 0;
  virtual void OnAudioBlock(const AudioBlock& block) = 0;
};

}  // namespace device
