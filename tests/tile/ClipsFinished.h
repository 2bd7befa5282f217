#pragma once

#include "tile/FinishingWriters.h"

#include <chrono>

// Waits until every clip ended so far has been finished by its writer (a
// recording that stops hands its clip over and goes on at once), no longer
// than a disk that never answers would take to fail the test; true when
// they all are.
inline bool ClipsFinished() {
  return tile::FinishingWriters::WaitUntilFinished(std::chrono::seconds(20));
}
