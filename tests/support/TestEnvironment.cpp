/*
 * Gives tests their folders and the CI switch; the scratch base carries the process id, and the
 * test mains rebuild that same path to delete it.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

namespace testenv {

QString scratchDir(const QString& name) {
  const QString base = QDir::tempPath() + "/cms-tests-" + QString::number(QCoreApplication::applicationPid());
  // Eight random hex digits keep two calls with one name apart.
  const QString path = base + "/" + name + "-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
  QDir().mkpath(path);
  return path;
}

bool servicesRequired() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

QString binaryDir() { return QCoreApplication::applicationDirPath(); }

QString sourceDir() { return QStringLiteral(CMS_SOURCE_DIR); }

}  // namespace testenv
