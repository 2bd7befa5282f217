#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace playback {

// Reads what a page shows of a folder (its listing, the pictures in it) on a
// thread of its own ("folder read"), so that a disk or a share that does not
// answer holds only that reading, never the window. The answer is handed to
// the main thread with a queued call, and dropped there when its reader has
// gone or has been asked again, or dropped first, meanwhile. Nothing waits for
// a reading under way but the process as it exits, at most kEndWaitMilliseconds
// for all of them (WaitForReadings); one that hangs longer is left to itself.
// Made, asked and dropped on the main thread.
class FolderReader {
 public:
  static constexpr int kEndWaitMilliseconds = 500;

  FolderReader() = default;
  ~FolderReader() = default;  // drops the answer under way
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // Runs read on a new thread and done with its answer on the main thread,
  // unless this reader is asked again, dropped or gone first.
  template <typename Answer>
  void Read(std::function<Answer()> read, std::function<void(Answer)> done) {
    auto wanted = std::make_shared<std::function<void(Answer)>>([this, done = std::move(done)](Answer answer) {
      m_wanted.reset();
      done(std::move(answer));
    });
    m_wanted = wanted;
    Start([read = std::move(read), answerTo = std::weak_ptr(wanted)]() -> std::function<void()> {
      return [answer = read(), answerTo]() mutable {
        if (auto done = answerTo.lock()) (*done)(std::move(answer));
      };
    });
  }
  // The answer under way is not wanted any more.
  void Drop() { m_wanted.reset(); }
  // A reading was asked and its answer has not come.
  bool Reading() const { return m_wanted != nullptr; }

  // Waits until every reading of the process has ended, no longer than bound;
  // those still under way then are left to themselves. True when all ended.
  static bool WaitForReadings(std::chrono::milliseconds bound);

 private:
  // Runs job on a thread of its own and what it gives on the main thread.
  static void Start(std::function<std::function<void()>()> job);

  std::shared_ptr<void> m_wanted;
};

}  // namespace playback
