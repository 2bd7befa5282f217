/*
 * Collects the H.264 parameter sets of one encoded frame and the picture size they describe. Of
 * cuts the frame into NAL units, copies each sequence or picture set and parses sequence sets
 * until one gives a usable size. Within then compares two such collections byte for byte.
 */
#include "tile/ClipParameterSets.h"

#include "media/H264HeaderParser.h"
#include "tile/NalCutter.h"

#include <algorithm>

namespace tile {

namespace {
constexpr int32_t kSequenceSet = 7;
constexpr int32_t kPictureSet = 8;
// Larger than any picture a tile decodes: a set claiming more is not taken as a size.
constexpr uint32_t kMaxSetSide = 8192;
}  // namespace

ClipParameterSets ClipParameterSets::Of(const device::CFrame& frame) {
  return Of(frame.m_pFrameBuffer(), frame.m_iFrameLength());
}

ClipParameterSets ClipParameterSets::Of(const uint8_t* data, int length) {
  ClipParameterSets sets;
  if (!data || length <= 0) return sets;
  for (const NalCutter::Unit& unit : NalCutter::Cut(data, static_cast<size_t>(length))) {
    const uint8_t* nalu = data + unit.offset;
    const auto unitLength = static_cast<int32_t>(unit.length);
    const int32_t type = media::H264HeaderParser::GetNaluType(nalu, unitLength);
    if (type != kSequenceSet && type != kPictureSet) continue;
    const int32_t startCode = media::H264HeaderParser::StartCodeLength(nalu);
    // The start code is left off so that the same set compares equal in Within whether three or
    // four bytes introduced it.
    sets.m_units.emplace_back(nalu + startCode, nalu + unitLength);
    // A sequence set that fails to parse or has an unusable size stays in m_units, and the next
    // one may still give the size.
    if (type != kSequenceSet || sets.m_width > 0) continue;
    media::H264HeaderParser parser;
    if (parser.ParseNalu(nalu, unitLength) != 0) continue;
    const media::H264SeqParams& sps = parser.fSeqParams;
    if (sps.crop_width == 0 || sps.crop_height == 0 || sps.crop_width > kMaxSetSide || sps.crop_height > kMaxSetSide)
      continue;
    sets.m_width = static_cast<int>(sps.crop_width);
    sets.m_height = static_cast<int>(sps.crop_height);
  }
  return sets;
}

// Order and repeats do not matter, and a frame without sets is within any clip.
bool ClipParameterSets::Within(const ClipParameterSets& clip) const {
  return std::all_of(m_units.begin(), m_units.end(), [&clip](const std::vector<uint8_t>& unit) {
    return std::find(clip.m_units.begin(), clip.m_units.end(), unit) != clip.m_units.end();
  });
}

}  // namespace tile
