#pragma once

#include <QFont>

namespace platform {

// The system font of the client: the application's font family at the
// standard size of 13 points (one point is one layout unit) times a factor.
class Fonts {
 public:
  static constexpr double kStandardSize = 13.0;
  static QFont systemFont(double factor = 1.0);
  static QFont boldSystemFont(double factor = 1.0);
  static QFont font(double factor, bool bold);
};

}  // namespace platform
