/*
 * Sets up a plain-text label on a clear background, with its colour kept in the palette.
 */
#include "ui/BaseNSLable.h"

#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "ui/TextAlignment.h"

BaseNSLable::BaseNSLable(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  setTextColor(Qt::white);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  // Text that looks like markup is shown literally instead of being rendered.
  setTextFormat(Qt::PlainText);
  setContentsMargins(2, 0, 2, 0);
  setAlignment(0);
}

void BaseNSLable::setTextColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  p.setColor(QPalette::Text, color);
  setPalette(p);
}

QColor BaseNSLable::textColor() const { return palette().color(QPalette::WindowText); }

// The code sets only the horizontal side; the line always stays at the top of the frame.
void BaseNSLable::setAlignment(int alignment) { QLabel::setAlignment(TextAlignment::fromCode(alignment) | Qt::AlignTop); }

int32_t BaseNSLable::tag() const { return platform::ViewTag::tag(this); }

void BaseNSLable::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }
