#pragma once

#include <QPointer>

#include "ui/BaseView_UI.h"

// A panel whose background is one stretched image; an edged panel leaves a
// strip 10 points high uncovered at its top.
class BaseSkinBgView : public BaseView_UI {
  Q_OBJECT
 public:
  explicit BaseSkinBgView(const platform::Rect& frame = {}, bool bHaveEdge = true);

  void SetupEdgeBackground(bool edged);
  platform::ImageView* backgroundView() const { return m_pBGImageView; }

 private:
  QPointer<platform::ImageView> m_pBGImageView;
};
