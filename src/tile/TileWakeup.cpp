#include "tile/TileWakeup.h"

#include "tile/TileLog.h"

#include <algorithm>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tile {

TileWakeup& TileWakeup::Main() {
  static TileWakeup wakeup;
  return wakeup;
}

void TileWakeup::Register(Client* client) {
  if (!client) return;
  if (m_clients++ == 0) {
    m_counter = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_counter < 0) {
      qCWarning(lcTile) << "tile wake-up counter cannot be made";
    } else {
      m_notifier = std::make_unique<QSocketNotifier>(m_counter, QSocketNotifier::Read);
      QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Wake(); });
    }
  }
  // Room for every client in both lists, so that neither grows while due.
  m_waking.reserve(size_t(m_clients));
  std::lock_guard<std::mutex> guard(m_lock);
  m_due.reserve(size_t(m_clients));
}

void TileWakeup::Unregister(Client* client) {
  if (!client) return;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_due.erase(std::remove(m_due.begin(), m_due.end(), client), m_due.end());
  }
  std::replace(m_waking.begin(), m_waking.end(), client, static_cast<Client*>(nullptr));
  if (--m_clients > 0) return;
  if (m_notifier) {
    // Possibly from within its own signal: it goes once that returned.
    m_notifier->setEnabled(false);
    m_notifier.release()->deleteLater();
  }
  if (m_counter >= 0) ::close(m_counter);
  m_counter = -1;
  std::lock_guard<std::mutex> guard(m_lock);
  m_due.clear();
  m_signalled = false;
}

void TileWakeup::Due(Client* client) {
  bool signal = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_due.push_back(client);
    signal = !m_signalled;
    m_signalled = true;
  }
  if (!signal || m_counter < 0) return;
  const uint64_t one = 1;
  if (::write(m_counter, &one, sizeof one) != sizeof one) qCWarning(lcTile) << "tile wake-up not signalled";
}

void TileWakeup::Wake() {
  uint64_t count = 0;
  if (::read(m_counter, &count, sizeof count) < 0) {
    // Nothing to read: woken by a signal already taken.
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    std::swap(m_due, m_waking);
    m_signalled = false;
  }
  // A client told may unregister others (and itself): they are skipped.
  for (size_t i = 0; i < m_waking.size(); ++i)
    if (Client* client = m_waking[i]) client->Woken();
  m_waking.clear();
}

}  // namespace tile
