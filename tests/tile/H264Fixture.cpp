#include "H264Fixture.h"

#include <QFile>

namespace {

// Start positions of the NAL units (at their start codes).
std::vector<qsizetype> NalStarts(const QByteArray& s) {
  std::vector<qsizetype> starts;
  for (qsizetype i = 0; i + 3 <= s.size(); ++i) {
    if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
      starts.push_back(i > 0 && s[i - 1] == 0 ? i - 1 : i);
      i += 2;
    }
  }
  return starts;
}

int HeaderOffset(const QByteArray& nal) { return nal[2] == 1 ? 3 : 4; }

}  // namespace

QString FixturePath(const QString& file) { return QStringLiteral(CMS_TILE_FIXTURE_DIR "/") + file; }

H264Fixture H264Fixture::Load(const QString& name, int width, int height) {
  H264Fixture f;
  f.name = name;
  f.width = width;
  f.height = height;
  QFile h264(FixturePath(name + ".h264"));
  QFile yuv(FixturePath(name + ".yuv"));
  if (!h264.open(QIODevice::ReadOnly) || !yuv.open(QIODevice::ReadOnly)) return f;
  const QByteArray stream = h264.readAll();
  f.yuv = yuv.readAll();
  std::vector<qsizetype> starts = NalStarts(stream);
  starts.push_back(stream.size());
  AccessUnit current;
  bool hasSlice = false;
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    const QByteArray nal = stream.mid(starts[i], starts[i + 1] - starts[i]);
    const int h = HeaderOffset(nal);
    if (nal.size() <= h + 1) continue;
    const int type = nal[h] & 0x1F;
    const bool slice = type >= 1 && type <= 5;
    // first_mb_in_slice == 0 (ue "1") opens a new picture.
    const bool firstSlice = slice && (static_cast<uint8_t>(nal[h + 1]) & 0x80);
    const bool opensUnit = (!slice && type != 12) || firstSlice;
    if (opensUnit && hasSlice) {
      f.units.push_back(current);
      current = AccessUnit{};
      hasSlice = false;
    }
    current.bytes += nal;
    if (type == 5) current.key = true;
    if (slice) hasSlice = true;
  }
  if (hasSlice) f.units.push_back(current);
  return f;
}

const uint8_t* H264Fixture::Picture(size_t index) const {
  return reinterpret_cast<const uint8_t*>(yuv.constData()) + qsizetype(index) * PictureBytes();
}

QByteArray H264Fixture::Stream(size_t first, size_t last) const {
  QByteArray out;
  for (size_t i = first; i <= last && i < units.size(); ++i) out += units[i].bytes;
  return out;
}
