#pragma once

#include "tile/DiskFailure.h"

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace tile {
class DecodeEngine;
}

// A tile's recording as the operator runs it: the record key's toggle, the
// 5-second check of the clip size and the free disk space, the full-disk
// stop with its alert, and a recording held across a lost link (its clip
// finished, the next one opened at the first key frame once video is back).
// The clips themselves are written by the engine's `TileRecorder`, whose
// writer thread does all that reaches the disk, the clips' names and the
// free-space measurement included. Main thread only; nothing here waits for
// the disk: a clip that ends is finished by its writer on its own
// (FinishingWriters), which the quit waits for.
class TileRecording {
 public:
  // changed: the recording mark may have changed (the tile shows its state).
  TileRecording(tile::DecodeEngine& engine, std::function<void()> changed);
  TileRecording(const TileRecording&) = delete;
  TileRecording& operator=(const TileRecording&) = delete;

  // The folder the clips go to; empty: no clip is opened.
  void SetFolder(const QString& folder) { m_folder = folder; }
  QString Folder() const { return m_folder; }

  // A clip is open, or the link is away under a recording.
  bool IsRecording() const;
  bool Held() const { return m_held; }
  bool IsCheckTimerActive() const { return m_timer.isActive(); }

  // The record key: stops a recording that runs, else begins one in a clip
  // named after this second, with the frames kept from before.
  void Toggle();
  // Stops for good (the tile is let go, gets another channel, the page
  // goes), without waiting for the disk: the clip is whole once its writer
  // has finished it.
  void Stop();
  // The link is lost: the clip is finished now, the recording goes on.
  void Hold();
  // A key frame arrived while held: the next clip begins with it.
  void Resume(const uint8_t* keyFrame, int32_t length);
  // The 5-second check: a roll past the clip size, and the stop with the
  // alert when the free space the writer measured (as the clip opened, or
  // at the last check) is below the reserve; then the writer's next disk
  // check is asked.
  void Check();
  // The writer could not write: the recording stops and the operator is
  // told what failed.
  void OnWriteFailed(const tile::DiskFailure& failure);

  static void SetCheckPeriod(int ms);
  // Free MiB of the volume holding a folder, -1 unknown (nullptr: the file system's).
  static void SetFreeSpaceSource(std::function<int64_t(const QString& folder)> source);

 private:
  void End();
  void StartChecks();
  static void ShowNoDiskSpace();

  tile::DecodeEngine& m_engine;
  std::function<void()> m_changed;
  QTimer m_timer;
  QString m_folder;
  bool m_held = false;  // recording across a lost link, no clip open
};
