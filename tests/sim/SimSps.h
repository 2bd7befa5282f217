#pragma once

#include <QByteArray>

namespace sim {

// Reads the picture size out of an H.264 sequence parameter set, so that a
// simulated device can announce the size of the clip it actually serves.
class SimSps {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  // nal: the NAL unit from its header byte on (type 7), start code removed.
  // A zero size when the set cannot be read.
  static Size pictureSize(const QByteArray& nal);
};

}  // namespace sim
