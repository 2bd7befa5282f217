#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, files of this process may not grow past the limit: writes
// beyond it fail (the signal that would end the process is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit small = m_old;
    small.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool ok() const { return m_ok; }
  void Lift() {
    if (m_ok) setrlimit(RLIMIT_FSIZE, &m_old);
    m_ok = false;
  }

 private:
  rlimit m_old{};
  bool m_ok = false;
};
