#pragma once

#include "platform/Geometry.h"
#include "platform/ScrollView.h"

// A scroll view that swallows the scroll wheel: it neither scrolls nor
// passes the wheel on to the views around it.
class NewScrollView : public platform::ScrollView {
  Q_OBJECT
 public:
  explicit NewScrollView(const platform::Rect& frame = {}) : ScrollView(frame) {}

 protected:
  void wheelEvent(QWheelEvent* event) override;
};
