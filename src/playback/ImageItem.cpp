/*
 * Builds a thumbnail around a picture already read at its size and passes each press to the
 * delegate, if one is set. The press is accepted, so it does not go on to the parent widget.
 */
#include "playback/ImageItem.h"

#include "platform/ViewFrame.h"
#include "playback/SnapshotImageView.h"

#include <QMouseEvent>

ImageItem::ImageItem(const platform::Rect& frame, const QString& path, const QImage& picture)
    : BaseView_UI(frame), m_imagePath(path) {
  m_pImageView = new playback::SnapshotImageView;
  platform::ViewFrame::setFrame(m_pImageView, platform::ViewFrame::bounds(this));
  platform::ViewFrame::addSubview(this, m_pImageView);
  m_pImageView->setPicture(picture);
  SetViewToCornerView(this);
}

void ImageItem::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (m_delegate) m_delegate->ImageItem_Clicked(this);
}
