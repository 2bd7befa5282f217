/*
 * Decodes one video stream on its own thread and hands the pictures to whoever shows them.
 * OnVideoFrame gives each frame to the recorder first and then, once a key frame has come, to the
 * decode queue. The decode thread takes frames from there, waits until each is due, decodes and
 * converts it and publishes the result in a single slot that TakeHandOff empties. CodecInit sets
 * everything up before starting the thread, and ReleaseThread joins it before closing the decoder.
 * The generation number tells pictures of an earlier stream from those of the current one.
 */
#include "tile/DecodeEngine.h"

#include "platform/ThreadName.h"
#include "tile/EngineClock.h"
#include "tile/TileLog.h"
#include "tile/TilePaths.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace tile {

DecodeEngine::DecodeEngine(std::shared_ptr<EngineClock> clock)
    : m_clock(clock ? std::move(clock) : EngineClock::Steady()) {}

DecodeEngine::~DecodeEngine() { ReleaseThread(); }

// The decode thread reads m_sinks without a lock, so it is stopped before they change. A stream
// that was running starts again with its next key frame, through OnVideoFrame.
void DecodeEngine::SetSinks(Sinks sinks) {
  ReleaseThread();
  m_sinks = std::move(sinks);
}

void DecodeEngine::OnVideoFormat(const device::VideoFormat& format) {
  int64_t width = format.Width();
  int64_t height = format.Height();
  if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide) {
    qCWarning(lcTile) << "video format header with picture size" << width << "x" << height << "- using the default";
    width = kDefaultSide;
    height = kDefaultSide;
  }
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  if (!m_bDecodeing.load()) {
    CodecInit(w, h);  // no thread to wait for
  } else if (w != m_formatWidth || h != m_formatHeight) {
    m_formatWidth = w;
    m_formatHeight = h;
    // The new size travels in the same queue as the frames, so frames queued before it are still
    // decoded with the old decoder.
    m_FrameList.PushFormat(w, h);
  } else {
    return;  // the stream's own format again: nothing changes
  }
  qCDebug(lcTile) << "video format header" << width << "x" << height;
}

// Runs on the decode thread, which is why it does not use CodecInit: that would make the thread
// join itself.
void DecodeEngine::Reopen(int width, int height) {
  m_decoder.Close();
  if (!m_decoder.Open()) qCWarning(lcTile) << "H.264 decoder cannot be opened";
  m_pacer.Reset();
  m_lastTimeStamp = 0;
  SetBitmapHeader(width, height);
  m_reopenedWaitsKey = true;  // a fresh decoder gets no P-frame
}

// The old thread is joined before the decoder, pacer and sizes are touched, and the new one is
// started last, so it finds them all set.
bool DecodeEngine::CodecInit(int width, int height) {
  ReleaseThread();
  if (!m_decoder.Open()) {
    qCWarning(lcTile) << "H.264 decoder cannot be opened";
    return false;
  }
  m_converter.InitTables();
  m_pacer.Reset();
  m_lastTimeStamp = 0;
  m_formatWidth = width;
  m_formatHeight = height;
  m_reopenedWaitsKey = false;
  SetBitmapHeader(width, height);
  if (!CreateThread()) {
    qCWarning(lcTile) << "Create decode thread failed";
    m_decoder.Close();
    return false;
  }
  return true;
}

void DecodeEngine::SetBitmapHeader(int width, int height) {
  m_iVideoWidth = width;
  m_iVideoHeight = height;
}

bool DecodeEngine::CreateThread() {
  m_FrameList.Clear();
  m_stop.Reset();
  ++m_generation;
  m_poolSkips = 0;
  m_restartSkips = 0;
  // The recorder's count runs on across streams, so its value at the start is kept and subtracted
  // later: 12 now and 15 at the end means this stream lost 3.
  m_writerDropsAtStart = m_recorder.DiskDroppedFrames();
  {
    std::lock_guard<std::mutex> guard(m_handOffLock);
    m_untakenPictures = 0;
  }
  // Set before the thread starts, since its loop would otherwise end at once. std::thread throws
  // system_error when no thread can be created, and the flag is then taken back.
  m_bDecodeing = true;
  try {
    m_DecodeThread = std::thread([this] { DecodeThread(); });
  } catch (const std::system_error&) {
    m_bDecodeing = false;
    return false;
  }
  return true;
}

void DecodeEngine::ReleaseThread() {
  // Wake the thread out of any wait, then join it; no lock it takes is held here.
  m_bDecodeing = false;
  m_stop.Stop();
  m_FrameList.Wake();
  const bool streamed = m_DecodeThread.joinable();
  if (streamed) m_DecodeThread.join();
  // Logged after the join, when the counts no longer change, and only if a thread was there to
  // stop.
  if (streamed) LogDrops();
  ++m_generation;  // pictures still on their way belong to the old stream
  {
    std::lock_guard<std::mutex> guard(m_handOffLock);
    m_handOff.reports.clear();
    m_handOff.picture = TilePicture();
  }
  m_FrameList.Clear();
  m_recorder.ReleaseRecordFrameList();
  m_decoder.Close();
  m_reopenedWaitsKey = false;
  m_bWaitIFrame = true;  // a fresh decoder gets no P-frame
}

void DecodeEngine::OnVideoFrame(const device::VideoFrame& frame) {
  if (frame.IsNull()) return;
  m_channel = frame.Channel();
  // Only a key frame opens this gate. Frames before it still reach the recorder below but are not
  // queued for decoding.
  if (m_bWaitIFrame.load() && frame.IsKey()) {
    if (!m_bDecodeing.load()) CodecInit(kDefaultSide, kDefaultSide);  // the real size follows from the picture
    m_bWaitIFrame = false;
  }
  // The recording takes every frame as it comes, whatever the decoding
  // does with it: the decode queue below may drop frames when decoding
  // falls behind.
  m_recorder.OnFrame(frame.Shared());
  // A write failure is picked up with the next frame that arrives, so this sink runs on the thread
  // that delivers frames and not on the clip writer's.
  if (const std::optional<DiskFailure> failure = m_recorder.TakeWriteFailure(); failure && m_sinks.recordFailed)
    m_sinks.recordFailed(*failure);
  if (m_bWaitIFrame.load() || !m_bDecodeing.load()) return;
  m_FrameList.Push(frame.Shared());
}

void DecodeEngine::DecodeThread() {
  // Matches neither a real channel nor -1, so the first NameThread call sets a name whichever of
  // them it gets.
  m_namedChannel = -2;
  NameThread(m_channel.load());
  while (m_bDecodeing.load()) DoDecodeTask();
  qCDebug(lcTile) << "DecodeThread exit";
}

void DecodeEngine::DoDecodeTask() {
  TellSnapshotFailures();  // also while no frame comes
  // Brings a format, a frame or, when the wait runs out, neither. The time limit lets the loop
  // come round to report snapshot failures and notice a stop.
  FrameQueue::Item item = m_FrameList.Pop(kIdleWaitMicros);
  if (item.IsFormat()) Reopen(item.width, item.height);
  FrameQueue::FramePtr frame = std::move(item.frame);
  if (!frame) return;
  // Frames that depend on earlier pictures are useless to the reopened decoder. They are skipped
  // and counted up to the next key frame: P, P, key adds 2 to m_restartSkips and decodes the key.
  if (m_reopenedWaitsKey) {
    if (!frame->m_bIFrame()) {
      ++m_restartSkips;
      return;
    }
    m_reopenedWaitsKey = false;
  }
  NameThread(frame->m_iFrameChannel());
  // Dropped frames leave a gap in the time stamps, so the pacer starts afresh and does not wait
  // the gap out.
  if (m_FrameList.TakeOverflow()) m_pacer.Reset();
  const int64_t wait = m_pacer.Schedule(frame->m_lFrameTimeStamp(), m_clock->NowMicros());
  if (wait > 0 && !m_clock->WaitUntil(m_clock->NowMicros() + wait, m_stop)) return;  // stopped
  if (!m_bDecodeing.load()) return;
  // These are read now because the frame is moved away into DoDecodeFrame.
  const int32_t index = frame->m_lFrameIndex();
  const bool key = frame->m_bIFrame();
  const int64_t timeStamp = frame->m_lFrameTimeStamp();
  DoDecodeFrame(std::move(frame));
  // The position is reported for every sixth index and for key frames: 12 is reported, 13 only if
  // it is a key frame.
  if (index % 6 == 0 || key) {
    const TileReport report{TileReport::Kind::Index, index, m_generation.load()};
    Publish(&report, nullptr);
  }
  m_pacer.Done(timeStamp);
}

void DecodeEngine::DoDecodeFrame(FrameQueue::FramePtr frame) {
  if (frame->m_bVideoFrame()) DecodeVideoFrame(std::move(frame));
}

void DecodeEngine::DecodeVideoFrame(FrameQueue::FramePtr owned) {
  const device::CFrame& frame = *owned;
  // Two pointers: the sink is kept in the call's own storage, not allocated.
  m_decoder.Decode(frame.m_pFrameBuffer(), frame.m_iFrameLength(), [this, &frame](const YuvPicture& yuv) {
    // Read once, so that the picture and its report carry the same number.
    const uint64_t generation = m_generation.load();
    // The decoded size wins over the one from the format header, which may have been the default.
    if (yuv.width != m_iVideoWidth.load() || yuv.height != m_iVideoHeight.load()) SetBitmapHeader(yuv.width, yuv.height);
    // The snapshot is the full-size bitmap image of this very picture.
    if (CaptureArmed()) SaveBitmap(m_converter.Convert(yuv));
    m_lastTimeStamp = frame.m_lFrameTimeStamp();
    TilePicture picture;
    const QSize view = ViewSize();
    if (PictureConverter::ShowsPlanes(yuv.width, yuv.height, view))
      picture.planar = m_converter.CopyPlanes(yuv);
    else
      picture.image = m_converter.ConvertShown(yuv, view);
    if (picture.image.isNull() && picture.planar.IsNull()) {  // no buffer free: the screen is behind, skip this one
      ++m_poolSkips;
      return;
    }
    picture.width = yuv.width;
    picture.height = yuv.height;
    picture.timeStamp = frame.m_lFrameTimeStamp();
    picture.generation = generation;
    const TileReport report{TileReport::Kind::TimeStamp, picture.timeStamp, generation};
    Publish(&report, &picture);
  });
}

// Signals once per pick-up, however much is published before it. Three pictures before a
// TakeHandOff give one signal, three reports and two pictures counted as untaken, with the newest
// left in the slot. The sink is called after the lock is released, so it may call TakeHandOff
// directly.
void DecodeEngine::Publish(const TileReport* report, TilePicture* picture) {
  bool signal = false;
  {
    std::lock_guard<std::mutex> guard(m_handOffLock);
    if (report) m_handOff.reports.push_back(*report);
    if (picture) {
      if (m_handOff.picture.IsValid()) ++m_untakenPictures;
      m_handOff.picture = std::move(*picture);  // an older one not yet taken goes back to the pool
    }
    signal = !m_handOffDue;
    m_handOffDue = true;
  }
  if (signal && m_sinks.handOff) m_sinks.handOff();
}

void DecodeEngine::NameThread(int channel) {
  if (channel == m_namedChannel) return;
  m_namedChannel = channel;
  platform::nameThisThread(channel >= 0 ? QStringLiteral("decode CH%1").arg(channel + 1) : QStringLiteral("decode"));
}

DecodeEngine::Drops DecodeEngine::StreamDrops() const {
  Drops drops;
  drops.queue = m_FrameList.Dropped();
  drops.writer = m_recorder.DiskDroppedFrames() - m_writerDropsAtStart;
  drops.pool = m_poolSkips.load();
  drops.restart = m_restartSkips.load();
  std::lock_guard<std::mutex> guard(m_handOffLock);
  drops.handOff = m_untakenPictures;
  return drops;
}

void DecodeEngine::LogDrops() const {
  const Drops drops = StreamDrops();
  if (!drops.Any()) return;
  qCInfo(lcTile).nospace() << "the stream of channel " << m_channel.load() + 1 << " stopped having lost "
                           << drops.queue << " frames in the decode queue, " << drops.writer
                           << " frames for a disk behind, " << drops.pool << " pictures for want of a buffer and "
                           << drops.handOff << " pictures the screen did not take, and did not decode "
                           << drops.restart << " frames after a new format";
}

// The caller's old picture is let go before the lock is taken, which keeps the locked part to two
// swaps. Clearing m_handOffDue under the same lock means that whatever is published next signals
// again.
void DecodeEngine::TakeHandOff(HandOff& into) {
  into.reports.clear();
  into.picture = TilePicture();
  std::lock_guard<std::mutex> guard(m_handOffLock);
  std::swap(into.reports, m_handOff.reports);
  std::swap(into.picture, m_handOff.picture);
  m_handOffDue = false;
}

void DecodeEngine::SetViewSize(QSize size) {
  const uint64_t w = uint64_t(std::max(0, size.width())), h = uint64_t(std::max(0, size.height()));
  // Both sides share one 64-bit value, so a reader cannot pair a new width with an old height.
  // 1280 x 720 is stored as 1280 in the upper half and 720 in the lower; negative sides become 0.
  m_viewSize = w << 32 | h;
}

QSize DecodeEngine::ViewSize() const {
  const uint64_t packed = m_viewSize.load();
  return {int(packed >> 32), int(packed & 0xFFFFFFFFu)};
}

void DecodeEngine::TellSnapshotFailures() {
  if (!m_snapshots->HasFailures()) return;
  for (const DiskFailure& failure : m_snapshots->TakeFailures())
    if (m_sinks.snapshotFailed) m_sinks.snapshotFailed(failure);
}

// Only arms the request; the next decoded picture fulfils it. A second call before that replaces
// the first, so the two give one snapshot.
void DecodeEngine::CaptureBitmap(const QString& folder, int channel) {
  std::lock_guard<std::mutex> guard(m_CaptureCondition);
  if (folder.isEmpty()) return;  // no snapshot folder for this device
  m_bCapture = true;
  m_capture = {folder, channel, TilePaths::SecondsNow()};  // the second of the key press
}

bool DecodeEngine::CaptureArmed() const {
  std::lock_guard<std::mutex> guard(m_CaptureCondition);
  return m_bCapture;
}

QString DecodeEngine::LastSnapshotPath() const { return m_snapshots->LastPath(); }

// The request is taken and disarmed in one locked step, so each is written once. The writing
// starts after the lock is released, and a request made meanwhile waits for a later picture.
void DecodeEngine::SaveBitmap(QByteArray bitmap) {
  SnapshotWriter::Request request;
  {
    std::lock_guard<std::mutex> guard(m_CaptureCondition);
    if (!m_bCapture) return;
    m_bCapture = false;
    request = m_capture;
  }
  SnapshotWriter::Write(std::move(bitmap), std::move(request), m_snapshots);
}

}  // namespace tile
