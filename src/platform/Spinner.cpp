#include "platform/Spinner.h"

#include <QPainter>
#include <algorithm>

#include "platform/Layer.h"

namespace platform {

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
  m_timer.setInterval(kStepMilliseconds);
  connect(&m_timer, &QTimer::timeout, this, &Spinner::advance);
}

void Spinner::startAnimation() {
  m_animating = true;
  updateTimer();
}

void Spinner::stopAnimation() {
  m_animating = false;
  updateTimer();
}

void Spinner::updateTimer() {
  if (m_animating && isVisible()) m_timer.start();
  else m_timer.stop();
}

void Spinner::advance() {
  m_step = (m_step + 1) % kSpokes;
  update();
}

void Spinner::showEvent(QShowEvent*) { updateTimer(); }

void Spinner::hideEvent(QHideEvent*) { updateTimer(); }

void Spinner::paintEvent(QPaintEvent*) {
  if (!m_animating) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(Layer::effectiveOpacity(this));
  const double side = std::min(width(), height());
  painter.translate(width() / 2.0, height() / 2.0);
  const double inner = side * 0.22, outer = side * 0.42, thickness = std::max(2.0, side * 0.08);
  for (int i = 0; i < kSpokes; ++i) {
    // The spoke at the current step is the brightest; the ones behind fade.
    const int age = (m_step - i + kSpokes) % kSpokes;
    QColor color = Qt::white;
    color.setAlphaF(1.0 - 0.75 * age / double(kSpokes));
    painter.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
    painter.rotate(360.0 / kSpokes);
  }
}

}  // namespace platform
