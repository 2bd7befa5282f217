/*
 * Starts a worker that names itself and then stays alive, held by a condition variable, while the
 * test looks for the name in the list of threads.
 */
#include "ThreadNames.h"
#include "platform/ThreadName.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

// A thread carries the name it gave itself, cut to the system's 15 bytes.
TEST(ThreadName, AThreadIsListedUnderItsName) {
  struct Case {
    QString name;
    QString listed;
  };
  const Case cases[] = {
      {"decode CH3", "decode CH3"},
      {"keyring watch", "keyring watch"},
      {"a name much longer than fifteen", "a name much lon"},
  };
  for (const Case& c : cases) {
    std::mutex lock;
    std::condition_variable cv;
    // Both flags are read and written under the lock, and each wait checks its flag first, so a
    // notification sent before the wait is not missed.
    bool named = false, done = false;
    std::thread worker([&] {
      platform::nameThisThread(c.name);
      std::unique_lock<std::mutex> guard(lock);
      named = true;
      cv.notify_all();
      cv.wait(guard, [&] { return done; });
    });
    {
      std::unique_lock<std::mutex> guard(lock);
      cv.wait(guard, [&] { return named; });
    }
    // A failed check must not leave the loop here: destroying a thread that was not joined ends
    // the whole process.
    EXPECT_TRUE(threadNames().contains(c.listed)) << c.listed.toStdString();
    {
      std::lock_guard<std::mutex> guard(lock);
      done = true;
    }
    cv.notify_all();
    worker.join();
  }
}
