#pragma once

#include <cstddef>

namespace playback {

// Where the album puts its thumbnails and row separators in its document
// (unflipped: y grows upwards, rows run from the top down). Thumbnails are
// 130 x 100, four to a row; the gaps share out the document's width and the
// height of four rows evenly, taken once from the document's first size.
class AlbumGrid {
 public:
  static constexpr double kThumbWidth = 130;
  static constexpr double kThumbHeight = 100;
  static constexpr int kPerRow = 4;

  struct Place {
    double x = 0, y = 0;
    bool operator==(const Place&) const = default;
  };

  AlbumGrid(double documentWidth, double documentHeight);

  double HorizontalGap() const { return m_hGap; }
  double VerticalGap() const { return m_vGap; }

  // The document height for a folder of entryCount entries of all kinds:
  // one row's height per entry when that exceeds the visible height, else
  // the current height.
  double DocumentHeight(size_t entryCount, double visibleHeight, double currentHeight) const;
  // Bottom-left corner of thumbnail k in a document of that height.
  Place ThumbnailOrigin(size_t k, double documentHeight) const;
  static size_t RowCount(size_t thumbnails);
  // Separators go under every row but the last, and only from two rows on.
  static size_t SeparatorCount(size_t thumbnails);
  // Distance from the document's top to the top edge of separator r (1-based
  // row above it): halfway down the gap under row r.
  double SeparatorTop(size_t r) const;

 private:
  double m_hGap;
  double m_vGap;
};

}  // namespace playback
