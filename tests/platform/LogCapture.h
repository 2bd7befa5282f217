#pragma once

#include <QString>
#include <QStringList>

// Collects the client's own log lines (categories "cms.*") while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const QStringList& lines() const;
  void clear();
};
