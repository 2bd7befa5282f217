#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {
double logicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
  return dpi > 0 ? dpi : 96.0;
}
}  // namespace

QFont Fonts::font(double factor, bool bold) {
  QFont f = QGuiApplication::font();
  // The size is wanted in layout pixels; Qt's point size is converted with
  // the screen's logical resolution.
  f.setPointSizeF(kStandardSize * factor * 72.0 / logicalDpi());
  f.setBold(bold);
  return f;
}

QFont Fonts::systemFont(double factor) { return font(factor, false); }

QFont Fonts::boldSystemFont(double factor) { return font(factor, true); }

}  // namespace platform
