/*
 * Draws a border as a child widget masked to a ring and filled with one colour. The constructor
 * sets no geometry or mask; refit() does, so it must run before the ring shows properly and again
 * whenever the parent's size or corner radius changes.
 */
#include "platform/BorderOverlay.h"

#include <QPainter>
#include <algorithm>

#include "platform/Layer.h"

namespace platform {

BorderOverlay::BorderOverlay(QWidget* parent, double width, const QColor& color)
    : QWidget(parent), m_width(width), m_color(color) {
  setObjectName(QLatin1String(kObjectName));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BorderOverlay::setRing(double width, const QColor& color) {
  m_width = width;
  m_color = color;
  refit();
}

void BorderOverlay::refit() {
  setGeometry(parentWidget()->rect());
  const double radius = Layer::cornerRadius(parentWidget());
  const QRectF inner = QRectF(rect()).adjusted(m_width, m_width, -m_width, -m_width);
  // The inner radius shrinks by the width to keep the ring even round corners: radius 8, width 2
  // gives 6.
  setMask(Layer::roundedRegion(QRectF(rect()), radius).subtracted(Layer::roundedRegion(inner, std::max(0.0, radius - m_width))));
  raise();
  update();
}

void BorderOverlay::paintEvent(QPaintEvent*) {
  // The mask leaves only the ring, so filling the whole widget draws it.
  QPainter painter(this);
  painter.setOpacity(Layer::effectiveOpacity(parentWidget()));
  painter.fillRect(rect(), m_color);
}

}  // namespace platform
