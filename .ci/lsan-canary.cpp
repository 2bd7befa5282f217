// Shows that the sanitizer stage can fail on a leak of our own made while
// Qt's event loop runs below it (the way every slot, timer, socket read and
// posted call of the client runs):
//   timer   from a lambda QTimer::singleShot calls;
//   slot    from a slot of an object run by a QTimer's signal;
//   queued  from a call another thread posts with platform::PostQueued.
// The leaked block holds a QString, as a leaked record of ours would, so
// that a leak whose parts Qt allocated is reported too. CI builds this
// program with the stage's flags and requires each leak to be reported,
// naming the function of ours that made it, with the stage's options and
// suppressions.
#include "platform/QueuedCall.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstring>
#include <thread>

namespace {

struct Record {
  QString name;
  char bytes[100];
};

// Where the leaked block was kept, and then forgotten.
Record* volatile g_kept = nullptr;

void Forget(Record* record) {
  g_kept = record;
  g_kept = nullptr;
}

class Keeper : public QObject {
 public:
  void OnTick() {
    Forget(new Record{QStringLiteral("slot %1").arg(qApp->applicationPid()), {}});
    QCoreApplication::quit();
  }
  void OnPosted() {
    Forget(new Record{QStringLiteral("queued %1").arg(qApp->applicationPid()), {}});
    QCoreApplication::quit();
  }
};

void LeakFromTimer() { Forget(new Record{QStringLiteral("timer %1").arg(qApp->applicationPid()), {}}); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const char* mode = argc > 1 ? argv[1] : "timer";
  Keeper keeper;
  QTimer tick;
  std::thread poster;
  if (std::strcmp(mode, "timer") == 0) {
    QTimer::singleShot(1, &app, [] {
      LeakFromTimer();
      QCoreApplication::quit();
    });
  } else if (std::strcmp(mode, "slot") == 0) {
    QObject::connect(&tick, &QTimer::timeout, &keeper, &Keeper::OnTick);
    tick.start(1);
  } else {
    poster = std::thread([&keeper] { platform::PostQueued(&keeper, [&keeper] { keeper.OnPosted(); }); });
  }
  QTimer::singleShot(20000, &app, &QCoreApplication::quit);
  app.exec();
  if (poster.joinable()) poster.join();
  return 0;
}
