// Feeds arbitrary bytes through a tile's decoder input path: cut into frames,
// queued in the frame queue (whose bounds and key-frame gate apply), decoded
// by the H.264 decoder and every picture converted to a bitmap image. Each
// frame is a 2-byte header (length high bits and key flag) and its bytes.
#include "device/CFrame.h"
#include "tile/FrameQueue.h"
#include "tile/H264Decoder.h"
#include "tile/PictureConverter.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Engine {
  tile::H264Decoder decoder;
  tile::PictureConverter converter;
  Engine() {
    decoder.Open();
    converter.InitTables();
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*=false"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh decoder per input keeps every input reproducible on its own.
  Engine engine;
  tile::FrameQueue queue;
  int64_t timeStamp = 1'000'000;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = (size_t{data[at]} << 4 | data[at + 1] >> 4) + 1;
    const bool key = data[at + 1] & 1;
    timeStamp += int64_t(data[at + 1] & 0x0E) * 10'000;
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    if (take == 0) break;
    queue.Push(device::CFrame::init(data + at, int(take), 0, key, timeStamp, 1, 0));
    at += take;
    while (std::unique_ptr<device::CFrame> frame = queue.Pop(0)) {
      engine.decoder.Decode(frame->m_pFrameBuffer(), frame->m_iFrameLength(), [&](const tile::YuvPicture& picture) {
        const QByteArray bitmap = engine.converter.Convert(picture);
        if (!bitmap.isEmpty() && (engine.converter.Width() != picture.width || engine.converter.Height() != picture.height))
          __builtin_trap();
      });
    }
  }
  return 0;
}
