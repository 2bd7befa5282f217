#include "ScreenshotHook.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

Q_LOGGING_CATEGORY(lcScreenshot, "cms.test.screenshot")

namespace {

bool save(QWidget* window, const QString& name) {
  QSaveFile file(QDir::current().filePath(name));
  if (!file.open(QIODevice::WriteOnly)) return false;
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

bool ScreenshotHook::arm(QWidget* window, const QString& value) {
  const QString name = acceptedName(value);
  if (name.isEmpty()) {
    qCWarning(lcScreenshot) << "screenshot name refused: only a plain .png file name is taken";
    return false;
  }
  QTimer::singleShot(kDelayMilliseconds, window, [window, name] {
    const bool ok = save(window, name);
    if (!ok) qCWarning(lcScreenshot) << "screenshot could not be written";
    QCoreApplication::exit(ok ? 0 : 1);
  });
  return true;
}
