/*
 * Cuts an Annex B H.264 stream in two passes: NalStarts() finds the units' offsets, then
 * SplitAccessUnits() gathers them until the next picture begins.
 */
#include "AccessUnits.h"

namespace {

// Start positions of the NAL units (at their start codes).
std::vector<qsizetype> NalStarts(const QByteArray& s) {
  std::vector<qsizetype> starts;
  for (qsizetype i = 0; i + 3 <= s.size(); ++i) {
    if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
      // A zero before 00 00 01 belongs to a four-byte start code: with 00 00 00 01 at offset 10,
      // the match is at 11 and 10 is stored.
      starts.push_back(i > 0 && s[i - 1] == 0 ? i - 1 : i);
      i += 2;
    }
  }
  return starts;
}

}  // namespace

std::vector<AccessUnit> SplitAccessUnits(const QByteArray& stream) {
  std::vector<AccessUnit> units;
  std::vector<qsizetype> starts = NalStarts(stream);
  starts.push_back(stream.size());
  AccessUnit current;
  bool hasSlice = false;
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    const QByteArray nal = stream.mid(starts[i], starts[i + 1] - starts[i]);
    const int h = nal[2] == 1 ? 3 : 4;
    if (nal.size() <= h + 1) continue;
    const int type = nal[h] & 0x1F;
    const bool slice = type >= 1 && type <= 5;
    // A slice with first_mb_in_slice 0 (ue "1") opens a new picture.
    const bool firstSlice = slice && (static_cast<uint8_t>(nal[h + 1]) & 0x80);
    // Filler data (type 12) stays with the picture before it.
    const bool opensUnit = (!slice && type != 12) || firstSlice;
    if (opensUnit && hasSlice) {
      units.push_back(current);
      current = AccessUnit{};
      hasSlice = false;
    }
    current.bytes += nal;
    if (type == 5) current.key = true;
    if (slice) hasSlice = true;
  }
  // Parameter sets left at the end without a slice are dropped.
  if (hasSlice) units.push_back(current);
  return units;
}
