// Feeds arbitrary bytes through a tile's decoder input path: cut into frames,
// queued in the frame queue (whose bounds and key-frame gate apply), decoded
// by the H.264 decoder and every picture converted as the screen shows it
// and as a snapshot writes it: for a small view as an image of its size,
// and for the view the input names the way the tile does for it, its
// planes converted over parts of the view's area, or an image widened over
// them (also the small view's image, as a view grown since it was made).
//
// The input opens with a 6-byte head, then frames (tile/TileFuzz.h):
//   byte 0: the conversion path (0 the processor's best, 1 plain code,
//           2 AVX2, 3 AVX-512, where the processor has it), and in bits
//           2-4 the padding of the view's rows in pixels;
//   bytes 1-2, 3-4: the view's width and height less one (little-endian,
//           taken modulo 1024 and 512);
//   byte 5: the column (low four bits) and row (high four) in sixteenths of
//           the view where its area is cut into four parts.
#include "media/CVideoFormatConvert.h"
#include "media/ImageWidener.h"
#include "tile/FrameQueue.h"
#include "tile/H264Decoder.h"
#include "tile/PictureConverter.h"
#include "tile/TileFuzz.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Pictures up to 640 x 480: wide enough for every row path of the
// converters, small enough that a fuzzed stream header does not make each
// input allocate and clear the tables of a huge picture.
constexpr int64_t kMaxPixels = 640 * 480;
// The view pixels an input may paint (the largest view once), so that a long
// stream into a large view keeps an input fast.
constexpr int64_t kViewPixelBudget = int64_t(1) << 19;
const QSize kSmallView(176, 144);

// The checks of what was painted run over every pixel: their own branches
// are not what the fuzzer is to explore, and tracing them would take most
// of its time.
#define CMS_FUZZ_CHECK __attribute__((no_sanitize("coverage"), noinline))

using Path = media::CVideoFormatConvert::Path;
using Area = media::CVideoFormatConvert::OutputArea;

struct Head {
  static constexpr size_t kSize = 6;
  Path path = Path::Scalar;
  bool best = true;
  int padding = 0;
  QSize view;
  int cutColumn = 0, cutRow = 0;  // sixteenths

  static Head Read(const uint8_t* d) {
    Head h;
    const int pick = d[0] & 3;
    h.best = pick == 0;
    h.path = pick == 2 ? Path::Avx2 : pick == 3 ? Path::Avx512 : Path::Scalar;
    h.padding = (d[0] >> 2) & 7;
    h.view = QSize(1 + (d[1] | d[2] << 8) % 1024, 1 + (d[3] | d[4] << 8) % 512);
    h.cutColumn = d[5] & 15;
    h.cutRow = d[5] >> 4;
    return h;
  }
};

// The view's pixels as the screen's image holds them, rows padded, and the
// four parts of its area cut at the head's column and row, as a paint's
// region gives them. The last part is left unpainted, to show that nothing
// reaches past the parts painted. One for the run: only the rows that are
// checked (every fourth and those beside a cut or an edge) are cleared
// before a paint, with 0, whose alpha no painted pixel has.
struct Screen {
  int width = 0, height = 0, stride = 0;
  std::vector<uint32_t> pixels;
  std::array<Area, 4> parts{};
  std::vector<int> checkedRows;

  void Prepare(const Head& head) {
    width = head.view.width();
    height = head.view.height();
    stride = width + head.padding;
    if (pixels.size() < size_t(stride) * size_t(height)) pixels.resize(size_t(stride) * size_t(height));
    const int x = width * head.cutColumn / 16, y = height * head.cutRow / 16;
    parts = {Area{0, 0, x, y}, Area{x, 0, width, y}, Area{0, y, x, height}, Area{x, y, width, height}};
    checkedRows.clear();
    for (int row = 0; row < height; ++row) {
      if (row % 4 != 0 && row != y - 1 && row != y && row != height - 1) continue;
      checkedRows.push_back(row);
      std::fill_n(At(0, row), stride, 0u);
    }
  }
  uint32_t* At(int x, int y) { return pixels.data() + size_t(y) * size_t(stride) + size_t(x); }
  static bool Empty(const Area& a) { return a.left >= a.right || a.top >= a.bottom; }

  // On the checked rows, every pixel of the painted parts written (opaque),
  // every other one not.
  CMS_FUZZ_CHECK void CheckPainted() {
    const Area& unpainted = parts[3];
    for (int y : checkedRows) {
      const uint32_t* row = At(0, y);
      const bool rowCut = y >= unpainted.top && y < unpainted.bottom;
      for (int x = 0; x < stride; ++x) {
        const bool painted = x < width && !(rowCut && x >= unpainted.left && x < unpainted.right);
        if ((row[x] >> 24 == 0xFF) != painted) __builtin_trap();
      }
    }
  }

  // On the checked rows, each painted pixel the image's pixel nearest the
  // centre of its area.
  CMS_FUZZ_CHECK void CheckWidened(const QImage& image, std::vector<int>& columns) {
    columns.resize(size_t(width));
    for (int x = 0; x < width; ++x) columns[size_t(x)] = media::ImageWidener::Nearest(x, image.width(), width);
    const Area& unpainted = parts[3];
    for (int y : checkedRows) {
      const int sourceRow = media::ImageWidener::Nearest(y, image.height(), height);
      const auto* source = reinterpret_cast<const uint32_t*>(image.constScanLine(sourceRow));
      const uint32_t* row = At(0, y);
      const bool rowCut = y >= unpainted.top && y < unpainted.bottom;
      for (int x = 0; x < width; ++x)
        if (!(rowCut && x >= unpainted.left && x < unpainted.right) && row[x] != source[columns[size_t(x)]])
          __builtin_trap();
    }
  }
};

struct Engine {
  tile::H264Decoder decoder;
  tile::PictureConverter converter;
  // The head's view's own, as a tile showing only that view keeps its pools.
  tile::PictureConverter viewPictures;
  media::CVideoFormatConvert viewConverter;
  media::ImageWidener widener;
  Screen screen;
  std::vector<int> nearestColumns;
  Engine() {
    decoder.Open(kMaxPixels);
    converter.InitTables();
    viewPictures.InitTables();
    viewConverter.InitTables();
  }

  void UsePath(const Head& head) {
    const Path path = head.best ? media::CVideoFormatConvert::BestPath() : head.path;
    converter.SetPath(path);
    viewPictures.SetPath(path);
    viewConverter.SetPath(path);
    widener.SetPath(path);
  }

  // The planes converted at the view's size over three of its parts, as the
  // tile paints a large view.
  void PaintPlanes(const tile::PlanarPicture& planar, const Head& head) {
    const tile::YuvPicture p = planar.Planes();
    if (p.width < 1 || p.height < 1) __builtin_trap();
    screen.Prepare(head);
    for (size_t i = 0; i < 3; ++i) {
      const Area& part = screen.parts[i];
      if (Screen::Empty(part)) continue;
      viewConverter.Yuv420ToArgb32Part(p.planes[0], p.strides[0], p.planes[1], p.strides[1], p.planes[2], p.strides[2],
                                       p.width, p.height, screen.At(part.left, part.top), screen.stride, screen.width,
                                       screen.height, part);
    }
    screen.CheckPainted();
  }

  // An image widened over three parts of a view at least as large.
  void PaintWidened(const QImage& image, const Head& head) {
    screen.Prepare(head);
    widener.Map(image.width(), screen.width);
    widener.SetStreaming(media::ImageWidener::LargeOutput(screen.width, screen.height));
    for (size_t i = 0; i < 3; ++i) {
      const Area& part = screen.parts[i];
      if (Screen::Empty(part)) continue;
      for (int y = part.top; y < part.bottom; ++y) {
        const int source = media::ImageWidener::Nearest(y, image.height(), screen.height);
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(source));
        widener.Row(row, screen.At(part.left, y), part.left, part.right - part.left);
      }
    }
    screen.CheckPainted();
    screen.CheckWidened(image, nearestColumns);
  }

  static bool Widens(const QImage& image, QSize view) {
    return !image.isNull() && image.size() != view && image.width() <= view.width() &&
           image.height() <= view.height();
  }

  // The picture in the head's view as the tile shows it: its planes, or an
  // image of it no larger than the picture, widened where the view is larger.
  void ShowInView(const tile::YuvPicture& picture, const Head& head) {
    if (tile::PictureConverter::ShowsPlanes(picture.width, picture.height, head.view)) {
      const tile::PlanarPicture planar = viewPictures.CopyPlanes(picture);
      if (!planar.IsNull()) PaintPlanes(planar, head);
      return;
    }
    const QImage image = viewPictures.ConvertShown(picture, head.view);
    if (Widens(image, head.view)) PaintWidened(image, head);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tilefuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < Head::kSize) return 0;
  const Head head = Head::Read(data);
  const int64_t viewPixels = int64_t(head.view.width()) * head.view.height();
  // One decoder for the run, flushed before each input: opening one costs
  // more than decoding most inputs. The flush drops every picture and the
  // decoding state; the stream parameter sets an earlier input sent stay,
  // so a crash found here is reproduced with the corpus, not always alone.
  static Engine engine;
  engine.decoder.Flush();
  engine.UsePath(head);
  int64_t budget = kViewPixelBudget;
  const auto spend = [&] {
    if (budget < viewPixels) return false;
    budget -= viewPixels;
    return true;
  };
  tile::FrameQueue queue;
  tilefuzz::forEachFrame(data + Head::kSize, size - Head::kSize, [&](std::unique_ptr<device::CFrame> frame) {
    if (frame) queue.Push(std::move(frame));
    for (tile::FrameQueue::Item next = queue.Pop(0); next.frame; next = queue.Pop(0)) {
      engine.decoder.Decode(next.frame->m_pFrameBuffer(), next.frame->m_iFrameLength(), [&](const tile::YuvPicture& picture) {
        const QImage shown = engine.converter.ConvertShown(picture, kSmallView);
        if (!shown.isNull() && (shown.width() > picture.width || shown.height() > picture.height)) __builtin_trap();
        const QByteArray bitmap = engine.converter.Convert(picture);
        if (!bitmap.isEmpty() && (engine.converter.Width() != picture.width || engine.converter.Height() != picture.height))
          __builtin_trap();
        if (spend()) engine.ShowInView(picture, head);
        if (Engine::Widens(shown, head.view) && spend()) engine.PaintWidened(shown, head);
      });
    }
  });
  return 0;
}
