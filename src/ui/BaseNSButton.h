#pragma once

#include <QAbstractButton>
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/NamedImage.h"

// The skinned push button: without a title its image is drawn at the
// image's size, centred; with one the image covers the whole button and the
// title is centred over it in its own colour and font. A click (press
// and release inside) emits clicked(), as does Space while it has the focus,
// which a frame in the title's colour marks. The image dims while it is held
// down and while the button is disabled.
class BaseNSButton : public QAbstractButton {
  Q_OBJECT
 public:
  BaseNSButton(const platform::Rect& frame, const QString& title, std::shared_ptr<platform::NamedImage> normalImage,
               std::shared_ptr<platform::NamedImage> highImage, int32_t tag);

  void setImage(std::shared_ptr<platform::NamedImage> image);
  const std::shared_ptr<platform::NamedImage>& image() const { return m_image; }
  void setTitle(const QString& title) { setText(title); }
  QString title() const { return text(); }
  void setTextColor(const QColor& color);
  QColor textColor() const { return m_textColor; }

  // A flag the owner keeps on the button; it changes nothing on screen.
  int8_t selectState() const { return m_selectState; }
  void setSelectState(int8_t state) { m_selectState = state; }

  int32_t tag() const;
  void setTag(int32_t tag);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<platform::NamedImage> m_image;
  QColor m_textColor = Qt::black;
  int8_t m_selectState = 0;
};
