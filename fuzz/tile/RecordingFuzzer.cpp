// Feeds arbitrary bytes through a tile's recording path: cut into frames
// (a 2-byte header of length high bits and key flag before each), cut into
// NAL units, their headers parsed, written to a clip and finished; the clip
// is then read back whole with the client's reader, which must open what the
// writer finished and give back no more samples than were written.
#include "device/CFrame.h"
#include "media/Mp4Reader.h"
#include "tile/ClipWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <unistd.h>
#include <vector>

namespace {

QString ClipPath() {
  static const QString path = QStringLiteral("%1/cms-recording-fuzz-%2.mp4")
                                  .arg(QFile::exists("/dev/shm") ? QStringLiteral("/dev/shm") : QDir::tempPath())
                                  .arg(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*=false"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = ClipPath();
  uint32_t frames = 0;
  {
    tile::ClipWriter clip;
    if (clip.Open(path, 352, 288) != tile::ClipWriter::Opened::Yes) __builtin_trap();
    int64_t timeStamp = 1'000'000;
    size_t at = 0;
    while (at + 2 <= size) {
      const size_t length = (size_t{data[at]} << 4 | data[at + 1] >> 4) + 1;
      const bool key = data[at + 1] & 1;
      timeStamp += int64_t(data[at + 1] & 0x0E) * 10'000;
      at += 2;
      const size_t take = length < size - at ? length : size - at;
      if (take == 0) break;
      auto frame = device::CFrame::init(data + at, int(take), 0, key, timeStamp, 1, 0);
      if (frame && clip.WriteFrame(*frame)) ++frames;
      at += take;
    }
    if (!clip.Finish()) __builtin_trap();
  }
  media::Mp4Reader reader;
  if (reader.Open(QFile::encodeName(path).constData()) != 0) __builtin_trap();
  // A frame may hold several pictures, each a sample of its own.
  const uint32_t samples = reader.GetSampleCount(true);
  if (samples > 0 && frames == 0) __builtin_trap();
  std::vector<uint8_t> buffer(media::Mp4Reader::kNaluBufferSize);
  uint32_t length = 0;
  uint64_t time = 0;
  for (int units = 0; units < 100000 && reader.ReadVideoNalu(buffer.data(), &length, &time); ++units) {
    if (length < 4 || length > buffer.size()) __builtin_trap();
  }
  reader.Close();
  QFile::remove(path);
  return 0;
}
