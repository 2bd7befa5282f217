#pragma once

#include "media/CVideoFormatConvert.h"
#include "tile/H264Decoder.h"
#include "tile/PlanarPicture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <array>
#include <cstdint>

namespace tile {

// Turns decoded pictures into what the tile needs of them, with the media
// library's tables: the upright 32-bit image the screen shows, at the size
// it is shown, and on request the full-size bitmap image (66-byte header,
// bottom-up BGR) a snapshot writes; for a view that shows at least half as
// many pixels as the picture has, the picture's planes instead, which the
// view converts as it paints. Shown images and planes come from small
// pools: a buffer is written again only once nobody else holds it, and
// while every buffer is held (the screen is behind) pictures are skipped,
// so a stalled screen never piles up pictures.
class PictureConverter {
 public:
  static constexpr int kPoolSize = 3;

  void InitTables() { m_iVideoFormatConvert.InitTables(); }
  // The picture as shown in a view of the given size in device pixels, but
  // never larger than the picture (the view widens it as it paints; an empty
  // view: at the picture's own size). Null for a picture without pixels or
  // when no buffer is free.
  QImage ConvertShown(const YuvPicture& picture, QSize view);
  // Whether a picture of this size goes to a view of this size as its
  // planes: the view shows at least half as many pixels as the picture has,
  // so that converting into the screen's image once is cheaper than
  // converting into an image of our own and copying that.
  static bool ShowsPlanes(int width, int height, QSize view);
  // A copy of the picture's planes; null for a picture without pixels or
  // when no buffer is free.
  PlanarPicture CopyPlanes(const YuvPicture& picture);
  // The full-size bitmap image of the picture; empty for a picture without
  // pixels.
  QByteArray Convert(const YuvPicture& picture);
  // The size the picture is converted to for a view of the given size.
  static QSize ShownSize(int width, int height, QSize view);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const char* PathName() const;
  void SetPath(media::CVideoFormatConvert::Path path) { m_iVideoFormatConvert.SetPath(path); }
  uint64_t Skipped() const { return m_skipped; }

 private:
  QImage* FreeImage(QSize size);

  media::CVideoFormatConvert m_iVideoFormatConvert;
  std::array<QImage, kPoolSize> m_pool;
  std::array<PlanarPicture, kPoolSize> m_planesPool;
  // Indexes into the pool, the most recently used first.
  std::array<size_t, kPoolSize> m_order = [] {
    std::array<size_t, kPoolSize> order{};
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    return order;
  }();
  int m_width = 0;
  int m_height = 0;
  uint64_t m_skipped = 0;
};

}  // namespace tile
