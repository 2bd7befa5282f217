/*
 * Joins a QSlider and a value label and turns the slider's signals into delegate calls. A change
 * by the operator runs from valueChanged through onValueChanged and sliderAction, which sends
 * Slider_Change and then Slider_Release. The flag m_pressed is raised by the event filter before
 * the slider handles a press and dropped at sliderReleased; it holds back reports in
 * non-continuous mode and makes SetSliderValue wait its turn by doing nothing. Values set from
 * code block the slider's signals, so they do not reach the delegate.
 */
#include "ui/BaseNSSlider.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

using platform::ViewFrame;

namespace {

constexpr double kLabelWidth = 50;

// A press on the track moves the knob straight to the pointer.
class JumpToClickStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Without this hint the left button on the groove would move the knob by a page step in styles
    // that page.
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Drops the fraction and clamps before the cast, because converting a double outside the range of
// int is undefined: 99.9 gives 99 and 1e12 gives 2147483647.
int toRange(double v) { return int(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX))); }

}  // namespace

BaseNSSlider::BaseNSSlider(const platform::Rect& frame, float min, float max, bool showLable, bool textPosChange) {
  ViewFrame::setFrame(this, frame);
  InitUI(min, max, showLable, textPosChange);
}

void BaseNSSlider::InitUI(float min, float max, bool showLable, bool textPosChange) {
  const platform::Rect bounds = ViewFrame::bounds(this);
  // Without a label the slider takes the whole width. The label is still created, with width 0,
  // because the other methods write to it in either case.
  const double labelWidth = showLable ? kLabelWidth : 0;
  m_pSlider = new QSlider(Qt::Horizontal);
  auto* style = new JumpToClickStyle;
  // QWidget::setStyle does not take ownership, so the style is made a child of the slider and is
  // deleted with it.
  style->setParent(m_pSlider);
  m_pSlider->setStyle(style);
  ViewFrame::setFrame(m_pSlider, {0, 0, bounds.width - labelWidth, bounds.height});
  {
    const QSignalBlocker quiet(m_pSlider);
    // A maximum below the minimum is raised to it: 10 and 3 give the range 10 to 10. QSlider then
    // clamps the starting value 1 into the range, so 5 to 10 starts at 5.
    m_pSlider->setRange(toRange(min), toRange(std::max(min, max)));
    m_pSlider->setValue(1);
  }
  const auto thumbImage = GlobalFunctions::GetImage(QStringLiteral("slider_thumb"));
  const QString thumb = thumbImage ? thumbImage->path() : QString();
  m_pSlider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 4px; background: #8d7665;"
                                          " border-radius: 2px; }"
                                          "QSlider::handle:horizontal { image: url(%1); width: 16px; height: 16px;"
                                          " margin: -6px 0; }")
                               .arg(thumb));
  ViewFrame::addSubview(this, m_pSlider);
  connect(m_pSlider, &QSlider::valueChanged, this, &BaseNSSlider::onValueChanged);
  // The press is seen before the slider moves the knob to it.
  m_pSlider->installEventFilter(this);
  connect(m_pSlider, &QSlider::sliderReleased, this, &BaseNSSlider::onReleased);

  m_pSliderLable = new QLabel;
  // Frames count y upwards, so -10 moves the label down by 10 points.
  ViewFrame::setFrame(m_pSliderLable, {bounds.width - labelWidth, textPosChange ? -10.0 : 0.0, labelWidth, bounds.height});
  m_pSliderLable->setAlignment(Qt::AlignCenter);
  m_pSliderLable->setFont(platform::Fonts::boldSystemFont());
  QPalette p = m_pSliderLable->palette();
  p.setColor(QPalette::WindowText, platform::Colors::rgb(0.28, 0.27, 0.25));
  m_pSliderLable->setPalette(p);
  m_pSliderLable->setAttribute(Qt::WA_TranslucentBackground);
  // Lets a press over the label reach this widget, whose mousePressEvent reports it.
  m_pSliderLable->setAttribute(Qt::WA_TransparentForMouseEvents);
  ViewFrame::addSubview(this, m_pSliderLable);
}

int32_t BaseNSSlider::GetSliderValue() const { return m_pSlider ? m_pSlider->value() : 0; }

// Blocking signals stops valueChanged but not the repaint, which QSlider does through a virtual
// call. The label keeps its old text until ShowValue or a report rewrites it.
void BaseNSSlider::setSilently(int value) {
  const QSignalBlocker quiet(m_pSlider);
  m_pSlider->setValue(value);
}

void BaseNSSlider::SetSliderValue(int32_t value) {
  // A position from code must not move the knob under the operator's drag.
  if (!m_pSlider || m_pressed || m_pSlider->isSliderDown()) return;
  setSilently(value);
}

void BaseNSSlider::ShowValue() {
  if (m_pSliderLable) m_pSliderLable->setText(QString::number(GetSliderValue()));
}

void BaseNSSlider::SetSliderEnable(bool enable) {
  if (m_pSlider) m_pSlider->setEnabled(enable);
}

void BaseNSSlider::setSliderContinues(bool continuous) {
  m_continuous = continuous;
  // With tracking off, dragging moves only sliderPosition; value follows when the knob is let go.
  if (m_pSlider) m_pSlider->setTracking(continuous);
}

// Replaces the range given at construction and restarts the value. A maximum of 0 gives 0 to 0,
// shown as 0; others give 1 up to the maximum, at least 1, so 0.5 becomes 1 to 1. The label is
// written here because the blocked signals cannot update it.
void BaseNSSlider::setMaxValue(double max) {
  const QSignalBlocker quiet(m_pSlider);
  if (max == 0) {
    m_pSlider->setRange(0, 0);
    m_pSlider->setValue(0);
    m_pSliderLable->setText(QStringLiteral("0"));
    return;
  }
  m_pSlider->setRange(1, std::max(1, toRange(max)));
  m_pSlider->setValue(1);
  m_pSliderLable->setText(QStringLiteral("1"));
}

void BaseNSSlider::valueUpdate() {
  const int32_t v = GetSliderValue();
  m_pSliderLable->setText(QString::number(v));
  if (m_delegate) m_delegate->Slider_Change(v);
}

// Shows the label again because mouseReleaseEvent hides it.
void BaseNSSlider::sliderAction() {
  m_pSliderLable->show();
  valueUpdate();
  if (m_delegate) m_delegate->Slider_Release(GetSliderValue(), this);
}

void BaseNSSlider::onValueChanged() {
  // Not continuous: a held knob reports once, at release.
  if (!m_continuous && m_pressed) return;
  sliderAction();
}

void BaseNSSlider::onReleased() {
  m_pressed = false;
  // A knob moved while held takes its value right after this and reports then.
  if (!m_continuous && m_pSlider->sliderPosition() == m_pSlider->value()) sliderAction();
}

// Only records the press and passes the event on, so the slider still handles it. A disabled
// slider is left out because it would send no release to clear the flag.
bool BaseNSSlider::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pSlider && event->type() == QEvent::MouseButtonPress && m_pSlider->isEnabled() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    m_pressed = true;
  return QWidget::eventFilter(watched, event);
}

// Gets the presses the slider does not take, such as those over the label. The delegate hears
// Slider_Change before Slider_TouchBegin.
void BaseNSSlider::mousePressEvent(QMouseEvent* event) {
  event->accept();
  m_pSliderLable->show();
  valueUpdate();
  if (m_delegate) m_delegate->Slider_TouchBegin();
}

void BaseNSSlider::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  m_pSliderLable->hide();
  valueUpdate();
  if (m_delegate) m_delegate->Slider_Release(GetSliderValue(), this);
}
