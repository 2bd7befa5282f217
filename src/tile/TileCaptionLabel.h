#pragma once

#include "ui/BaseNSLable.h"

#include <QFont>
#include <QStaticText>

// A label over the tile's picture (channel name, state). The picture below
// repaints it with every picture, so its text is laid out once per change
// and then drawn from that cached layout.
class TileCaptionLabel : public BaseNSLable {
  Q_OBJECT
 public:
  using BaseNSLable::BaseNSLable;

  // How often the text was laid out (tests).
  int layouts() const { return m_layouts; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStaticText m_static;
  QString m_laidOutText;
  QFont m_laidOutFont;
  int m_layouts = 0;
};
