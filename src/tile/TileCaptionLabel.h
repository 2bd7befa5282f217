#pragma once

#include "ui/BaseNSLable.h"

#include <QFont>
#include <QRect>
#include <QStaticText>

// A label over the tile's picture (channel name, state). The picture below
// repaints it with every picture, so its text is laid out once per change
// and then drawn from that cached layout. A text wider than the label is
// cut with an ellipsis, so that it never runs into its neighbour; the text's
// kept tail (a tile title's channel part) stays whole while the head is cut.
class TileCaptionLabel : public BaseNSLable {
  Q_OBJECT
 public:
  using BaseNSLable::BaseNSLable;

  // How many characters at the end of the text stay whole when it is cut
  // (0: it is cut at its end).
  void setKeptTail(int characters);

  // How often the text was laid out (tests).
  int layouts() const { return m_layouts; }
  // The text as drawn (shortened where the label is too narrow) and where
  // it is drawn, in the label's own coordinates (empty without a text).
  QString shownText() const;
  QRect drawnTextRect() const;
  // The width the whole text takes in the label's font.
  int fullTextWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void layOut() const;
  QString shortened(int width) const;

  mutable QStaticText m_static;
  mutable QString m_laidOutText;
  mutable QFont m_laidOutFont;
  mutable int m_laidOutWidth = -1;
  mutable int m_layouts = 0;
  int m_keptTail = 0;
};
