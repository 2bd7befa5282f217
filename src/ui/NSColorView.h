#pragma once

#include <QColor>

#include "ui/BaseView_UI.h"

// A view that fills itself with its colour; the colour (1, 1, 1), which it
// starts with, draws nothing. The alpha of the colour is not used.
class NSColorView : public BaseView_UI {
  Q_OBJECT
 public:
  explicit NSColorView(const platform::Rect& frame = {});

  QColor m_viewColor;  // kept for owners; not drawn

 protected:
  void paintEvent(QPaintEvent* event) override;
};
