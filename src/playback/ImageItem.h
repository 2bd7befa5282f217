#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include "playback/IMAGEITEM_NOTIFY.h"
#include "playback/SnapshotImageView.h"
#include "ui/BaseView_UI.h"


// One thumbnail of the album: the snapshot scaled to the item's size, with
// rounded corners and a thin dark border. A press tells the delegate.
class ImageItem : public BaseView_UI {
  Q_OBJECT
 public:
  // The snapshot at path, its picture read already at the item's size (off
  // the main thread; null: an empty thumbnail).
  ImageItem(const platform::Rect& frame, const QString& path, const QImage& picture);

  const QString& imagePath() const { return m_imagePath; }
  IMAGEITEM_NOTIFY* delegate() const { return m_delegate; }
  void setDelegate(IMAGEITEM_NOTIFY* delegate) { m_delegate = delegate; }
  playback::SnapshotImageView* imageView() const { return m_pImageView; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString m_imagePath;
  QPointer<playback::SnapshotImageView> m_pImageView;
  IMAGEITEM_NOTIFY* m_delegate = nullptr;
};
