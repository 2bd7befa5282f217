/*
 * Gives one test a known process-wide state and takes it away again. The same reset runs at both
 * ends of a guard's life, so leftovers of earlier code do not reach the test; the options are laid
 * over it afterwards.
 */
#include "ProcessStateGuard.h"

#include <QtGlobal>

#include "TestEnvironment.h"
#include "device/LinkTimings.h"
#include "platform/LocalSettings.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#ifdef CMS_TEST_STATE_ALERTS
#include "platform/AlertService.h"
#include "platform/RecordingAlertPresenter.h"
#endif

#include <memory>

namespace {
// A second guard would put the first one's state back under it.
bool g_guarded = false;

// Everything as the process started.
void putBack() {
#ifdef CMS_TEST_STATE_ALERTS
  platform::AlertService::setPresenter(nullptr);
#endif
  platform::Scheduler::setCurrent(nullptr);
  device::LinkTimings::reset();
  platform::CredentialStore::resetForTests();
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::System);
  platform::LocalSettings::ResetToStartingValues();
  platform::Paths::setRoot(QString());
}
}  // namespace

ProcessStateGuard::ProcessStateGuard() : ProcessStateGuard(Options{}) {}

ProcessStateGuard::ProcessStateGuard(const Options& options) {
  if (g_guarded) qFatal("ProcessStateGuard: a second guard while one lives");
  g_guarded = true;
  putBack();
  if (!options.root.isEmpty()) {
    m_root = testenv::scratchDir(options.root);
    platform::Paths::setRoot(m_root);
  }
  platform::CredentialStore::setBackend(options.keyring);
  if (options.manualClock) platform::Scheduler::setCurrent(&m_clock);
#ifdef CMS_TEST_STATE_ALERTS
  if (options.recordAlerts) {
    auto presenter = std::make_unique<platform::RecordingAlertPresenter>();
    // Taken before the move empties presenter. Ownership goes with the move, so alerts() is good
    // only while that presenter stays set.
    m_alerts = presenter.get();
    platform::AlertService::setPresenter(std::move(presenter));
  }
#endif
}

ProcessStateGuard::~ProcessStateGuard() {
  // Members still live at this point, so the scheduler lets go of m_clock before it is destroyed.
  putBack();
  g_guarded = false;
}
