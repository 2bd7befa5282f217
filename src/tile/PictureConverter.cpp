#include "tile/PictureConverter.h"

#include "media/BitmapHeader.h"

#include <algorithm>

namespace tile {

QByteArray* PictureConverter::FreeBuffer(qsizetype size) {
  // The most recently used free buffer first: its memory is the likeliest to
  // be still cached, and a screen that keeps up needs only two buffers.
  for (size_t i = 0; i < m_order.size(); ++i) {
    QByteArray& candidate = m_pool[m_order[i]];
    // Held only by the pool: the screen is done with it.
    if (candidate.isNull() || candidate.isDetached()) {
      std::rotate(m_order.begin(), m_order.begin() + i, m_order.begin() + i + 1);
      if (candidate.size() != size) candidate = QByteArray(size, Qt::Uninitialized);
      return &candidate;
    }
  }
  return nullptr;  // every buffer is still on its way to the screen or on it
}

QByteArray PictureConverter::Convert(const YuvPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0 || !picture.planes[0] || !picture.planes[1] || !picture.planes[2])
    return {};
  const qsizetype size = media::BitmapHeader::kSize + qsizetype(media::BitmapHeader::ImageSize(picture.width, picture.height));
  QByteArray* buffer = FreeBuffer(size);
  if (!buffer) {
    ++m_skipped;
    return {};
  }
  auto* out = reinterpret_cast<uint8_t*>(buffer->data());
  m_width = picture.width;
  m_height = picture.height;
  media::BitmapHeader::Write(out, picture.width, picture.height);
  m_iVideoFormatConvert.Yuv420ToRgb24(picture.planes[0], picture.strides[0], picture.planes[1], picture.strides[1],
                                      picture.planes[2], picture.strides[2], out + media::BitmapHeader::kSize,
                                      picture.width, picture.height);
  return *buffer;
}

const char* PictureConverter::PathName() const {
  return media::CVideoFormatConvert::PathName(m_iVideoFormatConvert.ActivePath());
}

}  // namespace tile
