/*
 * Reads a stream and its decoded pictures into memory, then hands out single pictures by offset
 * and runs of units as joined bytes.
 */
#include "H264Fixture.h"

#include <QFile>

QString FixturePath(const QString& file) { return QStringLiteral(CMS_TILE_FIXTURE_DIR "/") + file; }

H264Fixture H264Fixture::Load(const QString& name, int width, int height) {
  H264Fixture f;
  f.name = name;
  f.width = width;
  f.height = height;
  QFile h264(FixturePath(name + ".h264"));
  QFile yuv(FixturePath(name + ".yuv"));
  // If either file cannot be opened, units and yuv stay empty though name and size are set.
  if (!h264.open(QIODevice::ReadOnly) || !yuv.open(QIODevice::ReadOnly)) return f;
  f.units = SplitAccessUnits(h264.readAll());
  f.yuv = yuv.readAll();
  return f;
}

// At 352x288 a picture takes 152064 bytes, so index 2 starts at byte 304128.
const uint8_t* H264Fixture::Picture(size_t index) const {
  return reinterpret_cast<const uint8_t*>(yuv.constData()) + qsizetype(index) * PictureBytes();
}

QByteArray H264Fixture::Stream(size_t first, size_t last) const {
  QByteArray out;
  // A last beyond the end is cut to the units there are.
  for (size_t i = first; i <= last && i < units.size(); ++i) out += units[i].bytes;
  return out;
}
