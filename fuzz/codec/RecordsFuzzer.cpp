// The format and colour records read from untrusted bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/ChannelColor.h"
#include "device/tWAVEFORMATEX.h"
#include "device/tagBITMAPINFOHEADER.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (const auto h = device::tagBITMAPINFOHEADER::decode(bytes)) {
    // Success on fewer than kWireSize bytes would mean fields the input never held.
    if (size < device::tagBITMAPINFOHEADER::kWireSize) __builtin_trap();
    const auto again = device::tagBITMAPINFOHEADER::decode(h->encode());
    // The empty check comes first, since the comparison dereferences again.
    if (!again || !(*again == *h)) __builtin_trap();
  }
  if (const auto f = device::tWAVEFORMATEX::decode(bytes)) {
    if (size < device::tWAVEFORMATEX::kWireSize) __builtin_trap();
    const auto again = device::tWAVEFORMATEX::decode(f->encode(device::tWAVEFORMATEX::kStoredSize));
    if (!again || !(*again == *f)) __builtin_trap();
  }
  device::LittleEndian::Reader reader(bytes);
  // Both layouts take turns on one reader, each starting where the other stopped; a failed first
  // decode skips the second.
  while (device::ChannelColor::decode(reader) && device::ChannelColor::decodeBrightnessFirst(reader)) {
  }
  // Holds for empty input too, where the very first decode has to fail by overrunning.
  if (!reader.overrun()) __builtin_trap();  // the loop ends only at the end of the bytes
  return 0;
}
