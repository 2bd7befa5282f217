#pragma once

#include "media/CVideoFormatConvert.h"
#include "tile/H264Decoder.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace tile {

// Turns decoded pictures into bitmap images (66-byte header, bottom-up BGR)
// with the media library's tables. The images come from a small pool: a
// buffer is written again only once nobody else holds it any more, and
// while every buffer is held (the screen is behind) pictures are skipped,
// so a stalled screen never piles up pictures.
class PictureConverter {
 public:
  static constexpr int kPoolSize = 4;

  void InitTables() { m_iVideoFormatConvert.InitTables(); }
  // The bitmap image of the picture; empty for a picture without pixels or
  // when no buffer is free.
  QByteArray Convert(const YuvPicture& picture);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const char* PathName() const;
  uint64_t Skipped() const { return m_skipped; }

 private:
  QByteArray* FreeBuffer(qsizetype size);

  media::CVideoFormatConvert m_iVideoFormatConvert;
  std::array<QByteArray, kPoolSize> m_pool;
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
