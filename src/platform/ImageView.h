#pragma once

#include <QWidget>
#include <memory>

#include "platform/NamedImage.h"

namespace platform {

// Shows one image: drawn at the view's own image size (the image's logical
// size until one is set), centred, and scaled down proportionally when that
// size does not fit the view. The size belongs to the view: other views of
// the same image keep theirs. An image view without an image stays empty.
// Presses pass through to the parent.
class ImageView : public QWidget {
  Q_OBJECT
 public:
  explicit ImageView(QWidget* parent = nullptr);
  void setImage(std::shared_ptr<NamedImage> image);
  const std::shared_ptr<NamedImage>& image() const { return m_image; }
  // The size this view draws its image at; an empty size means the image's own.
  void setImageSize(const QSizeF& size);
  QSizeF imageSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<NamedImage> m_image;
  QSizeF m_imageSize;
};

}  // namespace platform
