/*
 * Computes positions from two gaps fixed at construction; callers pass the current document
 * height, since y is measured from the bottom.
 */
#include "playback/records/AlbumGrid.h"

namespace playback {

// Four thumbnails leave five gaps: a width of 620 gives (620 - 520) / 5 = 20.
AlbumGrid::AlbumGrid(double documentWidth, double documentHeight)
    : m_hGap((documentWidth - kPerRow * kThumbWidth) / (kPerRow + 1)),
      m_vGap((documentHeight - kPerRow * kThumbHeight) / (kPerRow + 1)) {}

double AlbumGrid::DocumentHeight(size_t entryCount, double visibleHeight, double currentHeight) const {
  const double needed = (m_vGap + kThumbHeight) * static_cast<double>(entryCount);
  return needed > visibleHeight ? needed : currentHeight;
}

AlbumGrid::Place AlbumGrid::ThumbnailOrigin(size_t k, double documentHeight) const {
  const size_t row = k / kPerRow;
  const size_t column = k % kPerRow;
  const double x = static_cast<double>(column) * kThumbWidth + static_cast<double>(column + 1) * m_hGap;
  // With a vertical gap of 20, thumbnail 5 is in row 1, 240 below the top.
  const double y = documentHeight - static_cast<double>(row + 1) * (m_vGap + kThumbHeight);
  return {x, y};
}

size_t AlbumGrid::RowCount(size_t thumbnails) { return (thumbnails + kPerRow - 1) / kPerRow; }

size_t AlbumGrid::SeparatorCount(size_t thumbnails) {
  const size_t rows = RowCount(thumbnails);
  return rows >= 2 ? rows - 1 : 0;
}

double AlbumGrid::SeparatorTop(size_t r) const {
  // For r = 1 and a gap of 20 this is 100 + 40 - 10 = 130, midway between 120 and 140.
  return static_cast<double>(r) * kThumbHeight + static_cast<double>(r + 1) * m_vGap - m_vGap / 2;
}

}  // namespace playback
