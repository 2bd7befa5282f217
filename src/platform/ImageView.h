#pragma once

#include <QWidget>
#include <memory>

#include "platform/NamedImage.h"

namespace platform {

// Shows one image: drawn at the image's logical size, centred, and scaled
// down proportionally when that size does not fit the view. An image view
// without an image stays empty. Presses pass through to the parent.
class ImageView : public QWidget {
  Q_OBJECT
 public:
  explicit ImageView(QWidget* parent = nullptr);
  void setImage(std::shared_ptr<NamedImage> image);
  const std::shared_ptr<NamedImage>& image() const { return m_image; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<NamedImage> m_image;
};

}  // namespace platform
