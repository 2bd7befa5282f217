#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "ui/BUTTONACTION.h"

// An image that reports the press and the release of the mouse button
// separately, so an action runs only while the operator holds it.
class BaseActionButton : public platform::ImageView {
  Q_OBJECT
 public:
  explicit BaseActionButton(const platform::Rect& frame = {});

  BUTTONACTION* delegate() const { return m_delegate; }
  void setDelegate(BUTTONACTION* delegate) { m_delegate = delegate; }
  int32_t tag() const;
  void setTag(int32_t tag);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  BUTTONACTION* m_delegate = nullptr;
  bool m_pressed = false;
};
