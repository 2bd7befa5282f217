/*
 * Works out the size afresh on each call; an injected size wins before any screen is asked.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace platform {

namespace {
std::optional<QSize>& injectedSize() {
  static std::optional<QSize> size;
  return size;
}
}  // namespace

QSize Screen::size() {
  if (injectedSize()) return *injectedSize();
  const QWindow* focus = QGuiApplication::focusWindow();
  // The focused window and its screen may both be null; without a primary screen either, the
  // answer is 1280 by 800.
  const QScreen* screen = focus && focus->screen() ? focus->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize(1280, 800);
}

void Screen::setSizeForTests(std::optional<QSize> size) { injectedSize() = size; }

}  // namespace platform
