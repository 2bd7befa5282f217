#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// The border ring of a widget: a child covering it, above its siblings,
// transparent for the mouse and masked to the ring so that repaints below it
// do not repaint a full-size overlay.
class BorderOverlay : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "cms_border_overlay";
  BorderOverlay(QWidget* parent, double width, const QColor& color);
  void setRing(double width, const QColor& color);
  // Follows the parent's size and corner radius.
  void refit();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double m_width;
  QColor m_color;
};

}  // namespace platform
