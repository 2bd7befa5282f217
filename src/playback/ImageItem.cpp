#include "playback/ImageItem.h"

#include "platform/ViewFrame.h"
#include "playback/SnapshotImageView.h"
#include "playback/SnapshotPicture.h"

#include <QMouseEvent>

ImageItem::ImageItem(const platform::Rect& frame, const QString& path) : BaseView_UI(frame), m_imagePath(path) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_pImageView = new playback::SnapshotImageView;
  platform::ViewFrame::setFrame(m_pImageView, bounds);
  platform::ViewFrame::addSubview(this, m_pImageView);
  const QSize size(qRound(bounds.width), qRound(bounds.height));
  m_pImageView->setPicture(playback::SnapshotPicture::LoadScaled(path, size));
  SetViewToCornerView(this);
}

void ImageItem::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (m_delegate) m_delegate->ImageItem_Clicked(this);
}
