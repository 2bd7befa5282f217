/*
 * Converts between a device cruise and the point rows an editor shows. startingRows fills the rows
 * from an existing cruise, and build packs rows into a new one. The choice lists also decide which
 * stored dwell and speed values survive opening: any other value falls back to the row's starting
 * setting.
 */
#include "configure/records/CruiseEditorRows.h"

#include <algorithm>

namespace configure {

namespace {
bool offers(const std::vector<int>& choices, int value) {
  return std::find(choices.begin(), choices.end(), value) != choices.end();
}
}  // namespace

const std::vector<int>& CruiseEditorRows::dwellChoices() {
  static const std::vector<int> choices{5, 10, 15, 20, 30, 60};
  return choices;
}

const std::vector<int>& CruiseEditorRows::speedChoices() {
  static const std::vector<int> choices{1, 2, 3, 4, 5, 6, 7, 8};
  return choices;
}

int CruiseEditorRows::rowCount(uint32_t maxPresetNumPerCruise) {
  // The minimum is taken while the value is still unsigned, so a huge device value such as
  // 0xFFFFFFFF gives 32 and not a negative count after the cast.
  return static_cast<int>(std::min<uint32_t>(maxPresetNumPerCruise, kMaxRows));
}

std::vector<CruiseEditorRows::Row> CruiseEditorRows::startingRows(int rowCount, const device::CruiseAtom* cruise,
                                                                  const std::vector<int>& presetChoices) {
  std::vector<Row> rows(static_cast<size_t>(std::clamp(rowCount, 0, kMaxRows)));
  if (!cruise) return rows;
  const auto& points = cruise->m_PresetArray();
  // Points past the last row are not taken, and rows past the last point keep their starting
  // settings.
  for (size_t k = 0; k < rows.size() && k < points.size(); ++k) {
    const device::PresetAtom& point = points[k];
    // Each field is tested on its own: a point with an offered preset 3, dwell 25 and speed 4
    // opens as preset 3, dwell 5 and speed 4.
    if (offers(presetChoices, point.m_iPresetIndex())) rows[k].preset = point.m_iPresetIndex();
    if (offers(dwellChoices(), point.m_iWellTime())) rows[k].dwell = point.m_iWellTime();
    if (offers(speedChoices(), point.m_iWellSpeed())) rows[k].speed = point.m_iWellSpeed();
  }
  return rows;
}

device::CruiseAtom CruiseEditorRows::build(int channel, const std::string& name, const std::vector<Row>& rows,
                                           int cruiseNumber) {
  device::CruiseAtom cruise;
  cruise.setM_iCruiseInChannel(channel);
  cruise.setM_strCrusieName(name);
  std::vector<device::PresetAtom> points;
  for (const Row& row : rows) {
    if (row.preset == kNoPreset) continue;
    device::PresetAtom point;
    point.setM_iPresetIndex(row.preset);
    point.setM_iWellTime(row.dwell);
    point.setM_iWellSpeed(row.speed);
    points.push_back(std::move(point));
  }
  // The count has to be read before the next line moves the points away.
  cruise.setM_iPrsetsNumInCrusie(static_cast<int>(points.size()));
  cruise.setM_PresetArray(std::move(points));
  cruise.setM_iCruiseIndex(cruiseNumber);
  return cruise;
}

int CruiseEditorRows::cruiseNumber(bool modify, int row, int channelCruiseCount) {
  // Numbers are zero-based positions: with 3 cruises in rows 0 to 2, a new one gets 3.
  return modify ? row : channelCruiseCount;
}

}  // namespace configure
