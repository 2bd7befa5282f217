#pragma once

#include "AccessUnits.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// A generated stream cut into access units, with the pictures ffmpeg
// decoded from it.
struct H264Fixture {
  QString name;
  int width = 0;
  int height = 0;
  std::vector<AccessUnit> units;
  QByteArray yuv;  // all pictures, planar 4:2:0, tightly packed

  static H264Fixture Load(const QString& name, int width, int height);
  qsizetype PictureBytes() const { return qsizetype(width) * height * 3 / 2; }
  const uint8_t* Picture(size_t index) const;
  // The bytes of units [first, last] as one stream.
  QByteArray Stream(size_t first, size_t last) const;
};

QString FixturePath(const QString& file);
