// Shows that the thread-sanitizer stage can fail: a plain race between a
// worker thread and a timer on the main thread's event loop, as the tiles'
// threads and their views would have one. CI requires this program to be
// reported with the stage's own options and suppressions.
#include <QCoreApplication>
#include <QTimer>
#include <thread>

namespace {
int g_shared = 0;  // written by the worker, read by the timer, no lock
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::thread worker([] {
    for (int i = 0; i < 1000000; ++i) g_shared = i;
  });
  int seen = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { seen += g_shared; });
  timer.start(1);
  QTimer::singleShot(100, &app, &QCoreApplication::quit);
  app.exec();
  worker.join();
  return seen == -1 ? 1 : 0;
}
