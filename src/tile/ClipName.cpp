/*
 * Reserves clip names in a set shared by the whole process and guarded by one mutex. Take enters a
 * name, moves hand it on, and Release or the destructor removes it.
 */
#include "tile/ClipName.h"

#include "tile/TilePaths.h"

#include <QDir>
#include <mutex>
#include <set>
#include <utility>

namespace tile {

namespace {

std::mutex& HeldNamesLock() {
  static std::mutex lock;
  return lock;
}

// The cleaned paths of every clip name a writer of the process holds.
std::set<QString>& HeldNames() {
  // Touch the set only with HeldNamesLock held.
  static std::set<QString> names;
  return names;
}

}  // namespace

ClipName ClipName::Take(const QString& folder, int64_t fromSecond) {
  ClipName name;
  if (folder.isEmpty() || fromSecond < 0) return name;
  std::lock_guard<std::mutex> guard(HeldNamesLock());
  for (int i = 0; i < kMaxTries; ++i) {
    const QString path = TilePaths::ClipPath(folder, fromSecond + i);
    // Cleaning makes different spellings of one path, such as a doubled slash, compare equal.
    const QString key = QDir::cleanPath(path);
    // With seconds 100 and 101 held, a request for 100 gets 102.
    if (!HeldNames().insert(key).second) continue;
    name.m_path = path;
    name.m_key = key;
    name.m_second = fromSecond + i;
    break;
  }
  return name;
}

ClipName::~ClipName() { Release(); }

ClipName::ClipName(ClipName&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_key(std::exchange(other.m_key, {})),
      m_second(std::exchange(other.m_second, -1)) {}

ClipName& ClipName::operator=(ClipName&& other) noexcept {
  if (this != &other) {
    // Without this the name held so far would stay taken until the process ends. Release locks the
    // mutex itself, so no caller may hold it.
    Release();
    m_path = std::exchange(other.m_path, {});
    m_key = std::exchange(other.m_key, {});
    m_second = std::exchange(other.m_second, -1);
  }
  return *this;
}

void ClipName::Release() {
  if (m_key.isEmpty()) return;
  {
    std::lock_guard<std::mutex> guard(HeldNamesLock());
    HeldNames().erase(m_key);
  }
  m_path.clear();
  m_key.clear();
  m_second = -1;
}

}  // namespace tile
