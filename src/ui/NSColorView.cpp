/*
 * Fills the exposed part of the view with its background colour, at the opacity platform::Layer
 * gives for it; pure white returns before any painting.
 */
#include "ui/NSColorView.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/Colors.h"
#include "platform/Layer.h"

NSColorView::NSColorView(const platform::Rect& frame) : BaseView_UI(frame) { setBackgroundColor(1, 1, 1); }

void NSColorView::paintEvent(QPaintEvent* event) {
  if (m_red == 1 && m_green == 1 && m_blue == 1) return;
  QPainter painter(this);
  painter.setOpacity(platform::Layer::effectiveOpacity(this));
  painter.fillRect(event->rect(), platform::Colors::rgb(m_red, m_green, m_blue));
}
