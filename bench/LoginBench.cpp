// The start with 64 devices: the device panel reads a list of 64 simulated
// recorders on loopback (their passwords in the keyring), the hub's connect
// pass finds, connects and logs into each. The recorders run on a thread of
// their own, so that the client's main thread is the only thing the figures
// measure; each notes when it took its link and when the login arrived.
// Reported per start: the spread between each link's connect and its login
// (median and largest) and the time from the connect pass until the last
// device was logged in. A measurement, not a pass or fail.
#include "SimRov3Recorder.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/ServerListView.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

#include <QApplication>
#include <QDir>
#include <QThread>

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kDevices = 64;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// A simulated recorder that notes, on its own thread, when it took the
// client's link and when the first bytes of that link (the login) came.
class TimedRecorder : public sim::SimRov3Recorder {
 public:
  std::atomic<int64_t> connectedAt{0};
  std::atomic<int64_t> loginAt{0};

 protected:
  void onClientConnected() override {
    loginAt = 0;
    connectedAt = Clock::now().time_since_epoch().count();
    SimRov3Recorder::onClientConnected();
  }
  void onClientBytes() override {
    if (loginAt == 0) loginAt = Clock::now().time_since_epoch().count();
    SimRov3Recorder::onClientBytes();
  }
};

// The 64 recorders, made, started and destroyed on their thread.
class Recorders {
 public:
  Recorders() {
    m_thread.setObjectName(QStringLiteral("recorders"));
    m_thread.start();
    run([this] {
      for (int i = 0; i < kDevices; ++i) {
        m_devices.push_back(std::make_unique<TimedRecorder>());
        m_started = m_started && m_devices.back()->start();
      }
    });
  }
  ~Recorders() {
    run([this] { m_devices.clear(); });
    m_thread.quit();
    m_thread.wait();
  }
  bool started() const { return m_started; }
  const TimedRecorder& at(int i) const { return *m_devices[static_cast<size_t>(i)]; }

 private:
  template <typename Call>
  void run(Call call) {
    QMetaObject::invokeMethod(m_context.get(), call, Qt::BlockingQueuedConnection);
  }
  QThread m_thread;
  std::unique_ptr<QObject> m_context = [this] {
    auto context = std::make_unique<QObject>();
    context->moveToThread(&m_thread);
    return context;
  }();
  std::vector<std::unique_ptr<TimedRecorder>> m_devices;
  bool m_started = true;
};

// Made in main, after the application and gone before it.
Recorders* g_recorders = nullptr;
Recorders& TheRecorders() { return *g_recorders; }

QString UuidOf(int i) { return QString::number(4004004004000 + i); }

void WriteDeviceList() {
  platform::PlistValue list = platform::PlistValue::array();
  for (int i = 0; i < kDevices; ++i) {
    platform::PlistValue entry = platform::PlistValue::array();
    for (const QString& s : {QString("Recorder %1").arg(i), QString("127.0.0.1"),
                             QString::number(TheRecorders().at(i).httpPort()), QString("admin"), QString(), UuidOf(i)})
      entry.append(platform::PlistValue::string(s));
    list.append(entry);
    platform::CredentialStore::store(UuidOf(i), "secret");
  }
  platform::Plist::writeXml(DeviceListFile::path(), list);
}

struct StartFigures {
  std::vector<double> spreadsMs;  // connect to login, per device
  double lastLoggedInMs = 0;      // from the connect pass
  int loggedIn = 0;
};

// One start: the panel reads the list, the hub connects every device; ends
// when all are logged in or after 20 s.
StartFigures OneStart() {
  auto panel = std::make_unique<ServerListView>(platform::Rect{0, 0, 274, 589});
  // The hub walks the panel's list as it goes: it goes first.
  auto hub = std::make_unique<DeviceHub>(panel->m_pServerListArray());
  hub->setDevicePanel(panel.get());
  panel->setDelegate(hub.get());
  panel->show();
  const Clock::time_point pass = Clock::now();
  hub->ConnectServerList();
  StartFigures f;
  const DeviceList& list = panel->m_pServerListArray();
  while (f.loggedIn < kDevices && MsSince(pass, Clock::now()) < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    int now = 0;
    for (int i = 0; i < list.count(); ++i) now += list.at(i)->m_bConnected();
    if (now > f.loggedIn) f.lastLoggedInMs = MsSince(pass, Clock::now());
    f.loggedIn = now;
  }
  for (int i = 0; i < kDevices; ++i) {
    const TimedRecorder& r = TheRecorders().at(i);
    if (r.loginAt == 0) continue;
    f.spreadsMs.push_back(std::chrono::duration<double, std::milli>(Clock::duration(r.loginAt - r.connectedAt)).count());
  }
  hub->DestroyAllConnect();
  panel->setDelegate(nullptr);
  hub.reset();
  panel.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return f;
}

void BM_StartWith64Devices(benchmark::State& state) {
  if (!TheRecorders().started()) {
    state.SkipWithError("the simulated recorders did not start");
    return;
  }
  WriteDeviceList();
  StartFigures f;
  for (auto _ : state) {
    f = OneStart();
    state.SetIterationTime(f.lastLoggedInMs / 1000.0);
  }
  std::sort(f.spreadsMs.begin(), f.spreadsMs.end());
  const bool any = !f.spreadsMs.empty();
  state.counters["logged_in"] = f.loggedIn;
  state.counters["last_login_ms"] = f.lastLoggedInMs;
  state.counters["spread_median_ms"] = any ? f.spreadsMs[f.spreadsMs.size() / 2] : 0;
  state.counters["spread_max_ms"] = any ? f.spreadsMs.back() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::Paths::setRoot(QDir::tempPath() + "/cms-login-bench");
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::MemoryKeyring);
  Recorders recorders;
  g_recorders = &recorders;
  benchmark::RegisterBenchmark("start_64_devices", BM_StartWith64Devices)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1);
  benchsupport::MedianReporter reporter;
  if (!benchsupport::RunRepeated(argc, argv, 5, reporter)) return 1;
  const std::string name = "start_64_devices";
  std::printf("start with %d loopback devices (medians of the starts): logged in %.0f, the last %.0f ms after the "
              "connect pass; connect to login per link: median %.1f ms, largest %.1f ms\n",
              kDevices, reporter.Counter(name, "logged_in"), reporter.Counter(name, "last_login_ms"),
              reporter.Counter(name, "spread_median_ms"), reporter.Counter(name, "spread_max_ms"));
  return 0;
}
