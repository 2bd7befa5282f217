#pragma once

#include "tile/H264Decoder.h"

namespace tile {

// A decoded picture's planes (4:2:0) copied out of the decoder, shared by
// handles without copying the pixels. The decode thread fills a buffer that
// no other handle holds; the screen converts from it while it paints. A
// handle's drop is ordered before the check that finds the buffer free
// again (release and acquire on its count), and the buffer's memory stays
// until its last handle is gone.
class PlanarPicture {
 public:
  PlanarPicture() = default;
  PlanarPicture(const PlanarPicture& other) noexcept;
  PlanarPicture(PlanarPicture&& other) noexcept;
  PlanarPicture& operator=(const PlanarPicture& other) noexcept;
  PlanarPicture& operator=(PlanarPicture&& other) noexcept;
  ~PlanarPicture();

  // A handle of a new, empty buffer.
  static PlanarPicture Make();
  bool IsNull() const { return m_buffer == nullptr; }
  // No other handle holds this one's buffer.
  bool IsAlone() const;
  // Copies the picture's planes; the buffer grows only for a larger picture.
  // Only while IsAlone().
  void Fill(const YuvPicture& picture);
  // The copied planes; no pixels before the first fill.
  YuvPicture Planes() const;

 private:
  struct Buffer;
  void Drop() noexcept;

  Buffer* m_buffer = nullptr;
};

}  // namespace tile
