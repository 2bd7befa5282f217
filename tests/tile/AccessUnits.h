#pragma once

#include <QByteArray>
#include <vector>

// An Annex B stream cut into access units the way a device sends them:
// parameter sets and SEI travel with the picture they precede.
struct AccessUnit {
  QByteArray bytes;
  bool key = false;
};

std::vector<AccessUnit> SplitAccessUnits(const QByteArray& stream);
