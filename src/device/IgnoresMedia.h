#pragma once

#include "device/MediaEvents.h"

namespace device {

// A stage that takes no media, said in one line: IgnoresMedia<Stage> is the
// stage with the four media calls doing nothing (and closed to overrides).
template <class Stage>
class IgnoresMedia : public Stage {
 public:
  using Stage::Stage;

  void OnVideoFrame(const VideoFrame&) final {}
  void OnVideoFormat(const VideoFormat&) final {}
  void OnAudioFormat(const AudioFormat&) final {}
  void OnAudioBlock(const AudioBlock&) final {}
};

}  // namespace device
