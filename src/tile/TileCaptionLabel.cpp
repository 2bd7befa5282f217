#include "tile/TileCaptionLabel.h"

#include <QFontMetrics>
#include <QPainter>

void TileCaptionLabel::setKeptTail(int characters) {
  m_keptTail = characters;
  m_laidOutWidth = -1;
  update();
}

// The text cut to the width: the head with an ellipsis before the kept
// tail where the tail and at least the ellipsis fit, else cut at its end.
QString TileCaptionLabel::shortened(int width) const {
  const QFontMetrics metrics(font());
  const QString whole = text();
  const int tailLength = m_keptTail > 0 && m_keptTail < whole.size() ? m_keptTail : 0;
  if (tailLength == 0 || metrics.horizontalAdvance(whole) <= width) return metrics.elidedText(whole, Qt::ElideRight, width);
  const QString tail = whole.right(tailLength);
  const QString head = metrics.elidedText(whole.chopped(tailLength), Qt::ElideRight, width - metrics.horizontalAdvance(tail));
  if (head.isEmpty()) return metrics.elidedText(whole, Qt::ElideRight, width);
  return head + tail;
}

void TileCaptionLabel::layOut() const {
  const int width = contentsRect().width();
  if (m_laidOutText == text() && m_laidOutFont == font() && m_laidOutWidth == width) return;
  m_static.setTextFormat(Qt::PlainText);
  m_static.setText(shortened(width));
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
