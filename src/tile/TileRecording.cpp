#include "tile/TileRecording.h"

#include "platform/DiskSpace.h"
#include "platform/LocalSettings.h"
#include "tile/ClipParameterSets.h"
#include "tile/DecodeEngine.h"
#include "tile/TileLog.h"
#include "tile/TilePaths.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>

namespace {

int g_recordCheckMs = 5000;

// Free MiB of the volume the clips are written to.
int64_t RecordVolumeFreeSpace(const QString& folder) { return platform::DiskSpace::freeMegabytes(folder); }

std::function<int64_t(const QString&)>& FreeSpaceSource() {
  static std::function<int64_t(const QString&)> source = RecordVolumeFreeSpace;
  return source;
}

}  // namespace

void TileRecording::SetCheckPeriod(int ms) { g_recordCheckMs = std::max(1, ms); }

void TileRecording::SetFreeSpaceSource(std::function<int64_t(const QString& folder)> source) {
  FreeSpaceSource() = source ? std::move(source) : RecordVolumeFreeSpace;
}

TileRecording::TileRecording(tile::DecodeEngine& engine, std::function<void()> changed)
    : m_engine(engine), m_changed(std::move(changed)) {
  QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
}

bool TileRecording::IsRecording() const { return m_held || m_engine.Recorder().IsRecording(); }

void TileRecording::Toggle() {
  if (IsRecording()) {
    End();
    return;
  }
  if (m_folder.isEmpty()) {
    qCWarning(lcTile) << "no clip: the tile has no record folder";
  } else {
    m_engine.Recorder().OpenClipIn(m_folder, m_engine.VideoWidth(), m_engine.VideoHeight(),
                                   tile::TilePaths::SecondsNow(), true);
    StartChecks();
  }
  m_changed();
}

void TileRecording::End() {
  m_held = false;
  m_timer.stop();
  m_engine.Recorder().CloseMP4File();
  m_changed();
}

void TileRecording::Hold() {
  tile::TileRecorder& recorder = m_engine.Recorder();
  if (!recorder.IsRecording()) return;
  // The clip is finished now, playable whether or not the device comes
  // back; it holds every frame that came before.
  m_timer.stop();
  recorder.CloseMP4File();
  m_held = true;
  qCInfo(lcTile) << "link lost under a recording: clip finished, the recording goes on when video is back";
}

void TileRecording::Resume(const uint8_t* keyFrame, int32_t length) {
  m_held = false;
  // The frames kept from before the outage stay out: the new clip begins
  // with this key frame, at the size its parameter sets give (the stream
  // may have changed while the device was away). It is opened on the
  // recorder's writer thread: this runs inside the device's frame report,
  // which never waits for the disk.
  const tile::ClipParameterSets sets = tile::ClipParameterSets::Of(keyFrame, length);
  const bool sized = sets.Width() > 0 && sets.Height() > 0;
  if (m_folder.isEmpty()) {
    qCWarning(lcTile) << "no clip: the tile has no record folder";
  } else {
    m_engine.Recorder().OpenClipIn(m_folder, sized ? sets.Width() : m_engine.VideoWidth(),
                                   sized ? sets.Height() : m_engine.VideoHeight(),
                                   tile::TilePaths::SecondsNow(), false);
    StartChecks();
  }
  m_changed();
}

void TileRecording::Stop() { End(); }

void TileRecording::StartChecks() {
  m_timer.stop();
  m_timer.start(g_recordCheckMs);
  // The free space is measured as the clip opens, so the first check has it.
  m_engine.Recorder().CheckDisk(m_folder, FreeSpaceSource());
}

void TileRecording::Check() {
  tile::TileRecorder& recorder = m_engine.Recorder();
  if (!recorder.IsRecording()) return;
  switch (tile::TileRecorder::Detect(recorder.RecordFileSize(), platform::LocalSettings::RecordClipBytes(),
                                     recorder.FreeMegabytes(), GlobalFunctions::GetReserverSize())) {
    case tile::TileRecorder::Check::Rollover:
      qCDebug(lcTile) << "Change file";
      recorder.RollOver();  // at the next key frame, on the writer thread
      break;
    case tile::TileRecorder::Check::DiskLow:
      End();
      ShowNoDiskSpace();
      return;
    case tile::TileRecorder::Check::Keep: break;
  }
  // The file-gone check and the next free-space measurement, on the writer
  // thread: a disk that stalls holds them there, not the window.
  recorder.CheckDisk(m_folder, FreeSpaceSource());
}

void TileRecording::OnWriteFailed(const tile::DiskFailure& failure) {
  if (!IsRecording()) return;
  End();
  // "The disk is full" only where the disk said so; a folder that cannot be
  // made or written, or a write that failed otherwise, is told as it is.
  GlobalFunctions::ShowMessageAlert(failure.Text("MediaPlayer_Record_FolderNotMade",
                                                 "MediaPlayer_Record_FolderNotWritable", "MediaPlayer_NoDiskSpace",
                                                 "MediaPlayer_Record_WriteFailed"));
}

void TileRecording::ShowNoDiskSpace() {
  GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString("MediaPlayer_NoDiskSpace"));
}
