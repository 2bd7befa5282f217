#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "configure/records/AlarmTriggerArrays.h"

namespace configure {

// What the trigger dialog shows for one alarm source, or for all sensors at
// once, and how its OK writes it back into the shared trigger arrays.
// Counts above 32 are taken as 32; the trigger-all form shows sensor 0 and
// is stored into every sensor.
struct AlarmTriggerForm {
  static constexpr int kSlots = static_cast<int>(AlarmTriggerArrays::kSources);
  static constexpr int kAllSensors = -1;

  // Where the dialog was opened and what the device has.
  struct Scope {
    int source = 0;       // 0-based; kAllSensors for the trigger-all button
    int channels = 0;     // n
    int outputs = 0;      // m
    int sensors = 0;      // s, used by the trigger-all store
    bool videoLoss = false;  // the video-loss table: no record section
    bool nvr = false;        // no PTZ section

    int n() const;
    int m() const;
    // The slot whose values the dialog starts from: the source, sensor 0
    // for all sensors; -1 when the source has no slot.
    int shownSource() const;
    // The slots an OK writes.
    std::vector<int> targets() const;
    bool showsOutputs() const { return m() > 0; }
    bool showsRecords() const { return !videoLoss; }
    bool showsPtz() const { return !nvr; }
    // The PTZ row shown disabled: the channel whose index is the source.
    bool ptzRowDisabled(int channel) const { return channel == source; }
  };

  // What a channel's number selector offers for an action type.
  struct NumberChoices {
    enum Kind { kEmpty, kPresets, kCruises, kCruiseNone, kTrack };
    Kind kind = kEmpty;
    std::vector<int> values;  // the items' values, in order
    bool enabled = false;
  };
  using ValueList = std::function<std::vector<int>(int channel)>;

  bool buzzer = false;
  bool email = false;
  int fullScreen = 0;     // 0 none, else the 1-based channel
  uint64_t outputBoxes = 0;  // bit k: box of output k + 1 checked
  uint64_t recordBoxes = 0;  // bit k: box of channel k + 1 checked
  std::array<int, kSlots> ptzType{};    // _to_ptz::Action of each channel
  std::array<int, kSlots> ptzNumber{};  // the number selector's value

  // The number choices of a type, given the channel's preset and cruise
  // values (the frame's lists).
  static NumberChoices ChoicesFor(int type, const std::vector<int>& presets, const std::vector<int>& cruises);
  // The value a selector shows for a stored number: the number when an item
  // carries it, else the first item's, else 0.
  static int Selected(const NumberChoices& choices, int stored);

  // The dialog's opening values; presets and cruises give a channel's lists.
  static AlarmTriggerForm Open(const AlarmTriggerArrays& arrays, const Scope& scope, const ValueList& presets,
                               const ValueList& cruises);
  // OK: writes the form into every target slot. Output bits from m up and
  // record bits from n up, the record masks on the video-loss table, the
  // PTZ entries on an NVR, each entry's return preset and its numbers of the
  // types not chosen keep their values.
  void StoreInto(AlarmTriggerArrays& arrays, const Scope& scope) const;

 private:
  void StoreSlot(AlarmTriggerArrays& arrays, const Scope& scope, int target) const;
};

}  // namespace configure
