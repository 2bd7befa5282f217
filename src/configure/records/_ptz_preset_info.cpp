/*
 * Builds a preset record from a PresetAtom and writes it, two 16-bit words before the name.
 */
#include "configure/records/_ptz_preset_info.h"

#include "device/DeviceText.h"
#include "device/PresetAtom.h"

namespace configure {

_ptz_preset_info _ptz_preset_info::of(const device::PresetAtom& preset) {
  // The braces fill the fields in declaration order; index and enable share a type, so swapping
  // their declarations would still compile and mix them up.
  return {static_cast<uint16_t>(preset.m_iPresetIndex() & 0xFFFF), static_cast<uint16_t>(preset.m_bPresetEnable() ? 1 : 0),
          QString::fromStdString(preset.m_strPresetName())};
}

void _ptz_preset_info::encode(device::LittleEndian::Writer& out) const {
  out.u16(index).u16(enable);
  device::DeviceText::writeField(out, name, kNameWidth, device::DeviceText::FieldEnd::Terminated);
}

}  // namespace configure
