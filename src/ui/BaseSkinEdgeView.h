#pragma once

#include <QPointer>

#include "ui/BaseView_UI.h"

// A panel framed by edge lines, corners and top and bottom bands, with an
// image body whose frame is the content area. The images are placed once, for
// the size the panel is made with.
class BaseSkinEdgeView : public BaseView_UI {
  Q_OBJECT
 public:
  explicit BaseSkinEdgeView(const platform::Rect& frame = {});

  float GetLeftEdgePosition() const { return 10; }
  float GetViewContentWidth() const;
  // The content height plus 5.
  float GetViewContentHeight() const;
  // The height of the top band image.
  float GetTopLightHeight() const;
  float GetBottomEdgeHeight() const { return 10; }
  float GetLinePosition() const { return 5; }

  platform::ImageView* bodyView() const { return m_pBGImageView; }
  platform::ImageView* topLineView() const { return m_pTopImageView; }

 private:
  void SetupEdgeBackground();

  QPointer<platform::ImageView> m_pBGImageView;
  QPointer<platform::ImageView> m_pTopImageView;
};
