#include "ui/BaseNSButton.h"

#include <QPainter>

#include "platform/Layer.h"
#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"

BaseNSButton::BaseNSButton(const platform::Rect& frame, const QString& title,
                           std::shared_ptr<platform::NamedImage> normalImage,
                           std::shared_ptr<platform::NamedImage> /*highImage: the pressed look is drawn*/, int32_t tag)
    : m_image(std::move(normalImage)) {
  platform::ViewFrame::setFrame(this, frame);
  setText(title);
  setTag(tag);
  setFocusPolicy(Qt::TabFocus);
}

void BaseNSButton::setImage(std::shared_ptr<platform::NamedImage> image) {
  m_image = std::move(image);
  update();
}

void BaseNSButton::setTextColor(const QColor& color) {
  m_textColor = color;
  update();
}

int32_t BaseNSButton::tag() const { return platform::ViewTag::tag(this); }

void BaseNSButton::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

void BaseNSButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const double base = platform::Layer::effectiveOpacity(this);
  const double dim = !isEnabled() ? 0.5 : (isDown() ? 0.7 : 1.0);
  painter.setOpacity(base * dim);
  // An icon keeps its shape; behind a title the image is the key's face and
  // covers the whole key, so the text always lies inside it.
  if (m_image && text().isEmpty()) m_image->drawCentred(painter, QRectF(rect()));
  if (text().isEmpty()) return;
  if (m_image) m_image->draw(painter, QRectF(rect()));
  painter.setOpacity(base * (isEnabled() ? 1.0 : 0.5));
  painter.setPen(m_textColor);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
  // Reached with Tab, the key is framed in its text's colour inside its face.
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_textColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 4, 4);
  }
}
