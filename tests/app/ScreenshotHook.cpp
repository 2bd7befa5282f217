/*
 * Checks a requested file name, then polls the window from a timer until it may be grabbed, writes
 * the picture and ends the application with the result as exit code. The name is checked once, in
 * arm(), before any timer exists, so save() only gets names that passed.
 */
#include "ScreenshotHook.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

Q_LOGGING_CATEGORY(lcScreenshot, "cms.test.screenshot", QtInfoMsg)

namespace {

bool save(QWidget* window, const QString& name) {
  QSaveFile file(QDir::current().filePath(name));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The picture goes to a temporary file first, so a failed encoding leaves no half-written PNG
  // under the final name.
  if (!window->grab().save(&file, "PNG")) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

QString ScreenshotHook::acceptedName(const QString& value) {
  static const QRegularExpression plainPng(
      QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-][A-Za-z0-9_.-]*\\.png")));
  return plainPng.match(value).hasMatch() ? value : QString();
}

bool ScreenshotHook::arm(QWidget* window, const QString& value, std::function<bool()> ready) {
  const QString name = acceptedName(value);
  if (name.isEmpty()) {
    qCWarning(lcScreenshot) << "screenshot name refused: only a plain .png file name is taken";
    return false;
  }
  auto* poll = new QTimer(window);
  auto* waited = new QElapsedTimer;
  waited->start();
  QObject::connect(poll, &QTimer::timeout, window, [window, name, ready, poll, waited] {
    if (waited->elapsed() < kDelayMilliseconds) return;
    // ready() is not asked before 1500 ms; from 30000 ms on the picture is taken even if it still
    // says no.
    if (ready && !ready() && waited->elapsed() < kLongestWaitMilliseconds) return;
    poll->stop();
    delete waited;
    const bool ok = save(window, name);
    if (!ok) qCWarning(lcScreenshot) << "screenshot could not be written";
    QCoreApplication::exit(ok ? 0 : 1);
  });
  poll->start(100);
  return true;
}
