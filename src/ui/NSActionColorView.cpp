/*
 * Builds a clickable view with an optional image on the left and a title beside it, and reports
 * presses to a delegate. The background colour doubles as state: paintEvent treats pure white and
 * pure blue as special cases and paints other colours as they are.
 */
#include "ui/NSActionColorView.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ImageView.h"
#include "platform/Layer.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSLable.h"
#include "ui/ViewClickDelegate.h"

NSActionColorView::NSActionColorView(const platform::Rect& frame) : BaseView_UI(frame) {
  setBackgroundColor(1, 1, 1);
  platform::Layer::setCornerRadius(this, 6);
}

void NSActionColorView::setUpUI(float x, std::shared_ptr<platform::NamedImage> image, const QString& text) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double h = bounds.height;
  double left = x;
  // The image takes a square as high as the view. At 200 by 30 with x 0, the title starts at 30
  // and is 170 wide and 20 high.
  if (image) {
    m_pImageView = AddImageViewToView({left, 0, h, h}, std::move(image), 0, this);
    left += h;
  }
  BaseNSLable* title = AddLableToView({left, 0, bounds.width - h, 2 * h / 3}, text, 2, this);
  if (!title) return;
  title->setFont(titleFont());
  title->setTextColor(Qt::black);  // on the tree's light face and on the selection's grey
  title->setStringValue(text);
  const QMargins margins = title->contentsMargins();
  // Measured with the font set above, so that has to come first. A text too wide for one line
  // wraps and gets the full height instead of two thirds.
  if (title->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() > title->width()) {
    title->setWordWrap(true);
    platform::ViewFrame::setFrame(title, {left, 0, bounds.width - h, h});
    title->QLabel::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
}

QFont NSActionColorView::titleFont() { return platform::Fonts::systemFont(); }

// Uses the font of setUpUI, so a width can be worked out before a view exists: 50.3 gives 55.
double NSActionColorView::titleWidth(const QString& text) {
  const QFontMetricsF metrics(titleFont());
  return std::ceil(metrics.horizontalAdvance(text)) + 4;  // the label's margins
}

void NSActionColorView::paintEvent(QPaintEvent* event) {
  // White paints nothing and leaves what lies behind visible; pure blue marks the selection and
  // comes out as light grey.
  if (m_red == 1 && m_green == 1 && m_blue == 1) return;
  const bool selected = m_red == 0 && m_green == 0 && m_blue == 1;
  QPainter painter(this);
  painter.setOpacity(platform::Layer::effectiveOpacity(this));
  painter.fillRect(event->rect(), selected ? platform::Colors::white(0.82) : platform::Colors::rgb(m_red, m_green, m_blue));
}

void NSActionColorView::mousePressEvent(QMouseEvent* event) {
  // Accepted even without a delegate, so the press does not go on to the parent.
  event->accept();
  if (m_delegate) m_delegate->ViewDelegate_Click(this, tag());
}
