/*
 * Moves an alarm entry between its 8 bytes and its fields, and reduces its flags to one action.
 * All eight fields are carried through, including those that the choice of action ignores.
 */
#include "configure/records/_to_ptz.h"

#include "device/DeviceText.h"

namespace configure {

void _to_ptz::encode(device::LittleEndian::Writer& out) const {
  out.u8(ucToPreset).u8(ucBackPreset).i8(cIsEnablePreset).i8(cIsEnableBack);
  out.u8(ucToCruise).i8(cIsEnableCruise).i8(cIsEnableTrack).u8(ucToTrack);
}

_to_ptz _to_ptz::decode(std::span<const uint8_t> record) {
  const auto bytes = device::DeviceText::zeroFilled<kWireSize>(record);
  device::LittleEndian::Reader in(bytes);
  _to_ptz entry;
  entry.ucToPreset = in.u8();
  entry.ucBackPreset = in.u8();
  entry.cIsEnablePreset = in.i8();
  entry.cIsEnableBack = in.i8();
  entry.ucToCruise = in.u8();
  entry.cIsEnableCruise = in.i8();
  entry.cIsEnableTrack = in.i8();
  entry.ucToTrack = in.u8();
  return entry;
}

_to_ptz::Action _to_ptz::action() const {
  // Any nonzero flag counts as set, negative ones included; with only cruise and track set,
  // kCruise is returned.
  if (cIsEnablePreset != 0) return kPreset;
  if (cIsEnableCruise != 0) return kCruise;
  if (cIsEnableTrack != 0) return kTrack;
  return kNone;
}

}  // namespace configure
