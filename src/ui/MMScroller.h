#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>

#include "platform/DelayedCall.h"

// The overlay scroll knob: a thin black rounded knob over the content that
// follows a scroll bar's value and range, shows fully after a scroll or when
// the pointer is over it, stays 0.5 s and then fades in ten steps of 0.03 s.
// Dragging the knob scrolls; it stays shown while dragged.
class MMScroller : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kShowDelayMs = 500;
  static constexpr int kFadeStepMs = 30;

  explicit MMScroller(QWidget* parent = nullptr);
  ~MMScroller() override;

  // The scroll bar whose value and range it shows and sets.
  void setScrollBar(QScrollBar* bar);
  // A new scroll value; a change shows the knob.
  void setFloatValue(double value);

  int32_t animationStep() const { return _animationStep; }
  bool fadeDisabled() const { return _disableFade; }
  double knobAlpha() const { return _animationStep * 0.5 / 10; }
  // The knob as drawn, in Qt coordinates of the scroller.
  QRectF knobRect() const;
  // The knob before it is narrowed: along the whole width.
  QRectF platformKnobRect() const;

  void _showKnob();
  void _showKnobAfterDelay();
  void _updateKnob();
  void _updateKnobAfterDelay();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool isVertical() const { return height() >= width(); }

  int32_t _animationStep = 0;
  float _oldValue = -1;
  bool _scheduled = false;
  bool _disableFade = false;
  bool _shouldClearBackground = false;
  QPointer<QScrollBar> m_bar;
  platform::DelayedCall m_showAfterDelay;
  platform::DelayedCall m_updateAfterDelay;
  bool m_dragging = false;
  bool m_hadRange = false;
  double m_dragOffset = 0;
};
