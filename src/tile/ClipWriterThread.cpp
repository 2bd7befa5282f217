#include "tile/ClipWriterThread.h"

#include "platform/ThreadName.h"
#include "tile/TilePaths.h"
#include "tile/TileLog.h"

#include <QFileInfo>
#include <ctime>

namespace tile {

ClipWriterThread::~ClipWriterThread() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
  if (m_clip) m_clip->Finish();  // begun without an end
}

void ClipWriterThread::SetFailureSink(std::function<void()> sink) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_failureSink = std::move(sink);
}

void ClipWriterThread::Begin(std::unique_ptr<ClipWriter> clip) {
  Job job;
  job.clip = std::move(clip);
  Push(std::move(job));
}

void ClipWriterThread::BeginIn(const QString& folder, int width, int height) {
  Job job;
  job.folder = folder;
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
  job.end = true;
  Push(std::move(job));
}

void ClipWriterThread::Roll(RollReason reason, int width, int height) {
  Job job;
  job.roll = true;
  job.reason = reason;
  job.width = width;
  job.height = height;
  Push(std::move(job));
}

void ClipWriterThread::Push(Job job) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (job.frame) m_queuedBytes += static_cast<size_t>(job.frame->m_iFrameLength());
    m_jobs.push_back(std::move(job));
    m_busy = true;
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  }
  m_wake.notify_one();
}

void ClipWriterThread::WaitUntilWritten() {
  std::unique_lock<std::mutex> guard(m_lock);
  m_idle.wait(guard, [this] { return !m_busy; });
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

void ClipWriterThread::Run() {
  platform::nameThisThread(QStringLiteral("clip writer"));
  std::unique_lock<std::mutex> guard(m_lock);
  for (;;) {
    m_wake.wait(guard, [this] { return m_stop || !m_jobs.empty(); });
    if (m_jobs.empty()) break;  // stopped with everything written
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    guard.unlock();
    Do(job);
    guard.lock();
    if (job.frame) m_queuedBytes -= static_cast<size_t>(job.frame->m_iFrameLength());
    if (m_jobs.empty()) {
      m_busy = false;
      m_idle.notify_all();
    }
  }
}

void ClipWriterThread::Do(Job& job) {
  if (job.clip) {
    if (m_clip) m_clip->Finish();
    m_clip = std::move(job.clip);
    m_failureTold = false;
    SetOpenPath(m_clip->Path());
  } else if (job.frame) {
    if (m_clip && !m_clip->WriteFrame(*job.frame, job.afterHole)) TellFailure();
  } else if (job.roll) {
    RollClip(job);
  } else if (!job.folder.isEmpty()) {
    if (m_clip) m_clip->Finish();
    m_clip.reset();
    SetOpenPath({});
    OpenIn(job.folder, job.width, job.height, 0);
  } else if (job.end && m_clip) {
    m_clip->Finish();
    m_clip.reset();
    SetOpenPath({});
  }
}

void ClipWriterThread::RollClip(const Job& job) {
  if (!m_clip) return;  // the clip failed before: nothing goes on
  const QString folder = QFileInfo(m_clip->Path()).path() + "/";
  int width = job.width;
  int height = job.height;
  switch (job.reason) {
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
  if (width <= 0 || height <= 0) {
    width = m_clip->Width();
    height = m_clip->Height();
  }
  const int64_t interval = m_clip->FrameIntervalMs();
  m_clip->Finish();
  m_clip.reset();
  SetOpenPath({});
  OpenIn(folder, width, height, interval);
}

void ClipWriterThread::OpenIn(const QString& folder, int width, int height, int64_t frameIntervalMs) {
  auto next = std::make_unique<ClipWriter>();
  const QString path = TilePaths::NextFreeClipPath(folder, static_cast<int64_t>(std::time(nullptr)));
  m_failureTold = false;
  if (next->Open(path, width, height, frameIntervalMs) != ClipWriter::Opened::Yes) {
    qCWarning(lcTile) << "the recording cannot go on in a new clip" << path;
    TellFailure();
    return;
  }
  m_clip = std::move(next);
  SetOpenPath(m_clip->Path());
}

void ClipWriterThread::TellFailure() {
  if (m_failureTold) return;
  m_failureTold = true;
  std::function<void()> sink;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    sink = m_failureSink;
  }
  if (sink) sink();
}

}  // namespace tile
