// Feeds arbitrary bytes through a tile's decoder input path: cut into frames,
// queued in the frame queue (whose bounds and key-frame gate apply), decoded
// by the H.264 decoder and every picture converted as the screen shows it
// and as a snapshot writes it.
#include "tile/FrameQueue.h"
#include "tile/H264Decoder.h"
#include "tile/PictureConverter.h"
#include "tile/TileFuzz.h"

namespace {

// Pictures up to 640 x 480: wide enough for every row path of the
// converters, small enough that a fuzzed stream header does not make each
// input allocate and clear the tables of a huge picture.
constexpr int64_t kMaxPixels = 640 * 480;

struct Engine {
  tile::H264Decoder decoder;
  tile::PictureConverter converter;
  Engine() {
    decoder.Open(kMaxPixels);
    converter.InitTables();
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tilefuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One decoder for the run, flushed before each input: opening one costs
  // more than decoding most inputs. The flush drops every picture and the
  // decoding state; the stream parameter sets an earlier input sent stay,
  // so a crash found here is reproduced with the corpus, not always alone.
  static Engine engine;
  engine.decoder.Flush();
  tile::FrameQueue queue;
  tilefuzz::forEachFrame(data, size, [&](std::unique_ptr<device::CFrame> frame) {
    if (frame) queue.Push(std::move(frame));
    while (std::unique_ptr<device::CFrame> next = queue.Pop(0)) {
      engine.decoder.Decode(next->m_pFrameBuffer(), next->m_iFrameLength(), [&](const tile::YuvPicture& picture) {
        const QImage shown = engine.converter.ConvertShown(picture, QSize(176, 144));
        if (!shown.isNull() && (shown.width() > picture.width || shown.height() > picture.height)) __builtin_trap();
        const QByteArray bitmap = engine.converter.Convert(picture);
        if (!bitmap.isEmpty() && (engine.converter.Width() != picture.width || engine.converter.Height() != picture.height))
          __builtin_trap();
      });
    }
  });
  return 0;
}
