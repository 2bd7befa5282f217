#pragma once

#include <cstdint>

namespace playback {

// The state bits of a file search result.
enum RecordFileState : uint32_t {
  kRecordFileLocked = 0x80000000u,
  kRecordFileRead = 0x40000000u,
  kRecordFileWriting = 0x20000000u,
  kRecordFileReading = 0x10000000u,
  kRecordFileUnofficial = 0x08000000u,
};

}  // namespace playback
