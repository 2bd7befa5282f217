/*
 * Keeps copied 4:2:0 planes in one heap buffer behind an atomic holder count. Make starts the
 * count at one, copies add to it, moves pass the buffer on without touching it, and the last Drop
 * frees it. The decode side checks IsAlone before Fill, which packs the three planes one after
 * another into a single byte vector.
 */
#include "tile/PlanarPicture.h"

#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace tile {

namespace {
// Rows start 64 bytes apart at least, as the decoder's do.
int RowBytes(int width) { return (width + 63) & ~63; }
}  // namespace

struct PlanarPicture::Buffer {
  std::atomic<int> holders{1};
  YuvPicture planes;
  std::vector<uint8_t> bytes;
};

PlanarPicture::PlanarPicture(const PlanarPicture& other) noexcept : m_buffer(other.m_buffer) {
  // Relaxed order is enough: the source handle already keeps the buffer alive, and adding a holder
  // publishes no pixels.
  if (m_buffer) m_buffer->holders.fetch_add(1, std::memory_order_relaxed);
}

PlanarPicture::PlanarPicture(PlanarPicture&& other) noexcept : m_buffer(std::exchange(other.m_buffer, nullptr)) {}

PlanarPicture& PlanarPicture::operator=(const PlanarPicture& other) noexcept {
  if (other.m_buffer) other.m_buffer->holders.fetch_add(1, std::memory_order_relaxed);
  Drop();
  m_buffer = other.m_buffer;
  return *this;
}

PlanarPicture& PlanarPicture::operator=(PlanarPicture&& other) noexcept {
  // Without this check a handle moved onto itself would drop the very buffer it should keep.
  if (this != &other) {
    Drop();
    m_buffer = std::exchange(other.m_buffer, nullptr);
  }
  return *this;
}

PlanarPicture::~PlanarPicture() { Drop(); }

void PlanarPicture::Drop() noexcept {
  // Whoever reads the pixels through this handle did so before the release;
  // the last holder acquires every other holder's reads before freeing.
  if (m_buffer && m_buffer->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_buffer;
  m_buffer = nullptr;
}

PlanarPicture PlanarPicture::Make() {
  PlanarPicture picture;
  picture.m_buffer = new Buffer;
  return picture;
}

bool PlanarPicture::IsAlone() const {
  return m_buffer && m_buffer->holders.load(std::memory_order_acquire) == 1;
}

void PlanarPicture::Fill(const YuvPicture& picture) {
  if (!m_buffer || picture.width < 1 || picture.height < 1) return;
  // Chroma rounds up so that odd sizes keep their last column and row: 1365 by 767 gives 683 by
  // 384, with strides of 1408 and 704.
  const int chromaWidth = (picture.width + 1) / 2, chromaHeight = (picture.height + 1) / 2;
  const int lumaStride = RowBytes(picture.width), chromaStride = RowBytes(chromaWidth);
  const size_t lumaBytes = size_t(lumaStride) * size_t(picture.height);
  const size_t chromaBytes = size_t(chromaStride) * size_t(chromaHeight);
  std::vector<uint8_t>& bytes = m_buffer->bytes;
  if (bytes.size() < lumaBytes + 2 * chromaBytes) bytes.resize(lumaBytes + 2 * chromaBytes);
  YuvPicture& planes = m_buffer->planes;
  planes.width = picture.width;
  planes.height = picture.height;
  // Taken after the resize, since growing the vector can move its memory and leave earlier
  // pointers dangling.
  uint8_t* to[3] = {bytes.data(), bytes.data() + lumaBytes, bytes.data() + lumaBytes + chromaBytes};
  const int strides[3] = {lumaStride, chromaStride, chromaStride};
  for (int p = 0; p < 3; ++p) {
    const int width = p ? chromaWidth : picture.width, height = p ? chromaHeight : picture.height;
    // Copied row by row because the source stride may differ from ours; the signed offset also
    // follows a negative one.
    for (int row = 0; row < height; ++row)
      std::memcpy(to[p] + size_t(row) * size_t(strides[p]), picture.planes[p] + ptrdiff_t(row) * picture.strides[p],
                  size_t(width));
    planes.planes[p] = to[p];
    planes.strides[p] = strides[p];
  }
}

YuvPicture PlanarPicture::Planes() const { return m_buffer ? m_buffer->planes : YuvPicture{}; }

}  // namespace tile
