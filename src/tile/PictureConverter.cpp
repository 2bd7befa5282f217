#include "tile/PictureConverter.h"

#include "media/BitmapHeader.h"

#include <algorithm>
#include <atomic>

namespace tile {

namespace {
bool HasPixels(const YuvPicture& p) {
  return p.width > 0 && p.height > 0 && p.planes[0] && p.planes[1] && p.planes[2];
}
}  // namespace

QSize PictureConverter::ShownSize(int width, int height, QSize view) {
  if (view.width() < 1 || view.height() < 1) return {width, height};
  return {std::min(width, view.width()), std::min(height, view.height())};
}

bool PictureConverter::ShowsPlanes(int width, int height, QSize view) {
  if (view.width() < 1 || view.height() < 1) return false;
  const QSize shown = ShownSize(width, height, view);
  return 2 * int64_t(shown.width()) * shown.height() >= int64_t(width) * height;
}

PlanarPicture PictureConverter::CopyPlanes(const YuvPicture& picture) {
  if (!HasPixels(picture)) return {};
  m_width = picture.width;
  m_height = picture.height;
  m_pool.fill(QImage());  // the other way's buffers are not needed meanwhile
  for (size_t i = 0; i < m_order.size(); ++i) {
    PlanarPicture& candidate = m_planesPool[m_order[i]];
    if (candidate.IsNull()) candidate = PlanarPicture::Make();
    if (!candidate.IsAlone()) continue;
    std::rotate(m_order.begin(), m_order.begin() + i, m_order.begin() + i + 1);
    candidate.Fill(picture);
    return candidate;
  }
  ++m_skipped;
  return {};  // every buffer is still on its way to the screen or on it
}

QImage* PictureConverter::FreeImage(QSize size) {
  // The most recently used free buffer first: its memory is the likeliest to
  // be still cached, and a screen that keeps up needs only two buffers.
  for (size_t i = 0; i < m_order.size(); ++i) {
    QImage& candidate = m_pool[m_order[i]];
    // Held only by the pool: the screen is done with it.
    if (candidate.isNull() || candidate.isDetached()) {
      std::rotate(m_order.begin(), m_order.begin() + i, m_order.begin() + i + 1);
      std::atomic_thread_fence(std::memory_order_acquire);  // the screen's reads came before its release
      if (candidate.size() != size) candidate = QImage(size, QImage::Format_RGB32);
      return &candidate;
    }
  }
  return nullptr;  // every buffer is still on its way to the screen or on it
}

QImage PictureConverter::ConvertShown(const YuvPicture& picture, QSize view) {
  if (!HasPixels(picture)) return {};
  m_width = picture.width;
  m_height = picture.height;
  const QSize size = ShownSize(picture.width, picture.height, view);
  m_planesPool.fill(PlanarPicture());
  QImage* image = FreeImage(size);
  if (!image || image->isNull()) {
    ++m_skipped;
    return {};
  }
  auto* out = reinterpret_cast<uint32_t*>(image->bits());
  m_iVideoFormatConvert.Yuv420ToArgb32(picture.planes[0], picture.strides[0], picture.planes[1], picture.strides[1],
                                       picture.planes[2], picture.strides[2], picture.width, picture.height, out,
                                       int32_t(image->bytesPerLine() / 4), size.width(), size.height());
  return *image;
}

QByteArray PictureConverter::Convert(const YuvPicture& picture) {
  if (!HasPixels(picture)) return {};
  m_width = picture.width;
  m_height = picture.height;
  const qsizetype size = media::BitmapHeader::kSize + qsizetype(media::BitmapHeader::ImageSize(picture.width, picture.height));
  QByteArray bitmap(size, Qt::Uninitialized);
  auto* out = reinterpret_cast<uint8_t*>(bitmap.data());
  media::BitmapHeader::Write(out, picture.width, picture.height);
  m_iVideoFormatConvert.Yuv420ToRgb24(picture.planes[0], picture.strides[0], picture.planes[1], picture.strides[1],
                                      picture.planes[2], picture.strides[2], out + media::BitmapHeader::kSize,
                                      picture.width, picture.height);
  return bitmap;
}

const char* PictureConverter::PathName() const {
  return media::CVideoFormatConvert::PathName(m_iVideoFormatConvert.ActivePath());
}

}  // namespace tile
