#pragma once

#include <functional>

// Turns SIGINT and SIGTERM (a Ctrl-C in the terminal, a plain kill) into a
// call on the main thread's event loop, so that the client then quits the
// ordinary way: recordings are finished and decode threads stopped. The
// signal handler itself only writes one byte to a pipe. The first signal
// takes every alert down (the open one answered as its Cancel would be,
// or, with only an OK button, dropped unanswered) and runs the action;
// later ones are only logged. The handler leaves errno as it found it.
class QuitOnSignal {
 public:
  QuitOnSignal() = delete;

  // True when both signals are caught from now on; a second call replaces
  // the action and takes signals again.
  static bool install(std::function<void()> onSignal = quitApplication);
  // Ends the main event loop, which no open window can refuse, unlike a
  // quit that asks every window to close first; the quit work tied to the
  // application's end then runs.
  static void quitApplication();
};
