/*
 * Moves one alarm source's triggers between the shared arrays and the values a dialog edits.
 * Open() reads the slot that the scope shows and fits each PTZ number to the choices its selector
 * offers; StoreInto() writes the form to each target slot, keeping the bits and fields the dialog
 * does not cover. Both take their limits from the same Scope, so the scope used for storing should
 * describe the same source and counts as the one used for opening.
 */
#include "configure/records/AlarmTriggerForm.h"

#include <algorithm>

namespace configure {

namespace {
int clampSlotCount(int count) { return std::clamp(count, 0, AlarmTriggerForm::kSlots); }
uint64_t bit(int k) { return uint64_t{1} << k; }
// The mask of the first count bits: 3 gives binary 111 and 0 gives none. 64 is handled apart
// because shifting a 64-bit value by 64 is undefined.
uint64_t lowBits(int count) { return count >= 64 ? ~uint64_t{0} : bit(count) - 1; }
}  // namespace

int AlarmTriggerForm::Scope::n() const { return clampSlotCount(channels); }
int AlarmTriggerForm::Scope::m() const { return clampSlotCount(outputs); }

int AlarmTriggerForm::Scope::shownSource() const {
  // Must come before the range test: kAllSensors is itself -1, the value returned for a source
  // without a slot.
  if (source == kAllSensors) return 0;
  return source >= 0 && source < kSlots ? source : -1;
}

std::vector<int> AlarmTriggerForm::Scope::targets() const {
  std::vector<int> slotList;
  // With no sensors the trigger-all list is empty and an OK writes nothing, though shownSource()
  // still gives slot 0.
  if (source == kAllSensors) {
    for (int s = 0; s < clampSlotCount(sensors); ++s) slotList.push_back(s);
  } else if (shownSource() >= 0) {
    slotList.push_back(source);
  }
  return slotList;
}

AlarmTriggerForm::NumberChoices AlarmTriggerForm::ChoicesFor(int type, const std::vector<int>& presets,
                                                             const std::vector<int>& cruises) {
  switch (type) {
    case _to_ptz::kPreset:
      return {NumberChoices::kPresets, presets, true};
    case _to_ptz::kCruise:
      // An empty cruise list still offers one item of value 0, whereas an empty preset list stays
      // empty and Selected() then falls back to 0.
      if (cruises.empty()) return {NumberChoices::kCruiseNone, {0}, true};
      return {NumberChoices::kCruises, cruises, true};
    case _to_ptz::kTrack:
      return {NumberChoices::kTrack, {0}, true};
    default:
      return {NumberChoices::kEmpty, {0}, false};
  }
}

int AlarmTriggerForm::Selected(const NumberChoices& choices, int stored) {
  // A stored 7 against the values 1 and 2 shows 1, the first item.
  if (std::find(choices.values.begin(), choices.values.end(), stored) != choices.values.end()) return stored;
  return choices.values.empty() ? 0 : choices.values.front();
}

AlarmTriggerForm AlarmTriggerForm::Open(const AlarmTriggerArrays& arrays, const Scope& scope,
                                        const ValueList& presets, const ValueList& cruises) {
  AlarmTriggerForm form;
  const int src = scope.shownSource();
  // A source without a slot opens with everything off, before any array is indexed.
  if (src < 0) return form;
  const auto slot = static_cast<size_t>(src);
  const int n = scope.n();
  form.buzzer = arrays.m_lAlarmToBuzz[slot] != 0;
  form.email = arrays.m_lAlarmToEmail[slot] != 0;
  // Only one channel can be shown, so the lowest set bit wins: binary 110 gives channel 2. Bits
  // from n up are not looked at.
  for (int c = 0; c < n; ++c) {
    if (arrays.m_lAlarmToBigview[slot] & bit(c)) {
      form.fullScreen = c + 1;
      break;
    }
  }
  form.outputBoxes = arrays.m_lAlarmToOutput[slot] & lowBits(scope.m());
  form.recordBoxes = arrays.m_lAlarmToRecord[slot] & lowBits(n);
  for (int c = 0; c < n; ++c) {
    const _to_ptz* entry = arrays.ptz(slot, static_cast<size_t>(c), static_cast<size_t>(n));
    if (!entry) continue;
    const int type = entry->action();
    const int stored = type == _to_ptz::kPreset   ? entry->ucToPreset
                       : type == _to_ptz::kCruise ? entry->ucToCruise
                                                  : 0;
    // Calling an empty std::function throws, so a missing list source counts as an empty list.
    const auto choices = ChoicesFor(type, presets ? presets(c) : std::vector<int>{},
                                    cruises ? cruises(c) : std::vector<int>{});
    form.ptzType[static_cast<size_t>(c)] = type;
    form.ptzNumber[static_cast<size_t>(c)] = Selected(choices, stored);
  }
  return form;
}

void AlarmTriggerForm::StoreInto(AlarmTriggerArrays& arrays, const Scope& scope) const {
  for (int target : scope.targets()) StoreSlot(arrays, scope, target);
}

void AlarmTriggerForm::StoreSlot(AlarmTriggerArrays& arrays, const Scope& scope, int target) const {
  const auto slot = static_cast<size_t>(target);
  const int n = scope.n();
  arrays.m_lAlarmToBuzz[slot] = buzzer ? 1 : 0;
  arrays.m_lAlarmToEmail[slot] = email ? 1 : 0;
  // Replaced whole rather than merged, so at most one bit remains; 0 or a channel above n clears
  // it.
  arrays.m_lAlarmToBigview[slot] = fullScreen >= 1 && fullScreen <= n ? bit(fullScreen - 1) : 0;
  const uint64_t outputs = lowBits(scope.m());
  // Only the m low bits are taken from the form. With m = 2, stored binary 1101 and boxes 10 give
  // 1110: the two upper bits stay.
  arrays.m_lAlarmToOutput[slot] = (arrays.m_lAlarmToOutput[slot] & ~outputs) | (outputBoxes & outputs);
  if (scope.showsRecords()) {
    const uint64_t records = lowBits(n);
    arrays.m_lAlarmToRecord[slot] = (arrays.m_lAlarmToRecord[slot] & ~records) | (recordBoxes & records);
  }
  if (!scope.showsPtz()) return;
  for (int c = 0; c < n; ++c) {
    _to_ptz* entry = arrays.ptz(slot, static_cast<size_t>(c), static_cast<size_t>(n));
    if (!entry) continue;
    const int type = ptzType[static_cast<size_t>(c)];
    const auto number = static_cast<uint8_t>(ptzNumber[static_cast<size_t>(c)]);
    // All three flags are rewritten, so at most one action stays enabled and a type of none of the
    // three turns the entry off.
    entry->cIsEnablePreset = type == _to_ptz::kPreset ? 1 : 0;
    entry->cIsEnableCruise = type == _to_ptz::kCruise ? 1 : 0;
    entry->cIsEnableTrack = type == _to_ptz::kTrack ? 1 : 0;
    if (type == _to_ptz::kPreset) entry->ucToPreset = number;
    if (type == _to_ptz::kCruise) entry->ucToCruise = number;
    if (type == _to_ptz::kTrack) entry->ucToTrack = number;
  }
}

}  // namespace configure
