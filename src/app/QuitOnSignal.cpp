/*
 * Carries a signal from the handler to the event loop over a socket pair: onSignal writes a byte
 * at one end, and a notifier at the other runs the stored action. install sets the action and
 * clears g_asked before it sets the handlers, so that the first signal finds both ready.
 */
#include "app/QuitOnSignal.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "app/ShellLog.h"
#include "platform/AlertService.h"

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int) {
  // The interrupted code may be about to read errno: a failed write (a full
  // pipe) must not change it under that code.
  const int savedErrno = errno;
  const char byte = 1;
  // Nothing else is safe here; a full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
  errno = savedErrno;
}

std::function<void()>& action() {
  static std::function<void()> callback;
  return callback;
}

bool g_asked = false;

bool openPipe() {
  // The pair and its notifier are made once; a second install uses them again.
  if (g_pipe[0] >= 0) return true;
  // Non-blocking at both ends: the handler does not wait when the pair is full, and the read loop
  // below ends once it is drained.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0) return false;
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (g_asked) {
      qCInfo(lcShell) << "Quit asked by a signal again; already quitting";
      return;
    }
    g_asked = true;
    qCInfo(lcShell) << "Quit asked by a signal";
    platform::AlertService::cancelAll();
    if (action()) action()();
  });
  return true;
}

}  // namespace

void QuitOnSignal::quitApplication() { QCoreApplication::exit(0); }

bool QuitOnSignal::install(std::function<void()> callback) {
  if (!QCoreApplication::instance() || !openPipe()) return false;
  action() = std::move(callback);
  g_asked = false;
  struct sigaction sa = {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  // Lets many interrupted system calls resume instead of failing with EINTR.
  sa.sa_flags = SA_RESTART;
  if (::sigaction(SIGINT, &sa, nullptr) != 0 || ::sigaction(SIGTERM, &sa, nullptr) != 0) {
    qCWarning(lcShell) << "SIGINT and SIGTERM cannot be turned into a quit:" << strerror(errno);
    return false;
  }
  qCDebug(lcShell) << "SIGINT and SIGTERM quit the client";
  return true;
}
