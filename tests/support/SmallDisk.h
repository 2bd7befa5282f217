#pragma once

#include <QString>
#include <cstdint>

namespace testenv {

// A small file system of its own for tests of a full disk: a tmpfs of the
// given size, mounted in a mount namespace private to the calling thread and
// the threads and processes it starts afterwards, so it goes away with the
// test process whatever happens. Needs root; without it, ok() is false and
// error() says why. Make it before the threads that are to write on it.
class SmallDisk {
 public:
  // Mounted on a fresh folder, or on the folder at (made when missing);
  // readOnly: nothing can be made or written there, whoever asks.
  explicit SmallDisk(uint64_t bytes, const QString& at = {}, bool readOnly = false);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ok() const { return m_mounted; }
  QString error() const { return m_error; }
  QString path() const { return m_path; }

 private:
  QString m_path;
  QString m_error;
  bool m_mounted = false;
};

}  // namespace testenv
