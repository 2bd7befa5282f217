/*
 * Keeps one picture and scales it to the widget's rectangle at every paint; setting another
 * schedules a repaint.
 */
#include "playback/SnapshotImageView.h"

#include <QPainter>

namespace playback {

SnapshotImageView::SnapshotImageView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SnapshotImageView::setPicture(const QImage& picture) {
  m_picture = picture;
  update();
}

void SnapshotImageView::paintEvent(QPaintEvent*) {
  // Setting a null picture therefore clears the view.
  if (m_picture.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), m_picture);
}

}  // namespace playback
