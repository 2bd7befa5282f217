#pragma once

#include <QString>

#include "platform/CredentialStore.h"
#include "platform/ManualScheduler.h"

namespace platform {
class RecordingAlertPresenter;
}

// The process-wide state a test changes: the folders (Paths), the local
// settings, the keyring (CredentialStore), the alerts (AlertService), the
// clock of delayed calls (Scheduler) and the link's periods (LinkTimings).
// The guard sets them for one test and, when it goes, puts every one back as
// the process started, whatever the test changed in between. Make it the
// fixture's first member, so that what the test built is gone before the
// state is put back. One guard lives at a time. The alerts are the widget
// programs' only (cms_test_state_gui); the core programs link cms_test_state.
class ProcessStateGuard {
 public:
  struct Options {
    // The private folder under the run's scratch folder that stands in for
    // home, preferences and documents; empty keeps the real folders.
    QString root = QStringLiteral("state");
    // Delayed calls run on the guard's clock(), moved by hand; else on the
    // event loop.
    bool manualClock = true;
    // Alerts go to a recording presenter (alerts()); else to windows.
    bool recordAlerts = true;
    platform::CredentialStore::Backend keyring = platform::CredentialStore::Backend::MemoryKeyring;
  };

  ProcessStateGuard();
  explicit ProcessStateGuard(const Options& options);
  ~ProcessStateGuard();
  ProcessStateGuard(const ProcessStateGuard&) = delete;
  ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

  // The folder Paths points at (empty when the real folders stay).
  const QString& root() const { return m_root; }
  platform::ManualScheduler& clock() { return m_clock; }
  // The alerts shown, which the test answers; null without recordAlerts.
  platform::RecordingAlertPresenter* alerts() const { return m_alerts; }

 private:
  QString m_root;
  platform::ManualScheduler m_clock;
  platform::RecordingAlertPresenter* m_alerts = nullptr;
};
