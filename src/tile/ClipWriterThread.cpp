/*
 * Runs the disk work of a recording as a queue of jobs on one thread. Callers push under m_lock;
 * Run takes the jobs out in order and does each with the lock released, so a slow disk does not
 * hold up a caller. The clip, its name and the frames since its last key frame belong to that
 * thread, and the destructor touches the clip only after the join. Opening or rolling first
 * finishes the clip before it. When an open fails there is no clip, and frames are passed over
 * until a later open succeeds.
 */
#include "tile/ClipWriterThread.h"

#include "platform/ThreadName.h"
#include "tile/TilePaths.h"
#include "tile/TileLog.h"

#include <QFileInfo>
#include <cerrno>
#include <set>

namespace tile {

namespace {

// Every writer of the process, for the count of those not done at quit.
std::mutex& WritersLock() {
  // Built at first use, so a writer constructed during static initialisation finds the lock ready;
  // the same holds for the set below.
  static std::mutex lock;
  return lock;
}

std::set<const ClipWriterThread*>& Writers() {
  static std::set<const ClipWriterThread*> writers;
  return writers;
}

}  // namespace

ClipWriterThread::ClipWriterThread() {
  std::lock_guard<std::mutex> guard(WritersLock());
  Writers().insert(this);
}

// Leaves the registry first, so that Unfinished cannot reach an object that is going away. Setting
// m_stop discards nothing: Run exits only on an empty queue, so the join lasts until every queued
// job is done.
ClipWriterThread::~ClipWriterThread() {
  {
    std::lock_guard<std::mutex> guard(WritersLock());
    Writers().erase(this);
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
  if (m_clip) m_clip->Finish();  // begun without an end
}

// The registry lock is taken before a writer's own lock, and code holding m_lock must not ask for
// the registry, or the two could deadlock. Holding the registry throughout also keeps each pointer
// valid, since a destructor has to erase itself before it goes on.
int ClipWriterThread::Unfinished() {
  std::lock_guard<std::mutex> guard(WritersLock());
  int count = 0;
  for (const ClipWriterThread* writer : Writers()) {
    std::lock_guard<std::mutex> writerGuard(writer->m_lock);
    if (writer->HasWorkLeft()) ++count;
  }
  return count;
}

// The open path stands in for m_clip, which other threads may not read. A clip that was opened but
// not ended therefore counts as work left even when the queue is empty.
bool ClipWriterThread::HasWorkLeft() const { return m_busy || !m_openPath.isEmpty(); }

bool ClipWriterThread::Done() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return !HasWorkLeft();
}

void ClipWriterThread::SetFailureSink(FailureSink sink) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_failureSink = std::move(sink);
}

void ClipWriterThread::Open(const QString& path, int width, int height) {
  Job job;
  job.kind = Kind::Open;
  job.path = path;
  job.at = TilePaths::SecondsNow();
  job.width = width;
  job.height = height;
  Push(std::move(job));
}

void ClipWriterThread::OpenIn(const QString& folder, int width, int height, int64_t atSecond) {
  Job job;
  job.kind = Kind::Open;
  job.folder = folder;
  job.at = atSecond;
  // Held now, on the caller's thread: the recordings are named in the order
  // they were asked for, whenever their writers get to the disk.
  job.name = ClipName::Take(folder, atSecond);
  job.width = width;
  job.height = height;
  Push(std::move(job));
}

void ClipWriterThread::Frame(std::shared_ptr<const device::CFrame> frame, bool afterHole) {
  Job job;
  job.frame = std::move(frame);
  job.afterHole = afterHole;
  Push(std::move(job));
}

void ClipWriterThread::End() {
  Job job;
  job.kind = Kind::End;
  Push(std::move(job));
}

void ClipWriterThread::Roll(RollReason reason, int width, int height) {
  Job job;
  job.kind = Kind::Roll;
  job.reason = reason;
  job.at = TilePaths::SecondsNow();
  job.width = width;
  job.height = height;
  Push(std::move(job));
}

void ClipWriterThread::Check(const QString& folder, FreeSpace freeSpace) {
  Job job;
  job.kind = Kind::Check;
  job.folder = folder;
  job.freeSpace = std::move(freeSpace);
  Push(std::move(job));
}

// The job and m_busy change under one lock, so a waiter cannot find the queue idle while a job is
// in it. Creating the thread under the same lock keeps two callers from starting two threads.
void ClipWriterThread::Push(Job job) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (job.frame) m_queuedBytes += static_cast<size_t>(job.frame->m_iFrameLength());
    if (job.kind == Kind::Open) m_freeMegabytes = -1;  // measured anew for the new clip
    m_jobs.push_back(std::move(job));
    m_busy = true;
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  }
  m_wake.notify_one();
}

// m_busy stays set while the last job runs, so an empty queue alone does not end the wait.
void ClipWriterThread::WaitUntilWritten() {
  std::unique_lock<std::mutex> guard(m_lock);
  m_idle.wait(guard, [this] { return !m_busy; });
}

bool ClipWriterThread::WaitUntilWritten(std::chrono::steady_clock::time_point until) {
  std::unique_lock<std::mutex> guard(m_lock);
  return m_idle.wait_until(guard, until, [this] { return !m_busy; });
}

QString ClipWriterThread::OpenPath() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_openPath;
}

void ClipWriterThread::SetOpenPath(const QString& path) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_openPath = path;
}

size_t ClipWriterThread::QueuedBytes() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_queuedBytes;
}

int64_t ClipWriterThread::FreeMegabytes() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_freeMegabytes;
}

void ClipWriterThread::Run() {
  platform::nameThisThread(QStringLiteral("clip writer"));
  std::unique_lock<std::mutex> guard(m_lock);
  for (;;) {
    m_wake.wait(guard, [this] { return m_stop || !m_jobs.empty(); });
    // The wait ends with an empty queue only when m_stop is set.
    if (m_jobs.empty()) break;  // stopped with everything written
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    guard.unlock();
    Do(job);
    guard.lock();
    // Do leaves job.frame in place, so its length can still be read here. The frame being written
    // keeps counting: with three frames of 40000 bytes the count is 120000 until the first is
    // written, then 80000.
    if (job.frame) m_queuedBytes -= static_cast<size_t>(job.frame->m_iFrameLength());
    if (m_jobs.empty()) {
      m_busy = false;
      m_idle.notify_all();
    }
  }
}

void ClipWriterThread::Do(Job& job) {
  switch (job.kind) {
    case Kind::Open: OpenClip(job); break;
    case Kind::Frame: Write(job.frame, job.afterHole); break;
    case Kind::End: FinishClip(); break;
    case Kind::Roll: RollClip(job.reason, job.width, job.height, job.at); break;
    case Kind::Check: CheckDisk(job); break;
  }
}

// Keeps the frames a replacement clip would need: after key, P, P, key, P the list holds just the
// last key and P. After a failed write the clip stays set and refuses further frames, while
// m_failureTold holds the reports to one.
void ClipWriterThread::Write(const std::shared_ptr<const device::CFrame>& frame, bool afterHole) {
  if (!m_clip) return;
  if (frame->m_bIFrame()) m_sinceKey.clear();
  m_sinceKey.push_back(frame);
  if (!m_clip->WriteFrame(*frame, afterHole)) TellWriteFailure();
}

// A job with a folder goes through the search for a free name; one with a path replaces the file
// there. Clearing m_failureTold lets the new clip report a failure of its own.
void ClipWriterThread::OpenClip(Job& job) {
  FinishClip();
  m_failureTold = false;
  if (!job.folder.isEmpty()) {
    OpenFirstFree(job.folder, job.width, job.height, job.at, std::chrono::milliseconds(0), std::move(job.name));
    return;
  }
  const QString folder = QFileInfo(job.path).path();
  int error = 0;
  if (const QString unmade = TilePaths::MakeFolder(folder, &error); !unmade.isEmpty()) {
    qCWarning(lcTile) << "cannot open clip" << job.path << "- the folder" << unmade << "cannot be made";
    TellFailure(DiskFailure::FolderNotMade(unmade, error));
    return;
  }
  auto clip = std::make_unique<ClipWriter>();
  if (clip->Open(job.path, job.width, job.height, 0, job.at) != ClipWriter::Opened::Yes) {
    TellFailure(DiskFailure::Of(clip->Error(), folder, job.path));
    return;
  }
  Opened(std::move(clip));
}

// Does nothing without a clip, so an End after a failed open has no effect. Finish comes before
// the name is released: were the name free earlier, another recording could take it while this
// clip is still being completed.
void ClipWriterThread::FinishClip() {
  if (!m_clip) return;
  m_clip->Finish();
  m_clip.reset();
  m_clipName.Release();  // the finished clip's file holds the name from now on
  m_sinceKey.clear();
  SetOpenPath({});
}

void ClipWriterThread::RollClip(RollReason reason, int width, int height, int64_t atSecond) {
  if (!m_clip) return;  // the clip failed before: nothing goes on
  const QString folder = QFileInfo(m_clip->Path()).path() + "/";
  switch (reason) {
    case RollReason::ClipSize:
      qCInfo(lcTile) << "the recording of" << m_clip->Path() << "passed the clip size - next clip";
      break;
    case RollReason::NewParameterSets:
      qCInfo(lcTile) << "new parameter sets in the recording of" << m_clip->Path() << "- next clip at" << width
                     << "x" << height;
      break;
    case RollReason::FileGone:
      qCWarning(lcTile) << "the file of clip" << m_clip->Path()
                        << "is gone - the recording goes on in a new clip";
      break;
  }
  // One missing side is enough to take both from the old clip: 1920 x 0 after a clip of 1280 x 720
  // goes on at 1280 x 720. Size, folder and frame interval are read before FinishClip, which
  // destroys the clip they come from.
  if (width <= 0 || height <= 0) {
    width = m_clip->Width();
    height = m_clip->Height();
  }
  const std::chrono::milliseconds interval(m_clip->FrameIntervalMs());
  FinishClip();
  OpenFirstFree(folder, width, height, atSecond, interval);
}

void ClipWriterThread::CheckDisk(const Job& job) {
  if (m_clip && !QFileInfo::exists(m_clip->Path())) {
    // What the gone file held from its last key frame on begins the next clip.
    const std::vector<std::shared_ptr<const device::CFrame>> sinceKey = m_sinceKey;
    RollClip(RollReason::FileGone, 0, 0, TilePaths::SecondsNow());
    for (const auto& frame : sinceKey) Write(frame, false);
  }
  // The disk is asked without m_lock held, so callers can go on pushing frames while it answers;
  // only storing the result takes the lock.
  const int64_t free = job.freeSpace ? job.freeSpace(job.folder) : -1;
  std::lock_guard<std::mutex> guard(m_lock);
  m_freeMegabytes = free;
}

void ClipWriterThread::OpenFirstFree(const QString& folder, int width, int height, int64_t fromSecond,
                                     std::chrono::milliseconds frameInterval, ClipName name) {
  m_failureTold = false;
  // The name is held before the disk is asked anything: a folder or a file
  // that the disk is slow to make keeps it from every other recording of
  // the process.
  if (name.IsEmpty()) name = ClipName::Take(folder, fromSecond);
  int error = 0;
  if (const QString unmade = TilePaths::MakeFolder(folder, &error); !unmade.isEmpty()) {
    qCWarning(lcTile) << "cannot open clip in" << folder << "- the folder" << unmade << "cannot be made";
    TellFailure(DiskFailure::FolderNotMade(unmade, error));
    return;
  }
  // A file of the name, made by anyone else, is left alone: the next second is tried.
  while (!name.IsEmpty() && name.Second() < fromSecond + ClipName::kMaxTries) {
    auto clip = std::make_unique<ClipWriter>();
    switch (clip->Open(name.Path(), width, height, frameInterval.count(), name.Second(), true)) {
      case ClipWriter::Opened::Yes: Opened(std::move(clip), std::move(name)); return;
      case ClipWriter::Opened::Exists: name = ClipName::Take(folder, name.Second() + 1); continue;
      case ClipWriter::Opened::CannotOpen:
      case ClipWriter::Opened::NoRoom: TellFailure(DiskFailure::Of(clip->Error(), folder, name.Path())); return;
    }
  }
  qCWarning(lcTile) << "no free clip name in" << folder;
  // No name was left to try, so EEXIST is reported with the path of the first second asked for.
  TellFailure(DiskFailure::Of(EEXIST, folder, TilePaths::ClipPath(folder, fromSecond)));
}

void ClipWriterThread::Opened(std::unique_ptr<ClipWriter> clip, ClipName name) {
  m_clip = std::move(clip);
  m_clipName = std::move(name);
  m_sinceKey.clear();
  SetOpenPath(m_clip->Path());
}

void ClipWriterThread::TellWriteFailure() {
  TellFailure(DiskFailure::Of(m_clip->Error(), QFileInfo(m_clip->Path()).path(), m_clip->Path()));
}

// The sink is copied under the lock and called after it is released, so it may call back into this
// object, for instance QueuedBytes, without deadlocking.
void ClipWriterThread::TellFailure(const DiskFailure& failure) {
  if (m_failureTold) return;
  m_failureTold = true;
  FailureSink sink;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    sink = m_failureSink;
  }
  if (sink) sink(failure);
}

}  // namespace tile
