#pragma once

#include "media/DiskGate.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A record disk that stops answering while stalled, as a frozen file system
// or a hung network share does: every open, write, room kept or cut of a
// clip file waits until Answer(). The thread that made the disk (the test's
// main thread, the window's) is never held, or the test would freeze with
// it: its calls are counted instead. Nor is any call held past kLongest, so
// a test whose code waits for the disk fails rather than hangs. Let it go
// only once nothing writes any more. Given a thread name, it holds only the
// threads of that name (the clip writers, say, while folder readings pass).
class StallingDisk : public media::DiskGate {
 public:
  static constexpr std::chrono::seconds kLongest{20};

  explicit StallingDisk(std::string onlyThread = {}) : m_onlyThread(std::move(onlyThread)) {
    media::DiskGate::Install(this);
  }
  ~StallingDisk() override {
    Answer();
    media::DiskGate::Install(nullptr);
  }
  StallingDisk(const StallingDisk&) = delete;
  StallingDisk& operator=(const StallingDisk&) = delete;

  void Stall() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stalled = true;
  }
  void Answer() {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_stalled = false;
    }
    m_answered.notify_all();
  }
  // Calls of the main thread while stalled.
  int MainThreadCalls() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_mainThreadCalls;
  }
  // Calls held until the disk answered, and those held past kLongest.
  int HeldCalls() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_held;
  }
  int HeldTooLong() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_heldTooLong;
  }

  void Enter() override {
    if (!m_onlyThread.empty() && ThreadName() != m_onlyThread) return;
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_stalled) return;
    if (std::this_thread::get_id() == m_mainThread) {
      ++m_mainThreadCalls;
      return;
    }
    ++m_held;
    if (!m_answered.wait_for(guard, kLongest, [this] { return !m_stalled; })) ++m_heldTooLong;
  }

 private:
  static std::string ThreadName() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
  }

  const std::string m_onlyThread;
  mutable std::mutex m_lock;
  std::condition_variable m_answered;
  const std::thread::id m_mainThread = std::this_thread::get_id();
  bool m_stalled = false;
  int m_mainThreadCalls = 0;
  int m_held = 0;
  int m_heldTooLong = 0;
};
