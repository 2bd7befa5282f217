/*
 * Shows, fades and drags an overlay knob for a scroll bar. A changed value or pointer activity
 * sets the step to 10 and blocks the fade; when the hold time ends, the block is lifted and
 * _updateKnob counts the step down through its own delayed call. Painting reads the step as
 * opacity and the bar as geometry, so the bar stays the one source of the position. A drag writes
 * to the bar, and the change comes back through valueChanged.
 */
#include "ui/MMScroller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
constexpr double kKnobInset = 6;
constexpr double kKnobThickness = 6;
constexpr double kKnobRadius = 4;
constexpr double kMinKnobLength = 20;
}  // namespace

MMScroller::MMScroller(QWidget* parent)
    : QWidget(parent),
      m_showAfterDelay([this] { _showKnobAfterDelay(); }),
      m_updateAfterDelay([this] { _updateKnobAfterDelay(); }) {
  setAttribute(Qt::WA_TranslucentBackground);
  setMouseTracking(true);
}

MMScroller::~MMScroller() {
  // Both calls capture this, so neither may run once the object is gone.
  m_showAfterDelay.cancel();
  m_updateAfterDelay.cancel();
}

void MMScroller::setScrollBar(QScrollBar* bar) {
  // Without this the former bar would go on driving the knob.
  if (m_bar) disconnect(m_bar, nullptr, this, nullptr);
  m_bar = bar;
  if (!bar) return;
  connect(bar, &QScrollBar::valueChanged, this, [this](int v) { setFloatValue(v); });
  // The knob shows for a moment when there comes to be something to scroll.
  connect(bar, &QScrollBar::rangeChanged, this, [this](int min, int max) {
    if (max > min && !m_hadRange) _showKnob();
    m_hadRange = max > min;
    update();
  });
  // Taking over the bar's present state keeps the mere attaching from counting as a scroll or as a
  // new range.
  m_hadRange = bar->maximum() > bar->minimum();
  _oldValue = float(bar->value());
}

void MMScroller::setFloatValue(double value) {
  if (float(value) == _oldValue) return;
  _oldValue = float(value);
  _showKnob();
}

void MMScroller::_showKnob() {
  _animationStep = 10;
  // Set before _updateKnob, so that call only repaints. A fade step still pending also finds the
  // block and takes nothing off.
  _disableFade = true;
  _updateKnob();
  m_showAfterDelay.start(kShowDelayMs);
}

void MMScroller::_showKnobAfterDelay() {
  if (m_dragging) return;  // stays shown until the knob is let go
  _disableFade = false;
  _animationStep = 10;
  // A pending step carries the fade on by itself; starting another here would take an extra step
  // off.
  if (!_scheduled) _updateKnob();
}

void MMScroller::_updateKnob() {
  update();
  // One link of the fade: the step drops at once and the next link follows after kFadeStepMs. From
  // 10 the repaint already shows 9, and so on to 0, where the chain ends. _scheduled keeps it to
  // one pending link.
  if (_animationStep >= 1 && !_disableFade && !_scheduled) {
    _scheduled = true;
    m_updateAfterDelay.start(kFadeStepMs);
    --_animationStep;
  }
}

void MMScroller::_updateKnobAfterDelay() {
  _scheduled = false;
  _updateKnob();
}

QRectF MMScroller::platformKnobRect() const {
  const bool vertical = isVertical();
  const double track = vertical ? height() : width();
  const double across = vertical ? width() : height();
  if (!m_bar || m_bar->maximum() <= m_bar->minimum()) return {};
  const double range = m_bar->maximum() - m_bar->minimum();
  const double page = std::max(1, m_bar->pageStep());
  // With a track of 200, a range of 300 and a page of 100, the knob is 50 long; halfway through
  // the range it starts at 75. The lower limit is capped at the track, since std::clamp needs its
  // bounds in order.
  const double length = std::clamp(track * page / (range + page), std::min(kMinKnobLength, track), track);
  const double pos = (m_bar->value() - m_bar->minimum()) / range * (track - length);
  return vertical ? QRectF(0, pos, across, length) : QRectF(pos, 0, length, across);
}

QRectF MMScroller::knobRect() const {
  QRectF knob = platformKnobRect();
  if (knob.isEmpty()) return knob;
  // Narrowed to 6 points, moved off the edge; on a narrow scroller it keeps inside.
  if (isVertical()) {
    // setLeft keeps the right edge and so changes the width; the width is therefore set
    // afterwards. A scroller 10 wide puts the knob at 4, one 4 wide at 0.
    knob.setLeft(std::max(0.0, std::min(kKnobInset, width() - kKnobThickness)));
    knob.setWidth(kKnobThickness);
  } else {
    knob.setTop(std::max(0.0, std::min(kKnobInset, height() - kKnobThickness)));
    knob.setHeight(kKnobThickness);
  }
  return knob;
}

void MMScroller::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (_shouldClearBackground) painter.eraseRect(rect());
  const QRectF knob = knobRect();
  if (knob.isEmpty() || _animationStep <= 0) return;
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(knob, kKnobRadius, kKnobRadius);
  painter.fillPath(path, QColor::fromRgbF(0, 0, 0, float(knobAlpha())));
}

void MMScroller::enterEvent(QEnterEvent*) {
  _animationStep = 10;
  _disableFade = true;
  _updateKnob();
}

void MMScroller::leaveEvent(QEvent*) {
  if (!m_dragging) _showKnob();
}

void MMScroller::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (m_dragging && m_bar) {
    const QRectF knob = platformKnobRect();
    const bool vertical = isVertical();
    const double track = (vertical ? height() : width()) - (vertical ? knob.height() : knob.width());
    // The reverse of platformKnobRect: less the grab offset, the pointer gives the knob's start,
    // and its share of the free track gives the value. In the example there, 75 of 150 gives 150
    // of 300.
    const double at = (vertical ? event->position().y() : event->position().x()) - m_dragOffset;
    if (track > 0) {
      const double range = m_bar->maximum() - m_bar->minimum();
      // This can come back through valueChanged and start the hold time in mid-drag, which is why
      // _showKnobAfterDelay tests m_dragging.
      m_bar->setValue(m_bar->minimum() + int(std::lround(std::clamp(at / track, 0.0, 1.0) * range)));
    }
    _animationStep = 10;
    _disableFade = true;
    update();
    return;
  }
  _showKnob();
}

void MMScroller::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // Tested against the wide knob, so a press beside the thin drawn one still grabs it. The offset
  // keeps the grabbed point under the pointer.
  const QRectF knob = platformKnobRect();
  if (event->button() != Qt::LeftButton || !knob.contains(event->position())) return;
  m_dragging = true;
  m_dragOffset = isVertical() ? event->position().y() - knob.top() : event->position().x() - knob.left();
  m_showAfterDelay.cancel();
  _animationStep = 10;
  _disableFade = true;
  update();
}

void MMScroller::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!m_dragging) return;
  m_dragging = false;
  _showKnob();
}
