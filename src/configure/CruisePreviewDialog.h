#pragma once

#include <QPointer>

#include "ui/BaseNSButton.h"
#include "ui/BaseSkinBgView.h"

// The cruise preview: the Return button at the top and, below, the place
// of the page's preview tile. It carries the view tag by which the page
// tells its preview dialogs apart.
class CruisePreviewDialog : public BaseSkinBgView {
  Q_OBJECT
 public:
  static constexpr int kViewTag = 1301;

  explicit CruisePreviewDialog(const platform::Rect& frame);

  BaseNSButton* returnButton() const { return m_return; }
  QWidget* tileContainer() const { return m_tileContainer; }

 private:
  QPointer<BaseNSButton> m_return;
  QPointer<QWidget> m_tileContainer;
};
