#pragma once

#include <QSize>
#include <optional>

namespace platform {

// The size of the screen the client is on (the screen of the focused window,
// else the primary one); tests set a size of their own.
class Screen {
 public:
  static QSize size();
  static void setSizeForTests(std::optional<QSize> size);
};

}  // namespace platform
