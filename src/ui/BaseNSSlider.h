#pragma once

#include <QPointer>
#include <QSlider>
#include <QWidget>
#include <cstdint>

#include "platform/Geometry.h"
#include "ui/SLIDER_NOTIFY.h"

class QLabel;

// A horizontal slider with a value label. The operator's changes report
// Slider_Change and Slider_Release (at every step when continuous, once at
// release when not); a press or release on the rest of the control reports
// as well. SetSliderValue from code is silent, and ignored while the
// operator holds the knob.
class BaseNSSlider : public QWidget {
  Q_OBJECT
 public:
  BaseNSSlider(const platform::Rect& frame, float min, float max, bool showLable, bool textPosChange);

  int32_t GetSliderValue() const;
  void SetSliderValue(int32_t value);
  // The label shows the value now held (for a slider that always shows its
  // value, also after a value set from code); no notification.
  void ShowValue();
  void SetSliderEnable(bool enable);
  void setSliderContinues(bool continuous);
  bool isContinuous() const { return m_continuous; }
  void setMaxValue(double max);
  SLIDER_NOTIFY* delegate() const { return m_delegate; }
  void setDelegate(SLIDER_NOTIFY* delegate) { m_delegate = delegate; }

  QSlider* slider() const { return m_pSlider; }
  QLabel* sliderLable() const { return m_pSliderLable; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InitUI(float min, float max, bool showLable, bool textPosChange);
  void valueUpdate();
  void sliderAction();
  void onValueChanged();
  void onReleased();
  void setSilently(int value);

  QPointer<QSlider> m_pSlider;
  QPointer<QLabel> m_pSliderLable;
  SLIDER_NOTIFY* m_delegate = nullptr;
  bool m_continuous = true;
  bool m_pressed = false;
};
