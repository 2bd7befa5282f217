// Feeds arbitrary bytes through a tile's recording path: cut into frames,
// cut into NAL units, their headers parsed, written to a clip and finished;
// a clip that got a sample is then read back whole with the client's
// reader, which must open what the writer finished and give back no more
// samples than were written.
#include "FileFuzz.h"
#include "media/Mp4Reader.h"
#include "tile/ClipWriter.h"
#include "tile/TileFuzz.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>
#include <vector>

namespace {

QString ClipPath() {
  static const QString path = QStringLiteral("%1/cms-recording-fuzz-%2.mp4").arg(filefuzz::scratchRoot()).arg(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tilefuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = ClipPath();
  uint32_t frames = 0;
  {
    tile::ClipWriter clip;
    if (clip.Open(path, 352, 288) != tile::ClipWriter::Opened::Yes) __builtin_trap();
    tilefuzz::forEachFrame(data, size, [&](std::unique_ptr<device::CFrame> frame) {
      if (frame && clip.WriteFrame(*frame)) ++frames;
    });
    if (!clip.Finish()) __builtin_trap();
  }
  // A clip that got no sample is removed, never left behind; every other
  // finished clip must open.
  if (!QFile::exists(path)) return 0;
  media::Mp4Reader reader;
  if (reader.Open(QFile::encodeName(path).constData()) != 0) __builtin_trap();
  // A frame may hold several pictures, each a sample of its own.
  const uint32_t samples = reader.GetSampleCount(true);
  if (samples > 0 && frames == 0) __builtin_trap();
  // One buffer for the process: zero-filling it for every input would cost
  // more than reading the clip.
  static std::vector<uint8_t> buffer(media::Mp4Reader::kNaluBufferSize);
  uint32_t length = 0;
  uint64_t time = 0;
  for (int units = 0; units < 100000 && reader.ReadVideoNalu(buffer.data(), &length, &time); ++units) {
    if (length < 4 || length > buffer.size()) __builtin_trap();
  }
  reader.Close();
  QFile::remove(path);
  return 0;
}
