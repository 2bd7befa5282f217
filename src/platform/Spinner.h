#pragma once

#include <QTimer>
#include <QWidget>

namespace platform {

// The busy spinner: twelve spokes, one of them bright, turned one step per
// timer tick while animating. The timer runs only while the spinner is
// animating and shown.
class Spinner : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kStepMilliseconds = 80;
  static constexpr int kSpokes = 12;

  explicit Spinner(QWidget* parent = nullptr);
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const { return m_animating; }
  // True while the timer turns the spinner.
  bool isTurning() const { return m_timer.isActive(); }
  int step() const { return m_step; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void updateTimer();
  void advance();

  QTimer m_timer;
  bool m_animating = false;
  int m_step = 0;
};

}  // namespace platform
