#pragma once

#include <QByteArray>

namespace sim {

// Reads the picture size from an H.264 sequence parameter set (the NAL unit
// without its start code, header byte included), so that a simulated device
// can announce the size of the clip it serves. The simulators' own reading,
// kept apart from the client's parser.
class SimSps {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  // The cropped picture size; 0 x 0 when the unit cannot be read.
  static Size pictureSize(const QByteArray& nal);
};

}  // namespace sim
