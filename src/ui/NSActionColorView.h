#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <memory>

#include "platform/NamedImage.h"
#include "ui/BaseView_UI.h"

class ViewClickDelegate;

// A clickable row with rounded corners, an icon and a title. Its colour:
// (1, 1, 1) draws nothing (the normal look), (0, 0, 1) draws light grey (the
// selected look), anything else fills the row. Every press reports the row
// and its tag to the delegate; the owner decides what it means.
class NSActionColorView : public BaseView_UI {
  Q_OBJECT
 public:
  explicit NSActionColorView(const platform::Rect& frame = {});

  // The icon (a square of the row's height) at x, if any, then the title.
  // A title too long for its line takes the row's whole height on two lines.
  void setUpUI(float x, std::shared_ptr<platform::NamedImage> image, const QString& text);
  // The width a title needs to fit on one line.
  static double titleWidth(const QString& text);
  // The titles' font: the system font at its own size.
  static QFont titleFont();

  ViewClickDelegate* delegate() const { return m_delegate; }
  void setDelegate(ViewClickDelegate* delegate) { m_delegate = delegate; }
  int8_t getGroup() const { return m_group; }
  void setGroup(int8_t group) { m_group = group; }
  int8_t getExpand() const { return m_expand; }
  void setExpand(int8_t expand) { m_expand = expand; }
  platform::ImageView* imageView() const { return m_pImageView; }

  QColor m_viewColor;  // kept for owners; not drawn

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  ViewClickDelegate* m_delegate = nullptr;  // not owned
  int8_t m_group = 0;
  int8_t m_expand = 0;
  QPointer<platform::ImageView> m_pImageView;
};
