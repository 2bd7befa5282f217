#include "tile/TileCaptionLabel.h"

#include <QFontMetrics>
#include <QPainter>

void TileCaptionLabel::layOut() const {
  const int width = contentsRect().width();
  if (m_laidOutText == text() && m_laidOutFont == font() && m_laidOutWidth == width) return;
  m_static.setTextFormat(Qt::PlainText);
  m_static.setText(QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width));
  m_static.prepare(QTransform(), font());
  m_laidOutText = text();
  m_laidOutFont = font();
  m_laidOutWidth = width;
  ++m_layouts;
}

QString TileCaptionLabel::shownText() const {
  layOut();
  return m_static.text();
}

int TileCaptionLabel::fullTextWidth() const { return QFontMetrics(font()).horizontalAdvance(text()); }

// One line from the top of the contents, placed as the label's alignment says.
QRect TileCaptionLabel::drawnTextRect() const {
  if (text().isEmpty()) return {};
  layOut();
  const QRect area = contentsRect();
  const int width = qRound(m_static.size().width());
  int x = area.left();
  if (alignment() & Qt::AlignRight) x = area.right() + 1 - width;
  else if (alignment() & Qt::AlignHCenter) x = area.left() + (area.width() - width) / 2;
  return QRect(x, area.top(), width, qRound(m_static.size().height())).intersected(area);
}

void TileCaptionLabel::paintEvent(QPaintEvent*) {
  if (text().isEmpty()) return;
  const QRect drawn = drawnTextRect();
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setClipRect(contentsRect());
  painter.drawStaticText(drawn.topLeft(), m_static);
}
