#pragma once

#include <functional>

// Turns SIGINT and SIGTERM (a Ctrl-C in the terminal, a plain kill) into a
// call on the main thread's event loop, so that the client then quits the
// ordinary way: recordings are finished and decode threads stopped. The
// signal handler itself only writes one byte to a pipe.
class QuitOnSignal {
 public:
  QuitOnSignal() = delete;

  // True when both signals are caught from now on; a second call replaces
  // the action.
  static bool install(std::function<void()> onSignal);
};
