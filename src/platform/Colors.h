#pragma once

#include <QColor>

namespace platform {

// Colours from components 0..1; every colour space of the views is taken as sRGB.
class Colors {
 public:
  static QColor rgb(double red, double green, double blue, double alpha = 1.0) {
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
  }
  static QColor white(double white, double alpha = 1.0) { return rgb(white, white, white, alpha); }
};

}  // namespace platform
