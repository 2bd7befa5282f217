#pragma once

#include <QString>
#include <QStringList>

// Collects the client's own log lines (categories "cms.*") while it lives.
class LogCapture {
 public:
  // Info: the client's info lines and above (its categories print warnings
  // only by default); WithDebug: its debug lines as well, while the capture
  // lives.
  enum Level { Info, WithDebug };
  explicit LogCapture(Level level = Info);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const QStringList& lines() const;
  void clear();

 private:
  Level m_level;
};
