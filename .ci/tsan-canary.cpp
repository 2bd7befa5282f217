// Shows that the thread-sanitizer stage can fail on a race in our own code:
// a worker thread, as a tile's decode thread would, writes a member without a
// lock while the main thread, from its event loop (Qt's frames below it on
// the stack), reads and writes it:
//   slot    in a slot of the object run by a QTimer's signal;
//   queued  in calls a second thread posts with platform::PostQueued.
// A process is started first, as the tests start ffmpeg. CI builds this
// program as the stage builds the tests and requires each race to be
// reported, naming the function of ours, with the stage's own options and
// suppressions.
#include "platform/QueuedCall.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <cstring>
#include <thread>

#include "ThreadSanitizerClone.h"

namespace {

class Tally : public QObject {
 public:
  // Worker thread: no lock, no atomic.
  void Count() {
    for (int i = 0; i < 200000; ++i) m_count = m_count + 1;
  }
  // Posting thread: some calls, the last of which ends the run.
  void Post() {
    for (int i = 0; i < 10; ++i) platform::PostQueued(this, [this] { OnPosted(); });
    platform::PostQueued(this, [this] {
      OnPosted();
      QCoreApplication::quit();
    });
  }
  // Main thread, from QTimer::timeout.
  void OnTick() {
    m_seen += m_count;
    m_count = 0;
  }
  // Main thread, from a queued call.
  void OnPosted() { m_seen += m_count; }
  long Seen() const { return m_seen; }

 private:
  int m_count = 0;
  long m_seen = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool queued = argc > 1 && std::strcmp(argv[1], "queued") == 0;
  QProcess tool;
  tool.start(QStringLiteral("true"), {});
  if (!tool.waitForFinished(10000)) return 2;
  Tally tally;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &tally, &Tally::OnTick);
  if (!queued) tick.start(1);
  std::thread worker([&tally] { tally.Count(); });
  std::thread poster([&tally, queued] {
    if (queued) tally.Post();
  });
  QTimer::singleShot(queued ? 20000 : 200, &app, &QCoreApplication::quit);
  app.exec();
  worker.join();
  poster.join();
  return tally.Seen() < 0 ? 1 : 0;
}
