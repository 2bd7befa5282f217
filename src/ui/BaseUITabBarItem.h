#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "platform/NamedImage.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseUITabBarItemDelegate.h"

// One tab: an icon above a title, with a selection background shown while
// selected. A press in it tells its delegate (the tab bar).
class BaseUITabBarItem : public QWidget {
  Q_OBJECT
 public:
  BaseUITabBarItem(const QString& title, std::shared_ptr<platform::NamedImage> image, int32_t tag);

  // Places the item and builds its background, title and icon.
  void setNewFrame(const platform::Rect& frame);
  void SetSelect(bool select);
  bool GetSelect() const { return m_bSelect; }
  int32_t tag() const;
  void setTag(int32_t tag);
  BaseUITabBarItemDelegate* delegate() const { return m_delegate; }
  void setDelegate(BaseUITabBarItemDelegate* delegate) { m_delegate = delegate; }

  QString title() const { return m_strTitle; }
  BaseNSLable* titleLable() const { return m_pTitleLable; }
  platform::ImageView* imageView() const { return m_pImageView; }
  platform::ImageView* selectImageView() const { return m_pSelectImageView; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void clearSubviews();

  QString m_strTitle;
  std::shared_ptr<platform::NamedImage> m_strImage;
  bool m_bSelect = false;
  QPointer<BaseNSLable> m_pTitleLable;
  QPointer<platform::ImageView> m_pImageView;
  QPointer<platform::ImageView> m_pSelectImageView;
  BaseUITabBarItemDelegate* m_delegate = nullptr;
};
