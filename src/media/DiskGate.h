#pragma once

namespace media {

// Where a file written through Mp4File meets the disk: its open, every write,
// the room kept for it and the cut at its end pass here first, on the thread
// that makes the call; so do the tile's other calls that make something on
// the record disk (its folders, its snapshots) and the pages' readings of the
// record and capture folders. Nothing stands in the way in the client; a
// test puts a disk in its place that holds the calling thread, as a frozen
// file system or a hung network share does.
class DiskGate {
 public:
  virtual ~DiskGate() = default;
  // Returns when the disk answers.
  virtual void Enter() = 0;

  // The gate in place from now on (nullptr: none); it must outlive every
  // call that can reach it.
  static void Install(DiskGate* gate);
  static void Pass();
};

}  // namespace media
