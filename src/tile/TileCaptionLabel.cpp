#include "tile/TileCaptionLabel.h"

#include <QPainter>

void TileCaptionLabel::paintEvent(QPaintEvent*) {
  if (text().isEmpty()) return;
  if (m_laidOutText != text() || m_laidOutFont != font()) {
    m_static.setTextFormat(Qt::PlainText);
    m_static.setText(text());
    m_static.prepare(QTransform(), font());
    m_laidOutText = text();
    m_laidOutFont = font();
    ++m_layouts;
  }
  // One line from the top of the contents, placed as the label's alignment says.
  const QRect area = contentsRect();
  const double width = m_static.size().width();
  double x = area.left();
  if (alignment() & Qt::AlignRight) x = area.right() + 1 - width;
  else if (alignment() & Qt::AlignHCenter) x = area.left() + (area.width() - width) / 2;
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setClipRect(area);
  painter.drawStaticText(QPointF(x, area.top()), m_static);
}
