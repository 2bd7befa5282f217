// Reads the parameter sets out of any bytes, as the recorder does with each
// key frame a device sends: from an exact-size copy, so that a read past the
// frame is caught. The frame is also taken as two halves, each compared
// against the other and against the whole, as a new key frame is compared
// with the sets of the clip being written.
#include "tile/ClipParameterSets.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

tile::ClipParameterSets ReadCopy(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(copy.get(), data, size);
  tile::ClipParameterSets sets = tile::ClipParameterSets::Of(copy.get(), int(size));
  // A size is read whole or not at all, and never past the decoder's bound.
  if ((sets.Width() == 0) != (sets.Height() == 0)) __builtin_trap();
  if (sets.Width() < 0 || sets.Width() > 8192 || sets.Height() < 0 || sets.Height() > 8192) __builtin_trap();
  if (sets.Empty() && sets.Width() != 0) __builtin_trap();
  return sets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tile::ClipParameterSets whole = ReadCopy(data, size);
  if (!whole.Within(whole)) __builtin_trap();
  const size_t half = size / 2;
  const tile::ClipParameterSets first = ReadCopy(data, half);
  const tile::ClipParameterSets second = ReadCopy(data + half, size - half);
  first.Within(second);
  second.Within(first);
  first.Within(whole);
  return 0;
}
